// The game's page as a player meets it: loaded in a tab, watched through
// screenshots of its canvas, played with the mouse and the keyboard.
'use strict';
const { decodePng } = require('./images');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    // Where the ball was last seen, for the next search to start from.
    this.ball = null;
  }

  // Loads the page and waits for its canvas.
  async load() {
    await this.page.goto(this.url, { waitUntil: 'load', timeout: 120000 });
    await this.page.waitForSelector('canvas', { visible: true, timeout: 60000 });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load', timeout: 120000 });
    await this.page.waitForSelector('canvas', { visible: true, timeout: 60000 });
  }

  // Where the canvas stands in the page (CSS pixels); the game's picture
  // fills it.
  async box() {
    const box = await (await this.page.$('canvas')).boundingBox();
    if (!box || box.width < 1) throw new Error('the canvas is not shown');
    return box;
  }

  // A screenshot of the canvas as the page shows it, and where the game's
  // picture stands on it.
  async shot() {
    const box = await this.box();
    const png = await this.page.screenshot({ clip: box, encoding: 'binary', captureBeyondViewport: false });
    const shot = decodePng(Buffer.from(png));
    return { shot, at: { left: 0, top: 0, scale: shot.width / 640 } };
  }

  // Polls `holds()` for up to `seconds` until it is true.
  async until(seconds, holds) {
    const end = Date.now() + seconds * 1000;
    do {
      if (await holds()) return true;
      await sleep(50);
    } while (Date.now() < end);
    return false;
  }

  // Screenshots for up to `seconds` until `ready(shot, at)` holds.
  watch(seconds, ready) {
    return this.until(seconds, async () => {
      const { shot, at } = await this.shot();
      return ready(shot, at);
    });
  }

  // The pointer to (x, y) of the game's picture.
  async pointTo(x, y) {
    const box = await this.box(), scale = box.width / 640;
    await this.page.mouse.move(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
  }

  // Holds a key (or the mouse button) down while `waiting()` runs: the
  // game reads live state once a frame, and frames come slowly on software
  // GL, so a press is held until its effect is seen.
  async hold(what, waiting) {
    const key = what !== 'button';
    await (key ? this.page.keyboard.down(what) : this.page.mouse.down());
    try {
      return await waiting();
    } finally {
      await (key ? this.page.keyboard.up(what) : this.page.mouse.up());
    }
  }
}

module.exports = { GamePage, sleep };
