// The page in two tabs of one browser, as a player left it from yesterday:
// tab B is open first; in tab A a stage file is imported and stages 1 and 2
// are cleared; then B, back in front, offers stage 3 on its title, and its
// own clear of stage 1 keeps what A did: the storage still holds StageReached
// 3 and the imported tabs.zbo for a tab opened next.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run, fail, openAnother } = require('./lib/page');
const { toTitle, startStage, clearStage, nextStage, titleStage, titleStageAfter, stageReached,
        SAMPLE_STAGE } = require('./lib/steps');

run('tabs_keep_progress', async ({ game: b, root, browser, server, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: tabs_keep_progress.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  await toTitle(b);
  const stageOne = await titleStage(b);

  const a = await openAnother(browser, server.url);
  await a.page.bringToFront();
  await b.waitUntil('tab B put away', () => document.visibilityState === 'hidden');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-tabs-'));
  const file = path.join(dir, 'tabs.zbo');
  fs.writeFileSync(file, SAMPLE_STAGE + '\r\n');
  try {
    const [chooser] = await Promise.all([a.page.waitForFileChooser(), a.page.click('#import')]);
    await chooser.accept([file]);
    await a.waitUntil('tabs.zbo imported', () => document.getElementById('notice').textContent.startsWith('Imported'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await a.waitForStored('user/tabs.zbo');
  await toTitle(a);
  await startStage(a);
  await clearStage(a, root, 1);
  await nextStage(a, 2);
  await clearStage(a, root, 2);
  await a.waitForStored('pass.dat', (bytes) => stageReached(replayDriver, bytes) === 3);

  await b.page.bringToFront();
  await b.waitUntil("tab B took tab A's progress", () => window.murukaPage.othersTaken > 0);
  if (!(await b.file('user/tabs.zbo'))) fail("tab B's folder lacks tab A's tabs.zbo");
  // Two steps right: stage 3 when 3 is reached (with 1 or 2 reached, back at 1).
  const afterTwo = await titleStageAfter(b, 2);
  if (afterTwo.every((v, i) => v === stageOne[i])) fail("tab B's title does not offer stage 3");
  await titleStageAfter(b, 1);  // past stage 3: back at stage 1
  await startStage(b);
  await clearStage(b, root, 1);
  const locks = (await b.status()).storageLocks;

  // A tab opened next puts B away, which writes pass.dat as it goes.
  const c = await openAnother(browser, server.url);
  await b.waitUntil("tab B's write on being put away",
                    (n) => window.murukaPage.storageLocks > n && !window.murukaPage.storageBusy, locks);
  const kept = await c.storedFile('pass.dat');
  if (stageReached(replayDriver, kept) !== 3) fail(`a new tab reads StageReached ${stageReached(replayDriver, kept)}`);
  if (!(await c.file('user/tabs.zbo'))) fail('tabs.zbo is gone from user/');
  for (const g of [a, c]) if (g.errors.length) fail('a tab reported errors:\n' + g.errors.join('\n'));
});
