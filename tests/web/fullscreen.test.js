// The page's "Full screen" button: the game's picture fills a wide screen
// letterboxed at 4:3 on black, and still answers the mouse where it is
// shown; leaving full screen puts the page back as it was.
'use strict';
const { check } = require('./check');
const { findBat, panelShown } = require('./sprites');
const { waitForTitle } = require('./play');

// The share of the shot's pixels in columns [from, to) that are black.
function blackShare(shot, from, to) {
  let black = 0, all = 0;
  for (let y = 0; y < shot.height; y += 4)
    for (let x = from; x < to; x += 4) {
      const o = (y * shot.width + x) * 4;
      all++;
      if (shot.rgba[o] < 8 && shot.rgba[o + 1] < 8 && shot.rgba[o + 2] < 8) black++;
    }
  return all ? black / all : 0;
}

const fullScreenElement = (game) => game.evaluate(() => (document.fullscreenElement ? document.fullscreenElement.id : ''));

// The bat under the pointer, wherever the picture is shown: to the pixel
// at the page's own size, within a screen pixel where it is shown larger
// by a fraction (smoothed, so that less of the bat matches its sprite).
async function batFollows(game, where) {
  const { scale } = (await game.viewShot()).at;
  const near = scale === 1 ? 0 : 1, floor = scale === 1 ? 0.9 : 0.75;
  for (const x of [100, 400]) {
    await game.pointTo(x, 300);
    let seen = -1;
    const there = await game.watch(30, async () => {
      const { shot, at } = await game.viewShot();
      return Math.abs((seen = findBat(shot, at, floor)) - x) <= near;
    });
    check(there, `${where}: pointer at ${x}, bat at ${seen}`);
  }
}

module.exports = [
  {
    name: 'full screen letterboxes the picture at 4:3, the mouse still steers the bat, and leaving restores the page',
    async run(game) {
      await game.load();
      await waitForTitle(game);
      const windowed = await game.box();

      await game.page.click('#full');
      check(await game.until(30, async () => (await fullScreenElement(game)) === 'stage'), 'the button did not go full screen');
      // Centred, as large as the screen allows. (Headless Chromium's
      // screen is wider than 4:3: the bars are at the sides.)
      const view = await game.evaluate(() => ({ width: innerWidth, height: innerHeight }));
      check(view.width / view.height > 4 / 3 + 0.05, `the full screen is ${view.width}x${view.height}: no bars to see`);
      const box = await game.box();
      const want = { x: (view.width - (view.height * 4) / 3) / 2, y: 0, width: (view.height * 4) / 3, height: view.height };
      check(['x', 'y', 'width', 'height'].every((k) => Math.abs(box[k] - want[k]) < 1),
        `in full screen the canvas is at ${JSON.stringify(box)}, not ${JSON.stringify(want)}`);
      let shown = 0;
      check(await game.watch(30, async () => {
        const { shot, at } = await game.viewShot();
        return (shown = panelShown(shot, at)) > 0.9;
      }), `the picture is not drawn over the full screen's canvas (panel ${shown.toFixed(2)} matched)`);
      const { shot } = await game.viewShot();
      check(shot.width === view.width && shot.height === view.height, `the view is ${shot.width}x${shot.height}`);
      const left = blackShare(shot, 0, Math.floor(box.x)), right = blackShare(shot, Math.ceil(box.x + box.width), shot.width);
      check(left === 1 && right === 1, `the bars beside the picture are not black (${left.toFixed(3)}, ${right.toFixed(3)} of them)`);
      await batFollows(game, 'full screen');

      // What the browser does on Escape.
      await game.evaluate(() => document.exitFullscreen());
      check(await game.until(30, async () => (await fullScreenElement(game)) === ''), 'full screen was not left');
      // The canvas at its own size again, in the middle of the page (the
      // headless window itself may come back at another height).
      const back = await game.box(), width = await game.evaluate(() => innerWidth);
      check(back.width === windowed.width && back.height === windowed.height && back.x === (width - back.width) / 2,
        `after full screen the canvas is at ${JSON.stringify(back)} in a page ${width} wide (before: ${JSON.stringify(windowed)})`);
      await batFollows(game, 'after full screen');
    },
  },
];
