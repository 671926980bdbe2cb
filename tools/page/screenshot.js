// The README's picture of the game in the browser: headless Chromium on the
// page, stage 1 in play with its first drop in flight.
//   node tools/page/screenshot.js ROOT WEB_BUILD OUT.png
'use strict';
const path = require('path');
const { serve, launch, GamePage, stageSolution, cellCentre } = require('../../tests/web/lib/page');
const { toTitle, startStage } = require('../../tests/web/lib/steps');

const [root, webBuild, out] = process.argv.slice(2);
(async () => {
  const server = await serve(root, path.join(webBuild, 'page'));
  const chrome = await launch();
  try {
    const page = (await chrome.browser.pages())[0];
    // Room for the page's bar and the picture at scale 1.
    await page.setViewport({ width: 720, height: 560 });
    const game = new GamePage(page, server.url);
    await game.open();
    await toTitle(game);
    await startStage(game);
    const [[col, row]] = stageSolution(root, 1);
    await game.click(...cellCentre(col, row));
    await game.frames(20);
    await page.screenshot({ path: out });
  } finally {
    await chrome.close();
    server.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
