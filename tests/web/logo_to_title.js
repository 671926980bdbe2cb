// The maker logo runs its course and hands over to the title by itself;
// after a reload, a click cuts it short.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle } = require('./lib/steps');

// The logo's frames from start-up to the title (the desktop's replay of the
// whole logo counts 301).
const LogoFrames = 300;

run('logo_to_title', async ({ game }) => {
  if (!(await game.shows('picture'))) fail('the first frame is black: no logo');
  if (await game.shows('title')) fail('the title showed before the logo');
  await game.waitFor('the title after the logo', 'title');
  const { presents } = await game.status();
  if (presents < LogoFrames) fail(`the title came after ${presents} frames: the logo was cut short`);

  await game.reload();
  if (await game.shows('title')) fail('the title showed at once after the reload');
  await toTitle(game);
  const after = (await game.status()).presents;
  if (after >= LogoFrames) fail(`the click did not cut the logo short (${after} frames)`);
});
