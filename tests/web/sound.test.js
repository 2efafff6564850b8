// What the page plays, recorded where it reaches the speakers. The game
// plays no music, only samples: a new wall's falling arpeggio (C6 G5 E5 C5,
// 75 ms a note) is the first sound of a game.
'use strict';
const { check } = require('./check');
const { tapAudio, recorded, rms, toneLevel, onset } = require('./audio');
const { waitForTitle, startGame } = require('./play');

const arpeggio = [1046.5, 784.0, 659.3, 523.3];

module.exports = [
  {
    name: 'sound starts with the first click: the new wall\'s arpeggio is heard, note by note',
    beforeLoad: tapAudio,
    async run(game) {
      await game.load();
      await waitForTitle(game);
      // The browser holds sound back until the player's first gesture.
      const before = await recorded(game.page);
      check(before.contexts >= 1, 'the page made no audio context');
      check(before.samples.length === 0 || rms(before.samples, 0, before.samples.length) < 1e-4,
        'sound before the first click');
      await startGame(game);
      let a = null, from = -1;
      const heard = await game.until(60, async () => {
        a = await recorded(game.page);
        from = onset(a.samples, a.rate, 0.01);
        return from >= 0 && a.samples.length >= from + a.rate * 0.4;
      });
      check(heard, `no sound after the click (${a.samples.length} samples recorded, at most ${
        a.samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0).toFixed(4)})`);
      arpeggio.forEach((hz, k) => {
        const start = from + Math.round(a.rate * (0.075 * k + 0.015)), n = Math.round(a.rate * 0.045);
        const levels = arpeggio.map((f) => toneLevel(a.samples, a.rate, f, start, n));
        const others = Math.max(...levels.filter((_, i) => i !== k));
        check(levels[k] > 0.01 && levels[k] > 3 * others,
          `note ${k + 1} (${hz} Hz) not heard: levels ${levels.map((l) => l.toFixed(4)).join(' ')}`);
      });
    },
  },
];
