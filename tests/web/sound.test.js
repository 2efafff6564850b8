// What the page plays, recorded where it reaches the speakers. The game
// plays no music, only samples: a new wall's falling arpeggio (C6 G5 E5 C5,
// a note every 75 ms) is played once as the page starts, on the title, and
// again as the first sound of a game.
'use strict';
const { check } = require('./check');
const { tapAudio, recorded, rms, toneLevel, onset } = require('./audio');
const { waitForTitle, startGame } = require('./play');

const arpeggio = [1046.5, 784.0, 659.3, 523.3];
const offNotes = [440, 1200];

// The state of the audio context SDL plays through.
const contextState = (game) =>
  game.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

const loudest = (samples, from) => samples.subarray(from).reduce((m, v) => Math.max(m, Math.abs(v)), 0);

module.exports = [
  {
    name: 'sound starts with the first gesture: nothing of the title before it, then the arpeggio note by note',
    beforeLoad: tapAudio,
    async run(game) {
      await game.load();
      await waitForTitle(game);
      // The browser holds sound back until the player's first gesture.
      const before = await recorded(game);
      check(before.contexts >= 1, 'the page made no audio context');
      check(before.samples.length === 0 || rms(before.samples, 0, before.samples.length) < 1e-4,
        'sound before the first click');
      check((await contextState(game)) === 'suspended', `the audio context is ${await contextState(game)} before any gesture`);
      // A click beside the canvas lets sound start without starting a game.
      // The title's arpeggio was played (and ended) long before: the
      // gesture must not bring it back.
      const box = await game.box();
      await game.page.mouse.click(box.x + 4, box.y + box.height + 12);
      check(await game.until(30, async () => (await contextState(game)) === 'running'), 'a click did not let sound start');
      let quiet = null;
      check(await game.until(60, async () => (quiet = await recorded(game)).samples.length >= quiet.rate * 1.5),
        'nothing recorded after the gesture');
      check(loudest(quiet.samples, 0) < 0.003,
        `sound the title played before the gesture was heard at it (peak ${loudest(quiet.samples, 0).toFixed(4)})`);

      // The game's sound from here on, as the page hands it over block by
      // block: the speakers of a loaded machine play a late block's place
      // with an older one, which would jumble the notes.
      const click = (await recorded(game, 'handed')).samples.length;
      await startGame(game);
      let a = null, from = -1;
      const heard = await game.until(60, async () => {
        a = await recorded(game, 'handed');
        from = onset(a.samples.subarray(click), a.rate, 0.01);
        return from >= 0 && a.samples.length >= click + from + a.rate * 0.75;
      });
      check(heard, `no sound after the click (${a.samples.length - click} samples handed over, at most ${
        loudest(a.samples, click).toFixed(4)})`);
      from += click;
      // Each note at its strongest (30 ms windows) stands three times above
      // the arpeggio's other notes and the pitches it lacks, and comes 75 ms
      // after the one before: allowed 50 to 200 ms, as a loaded machine's
      // late buffer leaves a gap in the sound.
      const n = Math.round(a.rate * 0.03);
      const levels = (t) => [...arpeggio, ...offNotes].map((hz) => toneLevel(a.samples, a.rate, hz, from + Math.round(a.rate * t), n));
      const times = [];
      for (let t = -0.02; t < 0.7; t += 0.005) times.push({ t, l: levels(t) });
      let last = null;
      arpeggio.forEach((hz, k) => {
        const at = times.reduce((best, w) => (w.l[k] > best.l[k] ? w : best));
        const level = at.l[k], most = Math.max(...at.l.filter((_, i) => i !== k));
        const when = `${hz} Hz at ${(at.t * 1000).toFixed(0)} ms`;
        check(level > 0.01 && level > 3 * most, `note ${k + 1} of the arpeggio, ${when}: ${level.toFixed(4)} against ${most.toFixed(4)} beside it`);
        if (last === null) check(Math.abs(at.t) <= 0.05, `the arpeggio begins with ${when} after the sound's start`);
        else check(at.t - last >= 0.05 && at.t - last <= 0.2, `note ${k + 1} of the arpeggio, ${when}: ${((at.t - last) * 1000).toFixed(0)} ms after the note before`);
        last = at.t;
      });
    },
  },
];
