// A player's first stage in the page: START, stage 1 solved by clicking the
// cells of its shortest solution, the next-stage arrow to stage 2.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle, startStage, clearStageOne, strip, STRIP } = require('./lib/steps');

run('stage_one', async ({ game, root }) => {
  await toTitle(game);
  await startStage(game);
  const stageOneStrip = await strip(game);
  await clearStageOne(game, root);
  await game.click(320, 360);  // the next-stage arrow
  await game.waitFor('stage 2 in play', 'stageInPlay');
  await game.waitFor('another stage named in the status strip', 'differs', ...STRIP, stageOneStrip);
  if (await game.shows('cleared')) fail('stage 2 started cleared');
});
