// The sound sample example's page: the program waits on its sound in a
// loop that sleeps, which in a page must hand control back to the browser
// for the sound to be mixed at all. The page starts it at the first click
// (before it, a browser would let it play only unheard); it then plays
// through every step, heard, and ends.
'use strict';
const { check } = require('./check');
const { tapAudio, recorded, onset } = require('./audio');
const { waitForStart } = require('./example-page');

const printed = (game) => game.evaluate(() => document.getElementById('output').textContent);

module.exports = [
  {
    name: 'sound_sample\'s page waits for the first click, then plays every step and ends',
    page: 'examples/sound_sample.html',
    beforeLoad: tapAudio,
    async run(game) {
      await game.load();
      await waitForStart(game);
      await new Promise((r) => setTimeout(r, 2000));
      check((await printed(game)) === '', `the program ran before the first click: ${await printed(game)}`);
      const box = await game.box();
      const clicked = Date.now();
      await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      const ended = await game.until(120, async () => (await printed(game)).includes('stopped: isPlaying 0'));
      const text = await printed(game);
      check(ended, `the program did not run to its end: ${text}`);
      // The steps' own waits add up to some thirteen seconds of real time.
      const took = (Date.now() - clicked) / 1000;
      check(took > 12, `the steps took ${took.toFixed(1)} s: the waits did not wait`);
      const steps = ['overlapping', 'setPan', 'setGlobalVolume', 'setFrequency', 'paused: isPlaying 0', 'setLoop(false)'];
      let at = 0;
      for (const step of steps) {
        const found = text.indexOf(step, at);
        check(found > at, `"${step}" not printed in its turn: ${text}`);
        at = found;
      }
      const a = await recorded(game);
      const from = onset(a.samples, a.rate, 0.01);
      check(from >= 0, `nothing heard (${a.samples.length} samples recorded)`);
      // Sound through the steps, not only at the start.
      check(onset(a.samples.subarray(from + a.rate * 8), a.rate, 0.01) >= 0, 'nothing heard after the first eight seconds');
    },
  },
];
