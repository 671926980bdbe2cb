// The page beside the desktop on this machine, in one run (bench/web):
// each scene's frame at its heaviest, from muruka2-frame-costs built
// natively and for the page, round after round in turn; the page's time
// from navigation to its first frame beside a blank page's (a first visit,
// a reload, and the game's offline reload; over loopback and over
// Chromium's emulated home link); and what the browser fetched to show it.
// Prints figures and ratios; asserts nothing.
//   node bench/page_costs.js ROOT WEB_BUILD NATIVE_FRAME_COSTS ROUNDS FRAMES
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serve, launch, GamePage } = require('../tests/web/lib/page');

const [root, webBuild, nativeDriver, roundsArg, framesArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 5), frames = String(framesArg || 300);

// "SCENE frames=N median_us=M" lines into { SCENE: M }.
function parse(lines) {
  const costs = {};
  for (const line of lines) {
    const m = /^(\S+) frames=\d+ median_us=([\d.]+)$/.exec(line);
    if (m) costs[m[1]] = Number(m[2]);
  }
  return costs;
}
const median = (values) => {
  const v = values.slice().sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

function nativeCosts() {
  return parse(execFileSync(nativeDriver, ['--frames', frames], { encoding: 'utf8' }).split('\n'));
}

async function pageCosts(browser, url) {
  const page = await browser.newPage();
  page.setDefaultNavigationTimeout(0);
  await page.evaluateOnNewDocument((n) => {
    window.programJob = { program: 'muruka2-frame-costs', args: ['--frames', n] };
  }, frames);
  await page.goto(url + 'program.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.programRun && window.programRun.status !== null,
                             { polling: 500, timeout: 0 });
  const run = await page.evaluate(() => window.programRun);
  await page.close();
  if (run.status !== 0) throw new Error(`the page's frame costs ended with ${run.status}: ${run.err.join('\n')}`);
  return parse(run.out);
}

// The emulated home link: 10 Mbit/s down (and up), 40 ms round trip.
const HOME_LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };

// What the page fetched until its first frame: bytes as they came over the
// wire (compressed, headers included), file by file.
function fetchedBeforeFirstFrame() {
  const first = window.murukaPage.firstPresentMs;
  const nav = performance.getEntriesByType('navigation')[0];
  const files = { '/index.html': { wire: nav.transferSize, body: nav.decodedBodySize } };
  for (const r of performance.getEntriesByType('resource')) {
    if (r.responseEnd > first) continue;
    const name = new URL(r.name).pathname;
    const had = files[name] || { wire: 0, body: 0 };
    files[name] = { wire: had.wire + r.transferSize, body: Math.max(had.body, r.decodedBodySize) };
  }
  return files;
}

// A player's visits to a folder served as scripts/serve-web serves it: the
// first (a fresh profile), a reload, and, for the game, a reload with the
// server stopped once its service worker keeps it; over loopback, or over
// the emulated link.
async function visits(folder, { link, offline }) {
  let server = await serve(root, folder);
  const chrome = await launch(['--autoplay-policy=no-user-gesture-required']);
  try {
    const page = (await chrome.browser.pages())[0];
    page.setDefaultNavigationTimeout(0);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
    if (link) await cdp.send('Network.emulateNetworkConditions', link);
    const game = new GamePage(page, server.url);
    await page.goto(server.url, { waitUntil: 'load' });
    await game.waitForFirstFrame();
    const result = { firstMs: (await game.status()).firstPresentMs, files: await page.evaluate(fetchedBeforeFirstFrame) };
    if (offline) await game.waitUntil('the page kept offline', () => window.murukaPage.offline === 'kept');
    await game.reload();
    result.againMs = (await game.status()).firstPresentMs;
    if (offline) {
      await server.stop();
      server = null;
      await game.reload();
      result.offlineMs = (await game.status()).firstPresentMs;
    }
    return result;
  } finally {
    await chrome.close();
    if (server) server.stop();
  }
}

(async () => {
  const tools = await serve(root, path.join(webBuild, 'tools-page'));
  const native = [], web = [], loads = [];
  const blank = path.join(root, 'bench/blank_page'), game = path.join(webBuild, 'page');
  try {
    const chrome = await launch();
    try {
      for (let i = 0; i < rounds; i++) {
        native.push(nativeCosts());
        web.push(await pageCosts(chrome.browser, tools.url));
        const round = {};
        for (const [name, link] of [['loopback', null], ['home link', HOME_LINK]]) {
          round[name] = {
            blank: await visits(blank, { link, offline: false }),
            // An earlier build without a service worker has no offline reload.
            game: await visits(game, { link, offline: fs.existsSync(path.join(game, 'service-worker.js')) }),
          };
        }
        loads.push(round);
        process.stderr.write(`round ${i + 1} of ${rounds}\n`);
      }
    } finally {
      await chrome.close();
    }
  } finally {
    tools.stop();
  }

  const at = (runs, scene) => median(runs.map((r) => r[scene]));
  console.log(`each scene's frame at its heaviest, the median of ${frames} frames, median of ${rounds} rounds`);
  console.log(`${'scene'.padEnd(24)}${'desktop us'.padStart(12)}${'page us'.padStart(12)}${'page/desktop'.padStart(14)}`);
  for (const scene of Object.keys(native[0])) {
    if (web[0][scene] === undefined) continue;
    const n = at(native, scene), w = at(web, scene);
    console.log(`${scene.padEnd(24)}${n.toFixed(1).padStart(12)}${w.toFixed(1).padStart(12)}${(w / n).toFixed(2).padStart(14)}`);
  }

  const wire = (files) => Object.values(files).reduce((sum, f) => sum + f.wire, 0);
  console.log(`\nnavigation to the first frame, ms, median of ${rounds} (the blank page draws one canvas frame)`);
  console.log(`${'link'.padEnd(12)}${'visit'.padEnd(14)}${'blank'.padStart(8)}${'game'.padStart(8)}${'game/blank'.padStart(12)}`);
  for (const name of ['loopback', 'home link']) {
    for (const [visit, key] of [['first', 'firstMs'], ['reload', 'againMs'], ['offline', 'offlineMs']]) {
      if (loads.some((l) => l[name].game[key] === undefined)) continue;
      const g = median(loads.map((l) => l[name].game[key]));
      const b = key === 'offlineMs' ? null : median(loads.map((l) => l[name].blank[key]));
      console.log(`${name.padEnd(12)}${visit.padEnd(14)}${(b === null ? '-' : b.toFixed(0)).padStart(8)}` +
                  `${g.toFixed(0).padStart(8)}${(b === null ? '-' : (g / b).toFixed(2)).padStart(12)}`);
    }
  }
  const files = loads[0].loopback.game.files;
  console.log('\nfetched before the first frame of a first visit (compressed as sent, and as read):');
  for (const name of Object.keys(files).sort()) {
    console.log(`  ${name.padEnd(28)}${(files[name].wire / 1e6).toFixed(3).padStart(8)} MB` +
                `${(files[name].body / 1e6).toFixed(3).padStart(10)} MB`);
  }
  const bytes = loads.map((l) => wire(l.loopback.game.files));
  console.log(`  ${'total, median'.padEnd(28)}${(median(bytes) / 1e6).toFixed(3).padStart(8)} MB` +
              `   (blank page ${(median(loads.map((l) => wire(l.loopback.blank.files))) / 1e6).toFixed(3)} MB)`);
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
