// A stage saved in one window of the page is in the other's folder: window
// B's LOAD dialog, empty before, lists it once A has saved it, and B loads
// the stage A drew.
'use strict';
const { run, fail, openAnother } = require('./lib/page');
const { openEditor, drawSampleStage, saveStage, loadStage, strip, SAMPLE_STAGE } = require('./lib/steps');

// The dialog's file rows.
const ROWS = [86, 123, 400, 216];

run('tabs_dialog', async ({ game: a, browser, server }) => {
  const b = await openAnother(browser, server.url, { newWindow: true });
  await openEditor(b);
  await b.click(352, 463);  // LOAD
  await b.waitFor('the file dialog', 'dialog');
  const before = await strip(b, ROWS);
  await b.key('Escape');
  await b.waitFor('the editor after the file dialog', 'editorIdle');

  await openEditor(a);
  await drawSampleStage(a);
  await saveStage(a, 'fromA');
  await a.waitForStored('user/fromA.zbo');
  await b.waitUntil("window A's stage in window B's folder",
                    (p) => window.Module.FS.analyzePath(p).exists, '/muruka2/user/fromA.zbo');

  await b.click(352, 463);
  await b.waitFor('the file dialog', 'dialog');
  await b.waitFor("the dialog listing window A's stage", 'differs', ...ROWS, before);
  await b.key('Escape');
  await b.waitFor('the editor after the file dialog', 'editorIdle');
  if (await b.shows('cellDrawn', 4, 1)) fail("window B's editor started with A's grid: nothing to prove");
  await loadStage(b, 'fromA.zbo');
  for (const [col, row] of [[1, 1], [4, 1]])
    if (!(await b.shows('cellDrawn', col, row))) fail(`the loaded grid has nothing at (${col},${row})`);
  const file = await b.file('user/fromA.zbo');
  if (!file || file.toString('latin1') !== SAMPLE_STAGE) fail(`window B reads another fromA.zbo: ${file}`);
  if (b.errors.length) fail('window B reported errors:\n' + b.errors.join('\n'));
});
