// The compare tool's lines drawn with the browser's canvas text, in the
// machine's headless Chromium, with the desktop's face loaded by @font-face:
// each line white on black, its top-left at (pad, pad), its baseline at the
// face's ascent as the canvas reports it. Writes OUTDIR/<id>.pgm and
// OUTDIR/metrics.tsv (id, pixels, canvas width, ascent, descent).
//
//   node canvas_text.js LIST.tsv FONT.ttf OUTDIR   (LIST from muruka2-text-compare --list)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [listFile, fontFile, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node canvas_text.js LIST.tsv FONT.ttf OUTDIR');
  process.exit(2);
}
const lines = fs.readFileSync(listFile, 'utf8').split('\n').filter(Boolean).map((row) => {
  const [id, px, w, h, pad, ...text] = row.split('\t');
  return { id: +id, px: +px, w: +w, h: +h, pad: +pad, text: text.join('\t') };
});
fs.mkdirSync(outDir, { recursive: true });
const font = fs.readFileSync(fontFile);
const page = '<!doctype html><meta charset=utf-8>' +
  '<style>@font-face{font-family:TheFace;src:url(/face.ttf)}</style><body>';

// Served over http: Chromium refuses fonts from file:// pages.
const server = http.createServer((req, res) => {
  if (req.url === '/face.ttf') {
    res.writeHead(200, { 'Content-Type': 'font/ttf' });
    res.end(font);
  } else {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(page);
  }
});

function drawAll(lines) {
  return (async () => {
    const out = [];
    for (const l of lines) {
      const fontSpec = `${l.px}px TheFace`;
      await document.fonts.load(fontSpec, l.text);
      const canvas = document.createElement('canvas');
      canvas.width = l.w;
      canvas.height = l.h;
      const ctx = canvas.getContext('2d');
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, l.w, l.h);
      ctx.font = fontSpec;
      ctx.textBaseline = 'alphabetic';
      const m = ctx.measureText(l.text);
      ctx.fillStyle = '#fff';
      ctx.fillText(l.text, l.pad, l.pad + Math.ceil(m.fontBoundingBoxAscent));
      const rgba = ctx.getImageData(0, 0, l.w, l.h).data;
      const grey = new Array(l.w * l.h);
      for (let i = 0; i < grey.length; ++i) grey[i] = rgba[i * 4];
      out.push({ id: l.id, grey, width: m.width, ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent });
    }
    return out;
  })();
}

server.listen(0, '127.0.0.1', async () => {
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'text-compare-chromium-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      userDataDir: userDir,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${server.address().port}/`);
    const results = await tab.evaluate(drawAll, lines);
    const metrics = [];
    for (const r of results) {
      const l = lines.find((line) => line.id === r.id);
      const header = Buffer.from(`P5\n${l.w} ${l.h}\n255\n`);
      fs.writeFileSync(path.join(outDir, `${r.id}.pgm`), Buffer.concat([header, Buffer.from(r.grey)]));
      metrics.push(`${r.id}\t${l.px}\t${r.width}\t${r.ascent}\t${r.descent}`);
    }
    fs.writeFileSync(path.join(outDir, 'metrics.tsv'), metrics.join('\n') + '\n');
    console.log(`${results.length} lines drawn by ${await browser.version()}`);
  } catch (e) {
    console.error(e);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
});
