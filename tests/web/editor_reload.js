// An edited stage saved through the editor's in-window SAVE dialog is a
// stage file in the browser's storage, and LOAD reads it back after a
// reload.
'use strict';
const { run, fail } = require('./lib/page');
const { openEditor, drawSampleStage, saveStage, loadStage, SAMPLE_STAGE } = require('./lib/steps');

run('editor_reload', async ({ game }) => {
  await openEditor(game);
  await drawSampleStage(game);
  await saveStage(game, 'web');
  const saved = await game.file('user/web.zbo');
  if (!saved) fail('SAVE wrote no user/web.zbo');
  if (saved.toString('latin1') !== SAMPLE_STAGE) fail(`the saved stage is not the drawn one: ${saved}`);
  const kept = await game.waitForStored('user/web.zbo');
  if (!kept.equals(saved)) fail(`the browser keeps another user/web.zbo: ${kept}`);

  await game.reload();
  await openEditor(game);
  if (await game.shows('cellDrawn', 4, 1)) fail('the editor started with the saved grid: nothing to prove');
  await loadStage(game, 'web.zbo');
  for (const [col, row] of [[1, 1], [4, 1]])
    if (!(await game.shows('cellDrawn', col, row))) fail(`the loaded grid has nothing at (${col},${row})`);
});
