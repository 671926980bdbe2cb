// Shared steps of the page tests: the page served on a free port, the
// machine's headless Chromium with a fresh profile, clicks and keys in
// picture coordinates, and waits for what the page shows or reports. A busy
// machine may draw a frame a second, so no step trusts a fixed pause: each
// waits, up to a deadline, for the frame count, the file or the pixels that
// prove the game got there, and the log says how long each wait took.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const W = 640, H = 480;
// The longest wait for one step; a step that takes longer has failed.
const WAIT_MS = Number(process.env.WEB_WAIT || 120) * 1000;
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// The folder the page keeps the game's files in (the browser's storage).
const DATA = '/muruka2';
// The Web Locks name under which the page's tabs write it.
const STORAGE_LOCK = 'muruka2-storage';

class TestFailure extends Error {}
function fail(message) { throw new TestFailure(message); }

function log(text) { process.stdout.write(text + '\n'); }

// The page's folder served over HTTP on a port the server picks itself and
// reports once it listens: two runs at once never share one. Given a port,
// on that one (a server started again for the same origin). stop() resolves
// once the server has ended.
async function serve(root, pageDir, wantedPort = 0) {
  const server = spawn('python3', [path.join(root, 'scripts/serve-web'), pageDir, String(wantedPort)],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new TestFailure('the server reported no port: ' + said)), WAIT_MS);
    const hear = (chunk) => {
      said += chunk;
      const m = /http:\/\/[^\s:]+:(\d+)/.exec(said);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    };
    server.stdout.on('data', hear);
    server.stderr.on('data', hear);
    server.on('exit', (code) => { clearTimeout(timer); reject(new TestFailure(`the server ended (${code}): ${said}`)); });
  });
  server.removeAllListeners('exit');
  const ended = new Promise((resolve) => server.on('exit', resolve));
  return {
    url: `http://127.0.0.1:${port}/`,
    port,
    stop: () => {
      server.kill();
      return ended;
    },
  };
}

// Headless Chromium as this machine must start it (no network, no sandbox
// for root), with a profile of its own that the run removes. Its languages
// are Japanese (navigator.languages ["ja"]), so the game shows its own
// texts, unless the test names others with --accept-lang.
async function launch(extraArgs = []) {
  const languages = extraArgs.some((a) => a.startsWith('--accept-lang=')) ? [] : ['--accept-lang=ja'];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-web-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`, ...languages, ...extraArgs],
    // Time is ours to wait for: every wait below has its own deadline.
    protocolTimeout: 10 * WAIT_MS,
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One page of the game, with the helpers the tests use.
class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.errors = [];
    // A loaded machine may take long to load and compile the page.
    page.setDefaultTimeout(WAIT_MS);
    page.setDefaultNavigationTimeout(WAIT_MS);
    page.on('pageerror', (e) => this.errors.push(String(e)));
    page.on('console', (m) => {
      // The browser asks for an icon the page does not have.
      if (m.type() === 'error' && !/favicon\.ico$/.test(m.location().url || '')) this.errors.push(m.text());
    });
  }

  // Runs until `test` (a function of the page, with `arg`) holds, and says
  // how long it took.
  async waitUntil(what, test, arg, timeout = WAIT_MS) {
    const start = Date.now();
    try {
      await this.page.waitForFunction(test, { polling: 100, timeout }, arg);
    } catch (e) {
      fail(`not within ${timeout / 1000}s: ${what}` + (this.errors.length ? `\npage errors: ${this.errors.join('\n')}` : ''));
    }
    log(`after ${((Date.now() - start) / 1000).toFixed(1)}s: ${what}`);
  }

  async open() {
    await this.page.goto(this.url, { waitUntil: 'load' });
    await this.waitForFirstFrame();
  }
  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    await this.waitForFirstFrame();
  }
  async waitForFirstFrame() {
    await this.waitUntil('the first frame', () => window.murukaPage && window.murukaPage.presents > 0);
  }
  status() { return this.page.evaluate(() => Object.assign({}, window.murukaPage)); }

  // Until the page has presented `count` more frames: the game has run its
  // frame handler over whatever came before.
  async frames(count = 2) {
    const from = (await this.status()).presents;
    await this.waitUntil(`${count} more frames`,
                         (n) => window.murukaPage.presents >= n || window.murukaPage.ended, from + count);
  }

  // A picture position to the page position under it, through the canvas's
  // place and scale.
  async pagePoint(x, y) {
    const r = await this.page.$eval('#canvas', (c) => {
      const b = c.getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height };
    });
    return { x: r.left + (x + 0.5) * r.width / W, y: r.top + (y + 0.5) * r.height / H };
  }
  async move(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.move(p.x, p.y);
  }
  // The pointer is moved there and a frame drawn first, as a hand would: the
  // game's hover state follows the pointer only in a frame.
  async click(x, y, button = 'left') {
    await this.move(x, y);
    await this.frames(2);
    const p = await this.pagePoint(x, y);
    await this.page.mouse.click(p.x, p.y, { button });
  }
  async key(name, modifiers = []) {
    for (const m of modifiers) await this.page.keyboard.down(m);
    await this.page.keyboard.press(name);
    for (const m of modifiers.slice().reverse()) await this.page.keyboard.up(m);
  }
  async type(text) { await this.page.keyboard.type(text, { delay: 20 }); }

  // Waits until the canvas shows it: `shown` is one of SHOWN's names.
  async waitFor(what, shown, ...args) {
    await this.waitUntil(`the page shows ${what}`, pixelTest, { name: shown, args });
  }
  async shows(shown, ...args) { return this.page.evaluate(pixelTest, { name: shown, args }); }

  // A file of the game's as the program sees it now (null: none).
  async file(name) {
    const bytes = await this.page.evaluate((p) => {
      const FS = window.Module.FS;
      return FS.analyzePath(p).exists ? Array.from(FS.readFile(p)) : null;
    }, `${DATA}/${name}`);
    return bytes && Buffer.from(bytes);
  }
  // The same file as the browser keeps it for the next visit (null: none).
  async storedFile(name) {
    const bytes = await this.page.evaluate((folder, p) => new Promise((resolve, reject) => {
      const open = indexedDB.open(folder);
      open.onerror = () => reject(String(open.error));
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
        const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(p);
        get.onerror = () => { db.close(); reject(String(get.error)); };
        get.onsuccess = () => {
          db.close();
          resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
        };
      };
    }), DATA, `${DATA}/${name}`);
    return bytes && Buffer.from(bytes);
  }
  // Waits until the browser keeps the file (the page syncs after each write).
  async waitForStored(name, what) {
    const start = Date.now();
    for (;;) {
      const bytes = await this.storedFile(name);
      if (bytes && (!what || what(bytes))) {
        log(`after ${((Date.now() - start) / 1000).toFixed(1)}s: ${name} kept by the browser`);
        return bytes;
      }
      if (Date.now() - start > WAIT_MS) fail(`not within ${WAIT_MS / 1000}s: ${name} kept by the browser`);
      // Polled, as the page draws no frames while it is put away.
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }

  // Before the game starts in this page: the browser's storage holds
  // `files` ({ path in the folder: bytes }) as the earlier page kept them,
  // one IndexedDB record per file and folder (the layout of emscripten's
  // IDBFS). Written from a file of the game's origin that starts no program.
  async keepAsEarlierPage(files) {
    await this.page.goto(this.url.replace(/#.*$/, '') + 'manifest.webmanifest');
    const entries = Object.entries(files).map(([name, bytes]) => [name, [...bytes]]);
    await this.page.evaluate((folder, entries) => new Promise((resolve, reject) => {
      const open = indexedDB.open(folder, 21);
      open.onupgradeneeded = () => {
        open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
      };
      open.onerror = () => reject(String(open.error));
      open.onsuccess = () => {
        const db = open.result;
        const t = db.transaction('FILE_DATA', 'readwrite');
        const store = t.objectStore('FILE_DATA');
        const when = new Date(Date.UTC(2026, 0, 2));
        store.put({ timestamp: when, mode: 0o40777 }, folder + '/user');
        for (const [name, bytes] of entries)
          store.put({ timestamp: when, mode: 0o100666, contents: new Uint8Array(bytes) }, folder + '/' + name);
        t.oncomplete = () => { db.close(); resolve(); };
        t.onabort = () => reject(String(t.error));
      };
    }), DATA, entries);
  }

  // The lock the page's tabs share for their writes, held by this page's
  // test side until releaseStorageLock: every tab's next write waits.
  async holdStorageLock() {
    await this.page.evaluate((name) => new Promise((held) => {
      navigator.locks.request(name, () => new Promise((release) => {
        window.releaseTestLock = release;
        held();
      }));
    }), STORAGE_LOCK);
  }
  async releaseStorageLock() { await this.page.evaluate(() => window.releaseTestLock()); }

  async shot(file) {
    const canvas = await this.page.$('#canvas');
    await canvas.screenshot({ path: file });
  }
}

// Another page of the game in the same browser: a tab of its own (hidden
// while another tab is in front), or with newWindow a window of its own, in
// front beside the first, so both play at once.
async function openAnother(browser, url, { newWindow = false } = {}) {
  if (newWindow) {
    // Told apart from the first by the address's fragment.
    const address = url + '#another-window';
    const session = await browser.target().createCDPSession();
    await session.send('Target.createTarget', { url: address, newWindow: true });
    await session.detach();
    const target = await browser.waitForTarget((t) => t.type() === 'page' && t.url() === address);
    const game = new GamePage(await target.page(), address);
    await game.page.setViewport({ width: 1280, height: 1024 });
    await game.waitForFirstFrame();
    return game;
  }
  const game = new GamePage(await browser.newPage(), url);
  await game.page.setViewport({ width: 1280, height: 1024 });
  await game.open();
  return game;
}

// What the canvas shows, by the parts only that screen draws (the same
// regions and colours as the end-to-end runs of the desktop program). Runs
// in the page.
function pixelTest({ name, args }) {
  const canvas = document.getElementById('canvas');
  if (!canvas || !window.murukaPage || window.murukaPage.presents === 0) return false;
  const g = canvas.getContext('2d');
  const share = (x, y, w, h, test) => {
    const d = g.getImageData(x, y, w, h).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) n += test(d[i] / 255, d[i + 1] / 255, d[i + 2] / 255) ? 1 : 0;
    return n / (w * h);
  };
  const brightness = (x, y, w, h) => {
    const d = g.getImageData(x, y, w, h).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += (0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2]) / 255;
    return sum / (w * h);
  };
  const MAGENTA = (r, g, b) => r > 0.7 && g < 0.3 && b > 0.7;
  const YELLOW = (r, g, b) => r > 0.7 && g > 0.7 && b < 0.3;
  const BLUE = (r, g, b) => r < 0.2 && g < 0.3 && b > 0.5;
  const LIT = (r, g, b) => r + g + b > 0.15;
  const FACE = (r, g, b) => Math.abs(r - 0.753) < 0.02 && Math.abs(g - 0.753) < 0.02 && Math.abs(b - 0.753) < 0.02;
  const shown = {
    picture: () => share(0, 0, 640, 480, LIT) > 0.001,
    title: () => share(226, 242, 60, 17, MAGENTA) > 0.3,                        // LEFT wedge
    // LOAD or SAVE (the one under the pointer is lit).
    editor: () => share(322, 449, 60, 28, YELLOW) > 0.3 || share(386, 449, 60, 28, YELLOW) > 0.3,
    // Reset or Title, in play and the editor.
    buttons: () => share(513, 449, 60, 28, BLUE) > 0.5 || share(577, 449, 60, 28, BLUE) > 0.5,
    play: () => shown.buttons() && !shown.editor(),
    cleared: () => share(290, 352, 60, 18, MAGENTA) > 0.3,                      // next-stage arrow
    stageInPlay: () => shown.play() && !shown.cleared(),
    box: () => share(220, 196, 200, 12, FACE) > 0.5,                            // a one-line box
    dialog: () => share(90, 400, 300, 12, FACE) > 0.3,                          // the file dialog
    editorIdle: () => shown.editor() && !shown.box() && !shown.dialog(),
    // The editor's cell cursor (white or blue outer line) on a cell's left edge.
    cursorAt: (col, row) => share(col * 32, row * 32 + 4, 1, 24,
                                  (r, g, b) => (r > 0.9 && g > 0.9 && b > 0.9) || (r < 0.1 && g < 0.1 && b > 0.9)) > 0.9,
    // Something drawn in a cell (a tile, not the empty grid).
    cellDrawn: (col, row) => brightness(col * 32 + 4, row * 32 + 4, 24, 24) > 0.15,
    // The status strip differs from a region's earlier pixels.
    differs: (x, y, w, h, before) => {
      const d = g.getImageData(x, y, w, h).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] !== before[i] || d[i + 1] !== before[i + 1] || d[i + 2] !== before[i + 2]) n++;
      return n > 20;
    },
  };
  if (!shown[name]) throw new Error('no such screen test: ' + name);
  return shown[name](...args);
}

// Stage 1's stored shortest solution, as cells to click: the test follows
// the stage if it changes.
function stageSolution(root, stage) {
  const text = fs.readFileSync(path.join(root, 'game/rules/stage_solutions.cpp'), 'utf8');
  const row = text.split('\n').find((l) => l.trim().endsWith(`// stage ${stage}`));
  if (!row) fail(`no stored solution for stage ${stage}`);
  const cells = [...row.matchAll(/\((\d+),(\d+)\)/g)].map((m) => [Number(m[1]), Number(m[2])]);
  if (!cells.length) fail(`stage ${stage}'s stored solution has no cells`);
  return cells;
}
function cellCentre(col, row) { return [col * 32 + 16, row * 32 + 16]; }

// Runs one test: node TEST.js ROOT WEB_BUILD SHOTS_DIR [more]. The body gets
// a context with the server of WEB_BUILD/FOLDER, the browser, a page (opened
// on the game unless told otherwise) and the further arguments; a failure
// leaves the page in SHOTS_DIR/NAME-failed.png.
async function run(name, body, { folder = 'page', first = 'index.html', open = true, args: extraArgs = [] } = {}) {
  const [root, webBuild, shots, ...rest] = process.argv.slice(2);
  if (!root || !webBuild || !shots) {
    console.error(`usage: node ${name}.js ROOT WEB_BUILD SHOTS_DIR [more]`);
    process.exit(2);
  }
  const served = path.join(webBuild, folder);
  if (!fs.existsSync(path.join(served, first))) {
    console.error(`FAIL: no ${first} in ${served}: build it with ./web --build-only`);
    process.exit(1);
  }
  fs.mkdirSync(shots, { recursive: true });
  let server = null, chrome = null, game = null;
  let code = 0;
  try {
    server = await serve(root, served);
    chrome = await launch(extraArgs);
    const page = (await chrome.browser.pages())[0] || await chrome.browser.newPage();
    await page.setViewport({ width: 1280, height: 1024 });
    game = new GamePage(page, server.url);
    if (open) await game.open();
    await body({ game, root, webBuild, shots, args: rest, browser: chrome.browser, server });
    if (game.errors.length) fail('the page reported errors:\n' + game.errors.join('\n'));
    log(`${name}: passed`);
  } catch (e) {
    code = 1;
    if (game) await game.page.screenshot({ path: path.join(shots, `${name}-failed.png`) }).catch(() => {});
    console.error(`FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
  } finally {
    if (chrome) await chrome.close();
    if (server) server.stop();
  }
  process.exit(code);
}

module.exports = { run, fail, log, stageSolution, cellCentre, launch, serve, GamePage, openAnother, DATA, W, H };
