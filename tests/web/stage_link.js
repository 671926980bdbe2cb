// A link ending in #stage=CODE starts the page in a test play of that stage,
// which plays as any test play: its one arrow clears it, and EDIT takes it
// into the editor, whose "Copy link" copies the same link, and where the
// browser's paste (Ctrl+V) brings a code into the grid as one step. A link whose code
// has a typo says so in a box, and the game starts as usual: the logo, then
// the title.
'use strict';
const path = require('path');
const { run, fail } = require('./lib/page');
const { toTitle, SAMPLE_STAGE } = require('./lib/steps');

// SAMPLE_STAGE's code (muruka2-solve --code prints it): a right arrow at
// (1,1) aimed at a target at (4,1).
const SAMPLE_CODE = 'M2AnbwJlU';
// Stage 2's code.
const STAGE_TWO_CODE = 'M2AQkBEcU-MPCQGIwk8LFHFB36';
// The same code with its last character mistyped.
const MISTYPED_CODE = SAMPLE_CODE.slice(0, -1) + (SAMPLE_CODE.endsWith('A') ? 'B' : 'A');

// Something drawn in an editor cell (as the shared cellDrawn test).
function cellTileShown(col, row) {
  const d = document.getElementById('canvas').getContext('2d').getImageData(col * 32 + 4, row * 32 + 4, 24, 24).data;
  let sum = 0;
  for (let i = 0; i < d.length; i += 4) sum += (0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2]) / 255;
  return sum / (d.length / 4) > 0.15;
}

// A box over the game: the message box's face across the picture's middle.
function boxShown() {
  const g = document.getElementById('canvas').getContext('2d');
  const d = g.getImageData(120, 200, 400, 40).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4)
    if (Math.abs(d[i] - 192) < 6 && Math.abs(d[i + 1] - 192) < 6 && Math.abs(d[i + 2] - 192) < 6) n++;
  return n / (d.length / 4) > 0.5;
}

run('stage_link', async ({ game, browser, server, shots }) => {
  if (SAMPLE_STAGE !== '3007' + '0'.repeat(212)) fail('the sample stage changed: its code here must too');
  const link = server.url + '#stage=' + SAMPLE_CODE;
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
                                                            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);

  game.url = link;
  await game.open();
  await game.waitFor('the linked stage in play', 'stageInPlay');
  for (const [col, row, drawn] of [[1, 1, true], [4, 1, true], [2, 1, false], [1, 2, false]])
    if ((await game.shows('cellDrawn', col, row)) !== drawn)
      fail(`the linked stage ${drawn ? 'lacks' : 'has'} a tile at (${col},${row})`);
  await game.click(48, 48);  // the arrow at (1,1)
  await game.waitFor("the linked stage's clear", 'cleared');

  // EDIT below the board: the editor holds the stage, and its link is the one opened.
  await game.click(200, 461);
  await game.waitFor('the editor with the linked stage', 'editorIdle');
  if (!(await game.shows('cellDrawn', 1, 1))) fail('the editor lacks the linked stage\'s arrow');
  await game.waitUntil('the page knows the edited stage\'s code',
                       (code) => window.murukaPage.shareCode === code, SAMPLE_CODE);
  await game.page.click('#copy-link');
  await game.waitUntil('Copy link copied the link', (l) => window.murukaPage.copied === l, link);
  const pasted = await game.page.evaluate(() => navigator.clipboard.readText());
  if (pasted !== link) fail(`the clipboard holds ${pasted}, not the link ${link}`);

  if (await game.shows('cellDrawn', 2, 1)) fail('the editor shows a bush at (2,1) before the paste');
  // Ctrl+V: the browser's paste brings stage 2's code into the grid (its
  // bushes from (2,1) on), one step that Ctrl+Z takes back.
  await game.page.evaluate((code) => navigator.clipboard.writeText(code), STAGE_TWO_CODE);
  await game.page.keyboard.down('Control');
  await game.page.keyboard.press('KeyV', { commands: ['Paste'] });
  await game.page.keyboard.up('Control');
  await game.waitFor('the pasted stage 2 in the editor', 'cellDrawn', 2, 1);
  for (const col of [3, 5])
    if (!(await game.shows('cellDrawn', col, 1))) fail(`stage 2's bush at (${col},1) is not in the grid`);
  await game.key('KeyZ', ['Control']);
  await game.waitUntil('Ctrl+Z took the paste back', `!(${cellTileShown})(2, 1)`);
  await game.waitFor('the linked stage back in the editor', 'cellDrawn', 4, 1);

  // A mistyped code: a box says so over the game as it starts.
  await game.page.goto('about:blank');
  game.url = server.url + '#stage=' + MISTYPED_CODE;
  await game.open();
  await game.waitUntil('a box naming the mistyped code', boxShown);
  await game.shot(path.join(shots, 'stage_link-bad-code.png'));
  await game.key('Enter');
  await game.waitUntil('the box closed', `!(${boxShown})()`);
  await toTitle(game);
});
