// The game's page as a player meets it: loaded in a tab, watched through
// screenshots of its canvas, played with the mouse and the keyboard.
'use strict';
const { decodePng } = require('./images');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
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

  // Screenshots for up to `seconds` until `ready(shot, at)` holds.
  async watch(seconds, ready) {
    const end = Date.now() + seconds * 1000;
    do {
      const { shot, at } = await this.shot();
      if (await ready(shot, at)) return true;
      await sleep(50);
    } while (Date.now() < end);
    return false;
  }

  // The pointer to (x, y) of the game's picture.
  async pointTo(x, y) {
    const box = await this.box(), scale = box.width / 640;
    await this.page.mouse.move(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
  }

  // Holds a key or the button until `seen` holds (the game reads live state
  // once a frame, and frames come slowly on software GL), then lets go.
  async hold(what, seconds, seen) {
    const key = what !== 'button';
    await (key ? this.page.keyboard.down(what) : this.page.mouse.down());
    try {
      return await this.watch(seconds, seen);
    } finally {
      await (key ? this.page.keyboard.up(what) : this.page.mouse.up());
    }
  }
}

module.exports = { GamePage, sleep };
