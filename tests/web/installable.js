// The page as an app: Chromium finds no installability error once its
// service worker keeps it, and its manifest names the game, its icons,
// landscape and the full screen.
'use strict';
const { run, fail, log } = require('./lib/page');

run('installable', async ({ game }) => {
  await game.waitUntil('the page kept offline', () => window.murukaPage.offline === 'kept');
  const cdp = await game.page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    fail('Chromium says the page cannot be installed:\n' +
         installabilityErrors.map((e) => `${e.errorId} ${JSON.stringify(e.errorArguments)}`).join('\n'));
  }
  const { url, errors, data } = await cdp.send('Page.getAppManifest');
  if (!url || errors.length) fail(`the manifest ${url}: ${JSON.stringify(errors)}`);
  const manifest = JSON.parse(data);
  const expect = { name: 'ムルカ２', short_name: 'ムルカ２', display: 'fullscreen', orientation: 'landscape' };
  for (const [key, value] of Object.entries(expect))
    if (manifest[key] !== value) fail(`the manifest's ${key} is ${manifest[key]}, not ${value}`);
  if (!manifest.theme_color || !manifest.background_color) fail('the manifest has no theme colours');
  // Each icon is there, a picture of the size it claims.
  const icons = await game.page.evaluate(async (list, base) => Promise.all(list.map(async (icon) => {
    const response = await fetch(new URL(icon.src, base));
    const picture = await createImageBitmap(await response.blob());
    return { src: icon.src, sizes: icon.sizes, got: `${picture.width}x${picture.height}`, type: response.headers.get('content-type') };
  })), manifest.icons, url);
  for (const icon of icons) {
    if (icon.got !== icon.sizes || icon.type !== 'image/png') fail(`icon ${icon.src}: ${icon.got} ${icon.type}, claims ${icon.sizes}`);
  }
  if (!icons.some((icon) => parseInt(icon.sizes, 10) >= 144)) fail('no icon of 144 pixels or more');
  log(`installable: ${icons.length} icons, ${manifest.display}, ${manifest.orientation}`);
});
