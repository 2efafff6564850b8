// The engine's music heard in a page, through its example programs' pages:
// a tracker module (module_music) and an Ogg Vorbis stream (stream_music),
// each recorded where it reaches the speakers after the first click.
//
// Both pieces keep to the white keys, so the sharps are pitches neither
// holds: a piece played at a wrong rate or through a broken decoder moves
// its sound onto them. And in the span listened to each lacks a pitch the
// other sounds throughout, so neither passes for the other.
//  - The module's first two patterns (7 s): a triangle bass on C3 A3 F3 G3
//    (odd harmonics only), a softer pulse lead around C5, drums, a bell.
//    No C4 until its last pattern, eleven seconds in.
//  - The stream's first two bars (3.5 s): a pad on A minor (A3 C4 E4), then
//    on F (A3 C4 F4) over a bass on F1 and F2. No G4 before its third bar,
//    four seconds in.
'use strict';
const { check } = require('./check');
const { waitForStart, clickToStart } = require('./example-page');
const { tapAudio, recorded, toneLevel, onset } = require('./audio');

const hz = { C3: 130.81, F3: 174.61, A3: 220.0, C4: 261.63, E4: 329.63, F4: 349.23, G4: 392.0, C5: 523.25 };
const sharps = { 'F#4': 369.99, 'G#4': 415.3, 'C#5': 554.37, 'D#5': 622.25 };

// Mean level of each pitch over `span` seconds from sample `from`: 0.4 s
// windows (fine enough to part neighbouring semitones down in the bass),
// every 0.05 s.
function levels(a, from, span, pitches) {
  const n = Math.round(a.rate * 0.4), step = Math.round(a.rate * 0.05), out = {};
  for (const [name, f] of Object.entries(pitches)) {
    let sum = 0, count = 0;
    for (let at = from; at + n <= from + a.rate * span; at += step) sum += toneLevel(a.samples, a.rate, f, at, n), count++;
    out[name] = sum / count;
  }
  return out;
}

// The piece of `example`'s page holds the pitches named in `has`, and not
// `other`, over its first `span` seconds.
function musicTest(example, span, has, other) {
  return {
    name: `${example}'s music heard after the first click: ${has.join(' ')} above the sharps, no ${other}`,
    page: `examples/${example}.html`,
    beforeLoad: tapAudio,
    async run(game) {
      await game.load();
      await waitForStart(game);
      const before = await recorded(game);
      check(before.samples.every((v) => Math.abs(v) < 1e-3), 'sound before the first click');
      await clickToStart(game);
      let a = null, from = -1;
      const heard = await game.until(60, async () => {
        a = await recorded(game);
        from = onset(a.samples, a.rate, 0.005);
        return from >= 0 && a.samples.length >= from + a.rate * span;
      });
      check(heard, `no music after the click (${a.samples.length} samples recorded)`);
      const asked = Object.fromEntries([...has, other].map((k) => [k, hz[k]]));
      const level = levels(a, from, span, { ...asked, ...sharps });
      const text = Object.entries(level).map(([k, v]) => `${k} ${v.toFixed(4)}`).join(', ');
      // The drums' noise reaches every pitch a little: the piece's own
      // notes stand at least twice as high as the loudest sharp.
      const noise = Math.max(...Object.keys(sharps).map((k) => level[k]));
      for (const name of has)
        check(level[name] > 0.0005 && level[name] > 2 * noise, `${name} not heard above the sharps: ${text}`);
      const loudest = Math.max(...has.map((k) => level[k]));
      check(level[other] < loudest / 4, `${other}, which this piece lacks, is heard: ${text}`);
    },
  };
}

module.exports = [
  musicTest('module_music', 7, ['C3', 'F3', 'A3', 'C5'], 'C4'),
  musicTest('stream_music', 3.5, ['A3', 'C4', 'E4', 'F4'], 'G4'),
];
