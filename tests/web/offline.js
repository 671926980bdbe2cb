// The page offline after one visit: once its service worker keeps it, the
// page starts with the server gone and stage 1 is played to its clear. A new
// build on the server is played on the next visit with the network back,
// its files kept in place of the older build's, and it starts offline too.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run, fail, log, serve } = require('./lib/page');
const { toTitle, startStage, clearStageOne } = require('./lib/steps');

const build = (game) => game.page.evaluate(() => document.querySelector('meta[name="muruka-build"]').content);
const caches = (game) => game.page.evaluate(() => caches.keys());

run('offline', async ({ game, root, webBuild }) => {
  // A copy of the page, of which a new build is made below.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-page-'));
  let server = null;
  try {
    fs.cpSync(path.join(webBuild, 'page'), folder, { recursive: true });
    server = await serve(root, folder);
    game.url = server.url;
    await game.open();
    const first = await build(game);
    await game.waitUntil('the page kept offline', () => window.murukaPage.offline === 'kept');

    await server.stop();
    server = null;
    await game.reload();
    log('started with the server gone');
    await toTitle(game);
    await startStage(game);
    await clearStageOne(game, root);

    // A new build, as the build's last step makes one; the server back.
    fs.appendFileSync(path.join(folder, 'muruka2.js'), '\n// a later build\n');
    execFileSync('python3', [path.join(root, 'tools/page/finish_page.py'), folder,
                             path.join(root, 'platform/web/page'), path.join(root, 'assets/icons')]);
    server = await serve(root, folder, new URL(game.url).port);
    await game.reload();
    const second = await build(game);
    if (second === first) fail(`the next visit still played build ${first}`);
    log(`build ${first}, then ${second}`);
    await game.waitUntil(`only build ${second} kept`,
                         (name) => caches.keys().then((k) => k.length === 1 && k[0] === name).then((ok) => ok || null),
                         `muruka2-${second}`);

    await server.stop();
    server = null;
    await game.reload();
    if (await build(game) !== second) fail('offline, the page went back to the older build');
    const kept = await caches(game);
    if (kept.length !== 1) fail(`caches kept: ${kept.join(' ')}`);
  } finally {
    if (server) await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}, { open: false });
