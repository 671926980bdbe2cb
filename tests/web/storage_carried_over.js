// A player's files as the earlier page kept them (one IndexedDB record per
// file and folder, the layout of emscripten's IDBFS) are the new page's:
// its title offers the stage reached, LOAD reads the stage file, and the
// page's own saves leave them whole.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle, loadStage, saveStage, titleStage, titleStageAfter, progressFile,
        SAMPLE_STAGE } = require('./lib/steps');

run('storage_carried_over', async ({ game, args: [replayDriver] }) => {
  if (!replayDriver) fail('usage: storage_carried_over.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  const pass = progressFile(replayDriver, 3);
  const old = Buffer.from(SAMPLE_STAGE + '\r\n', 'latin1');
  await game.keepAsEarlierPage({ 'pass.dat': pass, 'user/old.zbo': old });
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
