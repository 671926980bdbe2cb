// The README's picture of the game in the browser: headless Chromium on the
// page, stage 1 in play with its first drop in flight; with `phone`, in a
// phone's portrait touch viewport (390×844), the button row under it.
//   node tools/page/screenshot.js ROOT WEB_BUILD OUT.png [phone]
'use strict';
const path = require('path');
const { serve, launch, GamePage, stageSolution, cellCentre } = require('../../tests/web/lib/page');
const { toTitle, startStage } = require('../../tests/web/lib/steps');

const [root, webBuild, out, mode] = process.argv.slice(2);
(async () => {
  const server = await serve(root, path.join(webBuild, 'page'));
  const chrome = await launch();
  try {
    const page = (await chrome.browser.pages())[0];
    if (mode === 'phone') {
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    } else {
      // Room for the page's bar and the picture at scale 1.
      await page.setViewport({ width: 720, height: 560 });
    }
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
