// Gamepads in a page: the gamepads example (examples/gamepads.html) with scripted
// gamepads in place of the browser's own. Before the page's scripts run,
// navigator.getGamepads is made to answer the test's gamepads, which the
// test then connects, moves, presses and disconnects as a player would,
// announcing each connection with the browser's gamepadconnected event.
// What the example prints (the browser's console) and draws is checked.
'use strict';
const { check } = require('./check');
const { clickToStart } = require('./example-page');
const { seen, close } = require('./sprites');

// A browser's id text longer than the 63 bytes Emscripten's own gamepad
// calls keep.
const firstPad = 'Quarvel Test Pad Deluxe (STANDARD GAMEPAD Vendor: 1d6b Product: 0104)';
const secondPad = 'Second Pad (Vendor: 1d6b Product: 0105)';

// In the page before its own scripts: window.testPads drives the gamepads.
// The first one had a button pressed before the page loaded (a browser
// shows a gamepad to a page only after that), and it is still held.
function scriptedGamepads(firstId) {
  const places = [null, null, null, null];
  const touch = (pad) => (pad.timestamp = performance.now());
  const announce = (type, gamepad) => {
    const e = new Event(type);
    Object.defineProperty(e, 'gamepad', { value: gamepad });
    window.dispatchEvent(e);
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => places.slice(), configurable: true });
  window.testPads = {
    connect(index, id, axes, buttons) {
      places[index] = {
        id, index, connected: true, mapping: 'standard', timestamp: performance.now(),
        axes: new Array(axes).fill(0),
        buttons: Array.from({ length: buttons }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      announce('gamepadconnected', places[index]);
    },
    disconnect(index) {
      const pad = places[index];
      places[index] = null;
      pad.connected = false;
      announce('gamepaddisconnected', pad);
    },
    axis(index, i, value) {
      places[index].axes[i] = value;
      touch(places[index]);
    },
    buttons(index, list, held) {
      for (const i of list) Object.assign(places[index].buttons[i], { pressed: held, touched: held, value: held ? 1 : 0 });
      touch(places[index]);
    },
  };
  window.testPads.connect(0, firstId, 4, 17);
  window.testPads.buttons(0, [0], true);
}

// The example's printed lines, as they arrive.
function printedLines(game) {
  const lines = [];
  game.page.on('console', (m) => lines.push(...m.text().split('\n')));
  return {
    lines,
    // Waits until every one of `wanted` has been printed since `from`.
    async printed(wanted, from = 0, seconds = 60) {
      const missing = () => wanted.filter((w) => !lines.slice(from).includes(w));
      const all = await game.until(seconds, async () => missing().length === 0);
      check(all, `not printed: ${JSON.stringify(missing())}\nprinted: ${lines.slice(from).join('\n')}`);
    },
  };
}

// Both tests open the example with the first gamepad already shown.
const examplePage = { page: 'examples/gamepads.html', beforeLoad: `(${scriptedGamepads})(${JSON.stringify(firstPad)})` };
async function openExample(game) {
  const out = printedLines(game);
  await game.load();
  await clickToStart(game);
  return out;
}

module.exports = [
  {
    name: 'a gamepad is found with its product, axes and buttons, and its moves and presses arrive',
    ...examplePage,
    async run(game) {
      const out = await openExample(game);
      // The search at the window's opening: four axes (cookies 2 to 5) and
      // 17 buttons (6 to 22), each axis reading -32767 to 32767.
      const buttonCookies = Array.from({ length: 17 }, (_, i) => ` ${i + 1}:${i + 6}`).join('');
      await out.printed([
        `slot 0: ${firstPad}`,
        '  x cookie 2, low -16384, high 16383',
        '  y cookie 3, low -16384, high 16383',
        `  17 buttons, cookies${buttonCookies}`,
        '  queue on gamepad0.1: 19 elements, depth 8',
        'slot 1: None Found',
        // The press that showed the gamepad to the page.
        'slot 0: button 1 down',
      ]);

      let from = out.lines.length;
      await game.evaluate(() => {
        testPads.axis(0, 0, 1);
        testPads.axis(0, 1, -0.5);
        testPads.axis(0, 2, 0.7); // not an axis the search keeps: never reported
        testPads.buttons(0, [0], false);
        testPads.buttons(0, [2], true);
      });
      await out.printed(['slot 0: x axis 32767', 'slot 0: y axis -16384', 'slot 0: button 1 up', 'slot 0: button 3 down'], from);
      // The panel: the stick's dot at the box's right edge, a quarter of the
      // way down (x at full right, y half way up), no longer in the middle;
      // button 3 lit, button 4 not.
      const { shot, at } = await game.shot();
      const yellow = [255, 217, 51], lit = [77, 230, 102], unlit = [64, 77, 89];
      check(close(shot, seen(shot, at, 298, 125), ...yellow), 'the stick is not drawn at the right, a quarter down');
      check(!close(shot, seen(shot, at, 170, 190), ...yellow), 'the stick is still drawn in the middle');
      check(close(shot, seen(shot, at, 116, 352), ...lit), 'button 3 is not lit');
      check(close(shot, seen(shot, at, 148, 352), ...unlit), 'button 4 is lit or not drawn');

      // Twelve buttons at once, more than the queue's depth of 8: none lost.
      from = out.lines.length;
      const twelve = Array.from({ length: 12 }, (_, i) => i + 4);
      await game.evaluate((list) => testPads.buttons(0, list, true), twelve);
      await out.printed(twelve.map((i) => `slot 0: button ${i + 1} down`), from);
      check(!out.lines.slice(from).some((l) => /axis/.test(l)), 'an axis reported that did not move');
    },
  },
  {
    name: 'a gamepad shown after the window opened is found by searching again; a gone one is dropped',
    ...examplePage,
    async run(game) {
      const out = await openExample(game);
      await out.printed([`slot 0: ${firstPad}`, 'slot 1: None Found']);
      let from = out.lines.length;
      await game.evaluate((id) => testPads.connect(1, id, 2, 4), secondPad);
      // R searches again, as re-creating the window does.
      await game.hold('r', () => game.until(30, async () => out.lines.slice(from).includes(`slot 1: ${secondPad}`)));
      await out.printed([`slot 0: ${firstPad}`, `slot 1: ${secondPad}`, '  4 buttons, cookies 1:4 2:5 3:6 4:7'], from);
      // The second gamepad's queue is its own: a press there is slot 1's.
      from = out.lines.length;
      await game.evaluate(() => testPads.buttons(1, [1], true));
      await out.printed(['slot 1: button 2 down'], from);

      // The first one unplugged: the next search puts the second in slot 0,
      // with a new connection of its own in the registry kept as it was.
      from = out.lines.length;
      await game.evaluate(() => testPads.disconnect(0));
      await game.hold('r', () => game.until(30, async () => out.lines.slice(from).includes('slot 1: None Found')));
      await out.printed([`slot 0: ${secondPad}`, '  queue on gamepad1.2: 6 elements, depth 8', 'slot 1: None Found'], from);
    },
  },
];
