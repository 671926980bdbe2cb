// The page beside the desktop on this machine, in one run (bench/web):
// each scene's frame at its heaviest, from muruka2-frame-costs built
// natively and for the page, round after round in turn; the page's time
// from navigation to its first frame; and what the browser downloads to
// show it. Prints figures and ratios; asserts nothing.
//   node bench/page_costs.js ROOT WEB_BUILD NATIVE_FRAME_COSTS ROUNDS FRAMES
'use strict';
const { execFileSync } = require('child_process');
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

// A first visit: a fresh profile, navigation to the first frame, and every
// byte fetched until the network is quiet (the music is fetched at start).
async function firstVisit(url) {
  const chrome = await launch(['--autoplay-policy=no-user-gesture-required']);
  try {
    const page = (await chrome.browser.pages())[0];
    page.setDefaultNavigationTimeout(0);
    const files = {};
    page.on('response', async (r) => {
      if (!r.ok()) return;  // the icon the page does not have
      try {
        const name = new URL(r.url()).pathname.replace(/\/$/, '/index.html');
        files[name] = (await r.buffer()).length;
      } catch (e) { /* a redirect or an aborted fetch has no body */ }
    });
    await page.goto(url, { waitUntil: 'load' });
    const game = new GamePage(page, url);
    await game.waitForFirstFrame();
    await page.waitForNetworkIdle({ idleTime: 1000, timeout: 0 });
    const firstMs = (await game.status()).firstPresentMs;
    // Again: a reload fetches the page anew (the server says no-cache).
    await game.reload();
    const againMs = (await game.status()).firstPresentMs;
    return { firstMs, againMs, files };
  } finally {
    await chrome.close();
  }
}

(async () => {
  const tools = await serve(root, path.join(webBuild, 'tools-page'));
  const pageServer = await serve(root, path.join(webBuild, 'page'));
  const native = [], web = [], visits = [];
  try {
    const chrome = await launch();
    try {
      for (let i = 0; i < rounds; i++) {
        native.push(nativeCosts());
        web.push(await pageCosts(chrome.browser, tools.url));
        visits.push(await firstVisit(pageServer.url));
        process.stderr.write(`round ${i + 1} of ${rounds}\n`);
      }
    } finally {
      await chrome.close();
    }
  } finally {
    tools.stop();
    pageServer.stop();
  }

  const at = (runs, scene) => median(runs.map((r) => r[scene]));
  console.log(`each scene's frame at its heaviest, the median of ${frames} frames, median of ${rounds} rounds`);
  console.log(`${'scene'.padEnd(24)}${'desktop us'.padStart(12)}${'page us'.padStart(12)}${'page/desktop'.padStart(14)}`);
  for (const scene of Object.keys(native[0])) {
    if (web[0][scene] === undefined) continue;
    const n = at(native, scene), w = at(web, scene);
    console.log(`${scene.padEnd(24)}${n.toFixed(1).padStart(12)}${w.toFixed(1).padStart(12)}${(w / n).toFixed(2).padStart(14)}`);
  }
  console.log(`\nnavigation to the first frame, median of ${rounds}: first visit ` +
              `${median(visits.map((v) => v.firstMs)).toFixed(0)} ms, a reload ` +
              `${median(visits.map((v) => v.againMs)).toFixed(0)} ms`);
  const files = visits[0].files;
  let total = 0;
  console.log('\nwhat the first visit downloads:');
  for (const name of Object.keys(files).sort()) {
    total += files[name];
    console.log(`  ${name.padEnd(24)}${(files[name] / 1e6).toFixed(2).padStart(8)} MB`);
  }
  console.log(`  ${'total'.padEnd(24)}${(total / 1e6).toFixed(2).padStart(8)} MB`);
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
