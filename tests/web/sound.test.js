// What the page plays, recorded where it reaches the speakers. The game
// plays no music, only samples: a new wall's falling arpeggio (C6 G5 E5 C5)
// is the first sound of a game.
'use strict';
const { check } = require('./check');
const { tapAudio, recorded, rms, toneLevel, onset } = require('./audio');
const { waitForTitle, startGame } = require('./play');

const arpeggio = [1046.5, 784.0, 659.3, 523.3];

module.exports = [
  {
    name: 'sound starts with the first click: the new wall\'s arpeggio is heard',
    beforeLoad: tapAudio,
    async run(game) {
      await game.load();
      await waitForTitle(game);
      // The browser holds sound back until the player's first gesture.
      const before = await recorded(game);
      check(before.contexts >= 1, 'the page made no audio context');
      check(before.samples.length === 0 || rms(before.samples, 0, before.samples.length) < 1e-4,
        'sound before the first click');
      await startGame(game);
      let a = null, from = -1;
      const heard = await game.until(60, async () => {
        a = await recorded(game);
        from = onset(a.samples, a.rate, 0.01);
        return from >= 0 && a.samples.length >= from + a.rate * 0.55;
      });
      check(heard, `no sound after the click (${a.samples.length} samples recorded, at most ${
        a.samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0).toFixed(4)})`);
      // Each note's strongest moment in the half second that follows,
      // against pitches the arpeggio does not hold. (The notes are not
      // checked in turn: sounds the game played before the click, while the
      // browser held sound back, start together with the click's own.)
      const peak = (hz) => {
        let most = 0;
        for (let t = 0; t < 0.5; t += 0.015)
          most = Math.max(most, toneLevel(a.samples, a.rate, hz, from + Math.round(a.rate * t), Math.round(a.rate * 0.045)));
        return most;
      };
      // Twice the off-note level: the overlapping copies leak into 440 Hz
      // beside C5, and a loaded machine's late buffers smear the notes
      // further (a third of runs fell between 2 and 3 times there).
      const noise = Math.max(peak(440), peak(1200));
      for (const hz of arpeggio) {
        const level = peak(hz);
        check(level > 0.01 && level > 2 * noise, `the arpeggio's ${hz} Hz not heard: ${level.toFixed(4)} (off its notes ${noise.toFixed(4)})`);
      }
    },
  },
];
