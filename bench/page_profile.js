// Where the page's frame of one scene spends its time: muruka2-frame-costs
// (built for the page, with its functions' names) timing the scene alone
// in the tools' page under Chromium's profiler; prints the functions by
// their own time, the most first.
//   node bench/page_profile.js ROOT WEB_BUILD SCENE [FRAMES]
'use strict';
const path = require('path');
const { serve, launch } = require('../tests/web/lib/page');

const [root, webBuild, scene, framesArg] = process.argv.slice(2);
if (!scene) {
  console.error('usage: node bench/page_profile.js ROOT WEB_BUILD SCENE [FRAMES]');
  process.exit(2);
}
(async () => {
  const tools = await serve(root, path.join(webBuild, 'tools-page'));
  const chrome = await launch();
  try {
    const page = (await chrome.browser.pages())[0];
    await page.evaluateOnNewDocument((s, n) => {
      window.programJob = { program: 'muruka2-frame-costs', args: ['--scene', s, '--frames', n] };
    }, scene, String(framesArg || 2000));
    const cdp = await page.createCDPSession();
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
    await page.goto(tools.url + 'program.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.programRun && window.programRun.status !== null, { polling: 500, timeout: 0 });
    const { profile } = await cdp.send('Profiler.stop');
    const run = await page.evaluate(() => window.programRun);
    console.log(run.out.join('\n'));
    // Own time of each function: its samples.
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const own = new Map();
    for (const id of profile.samples) {
      const name = byId.get(id).callFrame.functionName || '(anonymous)';
      own.set(name, (own.get(name) || 0) + 1);
    }
    const total = profile.samples.length;
    const top = [...own.entries()].sort((a, b) => b[1] - a[1]).slice(0, 20);
    for (const [name, n] of top) console.log(`${(100 * n / total).toFixed(1).padStart(6)} %  ${name}`);
  } finally {
    await chrome.close();
    tools.stop();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
