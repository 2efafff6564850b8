// Runs the browser tests against a built page folder:
//   node run.js [build-web] [name filter]
// Each test gets a Chromium of its own with a fresh profile, and fails on
// any console error or uncaught exception of its pages as well as on its
// own checks. A test opens the game's page, or the page it names (`page`).
// Prints each test's name and result; exits 1 on any failure.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('./server');
const { Browser } = require('./browser');
const { GamePage } = require('./game-page');

async function main() {
  const folder = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build-web'));
  const filter = process.argv[3] || '';
  if (!fs.existsSync(path.join(folder, 'quarvel.html'))) {
    console.error(`no page to test: ${folder}/quarvel.html is missing (build it with scripts/web-build.sh)`);
    return 1;
  }
  const tests = fs
    .readdirSync(__dirname)
    .filter((f) => f.endsWith('.test.js'))
    .sort()
    .flatMap((f) => require(path.join(__dirname, f)))
    .filter((t) => t.name.includes(filter));
  if (tests.length === 0) {
    console.error(`no test is named like "${filter}"`);
    return 1;
  }
  const site = await serve(folder);
  let failed = 0;
  for (const test of tests) {
    const started = Date.now();
    const browser = await Browser.launch({ autoplay: !!test.autoplay });
    let fault = null;
    try {
      const page = await browser.page(test.beforeLoad);
      // The game's page unless the test names another of the folder's.
      await test.run(new GamePage(page, site.url + (test.page || 'quarvel.html')), browser);
    } catch (e) {
      fault = e && e.stack ? e.stack : String(e);
    }
    if (browser.errors.length) fault = (fault ? fault + '\n' : '') + browser.errors.join('\n');
    await browser.close();
    const took = ((Date.now() - started) / 1000).toFixed(1);
    if (fault) {
      failed++;
      console.log(`FAIL ${test.name} (${took} s)\n  ${fault.replace(/\n/g, '\n  ')}`);
    } else console.log(`ok   ${test.name} (${took} s)`);
  }
  await site.close();
  console.log(`${tests.length - failed} of ${tests.length} browser tests passed`);
  return failed ? 1 : 0;
}

main().then(
  (status) => process.exit(status),
  (e) => {
    console.error(e);
    process.exit(1);
  },
);
