// A browser that prefers English gets the game in English: the page's
// language follows navigator.languages, F2 shows the English help, and the
// help panel's L switches to Japanese, which the page keeps in its storage
// for the next visit.
'use strict';
const { run, fail } = require('./lib/page');
const { toTitle } = require('./lib/steps');

run('english_help', async ({ game }) => {
  const languages = await game.page.evaluate(() => navigator.languages.join(','));
  if (languages !== 'en-US,en') fail(`the browser's languages are ${languages}, not English`);
  await toTitle(game);
  const { language } = await game.status();
  if (language !== 'en') fail(`an English browser got the texts in ${language}`);

  await game.key('F2');
  await game.waitUntil('the help in English', () => window.murukaPage.box === 'How to play, zobo!');
  await game.frames(2);
  if (!(await game.shows('picture'))) fail('the help panel drew nothing');

  // L: Japanese, kept in record.dat in the browser's storage.
  await game.key('l');
  await game.waitUntil('the help in Japanese after L',
                       () => window.murukaPage.box === 'あそびかたぞぼ！' && window.murukaPage.language === 'ja');
  await game.key('Escape');
  await game.waitUntil('the help closed', () => window.murukaPage.box === '');
  await game.waitForStored('record.dat', (bytes) => bytes.toString('latin1').includes('\r\nlanguage ja\r\n'));
  await game.reload();
  await game.waitUntil('the switch kept over the browser\'s English', () => window.murukaPage.language === 'ja');
  await toTitle(game);
  await game.key('F2');
  await game.waitUntil('the help in Japanese again', () => window.murukaPage.box === 'あそびかたぞぼ！');
}, { args: ['--accept-lang=en-US,en'] });
