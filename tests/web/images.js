// Pictures as RGBA arrays: the PNG screenshots Chromium takes, and the
// game's own TGA files in data/ to compare them with.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

// 8-bit PNG, not interlaced, greyscale/RGB/RGBA (what a screenshot is).
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, w = 0, h = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      w = body.readUInt32BE(0), h = body.readUInt32BE(4), depth = body[8], type = body[9], interlace = body[12];
    } else if (kind === 'IDAT') idat.push(body);
    else if (kind === 'IEND') break;
    at += 12 + len;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG of a kind not read here (${depth}/${type}/${interlace})`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels, rgba = new Uint8Array(w * h * 4);
  let prev = new Uint8Array(stride), cur = new Uint8Array(stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < w; x++) {
      const o = (y * w + x) * 4, s = cur.subarray(x * channels);
      if (channels <= 2) rgba.set([s[0], s[0], s[0], channels === 2 ? s[1] : 255], o);
      else rgba.set([s[0], s[1], s[2], channels === 4 ? s[3] : 255], o);
    }
    [prev, cur] = [cur, prev];
  }
  return { width: w, height: h, rgba };
}

// Uncompressed or run-length true-colour TGA, 24 or 32 bits (the game's).
function readTga(file) {
  const buf = fs.readFileSync(file);
  const idLen = buf[0], type = buf[2], w = buf.readUInt16LE(12), h = buf.readUInt16LE(14);
  const bpp = buf[16] / 8, topDown = (buf[17] & 0x20) !== 0;
  if ((type !== 2 && type !== 10) || (bpp !== 3 && bpp !== 4)) throw new Error(`${file}: TGA of a kind not read here`);
  const rgba = new Uint8Array(w * h * 4);
  let at = 18 + idLen + (buf[1] ? buf.readUInt16LE(5) * Math.ceil(buf[7] / 8) : 0);
  const put = (i) => {
    const y = Math.floor(i / w), row = topDown ? y : h - 1 - y, o = (row * w + (i % w)) * 4;
    rgba[o] = buf[at + 2], rgba[o + 1] = buf[at + 1], rgba[o + 2] = buf[at], rgba[o + 3] = bpp === 4 ? buf[at + 3] : 255;
  };
  for (let i = 0; i < w * h; ) {
    if (type === 2) {
      put(i++), (at += bpp);
      continue;
    }
    const head = buf[at++], n = (head & 127) + 1;
    if (head & 128) {
      for (let k = 0; k < n; k++) put(i++);
      at += bpp;
    } else for (let k = 0; k < n; k++) put(i++), (at += bpp);
  }
  return { width: w, height: h, rgba };
}

module.exports = { decodePng, readTga };
