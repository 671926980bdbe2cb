// The browser refuses one window's write (its storage is full): that
// window shows the game's error box and goes on; the other window's stage
// stays whole in the storage, and it saves on as before. Once the storage
// takes files again, the first window's next write keeps the refused stage
// too.
'use strict';
const { run, fail, openAnother } = require('./lib/page');
const { openEditor, drawSampleStage, saveStage, SAMPLE_STAGE } = require('./lib/steps');

run('tabs_quota', async ({ game: a, browser, server }) => {
  const b = await openAnother(browser, server.url, { newWindow: true });
  await openEditor(b);
  await drawSampleStage(b);
  await saveStage(b, 'keep');
  const kept = await b.waitForStored('user/keep.zbo');

  await openEditor(a);
  await drawSampleStage(a);
  // Window A's storage refuses every write, as a full one does.
  await a.page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    window.storageTakesFiles = () => { IDBObjectStore.prototype.put = put; };
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await a.click(416, 463);  // SAVE
  await a.waitFor('the file dialog', 'dialog');
  await a.type('lost');
  await a.key('Enter');
  await a.waitFor('the error box', 'box');
  await a.key('Enter');
  await a.waitFor('the editor after the error box', 'editorIdle');
  if (await a.storedFile('user/lost.zbo')) fail('the refused stage is in the storage');

  const still = await a.storedFile('user/keep.zbo');
  if (!still || !still.equals(kept)) fail(`window B's keep.zbo changed in the storage: ${still}`);
  const bKeeps = await b.file('user/keep.zbo');
  if (!bKeeps || !bKeeps.equals(kept)) fail(`window B's folder lost keep.zbo: ${bKeeps}`);
  await saveStage(b, 'after');
  await b.waitForStored('user/after.zbo');

  // The next write of window A keeps what its refused one left unsaved.
  await a.page.evaluate(() => window.storageTakesFiles());
  await saveStage(a, 'later');
  await a.waitForStored('user/later.zbo');
  const saved = await a.storedFile('user/lost.zbo');
  if (!saved || saved.toString('latin1') !== SAMPLE_STAGE) fail(`the refused stage was not kept at last: ${saved}`);
  if (b.errors.length) fail('window B reported errors:\n' + b.errors.join('\n'));
});
