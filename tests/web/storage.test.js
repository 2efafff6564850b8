// What the page keeps in the browser's storage across reloads: the best
// score, and the run count that opens the publisher's page at the ninth exit.
'use strict';
const { check } = require('./check');
const { readValue } = require('./sprites');
const { sleep } = require('./game-page');
const { waitForTitle, followBall, startGame, loseBall } = require('./play');

const publisherPage = 'https://www.example.com/quarvel';

// The game's saved "scores.raw" as the page's IndexedDB holds it ({ best,
// runs }), or null: whatever database the page keeps its files in.
function storedScores(game) {
  return game.evaluate(async () => {
    const request = (r) => new Promise((ok, ko) => ((r.onsuccess = () => ok(r.result)), (r.onerror = () => ko(r.error))));
    for (const { name } of await indexedDB.databases()) {
      const db = await request(indexedDB.open(name));
      try {
        for (const store of db.objectStoreNames) {
          const entries = await request(db.transaction(store).objectStore(store).getAll());
          const keys = await request(db.transaction(store).objectStore(store).getAllKeys());
          const i = keys.findIndex((k) => /(^|\/)scores\.raw$/.test(String(k)));
          const bytes = i >= 0 && entries[i] && entries[i].contents;
          if (bytes && bytes.length === 8) {
            const v = new DataView(new Uint8Array(bytes).buffer);
            return { best: v.getInt32(0), runs: v.getInt32(4) };
          }
        }
      } finally {
        db.close();
      }
    }
    return null;
  });
}

// Escape on the title ends the game, which saves; held until the save has
// reached the browser's storage with `runs` runs counted.
async function quit(game, runs) {
  let stored = null;
  const saved = await game.hold('Escape', () =>
    game.until(60, async () => (stored = await storedScores(game)) && stored.runs === runs));
  check(saved, `Escape: no save of run ${runs} reached the browser's storage (${JSON.stringify(stored)})`);
  return stored;
}

// A game played until a brick breaks and the ball is lost: the best score
// the panel then shows.
async function scoreAndLose(game) {
  await game.load();
  await waitForTitle(game);
  await startGame(game);
  let score = null;
  const broke = await game.watch(120, async (s, at) => {
    await followBall(game, s, at);
    return (score = readValue(s, at, 635, 333)) > 0;
  });
  check(broke, `no brick broken (score ${score})`);
  await loseBall(game);
  const { shot, at } = await game.shot();
  const best = readValue(shot, at, 635, 259);
  check(best >= score, `best score ${best} after a score of ${score}`);
  return best;
}

async function reloadShowsBest(game, best) {
  await game.reload();
  await waitForTitle(game);
  let shown = null;
  const kept = await game.watch(30, (s, at) => (shown = readValue(s, at, 635, 259)) === best);
  check(kept, `after the reload the panel shows a best score of ${shown}, not ${best}`);
}

module.exports = [
  {
    name: 'the best score is kept across a reload and shown on the panel',
    async run(game) {
      const best = await scoreAndLose(game);
      const stored = await quit(game, 1);
      check(stored.best === best, `stored best score ${stored.best}, shown ${best}`);
      await reloadShowsBest(game, best);
    },
  },
  {
    // Most players leave a page by reloading or closing it, not by Escape.
    name: 'the best score is kept when the page is reloaded with the game still running',
    async run(game) {
      const best = await scoreAndLose(game);
      await reloadShowsBest(game, best);
    },
  },
  {
    // A browser opens a tab only within moments of the player's click or
    // key, and Escape does not count: the ninth run's player clicks the page
    // beside the canvas (which does not start a game) just before Escape.
    name: "the ninth exit opens the publisher's page in a new tab, no exit before it",
    async run(game, browser) {
      const tabs = () => browser.tabsAt(publisherPage);
      await game.load();
      for (let run = 1; run <= 9; run++) {
        if (run > 1) await game.reload();
        await waitForTitle(game);
        if (run === 9) {
          const box = await game.box();
          await game.page.mouse.click(box.x + 4, box.y + box.height + 12);
        }
        await quit(game, run);
        if (run < 9) check(tabs() === 0, `the publisher's page opened at exit ${run}`);
      }
      for (let i = 0; i < 300 && tabs() === 0; i++) await sleep(100);
      const said = await game.evaluate(() => document.body.innerText.replace(/\s+/g, ' '));
      check(tabs() === 1, `${tabs()} tabs of the publisher's page after the ninth exit, not 1; the page says: ${said}`);
    },
  },
];
