// Progress kept across a reload: from stage 1's clear on, and again once
// the player puts the page away (another tab in front), the browser keeps a
// pass.dat that the desktop game reads as stage 2, and the reloaded page's
// title offers stage 2.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle, startStage, clearStageOne, strip, STRIP, stageReached } = require('./lib/steps');

run('progress_reload', async ({ game, root, browser, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: progress_reload.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  await toTitle(game);
  await startStage(game);
  const stageOneStrip = await strip(game);
  await clearStageOne(game, root);
  // Kept the moment the stage is cleared, the page still in front: a page
  // closed or reloaded right after a clear gives no time to write.
  await game.waitForStored('pass.dat', (bytes) => stageReached(replayDriver, bytes) === 2);
  if (await game.page.evaluate(() => document.visibilityState) !== 'visible') fail('the page was put away');
  await game.click(320, 360);  // on to stage 2, which raises the stage reached
  await game.waitFor('stage 2 in play', 'stageInPlay');

  const other = await browser.newPage();
  await other.bringToFront();
  await game.waitUntil('the page put away', () => document.visibilityState === 'hidden');
  const kept = await game.waitForStored('pass.dat', (bytes) => stageReached(replayDriver, bytes) === 2);
  const now = await game.file('pass.dat');
  if (!now || !now.equals(kept)) fail('the program and the browser hold different pass.dat files');
  await other.close();
  await game.page.bringToFront();

  await game.reload();
  await toTitle(game);
  await game.click(384, 250);  // the right arrow: stage 2, if reached
  await startStage(game);
  await game.waitFor('stage 2 offered after the reload', 'differs', ...STRIP, stageOneStrip);
});
