// Two windows of the page clear stages at the same moment, both writes in
// flight at once (held back until both wait), from a storage whose pass.dat
// holds StageReached 2: window A clears stage 2 (StageReached 3 and stage
// 2's record), window B clears stage 1 (stage 1's record) and writes after
// A, knowing nothing of A's clear. The storage ends with the larger progress
// and both records: B's record.dat merges with the one A kept meanwhile
// (the records, merged stage by stage, are what a stale write would lose).
'use strict';
const { run, fail, openAnother } = require('./lib/page');
const { toTitle, startStage, clearStage, finishStage, titleStageAfter, stageReached, progressFile,
        recordsIn } = require('./lib/steps');

// Runs in the page: true once `count` writes wait for the storage's lock.
async function waiters(count) {
  return (await navigator.locks.query()).pending.filter((l) => l.name === 'muruka2-storage').length === count;
}

run('tabs_race', async ({ game: a, root, browser, server, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: tabs_race.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  await a.keepAsEarlierPage({ 'pass.dat': progressFile(replayDriver, 2) });
  await a.open();
  const b = await openAnother(browser, server.url, { newWindow: true });
  for (const g of [a, b])
    if (await g.page.evaluate(() => document.visibilityState) !== 'visible') fail('a window is not in front');

  await toTitle(b);
  await startStage(b);
  await clearStage(b, root, 1, { lastClick: false });
  await toTitle(a);
  await titleStageAfter(a, 1);  // stage 2
  await startStage(a);
  await clearStage(a, root, 2, { lastClick: false });

  const before = await Promise.all([a, b].map(async (g) => (await g.status()).storageLocks));
  await a.holdStorageLock();
  await finishStage(a, root, 2);
  await a.waitUntil("window A's write waiting", waiters, 1);
  await finishStage(b, root, 1);
  await a.waitUntil('both windows writing', waiters, 2);
  await a.releaseStorageLock();
  await a.waitFor("stage 2's clear", 'cleared');
  await b.waitFor("stage 1's clear", 'cleared');

  // A window writes pass.dat and record.dat after the clear's frame, under
  // one taking of the lock.
  for (const [g, n] of [[a, before[0]], [b, before[1]]])
    await g.waitUntil("the window's writes ended",
                      (locks) => window.murukaPage.storageLocks > locks && !window.murukaPage.storageBusy, n);
  const reached = stageReached(replayDriver, await a.storedFile('pass.dat'));
  if (reached !== 3) fail(`the storage holds StageReached ${reached} after both clears`);
  const records = recordsIn(await a.storedFile('record.dat'));
  if (!records[1] || !records[2]) fail(`the storage lost a stage's record: ${JSON.stringify(records)}`);
  if (b.errors.length) fail('window B reported errors:\n' + b.errors.join('\n'));
}, { open: false });
