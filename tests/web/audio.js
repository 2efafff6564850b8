// What the page plays, as it reaches the speakers: every AudioContext the
// page makes is one whose destination is a tap that passes the sound on to
// the real destination and records it (mono, the two sides averaged). Also
// what the page hands over, block by block, to each of its script
// processors (SDL's output): on a loaded machine the speakers may play a
// late block's place with an older one, and these are the blocks the
// player would hear on one that keeps up.
'use strict';

// Runs in the page before its own scripts (puppeteer's evaluateOnNewDocument).
function tapAudio() {
  const Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  const record = (window.__quarvelAudio = { rate: 0, contexts: 0, chunks: [], handed: [] });
  const mono = (buffer) => {
    const left = buffer.getChannelData(0), right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
    const out = new Float32Array(left.length);
    for (let i = 0; i < out.length; i++) out[i] = (left[i] + right[i]) / 2;
    return out;
  };
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  class Tapped extends Base {
    constructor(...args) {
      super(...args);
      record.contexts++;
      record.rate = this.sampleRate;
      const speakers = super.destination;
      this.__tap = this.createGain();
      this.__tap.connect(speakers);
      // A processor that hears the tap; its own output stays silent, but it
      // must reach the destination to be run at all.
      const recorder = super.createScriptProcessor(4096, 2, 1);
      recorder.onaudioprocess = (e) => record.chunks.push(mono(e.inputBuffer));
      this.__tap.connect(recorder);
      recorder.connect(speakers);
    }
    get destination() {
      return this.__tap;
    }
    // The page's processors: each block they fill is kept as well.
    createScriptProcessor(...args) {
      const node = super.createScriptProcessor(...args);
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handler.get.call(node),
        set: (fill) =>
          handler.set.call(node, fill && ((e) => {
            fill.call(node, e);
            record.handed.push(mono(e.outputBuffer));
          })),
      });
      return node;
    }
  }
  window.AudioContext = Tapped;
  if (window.webkitAudioContext) window.webkitAudioContext = Tapped;
}

// All the game's page has played so far: { rate, contexts, samples }. Of
// `what` the page recorded: the speakers' 'chunks', or the blocks 'handed'
// to them.
async function recorded(game, what = 'chunks') {
  const r = await game.evaluate((what) => {
    const a = window.__quarvelAudio;
    if (!a) return null;
    const chunks = a[what];
    const all = new Float32Array(chunks.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const c of chunks) all.set(c, at), (at += c.length);
    let text = '';
    const bytes = new Uint8Array(all.buffer);
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { rate: a.rate, contexts: a.contexts, base64: btoa(text) };
  }, what);
  if (!r) return { rate: 0, contexts: 0, samples: new Float32Array(0) };
  const bytes = Buffer.from(r.base64, 'base64');
  return { rate: r.rate, contexts: r.contexts, samples: new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4) };
}

// Root mean square of samples [from, from + n).
function rms(samples, from, n) {
  let sum = 0;
  for (let i = from; i < from + n && i < samples.length; i++) sum += samples[i] * samples[i];
  return Math.sqrt(sum / n);
}

// Amplitude of the frequency `hz` in samples [from, from + n) (Goertzel,
// Hann window): about half a sine's peak for a pure tone at that pitch.
function toneLevel(samples, rate, hz, from, n) {
  const w = (2 * Math.PI * hz) / rate, coeff = 2 * Math.cos(w);
  let s1 = 0, s2 = 0;
  for (let i = 0; i < n; i++) {
    const hann = 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / (n - 1));
    const s0 = (samples[from + i] || 0) * hann + coeff * s1 - s2;
    (s2 = s1), (s1 = s0);
  }
  return Math.sqrt(Math.max(0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / n;
}

// Where sound first rises above `level` (a sample index), or -1.
function onset(samples, rate, level) {
  const step = Math.round(rate * 0.005);
  for (let i = 0; i + step <= samples.length; i += step) if (rms(samples, i, step) > level) return i;
  return -1;
}

module.exports = { tapAudio, recorded, rms, toneLevel, onset };
