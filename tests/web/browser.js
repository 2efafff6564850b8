// Debian's Chromium, headless, driven through puppeteer-core: software GL
// (SwiftShader through ANGLE), nothing fetched behind the test's back, and a
// profile of its own in a temporary folder unless a test keeps one across
// a reload. Every console error and uncaught exception of every page is
// kept, so that each test can fail on them.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const chromium = process.env.QUARVEL_CHROMIUM || '/usr/bin/chromium';

const baseArgs = [
  '--headless=new',
  '--no-sandbox',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

class Browser {
  // autoplay: let sound start without a gesture (only tests that need it).
  static async launch({ autoplay = false, viewport = { width: 1024, height: 768 } } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarvel-chromium-'));
    const args = [...baseArgs, `--user-data-dir=${profile}`, `--window-size=${viewport.width},${viewport.height}`];
    if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
    const browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      // The flags above are the whole set: none of puppeteer's defaults.
      ignoreDefaultArgs: true,
      args: [...args, 'about:blank'],
      defaultViewport: viewport,
      protocolTimeout: 300000,
    });
    return new Browser(browser, profile);
  }

  constructor(browser, profile) {
    this.browser = browser;
    this.profile = profile;
    this.errors = [];
  }

  // How many of the browser's tabs and windows show an address starting so.
  tabsAt(prefix) {
    return this.browser.targets().filter((t) => t.url().startsWith(prefix)).length;
  }

  // A page whose errors are collected; `beforeLoad` runs in it before any
  // of the page's own scripts (and again on every reload).
  async page(beforeLoad) {
    const [first] = await this.browser.pages();
    const page = first || (await this.browser.newPage());
    page.on('console', (m) => {
      // The browser asks for a site icon by itself; its absence is no
      // fault of the page.
      if (m.type() === 'error' && !/\/favicon\.ico$/.test(m.location().url || ''))
        this.errors.push(`console: ${m.text()} ${JSON.stringify(m.location())}`);
    });
    page.on('pageerror', (e) => this.errors.push(`page error: ${e.message || e}`));
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    return page;
  }

  async close() {
    await this.browser.close().catch(() => {});
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

module.exports = { Browser };
