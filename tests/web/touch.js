// The page on a phone, touch emulated at 390x844 and at 844x390: taps alone
// start and clear stage 1 (each tap lights what it lands on first), the row
// of large buttons shows under the picture, its Hint marks an arrow, its
// Undo takes a launch back, its Help opens the panel; the page neither
// scrolls nor zooms; in portrait the picture fills the width. Then a stage
// drawn by taps is saved through the dialog with its name typed.
'use strict';
const { run, fail, stageSolution, cellCentre } = require('./lib/page');

// A tap, then two frames drawn; none are while a file dialog opens.
async function tap(game, x, y, { frames = true } = {}) {
  const p = await game.pagePoint(x, y);
  await game.page.touchscreen.tap(p.x, p.y);
  if (frames) await game.frames(2);
}

async function tapButton(game, label) {
  const box = await game.page.evaluate((text) => {
    const b = Array.from(document.querySelectorAll('#pad button')).find((e) => e.textContent === text);
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height };
  }, label);
  if (!box || box.w < 44 || box.h < 44) fail(`no large "${label}" button in the row: ${JSON.stringify(box)}`);
  await game.page.touchscreen.tap(box.x, box.y);
  await game.frames(2);
}

// The canvas pixels of a region, to compare with later.
function region(game, x, y, w, h) {
  return game.page.evaluate(([x, y, w, h]) =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data), [x, y, w, h]);
}
async function same(game, area, before) {
  const now = await region(game, ...area);
  return now.every((v, i) => v === before[i]);
}

run('touch', async ({ game, root }) => {
  const solution = stageSolution(root, 1);
  for (const [width, height] of [[390, 844], [844, 390]]) {
    await game.page.setViewport({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
    await game.reload();
    const layout = await game.page.evaluate(() => ({
      pad: getComputedStyle(document.getElementById('pad')).display,
      canvas: document.getElementById('canvas').getBoundingClientRect().width,
      padBottom: document.getElementById('pad').getBoundingClientRect().bottom,
    }));
    if (layout.pad !== 'flex') fail(`${width}x${height}: no button row on a touch screen`);
    if (layout.padBottom > height + 1) fail(`${width}x${height}: the button row runs off the page`);
    if (width < height && Math.abs(layout.canvas - width) > 1) fail(`portrait: the picture is ${layout.canvas} wide, not ${width}`);

    await tap(game, 320, 240);  // the logo cut short
    await game.waitFor('the title', 'title');
    await tap(game, 320, 296);  // START, lit by the same tap
    await game.waitFor('stage 1 in play', 'stageInPlay');

    // Hint: the first arrow of the solution blinks.
    const [hintCol, hintRow] = solution[0];
    const hintArea = [hintCol * 32, hintRow * 32, 32, 32];
    const unmarked = await region(game, ...hintArea);
    await tapButton(game, 'Hint');
    let marked = false;
    for (let i = 0; i < 40 && !marked; i++) {
      marked = !(await same(game, hintArea, unmarked));
      if (!marked) await game.frames(2);
    }
    if (!marked) fail(`${width}x${height}: Hint marked no arrow`);

    // A launch, taken back by Undo: the row ahead of the arrow as it was
    // (clear of the pointer the tap leaves on the arrow).
    const [lastCol, lastRow] = solution[solution.length - 1];
    const path = [lastCol * 32 + 80, lastRow * 32, 64, 32];
    await game.frames(150);  // the mark's two seconds
    const before = await region(game, ...path);
    await tap(game, ...cellCentre(lastCol, lastRow));
    await game.frames(40);
    if (await same(game, path, before)) fail(`${width}x${height}: the tap launched no drop`);
    await tapButton(game, 'Undo');
    await game.frames(2);
    if (!(await same(game, path, before))) fail(`${width}x${height}: Undo left the board changed`);

    for (const [col, row] of solution) await tap(game, ...cellCentre(col, row));
    await game.waitFor("stage 1's clear", 'cleared');

    // Help opens the panel over the game; a tap closes it.
    await tapButton(game, 'Help');
    await game.waitUntil('the help panel', () => {
      const d = document.getElementById('canvas').getContext('2d').getImageData(14, 100, 1, 1).data;
      return d[0] === 0x10 && d[1] === 0x18 && d[2] === 0x4a;
    });
    await tap(game, 320, 240);
    await tap(game, 320, 360);  // the next-stage arrow
    await game.waitFor('stage 2 in play', 'stageInPlay');

    const view = await game.page.evaluate(() => ({ x: window.scrollX, y: window.scrollY,
                                                   scale: window.visualViewport ? window.visualViewport.scale : 1 }));
    if (view.x || view.y || view.scale !== 1) fail(`${width}x${height}: the page moved under the taps: ${JSON.stringify(view)}`);
  }

  // A stage drawn by taps, saved with its name typed through the dialog.
  await game.reload();
  await tap(game, 320, 240);
  await game.waitFor('the title', 'title');
  await tap(game, 320, 356);  // EDIT
  await game.waitFor('the editor', 'editor');
  for (let i = 0; i < 3; i++) await tap(game, ...cellCentre(1, 1));  // empty -> right arrow
  await game.waitFor('the arrow drawn', 'cellDrawn', 1, 1);
  await tap(game, 416, 463, { frames: false });  // SAVE
  await game.waitFor('the file dialog', 'dialog');
  const focused = await game.page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'text-input') fail(`the name field does not have the keyboard (${focused})`);
  await game.type('phone');
  await game.key('Enter');
  await game.waitFor('the editor after the dialog', 'editorIdle');
  const kept = await game.waitForStored('user/phone.zbo');
  if (String.fromCharCode(...kept.slice(0, 4)) !== '3000') fail('the saved stage is not the one drawn');
});
