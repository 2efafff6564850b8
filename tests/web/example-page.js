// The example programs' pages: each starts its program at the player's
// first click or key, once it has loaded.
'use strict';
const { check } = require('./check');

// Waits until the page has loaded and asks for the click that starts it.
async function waitForStart(game) {
  const ready = await game.until(120, () => game.evaluate(() => document.getElementById('status').textContent.includes('to start')));
  check(ready, 'the page never asked for the click that starts it');
}

// Starts the program with a click in the middle of its canvas.
async function clickToStart(game) {
  await waitForStart(game);
  const box = await game.box();
  await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

module.exports = { waitForStart, clickToStart };
