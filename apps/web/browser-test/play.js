// The game in headless Chromium on a phone held sideways, played with fingers: served from 127.0.0.1 by a server
// this test starts and stops, it answers the consent form, sets up the profile, claims the first day, plays into
// the gameplay scene, walks to a car, gets in and drives off holding the gas and steering with two fingers at once,
// then reloads the page, finds the coins still there, opens a web page in a new tab (the game, hidden meanwhile,
// shows its app-open ad on the return), and after a corrupted save starts afresh with the old file moved aside.
// Every wait is on the game's own state, read through the page's query function; screenshots, taken through the
// driver, must not be blank.
// usage: node play.js BUILD_DIR SERVE_JS OUT_DIR
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [buildDir, serveJs, outDir] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function startServer(dir = buildDir, serve = serveJs) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [serve, dir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    server.on('error', reject);
    server.stdout.on('data', (data) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
      if (m) {
        clearTimeout(timer);
        resolve({server, url: m[0]});
      }
    });
  });
}

function stopServer(server) {
  try {
    process.kill(server.pid, 'SIGTERM');
  } catch (e) {
    if (e.code !== 'ESRCH') throw e;
  }
}

const query = (page) => page.evaluate(() => window.patrolQuery && window.patrolQuery());

// Polls the game's state (once an animation frame, in the page) until `test` holds; the last state on a timeout.
async function waitFor(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < end) {
    state = await query(page).catch(() => null);
    if (state && test(state)) return state;
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r()))).catch(() => {});
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state).slice(0, 3000)}`);
}

const framesLater = async (page, n) => {
  const now = (await query(page)).frame;
  return waitFor(page, `${n} more frames`, (s) => s.frame >= now + n, 10);
};

// A control by the object's name, or an ad's or the consent form's by "ads:" and its label.
const matches = (c, name) => c.name === name || (name.startsWith('ads:') && c.name === 'ads' && c.label === name.slice(4));
const find = (state, name) => state.controls.find((c) => matches(c, name));
const hasAd = (state) => state.controls.some((c) => c.name === 'ads');

// A control's centre (or a point `dx`, `dy` of its half-sizes from it) in CSS pixels; the game reports drawable ones.
async function pointOn(page, state, control, dx = 0, dy = 0) {
  const css = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width};
  });
  const k = css.width / state.width;
  return {x: css.left + (control.x + control.w / 2 * (1 + dx)) * k, y: css.top + (control.y + control.h / 2 * (1 + dy)) * k};
}

// Fingers on the touch screen: every active finger is listed in each event, as the browser's touch events are.
class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1}));
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: type === 'touchEnd' ? [] : touchPoints});
  }
  async press(id, at) {
    this.down.set(id, at);
    await this.send('touchStart');
  }
  async move(id, at) {
    this.down.set(id, at);
    await this.send('touchMove');
  }
  async liftAll() {
    this.down.clear();
    await this.send('touchEnd');
  }
}

// Waits for `test` as waitFor does, closing any ad that covers the screen meanwhile, as a player would.
async function waitPastAds(page, fingers, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const left = Math.max(1, (end - Date.now()) / 1000);
    const state = await waitFor(page, what, (s) => test(s) || hasAd(s), left);
    if (test(state)) return state;
    await tap(page, fingers, `ads:${state.controls.find((c) => c.name === 'ads').label}`, 10);
  }
}

// A tap on a control once it is on screen: down, a few frames, up inside it (buttons act on release).
async function tap(page, fingers, name, seconds = 20) {
  const test = (s) => !!find(s, name);
  const state = name.startsWith('ads:') ? await waitFor(page, `the ad's ${name}`, test, seconds)
                                        : await waitPastAds(page, fingers, `the control ${name}`, test, seconds);
  await fingers.press(1, await pointOn(page, state, find(state, name)));
  await framesLater(page, 2);
  await fingers.liftAll();
  await framesLater(page, 2);
}

// Fails when the screenshot is (nearly) one colour, as a WebGL page shot at the wrong moment is.
async function shot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  const png = await page.screenshot({encoding: 'base64'});
  fs.writeFileSync(file, Buffer.from(png, 'base64'));
  const colours = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const copy = document.createElement('canvas');
    copy.width = 128;
    copy.height = 64;
    const g = copy.getContext('2d');
    g.drawImage(image, 0, 0, 128, 64);
    const d = g.getImageData(0, 0, 128, 64).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) * 256 + (d[i + 1] >> 4) * 16 + (d[i + 2] >> 4));
    return seen.size;
  }, png);
  if (colours < 8) throw new Error(`screenshot ${name} is blank (${colours} colours)`);
  console.log(`screenshot ${file}: ${colours} colours`);
}

// Out of the first screens: the consent form on the first run, then any app-open ad, into the main menu.
async function intoMenu(page, fingers, firstRun) {
  await waitFor(page, 'the first frames', (s) => s.frame > 5, 60);
  if (firstRun) await tap(page, fingers, 'ads:Accept', 30);
  return waitPastAds(page, fingers, 'the menu', (s) => s.scene === 'Mainmenu' && s.controls.length > 0 && !hasAd(s));
}

// Everything the store has committed is written to IndexedDB: the page syncs after any frame in which the store's
// files changed, so two frames on, with no write under way or waiting, the last commit is on disk.
async function saved(page) {
  await framesLater(page, 2);
  await page.waitForFunction(() => Module.patrolSyncs > 0 && Module.patrolSyncIdle(), {polling: 'raf', timeout: 20000});
}

// Walks with a finger on the stick through the ground points (x, z) in turn until `arrived` holds: the stick
// walks relative to the camera behind the player, so each frame it is pushed towards the next point as seen
// from the camera's yaw.
async function walk(page, fingers, points, what, arrived, seconds = 40) {
  const first = await query(page);
  const stick = find(first, 'Joystick');
  if (!stick) throw new Error('no stick on screen while on foot');
  await fingers.press(1, await pointOn(page, first, stick));
  const end = Date.now() + seconds * 1000;
  let s = first;
  for (let next = 0; Date.now() < end; s = await query(page)) {
    if (arrived(s)) {
      await fingers.liftAll();
      return s;
    }
    if (!s.walker) break;
    let east = points[next][0] - s.walker.x, north = points[next][1] - s.walker.z;
    if (Math.hypot(east, north) < 0.6 && next + 1 < points.length) ++next;
    const length = Math.max(Math.hypot(east, north), 1e-3);
    east /= length;
    north /= length;
    const r = s.walker.yaw * Math.PI / 180, c = Math.cos(r), n = Math.sin(r);
    await fingers.move(1, await pointOn(page, s, stick, (east * c - north * n) * 0.9, -(east * n + north * c) * 0.9));
    await framesLater(page, 1);
  }
  throw new Error(`timed out walking to ${what}; last state: ${JSON.stringify(s).slice(0, 3000)}`);
}

// From the start of the gameplay scene on foot into vehicle 0 with its engine running; the state then.
async function getIn(page, fingers) {
  // Vehicle 0 stands at x 35, z -30 facing north, its door on the west side: west past its tail, then north.
  await walk(page, fingers, [[32.8, -40], [32.8, -30]], 'the get-in control', (s) => !!find(s, 'CarEnter_Btn'));
  await tap(page, fingers, 'CarEnter_Btn');
  await tap(page, fingers, 'Startengine', 20);
  return waitPastAds(page, fingers, 'the driving controls', (s) => s.vehicle && s.vehicle.engine && find(s, 'Accelerate'), 20);
}

// Headless Chromium drawing WebGL2 in software.
const launch = (profile) => puppeteer.launch({
  executablePath: chromium, headless: true, userDataDir: profile,
  args: ['--headless', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});

// A page on a phone held sideways (915 x 412 CSS pixels, touch), passing the game's warnings and errors on.
async function phonePage(browser) {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') console.log('page:', m.text()); });
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.setViewport({width: 915, height: 412, isMobile: true, hasTouch: true, deviceScaleFactor: 1});
  return {page, fingers: new Fingers(page, await page.createCDPSession())};
}

async function main(browser, url) {
  fs.mkdirSync(outDir, {recursive: true});
  const {page, fingers} = await phonePage(browser);
  await page.goto(url, {waitUntil: 'load'});
  await intoMenu(page, fingers, true);

  await tap(page, fingers, 'NameInput');
  await page.keyboard.type('Officer Lee');
  for (const b of ['FemaleButton', 'AvatarButton2', 'SaveProfileButton', 'FlagButton3', 'SaveCountryButton']) {
    await tap(page, fingers, b);
  }
  await shot(page, 'calendar');
  const before = (await query(page)).score;
  await tap(page, fingers, 'Day1');
  await tap(page, fingers, 'ClaimButton');
  const claimed = await waitFor(page, 'the claimed coins', (s) => s.score > before, 10);
  console.log(`coins ${before} -> ${claimed.score}`);

  await tap(page, fingers, 'DailyBackButton');
  await tap(page, fingers, 'PlayButton', 20);
  await tap(page, fingers, 'CareerModeButton');
  await tap(page, fingers, 'Level1');
  await waitFor(page, 'the gameplay scene', (s) => s.scene === 'Gameplay', 30);
  await waitPastAds(page, fingers, 'the player on foot', (s) => s.walker && find(s, 'Joystick'), 40);
  await shot(page, 'on-foot');

  const start = await getIn(page, fingers);

  // Two fingers at once: the gas held by one, the steering by the other.
  await fingers.press(1, await pointOn(page, start, find(start, 'Accelerate')));
  await fingers.press(2, await pointOn(page, start, find(start, 'SteerLeft')));
  await waitFor(page, 'the gas and the steering held at once', (s) => s.input.throttle > 0.9 && s.input.steer < -0.1, 5);
  const far = (s) => Math.hypot(s.vehicle.x - start.vehicle.x, s.vehicle.z - start.vehicle.z);
  const drove = await waitFor(page, 'a few metres driven', (s) => s.vehicle && far(s) > 4 && s.vehicle.speed > 1, 30);
  await shot(page, 'driving');
  await fingers.liftAll();
  console.log(`drove ${far(drove).toFixed(1)} m, ${drove.vehicle.speed.toFixed(1)} m/s`);

  await saved(page);
  await page.reload({waitUntil: 'load'});
  const back = await intoMenu(page, fingers, false);
  if (back.score !== claimed.score) throw new Error(`coins after the reload: ${back.score}, expected ${claimed.score}`);
  await shot(page, 'after-reload');
  console.log(`after the reload: coins ${back.score}`);

  // A web page the game opens (the privacy policy) comes up in a new tab; the game's own tab stays.
  // The new tab hides the game's, whose frames stop: the finger lifts without waiting for frames after it.
  const opened = browser.waitForTarget((t) => t.url().includes('privacy-policy'), {timeout: 15000});
  const menu = await query(page);
  await fingers.press(1, await pointOn(page, menu, find(menu, 'PrivacyButton')));
  await framesLater(page, 2);
  await fingers.liftAll();
  console.log(`opened in a new tab: ${(await opened).url()}`);
  if (!page.url().startsWith(url)) throw new Error(`the game's tab left the game for ${page.url()}`);
  // The game heard its tab go to the background and come back: on the return it shows its app-open ad.
  await page.bringToFront();
  const returned = await waitFor(page, 'the app-open ad on the return to the game', hasAd, 15);
  await tap(page, fingers, `ads:${returned.controls.find((c) => c.name === 'ads').label}`, 10);
  await waitFor(page, 'the menu after the ad', (s) => !hasAd(s) && !!find(s, 'PlayButton'), 15);

  // A save in IndexedDB that is no store at all is moved aside on the next start, and the game starts afresh.
  await page.evaluate(() => {
    for (const side of ['-wal', '-shm']) {
      if (FS.analyzePath('/save/patrol/save.db' + side).exists) FS.unlink('/save/patrol/save.db' + side);
    }
    FS.writeFile('/save/patrol/save.db', 'this is not a save store, only some text '.repeat(200));
    Module.patrolSync();
  });
  await page.waitForFunction(() => Module.patrolSyncIdle(), {polling: 'raf', timeout: 20000});
  await page.reload({waitUntil: 'load'});
  const fresh = await waitPastAds(page, fingers, 'the profile page of a new game',
                                  (s) => s.scene === 'Mainmenu' && !!find(s, 'NameInput'), 60);
  const aside = await page.evaluate(() => FS.readdir('/save/patrol').filter((f) => f.startsWith('save.db.corrupt-')));
  if (fresh.score !== 0 || aside.length !== 1) {
    throw new Error(`after a corrupt save: coins ${fresh.score}, moved aside: ${JSON.stringify(aside)}`);
  }
  console.log(`a corrupt save was moved aside as ${aside[0]}; the game starts afresh`);
  console.log('browser test passed');
}

// Runs `body(browser, url)` with the build in `dir` served by `serve` and a headless browser on a fresh profile, both
// ended afterwards; a failure is printed and ends the process with status 1.
function run(dir, serve, body) {
  (async () => {
    const {server, url} = await startServer(dir, serve);
    const profile = fs.mkdtempSync('/tmp/patrol-browser-');
    let browser;
    try {
      browser = await launch(profile);
      await body(browser, url);
    } finally {
      if (browser) await browser.close().catch(() => {});
      stopServer(server);
      fs.rmSync(profile, {recursive: true, force: true});
    }
  })().catch((e) => {
    console.error('FAIL:', e.message);
    process.exit(1);
  });
}

module.exports = {run, phonePage, query, waitFor, waitPastAds, framesLater, find, pointOn, tap, intoMenu, getIn};

if (require.main === module) run(buildDir, serveJs, main);
