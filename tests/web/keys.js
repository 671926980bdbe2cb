// Alt+Enter and Esc in a page: Esc ends the game as on the desktop, writes
// pass.dat into the browser's storage and shows the page's ended state;
// Alt+Enter asks the browser for the full screen and a second one leaves
// it, as the desktop switches its window, and the game goes on.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle, stageReached } = require('./lib/steps');

run('keys', async ({ game, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: keys.js ROOT PAGE SHOTS REPLAY_DRIVER');
  await toTitle(game);
  if (await game.storedFile('pass.dat')) fail('a fresh browser already kept a pass.dat: nothing to prove');
  await game.key('Escape');
  await game.waitUntil('the ended state', () => window.murukaPage.ended &&
    !document.getElementById('ended').hidden && document.getElementById('screen').hidden);
  const kept = await game.waitForStored('pass.dat');
  if (stageReached(replayDriver, kept) !== 1) fail('the pass.dat written at Esc is not stage 1');

  await game.reload();
  await toTitle(game);
  await game.key('Enter', ['Alt']);
  await game.waitUntil('the full screen', () => document.fullscreenElement !== null);
  await game.frames(2);
  await game.key('Enter', ['Alt']);
  await game.waitUntil('the full screen left', () => document.fullscreenElement === null);
  await game.frames(2);
  if (!(await game.shows('title'))) fail('the title is gone after the switches');
  if ((await game.status()).ended) fail('the game ended at a switch');
});
