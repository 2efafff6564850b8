// What the page shows, read back from screenshots of its canvas and
// compared with the game's own pictures in data/, as on Linux.
'use strict';
const { check } = require('./check');
const { findBall, findBat, readValue } = require('./sprites');
const { waitForTitle, followBall, startGame } = require('./play');

module.exports = [
  {
    name: 'the title screen is drawn: panel, logo and both scores at nought',
    async run(game) {
      await game.load();
      const box = await game.box();
      check(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the canvas is ${box.width}x${box.height}, not 4:3`);
      await waitForTitle(game);
      const { shot, at } = await game.shot();
      check(readValue(shot, at, 635, 333) === 0, `score shown: ${readValue(shot, at, 635, 333)}`);
      check(readValue(shot, at, 635, 259) === 0, `best score shown: ${readValue(shot, at, 635, 259)}`);
      check(findBall(shot, at) === null, 'a ball on the title screen');
    },
  },
  {
    name: 'the bat follows the mouse, held inside the field',
    async run(game) {
      await game.load();
      await waitForTitle(game);
      for (const [x, want] of [[100, 100], [400, 400], [5, 17], [600, 430]]) {
        await game.pointTo(x, 300);
        let seen = -1;
        const there = await game.watch(30, (s, at) => (seen = findBat(s, at)) === want);
        check(there, `pointer at ${x}: bat at ${seen}, not ${want}`);
      }
    },
  },
  {
    name: 'a click starts a game: the logo goes and the ball flies',
    async run(game) {
      await game.load();
      await waitForTitle(game);
      await startGame(game);
      let first = null, then = null;
      check(await game.watch(30, async (s, at) => (first = await followBall(game, s, at)) !== null), 'no ball in play');
      const moved = await game.watch(30, async (s, at) => {
        then = await followBall(game, s, at);
        return then && (then.x !== first.x || then.y !== first.y);
      });
      check(moved, `the ball stands still at ${first.x},${first.y}`);
    },
  },
];
