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

  // The page's own DevTools protocol session, for what puppeteer would do
  // with a gesture.
  async protocol() {
    return (this.session ||= await this.page.createCDPSession());
  }

  // Runs `fn(...args)` in the page and answers its (awaited) result. Unlike
  // puppeteer's own evaluate, this is no user gesture: a page that has had
  // one may start its sound, and only the test's own input may do that.
  async evaluate(fn, ...args) {
    const r = await (await this.protocol()).send('Runtime.evaluate', {
      expression: `(${fn})(...${JSON.stringify(args)})`,
      awaitPromise: true,
      returnByValue: true,
      userGesture: false,
    });
    if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Loads the page (or loads it again) and waits for its canvas.
  async load(again = false) {
    await (again ? this.page.reload({ timeout: 120000 }) : this.page.goto(this.url, { timeout: 120000 }));
    const shown = await this.until(60, async () => (await this.canvasBox()) !== null);
    if (!shown) throw new Error('the page shows no canvas');
  }

  reload() {
    return this.load(true);
  }

  // Where the canvas stands in the page (CSS pixels), or null when there is
  // none to see.
  canvasBox() {
    return this.evaluate(() => {
      const c = document.querySelector('canvas'), r = c && c.getBoundingClientRect();
      return r && r.width > 0 ? { x: r.x, y: r.y, width: r.width, height: r.height } : null;
    });
  }

  // Where the canvas stands; the game's picture fills it.
  async box() {
    const box = await this.canvasBox();
    if (!box) throw new Error('the canvas is not shown');
    return box;
  }

  // A screenshot of the canvas as the page shows it, and where the game's
  // picture stands on it.
  async shot() {
    const box = await this.box();
    const shot = await this.capture({ ...box, scale: 1 });
    return { shot, at: { left: 0, top: 0, scale: shot.width / 640 } };
  }

  // A screenshot of the whole view, and where the game's picture stands
  // on it (the canvas's place, at one shot pixel per CSS pixel).
  async viewShot() {
    const box = await this.box();
    return { shot: await this.capture(), at: { left: box.x, top: box.y, scale: box.width / 640 } };
  }

  // The page's pixels in `clip` (all of the view when none), decoded.
  async capture(clip) {
    // Straight through the protocol: puppeteer's own screenshot runs
    // scripts in the page that count as a user gesture.
    const { data } = await (await this.protocol()).send('Page.captureScreenshot', { format: 'png', ...(clip && { clip }) });
    return decodePng(Buffer.from(data, 'base64'));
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
