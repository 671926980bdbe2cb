// A name typed with a kanji that the page's first face lacks: the page asks
// for the whole face only then, in the background, the name field shows the
// subset's empty glyph meanwhile, and once the face has arrived the open
// dialog is drawn anew, its name field exactly as the replay driver draws
// it with the whole face.
'use strict';
const path = require('path');
const { run, fail, log, serve } = require('./lib/page');
const { openEditor } = require('./lib/steps');

const NAME = 'ムルカ鬱';
// The save dialog's name field (platform/file_dialog_view.cpp).
const FIELD = { x: 204, y: 354, w: 320, h: 22 };
// The same steps for the replay driver, which draws with the whole face.
const SCRIPT = `mkdir user
lag 16
tick 150
press 320 240
tick
move 320 356
tick
press 320 356
tick
move 416 463
tick
press 416 463
type ${NAME}
tick 2
shot name.png
`;

function fieldOf(data, width) {
  const out = [];
  for (let y = FIELD.y; y < FIELD.y + FIELD.h; y++)
    for (let x = FIELD.x; x < FIELD.x + FIELD.w; x++) {
      const i = (y * width + x) * 4;
      out.push(data[i], data[i + 1], data[i + 2]);
    }
  return out;
}

// The name field as the replay driver draws it in the tools' page.
async function replayField(browser, root, webBuild) {
  const tools = await serve(root, path.join(webBuild, 'tools-page'));
  const page = await browser.newPage();
  try {
    await page.evaluateOnNewDocument((script) => {
      window.programJob = {
        program: 'muruka2-replay',
        args: ['--dir', '/work/game', '--start-dir', '/program', '/work/name.replay'],
        folders: ['/work/game'],
        files: { '/work/name.replay': script },
      };
    }, SCRIPT);
    await page.goto(tools.url + 'program.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.programRun && window.programRun.status !== null, { polling: 200, timeout: 0 });
    const run = await page.evaluate(() => window.programRun);
    if (run.status !== 0) fail(`the replay ended with ${run.status}:\n${run.out.concat(run.err).join('\n')}`);
    const { data, width } = await page.evaluate(async () => {
      const picture = await createImageBitmap(new Blob([window.Module.FS.readFile('/name.png')], { type: 'image/png' }),
                                              { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const g = canvas.getContext('2d');
      g.drawImage(picture, 0, 0);
      return { data: Array.from(g.getImageData(0, 0, picture.width, picture.height).data), width: picture.width };
    });
    return fieldOf(data, width);
  } finally {
    await page.close();
    tools.stop();
  }
}

run('rare_kanji', async ({ game, root, webBuild, browser }) => {
  const expected = await replayField(browser, root, webBuild);

  // The whole face's fetch is held until the field has been seen without it.
  const page = game.page;
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  let held = null;
  const asked = [];
  page.on('request', (r) => {
    const name = new URL(r.url()).pathname;
    asked.push(name);
    if (name === '/fonts/ipagp.ttf') held = r;
    else r.continue();
  });
  await game.open();
  await openEditor(game);
  await game.click(416, 463);  // SAVE
  await game.waitFor('the save dialog', 'dialog');
  if (asked.includes('/fonts/ipagp.ttf')) fail('the whole face was fetched before a text needed it');

  // The dialog draws after each event: a picture a character typed.
  const typedFrom = (await game.status()).presents;
  await game.type(NAME);
  await game.waitUntil('the name typed', (n) => window.murukaPage.presents >= n, typedFrom + [...NAME].length);
  await game.waitUntil('the whole face asked for', () => window.murukaPage.wholeFace === 'fetching');
  const start = Date.now();
  while (!held) {
    if (Date.now() - start > 60000) fail('no request for the whole face');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const field = () => page.evaluate((f) =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(f.x, f.y, f.w, f.h).data)
      .filter((_, i) => i % 4 !== 3), FIELD);
  const without = await field();
  if (JSON.stringify(without) === JSON.stringify(expected)) fail('the name is drawn whole without the whole face');

  await held.continue();
  await game.waitUntil('the whole face here', () => window.murukaPage.wholeFace === 'here');
  await game.waitUntil('the name drawn anew', ({ f, before }) => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(f.x, f.y, f.w, f.h).data;
    for (let i = 0, j = 0; i < d.length; i += 4, j += 3)
      if (d[i] !== before[j] || d[i + 1] !== before[j + 1] || d[i + 2] !== before[j + 2]) return true;
    return false;
  }, { f: FIELD, before: without });
  const withFace = await field();
  let differ = 0;
  for (let i = 0; i < withFace.length; i += 3)
    if (withFace[i] !== expected[i] || withFace[i + 1] !== expected[i + 1] || withFace[i + 2] !== expected[i + 2]) differ++;
  if (differ) fail(`the name field differs from the replay driver's in ${differ} pixels`);
  log(`the name field is the replay driver's, pixel for pixel, ${asked.filter((n) => n === '/fonts/ipagp.ttf').length} fetch of the whole face`);
}, { open: false });
