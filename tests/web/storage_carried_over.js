// A player's files as the earlier page kept them (one IndexedDB record per
// file and folder, the layout of emscripten's IDBFS) are the new page's:
// its title offers the stage reached, LOAD reads the stage file, and the
// page's own saves leave them whole.
'use strict';
const { run, fail, DATA } = require('./lib/page');
const { toTitle, loadStage, saveStage, titleStage, titleStageAfter, progressFile,
        SAMPLE_STAGE } = require('./lib/steps');

// Runs in a page of the game's origin: the records as IDBFS writes them.
function keepAsBefore({ folder, files }) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(folder, 21);
    open.onupgradeneeded = () => {
      open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      const t = db.transaction('FILE_DATA', 'readwrite');
      const store = t.objectStore('FILE_DATA');
      const when = new Date(Date.UTC(2026, 0, 2));
      store.put({ timestamp: when, mode: 0o40777 }, folder + '/user');
      for (const [name, bytes] of Object.entries(files))
        store.put({ timestamp: when, mode: 0o100666, contents: new Uint8Array(bytes) }, folder + '/' + name);
      t.oncomplete = () => { db.close(); resolve(); };
      t.onabort = () => reject(String(t.error));
    };
  });
}

run('storage_carried_over', async ({ game, server, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: storage_carried_over.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  const pass = progressFile(replayDriver, 3);
  const old = Buffer.from(SAMPLE_STAGE + '\r\n', 'latin1');
  // A file of the origin that starts no program.
  await game.page.goto(server.url + 'manifest.webmanifest');
  await game.page.evaluate(keepAsBefore, { folder: DATA, files: { 'pass.dat': [...pass], 'user/old.zbo': [...old] } });
  await game.open();

  await toTitle(game);
  const stageOne = await titleStage(game);
  const afterTwo = await titleStageAfter(game, 2);
  if (afterTwo.every((v, i) => v === stageOne[i])) fail('the title does not offer stage 3');
  await game.click(320, 356);  // EDIT
  await game.waitFor('the editor', 'editor');
  await loadStage(game, 'old.zbo');
  for (const [col, row] of [[1, 1], [4, 1]])
    if (!(await game.shows('cellDrawn', col, row))) fail(`the loaded grid has nothing at (${col},${row})`);
  await saveStage(game, 'new');
  await game.waitForStored('user/new.zbo');
  for (const [name, bytes] of [['pass.dat', pass], ['user/old.zbo', old]]) {
    const kept = await game.storedFile(name);
    if (!kept || !kept.equals(bytes)) fail(`the earlier page's ${name} changed: ${kept}`);
  }
}, { open: false });
