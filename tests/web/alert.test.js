// The engine's message box in a page: a data file the game cannot read
// puts the engine's message over the page, the game waits until the player
// clicks OK, and then goes on. The page is the built one, served with its
// data package altered on the way: both background pictures (the game loads
// one of them, as its seed says) are zeros.
'use strict';
const { check } = require('./check');
const { sleep } = require('./game-page');
const { panelShown } = require('./sprites');

const broken = ['background1.tga', 'background2.tga'];

// Serves the page's data package with the broken files, once `release`
// resolves.
async function breakData(game, release = Promise.resolve()) {
  const page = game.page;
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (!request.url().endsWith('/quarvel.data')) return request.continue();
    const [js, data] = await Promise.all(['quarvel.js', 'quarvel.data'].map((f) => fetch(new URL(f, game.url)).then((r) => r.arrayBuffer())));
    const script = Buffer.from(js).toString('latin1'), bytes = Buffer.from(data);
    for (const name of broken) {
      // Where the file lies in the package: the loader's own list says.
      const m = script.match(new RegExp(`"filename":"[^"]*/data/${name.replace('.', '\\.')}","start":(\\d+),"end":(\\d+)`));
      check(m, `${name} is not in the page's package`);
      bytes.fill(0, +m[1], +m[2]);
    }
    await release;
    request.respond({ status: 200, contentType: 'application/octet-stream', body: bytes });
  });
}

// The message on the page: its texts, or null while there is none.
const message = (game) =>
  game.evaluate(() => {
    const box = document.getElementById('quarvel-alert');
    return box && [...box.querySelectorAll('#quarvel-alert > div > :not(button)')].map((e) => e.textContent);
  });

// Whether a click on the message's OK button reaches it: the button is
// shown, on top, where the player sees the page.
const okReachable = (game) =>
  game.evaluate(() => {
    const ok = document.querySelector('#quarvel-alert button'), r = ok && ok.getBoundingClientRect();
    return !!r && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === ok;
  });

// The message comes up with the engine's texts; the game draws nothing
// while it waits; OK lets it go on.
async function messageWaitsForOk(game) {
  let texts = null;
  check(await game.until(120, async () => (texts = await message(game)) !== null), 'no message about the broken picture');
  check(texts.length === 3 && texts[0] === 'Quarvel' && texts[1] === 'erreur' &&
    /^Impossible to load graphic file : \S*\/data\/background[12]\.tga$/.test(texts[2]), `the message reads ${JSON.stringify(texts)}`);
  check(await okReachable(game), 'the message\'s OK button cannot be clicked where it is shown');
  // The game's panel, drawn over its whole picture every frame, says
  // whether frames run (less of it matches a picture shown larger).
  let panel = 0;
  const drawn = () => game.watch(0, (s, at) => (panel = panelShown(s, at)) > 0.8);
  await sleep(3000);
  check(!(await drawn()), `the game drew its picture while the message waited (panel ${panel.toFixed(2)} matched)`);
  check((await message(game)) !== null, 'the message went by itself');
  await game.page.click('#quarvel-alert button');
  check(await game.until(10, async () => (await message(game)) === null), 'OK did not close the message');
  check(await game.until(120, drawn), `the game did not go on after OK (panel ${panel.toFixed(2)} matched)`);
}

module.exports = [
  {
    name: 'a broken data file: the engine\'s message, and the game waits for OK before it goes on',
    async run(game) {
      await breakData(game);
      await game.load();
      await messageWaitsForOk(game);
    },
  },
  {
    name: 'a message that comes up in full screen is shown there, and OK is in reach',
    async run(game) {
      let release;
      await breakData(game, new Promise((r) => (release = r)));
      await game.load();
      await game.page.click('#full');
      check(await game.until(30, () => game.evaluate(() => !!document.fullscreenElement)), 'the button did not go full screen');
      release();
      await messageWaitsForOk(game);
    },
  },
];
