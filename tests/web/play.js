// The moves of a player the tests share: waiting for the title, starting a
// game with a click, keeping the ball in play or letting it go.
'use strict';
const { check } = require('./check');
const { logoShown, findBall, panelShown } = require('./sprites');

// The title screen: the game's panel drawn and the logo faded in.
async function waitForTitle(game, seconds = 120) {
  let panel = 0, logo = 0;
  const shown = await game.watch(seconds, (s, at) => (panel = panelShown(s, at)) > 0.9 && (logo = logoShown(s, at)) > 0.9);
  check(shown, `no title screen within ${seconds} s (panel ${panel.toFixed(2)}, logo ${logo.toFixed(2)} matched)`);
}

// The bat's centre under the ball (its left edge 37 left of the centre).
async function followBall(game, s, at) {
  const ball = (game.ball = findBall(s, at, game.ball));
  if (ball) await game.pointTo(ball.x + 8 - 37, 300);
  return ball;
}

// A click on the title starts a game: the button is held until the logo
// starts to fade, then the logo goes while the bat keeps the ball in play.
async function startGame(game) {
  await game.pointTo(300, 300);
  const fading = await game.hold('button', () => game.watch(30, (s, at) => logoShown(s, at) < 0.9));
  check(fading, 'the click did not start a game');
  const gone = await game.watch(30, async (s, at) => (await followBall(game, s, at), logoShown(s, at) < 0.4));
  check(gone, 'the logo stayed after the click');
}

// Keeps the bat away from the ball until the game is over (the logo back).
async function loseBall(game, seconds = 120) {
  const over = await game.watch(seconds, async (s, at) => {
    if (logoShown(s, at) > 0.9) return true;
    const ball = (game.ball = findBall(s, at, game.ball));
    if (ball) await game.pointTo(ball.x < 250 ? 430 : 17, 300);
    return false;
  });
  check(over, `the game did not end within ${seconds} s`);
}

module.exports = { waitForTitle, followBall, startGame, loseBall };
