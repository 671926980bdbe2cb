// A player's steps through the game in the page, each ending on what the
// canvas shows once it is done (the same steps as the desktop's end-to-end
// runs).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { fail, stageSolution, cellCentre } = require('./page');

// A click cuts the logo short.
async function toTitle(game) {
  await game.click(320, 240);
  await game.waitFor('the title', 'title');
}

async function startStage(game) {
  await game.click(320, 296);  // START
  await game.waitFor('a stage in play', 'stageInPlay');
}

// A stage solved by clicking its stored shortest solution's cells; the
// cleared stage shows the next-stage arrow. With lastClick false the last
// cell is left for finishStage.
async function clearStage(game, root, stage, { lastClick = true } = {}) {
  const cells = stageSolution(root, stage);
  for (const [col, row] of lastClick ? cells : cells.slice(0, -1)) await game.click(...cellCentre(col, row));
  if (lastClick) await game.waitFor(`stage ${stage}'s clear`, 'cleared');
}
// The last cell's click; the clear shows only once its writes are done.
async function finishStage(game, root, stage) {
  const cells = stageSolution(root, stage);
  await game.click(...cellCentre(...cells[cells.length - 1]));
}
const clearStageOne = (game, root) => clearStage(game, root, 1);
// From a cleared stage on to the next one: the status strip names another
// stage, then the play takes clicks.
async function nextStage(game, stage) {
  const before = await strip(game);
  await game.click(320, 360);
  await game.waitFor(`stage ${stage} named`, 'differs', ...STRIP, before);
  await game.waitFor(`stage ${stage} in play`, 'stageInPlay');
}

// The status strip under the board: it names the stage.
const STRIP = [2, 448, 120, 30];
async function strip(game, region = STRIP) {
  return game.page.evaluate(([x, y, w, h]) =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data), region);
}

// The title's start stage number, as pixels.
const TITLE_STAGE = [290, 230, 60, 40];
const titleStage = (game) => strip(game, TITLE_STAGE);
// The title's start stage after `clicks` presses on its right arrow, which
// goes past the stage reached back to stage 1.
async function titleStageAfter(game, clicks) {
  for (let i = 0; i < clicks; i++) {
    await game.click(384, 250);
    await game.frames(2);
  }
  return titleStage(game);
}

async function openEditor(game) {
  await toTitle(game);
  await game.click(320, 356);  // EDIT
  await game.waitFor('the editor', 'editor');
}

// An editor cell: its cursor follows the pointer only in a frame, and a
// click acts on the cursor's cell, so the cursor is waited for.
async function clickCell(game, col, row, button = 'left') {
  const [x, y] = cellCentre(col, row);
  await game.move(x, y);
  await game.waitFor(`the cell cursor at (${col},${row})`, 'cursorAt', col, row);
  const p = await game.pagePoint(x, y);
  await game.page.mouse.click(p.x, p.y, { button });
}

// A right arrow at (1,1) aimed at a target at (4,1), as a stage file holds it.
const SAMPLE_STAGE = '3007' + '0'.repeat(212);
async function drawSampleStage(game) {
  for (let i = 0; i < 3; i++) await clickCell(game, 1, 1);  // empty -> right arrow
  for (let i = 0; i < 7; i++) await clickCell(game, 4, 1);  // empty -> target
}

// SAVE or LOAD with NAME typed into the in-window dialog; returns once the
// editor shows again with nothing over it.
async function fileDialog(game, button, name) {
  await game.click(button, 463);
  await game.waitFor('the file dialog', 'dialog');
  await game.type(name);
  await game.key('Enter');
  await game.waitFor('the editor after the file dialog', 'editorIdle');
}
const saveStage = (game, name) => fileDialog(game, 416, name);
const loadStage = (game, name) => fileDialog(game, 352, name);

// The stage reached, as the desktop game reads the bytes of a "pass.dat".
function stageReached(replayDriver, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-pass-'));
  try {
    fs.writeFileSync(path.join(dir, 'pass.dat'), bytes);
    const out = execFileSync(replayDriver, ['--dir', dir, '--no-audio', '-'],
                             { input: 'print StageReached\n', cwd: dir, encoding: 'utf8',
                               env: Object.assign({}, process.env, { ASAN_OPTIONS: 'detect_leaks=0' }) });
    const m = /^StageReached=(\d+)$/m.exec(out);
    if (!m) fail('the desktop game did not read the page\'s pass.dat: ' + out);
    return Number(m[1]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The bytes of a "pass.dat" for a stage reached, as the desktop game writes it.
function progressFile(replayDriver, stage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'muruka-pass-'));
  try {
    execFileSync(replayDriver, ['--dir', dir, '--no-audio', '-'],
                 { input: `set StageReached ${stage}\nstop\nstart\nexpect StageReached ${stage}\n`, cwd: dir, encoding: 'utf8',
                   env: Object.assign({}, process.env, { ASAN_OPTIONS: 'detect_leaks=0' }) });
    return fs.readFileSync(path.join(dir, 'pass.dat'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The fewest presses per stage a "record.dat" holds ({ stage: presses }).
function recordsIn(bytes) {
  const fewest = {};
  for (const m of String(bytes || '').matchAll(/^stage (\d+) (\d+)\r?$/gm)) fewest[m[1]] = Number(m[2]);
  return fewest;
}

module.exports = { toTitle, startStage, clearStage, finishStage, clearStageOne, nextStage, strip, STRIP,
                   titleStage, titleStageAfter, openEditor, clickCell, SAMPLE_STAGE, drawSampleStage, fileDialog,
                   saveStage, loadStage, stageReached, progressFile, recordsIn };
