// The page around the game in headless Chromium: a phone held upright gets the turn-your-phone screen, the first
// touch brings full screen, sound and the wake lock the game asks for, the device's memory and network follow the
// browser's, without IndexedDB the game plays on saying progress is not saved, a browser without WebGL2 gets a
// message instead of a black screen, and a failed download of the game an error with a reload button that loads
// the game when the download works again. On a phone with a notch the game and all its controls keep inside the safe
// area, and sideways at 20:9 and 16:9 no control is cut off by the screen's edge.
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

// The canvas's box in CSS pixels and the query's controls turned into CSS pixels (the game reports drawable ones),
// once the game draws at the canvas's size.
async function boxes(page) {
  const read = () => page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {canvas: {left: r.left, top: r.top, right: r.right, bottom: r.bottom}, state: window.patrolQuery()};
  });
  const settled = ({canvas, state}) => state && state.controls.length > 0 &&
                                       state.width === Math.round(canvas.right - canvas.left) &&
                                       state.height === Math.round(canvas.bottom - canvas.top);
  let seen = await read();
  for (const end = Date.now() + 20000; !settled(seen); seen = await read()) {
    if (Date.now() > end) throw new Error(`the game never drew at its canvas's size: ${JSON.stringify(seen).slice(0, 800)}`);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
  }
  const {canvas, state} = seen;
  const k = (canvas.right - canvas.left) / state.width;
  const controls = state.controls.map((c) => ({
    name: c.label ? `${c.name}:${c.label}` : c.name,
    left: canvas.left + c.x * k, top: canvas.top + c.y * k, right: canvas.left + (c.x + c.w) * k,
    bottom: canvas.top + (c.y + c.h) * k,
  }));
  return {canvas, controls};
}

const inside = (box, area) => box.left >= area.left - 0.5 && box.top >= area.top - 0.5 &&
                              box.right <= area.right + 0.5 && box.bottom <= area.bottom + 0.5;
const same = (box, area) => ['left', 'top', 'right', 'bottom'].every((side) => Math.abs(box[side] - area[side]) <= 0.5);

// Checks that the canvas fills `area` and that every control lies inside it.
async function fillsWithControlsInside(page, what, area) {
  const {canvas, controls} = await boxes(page);
  expect(`${what}: the canvas fills ${JSON.stringify(area)}`, same(canvas, area), canvas);
  const out = controls.filter((c) => !inside(c, area));
  expect(`${what}: all ${controls.length} controls inside it`, out.length === 0, out);
}

// A phone sideways, first without a notch, then with one (insets left, right and bottom), then at 16:9; on the
// consent form and in the main menu.
async function safeAreasAndShapes(browser, url) {
  const {page, fingers} = await play.phonePage(browser);
  const cdp = await page.createCDPSession();
  const insets = (left, right, bottom) => cdp.send('Emulation.setSafeAreaInsetsOverride',
                                                   {insets: {top: 0, left, right, bottom}});
  const full = {left: 0, top: 0, right: 915, bottom: 412};
  await page.goto(url, {waitUntil: 'load'});
  const first = await play.waitFor(page, 'the first screen', (s) => s.frame > 5 && s.controls.length > 0, 60);
  await fillsWithControlsInside(page, 'no notch, the first screen', full);
  await play.intoMenu(page, fingers, !!play.find(first, 'ads:Accept'));
  await fillsWithControlsInside(page, 'no notch, 20:9, the menu', full);
  await insets(44, 44, 21);
  await fillsWithControlsInside(page, 'a notch, the menu', {left: 44, top: 0, right: 915 - 44, bottom: 412 - 21});
  await insets(0, 0, 0);
  await fillsWithControlsInside(page, 'the notch gone, the menu', full);
  await page.setViewport({width: 732, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  await fillsWithControlsInside(page, '16:9, the menu', {left: 0, top: 0, right: 732, bottom: 412});
  await page.close();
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
  await broken.close();

  await safeAreasAndShapes(browser, url);
  console.log('page test passed');
}

play.run(buildDir, serveJs, main);
