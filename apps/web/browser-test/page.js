// The page around the game in headless Chromium: a phone held upright gets the turn-your-phone screen, the first
// touch brings full screen, sound and the wake lock the game asks for, the device's memory and network follow the
// browser's, without IndexedDB the game plays on saying progress is not saved, a browser without WebGL2 gets a
// message instead of a black screen, and a failed download of the game an error with a reload button that loads
// the game when the download works again.
// usage: node page.js BUILD_DIR SERVE_JS
'use strict';
const play = require('./play.js');

const [buildDir, serveJs] = process.argv.slice(2);

// Which of the page's covers show, and the error's text.
const covers = (page) => page.evaluate(() => ({
  shown: [...document.querySelectorAll('.cover')].filter((c) => getComputedStyle(c).display !== 'none').map((c) => c.id),
  error: document.getElementById('error-text').textContent,
  reload: getComputedStyle(document.querySelector('#error button')).display !== 'none',
}));

function expect(what, ok, got) {
  if (!ok) throw new Error(`${what}: got ${JSON.stringify(got)}`);
  console.log(`ok: ${what}`);
}

async function main(browser, url) {

  // Upright: the cover asks to turn the phone; sideways again, it goes and the game shows.
  const {page: upright} = await play.phonePage(browser);
  await upright.setViewport({width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  await upright.goto(url, {waitUntil: 'load'});
  await play.waitFor(upright, 'the first frames', (s) => s.frame > 2, 60);
  let c = await covers(upright);
  expect('held upright, the turn-your-phone screen shows', c.shown.includes('turn'), c);
  await upright.setViewport({width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  c = await covers(upright);
  expect('held sideways, nothing covers the game', c.shown.length === 0, c);
  // The first touch goes full screen and starts the sound; the menu asks for the screen kept on.
  await upright.touchscreen.tap(450, 200);
  await upright.waitForFunction(() => document.fullscreenElement && Module.patrolAudioContext &&
                                      Module.patrolAudioContext.state === 'running' && Module.patrolHoldsWakeLock(),
                                {polling: 'raf', timeout: 10000}).catch(() => {});
  const first = await upright.evaluate(() => ({
    fullScreen: !!document.fullscreenElement,
    sound: Module.patrolAudioContext ? Module.patrolAudioContext.state : 'none',
    awake: Module.patrolHoldsWakeLock(),
  }));
  expect('the first touch brings full screen, sound and the screen kept on',
         first.fullScreen && first.sound === 'running' && first.awake, first);
  // The phone's memory and network as the browser tells them, the network followed as it comes and goes.
  const cdp = await upright.createCDPSession();
  const memory = await upright.evaluate(() => (navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 4096));
  const net = (offline) => cdp.send('Network.emulateNetworkConditions',
                                    {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await cdp.send('Network.enable');
  await net(true);
  const offline = await play.waitFor(upright, 'the game offline', (s) => s.device.online === false, 10);
  await net(false);
  await play.waitFor(upright, 'the game online again', (s) => s.device.online === true, 10);
  expect(`the device's memory is the browser's (${memory} MB)`, offline.device.memoryMB === memory, offline.device);
  await upright.close();

  // No IndexedDB (as in some private modes): the game plays on and says that progress will not be saved.
  const {page: noSave} = await play.phonePage(browser);
  await noSave.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {get: () => undefined});
  });
  await noSave.goto(url, {waitUntil: 'load'});
  const unsaved = await play.waitFor(noSave, 'the game without storage', (s) => s.frame > 2, 60);
  expect('without IndexedDB the game plays and says progress is not saved',
         /progress will not be saved/.test(unsaved.notice), unsaved.notice);
  await noSave.close();

  // No WebGL2: a message, no reload button (reloading would not help), and the game's script never loaded.
  const {page: noGl} = await play.phonePage(browser);
  await noGl.evaluateOnNewDocument(() => {
    const plain = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : plain.call(this, kind, ...rest);
    };
  });
  await noGl.goto(url, {waitUntil: 'load'});
  c = await covers(noGl);
  const loaded = await noGl.evaluate(() => !!document.querySelector('script[src="patrol.js"]'));
  expect('without WebGL2 the page says so', c.shown.includes('error') && /WebGL2/.test(c.error) && !c.reload && !loaded,
         {c, loaded});
  await noGl.close();

  // The wasm download fails: an error with a reload button; once the download works, the button brings the game.
  const {page: broken} = await play.phonePage(browser);
  let failDownload = true;
  await broken.setRequestInterception(true);
  broken.on('request', (r) => (failDownload && r.url().endsWith('.wasm') ? r.abort('failed') : r.continue()));
  await broken.goto(url, {waitUntil: 'load'});
  await broken.waitForFunction(() => document.getElementById('error').classList.contains('shown'), {timeout: 30000});
  c = await covers(broken);
  expect('a failed download shows an error with a reload button', c.reload && /reload/i.test(c.error), c);
  failDownload = false;
  await Promise.all([broken.waitForNavigation({waitUntil: 'load'}), broken.click('#error button')]);
  await play.waitFor(broken, 'the game after the reload button', (s) => s.frame > 2, 60);
  expect('the reload button loads the game', true, null);
  console.log('page test passed');
}

play.run(buildDir, serveJs, main);
