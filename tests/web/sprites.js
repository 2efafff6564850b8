// Finding the game's sprites on a screenshot, as the Linux end-to-end tests
// do: the game's picture stands with its top-left corner at (left, top) of
// the shot, each of its pixels `scale` shot pixels wide (a canvas shown
// larger or smaller than 640 by 480 makes that fractional).
'use strict';
const path = require('path');
const { readTga } = require('./images');

const dataDir = process.env.QUARVEL_DATA_DIR || path.join(__dirname, '..', '..', 'data');
let sheet, panel;
const sprites = () => (sheet ||= readTga(path.join(dataDir, 'sprites.tga')));
const panelPicture = () => (panel ||= readTga(path.join(dataDir, 'panel.tga')));

// Where the shot holds the colour of the game's picture pixel (x, y): an
// index into its RGBA bytes, or -1 off the shot.
function seen(shot, at, x, y) {
  const sx = Math.floor(at.left + (x + 0.5) * at.scale), sy = Math.floor(at.top + (y + 0.5) * at.scale);
  if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return -1;
  return (sy * shot.width + sx) * 4;
}

// Whether the shot's pixel at byte `o` is close to the colour r, g, b.
function close(shot, o, r, g, b) {
  const c = shot.rgba;
  return o >= 0 && Math.abs(c[o] - r) <= 24 && Math.abs(c[o + 1] - g) <= 24 && Math.abs(c[o + 2] - b) <= 24;
}

// The opaque pixels of a sprite region, made once: i, j, r, g, b each in a
// flat array, as this is run for every place on the field.
const regions = new Map();
function opaquePixels(sx, sy, w, h) {
  const key = `${sx},${sy},${w},${h}`;
  if (!regions.has(key)) {
    const p = sprites(), list = [];
    for (let j = 0; j < h; j++)
      for (let i = 0; i < w; i++) {
        const o = ((sy + j) * p.width + sx + i) * 4;
        if (p.rgba[o + 3] === 255) list.push(i, j, p.rgba[o], p.rgba[o + 1], p.rgba[o + 2]);
      }
    // Taken in a stride over the region rather than row by row, so that a
    // wrong place shows its misses within the first few pixels.
    const n = list.length / 5, spread = new Int32Array(list.length);
    const gcd = (a, b) => (b ? gcd(b, a % b) : a), stride = [7, 11, 13, 17].find((k) => gcd(k, n) === 1);
    for (let k = 0; k < n; k++) spread.set(list.slice(((k * stride) % n) * 5, ((k * stride) % n) * 5 + 5), k * 5);
    regions.set(key, spread);
  }
  return regions.get(key);
}

// Share of the sprite region's opaque pixels that the shot shows at (x, y)
// of the game's picture; gives up early once `floor` is out of reach.
function spriteMatch(shot, at, sx, sy, w, h, x, y, floor = 0) {
  const list = opaquePixels(sx, sy, w, h), total = list.length / 5;
  const allowed = floor > 0 ? total * (1 - floor) : total;
  let missed = 0;
  for (let k = 0; k < list.length; k += 5)
    if (!close(shot, seen(shot, at, x + list[k], y + list[k + 1]), list[k + 2], list[k + 3], list[k + 4]) &&
        ++missed > allowed)
      return 0;
  return total ? (total - missed) / total : 0;
}

// The title's logo, faded in (over 0.9) or gone (well under 0.4: its dark
// outline matches the darker background by chance).
const logoShown = (shot, at) => spriteMatch(shot, at, 0, 174, 289, 88, 130, 150);

// Where the ball stands (best match of either colour: { x, y, colour }),
// or null. A whole search takes about half a second here, so where the
// ball was last seen (`near`) is searched first, in its own colour.
function findBall(shot, at, near = null) {
  const search = (colours, x0, x1, y0, y1) => {
    let best = null, bestMatch = 0.9;
    for (const colour of colours)
      for (let y = Math.max(18, y0); y <= Math.min(452, y1); y++)
        for (let x = Math.max(18, x0); x <= Math.min(487, x1); x++) {
          const m = spriteMatch(shot, at, 205 + colour, 132, 17, 14, x, y, bestMatch);
          if (m > bestMatch) (bestMatch = m), (best = { x, y, colour });
        }
    return best;
  };
  const r = 100;
  return (near && search([near.colour], near.x - r, near.x + r, near.y - r, near.y + r)) || search([0, 57], 18, 487, 18, 452);
}

// Where the bat stands (its left edge in the picture), or -1. A picture
// shown larger by a fraction is smoothed: less of the sprite matches there.
function findBat(shot, at, floor = 0.9) {
  let best = -1, bestMatch = floor;
  for (let x = 17; x <= 430; x++) {
    const m = spriteMatch(shot, at, 165, 3, 74, 26, x, 440, bestMatch);
    if (m > bestMatch) (bestMatch = m), (best = x);
  }
  return best;
}

// Share of the panel's opaque pixels shown: the panel is drawn over the
// whole picture every frame, so this says the game's picture is there.
function panelShown(shot, at) {
  const p = panelPicture();
  let opaque = 0, same = 0;
  for (let y = 0; y < p.height; y += 3)
    for (let x = 0; x < p.width; x += 3) {
      const o = (y * p.width + x) * 4;
      if (p.rgba[o + 3] !== 255) continue;
      opaque++;
      if (close(shot, seen(shot, at, x, y), p.rgba[o], p.rgba[o + 1], p.rgba[o + 2])) same++;
    }
  return opaque ? same / opaque : 0;
}

// The panel's digits (sprite row 154..171), x ranges as the game draws them.
const digits = [[10, 23], [28, 35], [41, 52], [55, 67], [70, 81], [85, 96], [99, 111], [115, 125], [128, 140], [143, 155]];

// The number the game drew right-aligned at (rightX, y), read glyph by
// glyph from the right; null when no digit stands there.
function readValue(shot, at, rightX, y) {
  let text = '', x = rightX;
  for (;;) {
    let best = -1, bestMatch = 0.9;
    digits.forEach(([x1, x2], d) => {
      const m = spriteMatch(shot, at, x1, 154, x2 - x1, 17, x - (x2 - x1), y);
      if (m > bestMatch) (bestMatch = m), (best = d);
    });
    if (best < 0) break;
    text = best + text;
    x -= digits[best][1] - digits[best][0];
  }
  return text === '' ? null : Number(text);
}

module.exports = { seen, close, spriteMatch, logoShown, findBall, findBat, panelShown, readValue };
