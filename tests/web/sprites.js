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

// The shot's colour at the game's picture pixel (x, y).
function seen(shot, at, x, y) {
  const sx = Math.floor(at.left + (x + 0.5) * at.scale), sy = Math.floor(at.top + (y + 0.5) * at.scale);
  if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return null;
  return shot.rgba.subarray((sy * shot.width + sx) * 4);
}

const close = (c, q) => c && Math.abs(c[0] - q[0]) <= 24 && Math.abs(c[1] - q[1]) <= 24 && Math.abs(c[2] - q[2]) <= 24;

// Share of the sprite region's opaque pixels that the shot shows at (x, y)
// of the game's picture; gives up early once `floor` is out of reach.
function spriteMatch(shot, at, sx, sy, w, h, x, y, floor = 0) {
  const p = sprites();
  let total = 0, opaque = 0, same = 0;
  for (let j = 0; j < h; j++)
    for (let i = 0; i < w; i++) if (p.rgba[((sy + j) * p.width + sx + i) * 4 + 3] === 255) total++;
  for (let j = 0; j < h; j++)
    for (let i = 0; i < w; i++) {
      const q = p.rgba.subarray(((sy + j) * p.width + sx + i) * 4);
      if (q[3] !== 255) continue;
      opaque++;
      if (close(seen(shot, at, x + i, y + j), q)) same++;
      if (floor > 0 && (same + total - opaque) / total < floor) return 0;
    }
  return total ? same / total : 0;
}

// The title's logo, faded in (over 0.9) or gone (well under 0.4: its dark
// outline matches the darker background by chance).
const logoShown = (shot, at) => spriteMatch(shot, at, 0, 174, 289, 88, 130, 150);

// Where the ball stands (best match of either colour), or null.
function findBall(shot, at) {
  let best = null, bestMatch = 0.9;
  for (const colour of [0, 57])
    for (let y = 18; y <= 452; y++)
      for (let x = 18; x <= 487; x++) {
        const m = spriteMatch(shot, at, 205 + colour, 132, 17, 14, x, y, bestMatch);
        if (m > bestMatch) (bestMatch = m), (best = { x, y });
      }
  return best;
}

// Where the bat stands (its left edge in the picture), or -1.
function findBat(shot, at) {
  let best = -1, bestMatch = 0.9;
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
      const q = p.rgba.subarray((y * p.width + x) * 4);
      if (q[3] !== 255) continue;
      opaque++;
      if (close(seen(shot, at, x, y), q)) same++;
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

module.exports = { spriteMatch, logoShown, findBall, findBat, panelShown, readValue };
