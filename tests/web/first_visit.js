// A first visit fetches little before the first frame: the page, the
// program and the subset of the face, each compressed as the server sends
// it and of its own type; not the whole face, nor the music. Prints what
// came over the wire.
'use strict';
const { run, fail, log } = require('./lib/page');

// Files fetched until the first frame (resource timing: bytes over the
// wire, headers included, and bytes read).
function fetchedBeforeFirstFrame() {
  const first = window.murukaPage.firstPresentMs;
  const nav = performance.getEntriesByType('navigation')[0];
  const files = [{ name: '/', wire: nav.transferSize, body: nav.decodedBodySize }];
  for (const r of performance.getEntriesByType('resource')) {
    if (r.responseEnd <= first) files.push({ name: new URL(r.name).pathname, wire: r.transferSize, body: r.decodedBodySize });
  }
  return files;
}

run('first_visit', async ({ game }) => {
  const responses = {};
  game.page.on('response', (r) => {
    responses[new URL(r.url()).pathname] = { status: r.status(), headers: r.headers() };
  });
  await game.open();
  const files = await game.page.evaluate(fetchedBeforeFirstFrame);
  let wire = 0, body = 0;
  for (const f of files) {
    log(`  ${f.name.padEnd(28)} ${String(f.wire).padStart(9)} bytes sent, ${String(f.body).padStart(9)} read`);
    wire += f.wire;
    body += f.body;
  }
  log(`before the first frame: ${(wire / 1e6).toFixed(3)} MB sent (${(body / 1e6).toFixed(3)} MB read)`);

  const names = files.map((f) => f.name);
  for (const needed of ['/', '/muruka2.js', '/muruka2.wasm', '/fonts/muruka-gothic.ttf'])
    if (!names.includes(needed)) fail(`${needed} was not fetched before the first frame: ${names.join(' ')}`);
  for (const unwanted of ['/fonts/ipagp.ttf', '/muruka2.ogg', '/muruka2.data'])
    if (names.includes(unwanted)) fail(`${unwanted} was fetched before the first frame`);
  // Compressed as the browser accepts it, each of its own type.
  const types = { '/': 'text/html', '/muruka2.js': 'text/javascript', '/muruka2.wasm': 'application/wasm',
                  '/fonts/muruka-gothic.ttf': 'font/ttf' };
  for (const [name, type] of Object.entries(types)) {
    const r = responses[name];
    if (!r) fail(`no response seen for ${name}`);
    if (r.headers['content-encoding'] !== 'br') fail(`${name} came as ${r.headers['content-encoding'] || 'identity'}, not br`);
    if (!(r.headers['content-type'] || '').startsWith(type)) fail(`${name} came as ${r.headers['content-type']}`);
    const f = files.find((x) => x.name === name);
    if (!(f.wire < f.body)) fail(`${name}: ${f.wire} bytes sent for ${f.body} read`);
  }
  // The build's files never change (their address names the build); the
  // page itself is asked for again each time.
  if (!/immutable/.test(responses['/muruka2.wasm'].headers['cache-control'])) fail('the program is not kept by the browser');
  if (responses['/'].headers['cache-control'] !== 'no-cache') fail('the page is kept without asking');
}, { open: false });
