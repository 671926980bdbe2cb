// One replay script run by the replay driver built for the browser, inside
// a page, prints the same fields as the desktop's headless driver with the
// same seed, and draws the same board: the game's rules, clock, files and
// seeded generator behave the same in the page.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run, fail, log } = require('./lib/page');

const SCRIPT = path.join(__dirname, 'page_fields.replay');
const SEED = '1';

// The picture the script shoots in play (no text in it: the two builds'
// text renderers differ by a few pixels), and its rows above the status strip.
const SHOT = 'board.png';
const BOARD_ROWS = 448;

// The desktop's run, as every replay test runs: in a fresh, empty program
// folder; the picture goes to a folder of its own.
function nativeRun(driver) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-replay-'));
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-shots-'));
  try {
    const out = execFileSync(driver, ['--dir', dir, '--seed', SEED, SCRIPT],
                             { cwd: shots, encoding: 'utf8', env: Object.assign({}, process.env, { ASAN_OPTIONS: 'detect_leaks=0' }) });
    return { lines: out.split('\n').filter((l) => l !== ''), shot: fs.readFileSync(path.join(shots, SHOT)) };
  } catch (e) {
    fail(`the desktop's replay failed (${e.status}): ${e.stdout || ''}${e.stderr || e.message}`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(shots, { recursive: true, force: true });
  }
}

run('replay_in_page', async ({ game, args: [driver] }) => {
  if (!driver) fail('usage: replay_in_page.js ROOT WEB_BUILD SHOTS REPLAY_DRIVER');
  const { lines: expected, shot } = nativeRun(driver);
  if (expected.length < 10) fail(`the desktop's replay printed too little to compare:\n${expected.join('\n')}`);

  await game.page.evaluateOnNewDocument((script, seed) => {
    window.programJob = {
      program: 'muruka2-replay',
      args: ['--dir', '/work/game', '--start-dir', '/program', '--seed', seed, '/work/page_fields.replay'],
      folders: ['/work/game'],
      files: { '/work/page_fields.replay': script },
    };
  }, fs.readFileSync(SCRIPT, 'utf8'), SEED);
  await game.page.goto(game.url + 'program.html', { waitUntil: 'load' });
  await game.waitUntil('the replay in the page ended', () => window.programRun && window.programRun.status !== null);
  const { out, err, status } = await game.page.evaluate(() => window.programRun);
  if (status !== 0) fail(`the page's replay ended with ${status}:\n${out.concat(err).join('\n')}`);
  const got = out.filter((l) => l !== '');
  for (let i = 0; i < Math.max(got.length, expected.length); i++) {
    if (got[i] !== expected[i])
      fail(`line ${i + 1} differs:\n  desktop: ${expected[i]}\n  page:    ${got[i]}`);
  }
  log(`${got.length} lines of fields alike`);

  // Both pictures decoded by the browser; pixels of the board that differ.
  const differ = await game.page.evaluate(async (name, nativePng, rows) => {
    const decode = async (bytes) => {
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                              { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = new OffscreenCanvas(picture.width, picture.height);
      const g = canvas.getContext('2d');
      g.drawImage(picture, 0, 0);
      return g.getImageData(0, 0, picture.width, rows).data;
    };
    const page = await decode(window.Module.FS.readFile('/' + name));
    const desktop = await decode(Uint8Array.from(atob(nativePng), (c) => c.charCodeAt(0)));
    let n = 0;
    for (let i = 0; i < page.length; i += 4)
      if (page[i] !== desktop[i] || page[i + 1] !== desktop[i + 1] || page[i + 2] !== desktop[i + 2]) n++;
    return page.length === desktop.length ? n : -1;
  }, SHOT, shot.toString('base64'), BOARD_ROWS);
  if (differ !== 0) fail(`the board in play differs from the desktop's in ${differ} pixels`);
}, { folder: 'tools-page', first: 'program.html', open: false });
