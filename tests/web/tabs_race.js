// Two windows of the page clear stages at the same moment, both writes in
// flight at once (held back until both wait): window A clears stage 2
// (StageReached 3), window B, which has not taken A's progress, clears stage
// 1 (StageReached 2) and writes after A. The storage ends with the larger
// progress and both stages' records: B's writes merge with what A kept.
'use strict';
const { run, fail, openAnother } = require('./lib/page');
const { toTitle, startStage, clearStage, finishStage, nextStage, stageReached, recordsIn } = require('./lib/steps');

// Runs in the page: true once `count` writes wait for the storage's lock.
async function waiters(count) {
  return (await navigator.locks.query()).pending.filter((l) => l.name === 'muruka2-storage').length === count;
}

run('tabs_race', async ({ game: a, root, browser, server, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: tabs_race.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  const b = await openAnother(browser, server.url, { newWindow: true });
  for (const g of [a, b])
    if (await g.page.evaluate(() => document.visibilityState) !== 'visible') fail('a window is not in front');

  await toTitle(b);
  await startStage(b);
  await clearStage(b, root, 1, { lastClick: false });

  await toTitle(a);
  await startStage(a);
  await clearStage(a, root, 1);
  await a.waitForStored('pass.dat', (bytes) => stageReached(replayDriver, bytes) === 2);
  await nextStage(a, 2);
  await clearStage(a, root, 2, { lastClick: false });

  const before = await Promise.all([a, b].map(async (g) => (await g.status()).storageLocks));
  await a.holdStorageLock();
  await finishStage(a, root, 2);
  await a.waitUntil("window A's write waiting", waiters, 1);
  await finishStage(b, root, 1);
  await a.waitUntil('both windows writing', waiters, 2);
  await a.releaseStorageLock();

  // Each window writes pass.dat and record.dat after the clear's frame,
  // under one taking of the lock.
  for (const [g, n] of [[a, before[0]], [b, before[1]]])
    await g.waitUntil("the window's writes ended",
                      (locks) => window.murukaPage.storageLocks > locks && !window.murukaPage.storageBusy, n);
  const reached = stageReached(replayDriver, await a.storedFile('pass.dat'));
  if (reached !== 3) fail(`the storage holds StageReached ${reached} after both clears`);
  const records = recordsIn(await a.storedFile('record.dat'));
  if (!records[1] || !records[2]) fail(`the storage lost a stage's record: ${JSON.stringify(records)}`);
  if (b.errors.length) fail('window B reported errors:\n' + b.errors.join('\n'));
});
