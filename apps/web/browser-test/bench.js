// Speed of the browser build in headless Chromium on software WebGL2, on a 915 x 412 phone screen: the page's
// first frame after load, frames a second in the gameplay scene (on foot at the start and driving), and the
// download gzipped. A measurement to read, not a test: it prints figures and fails only when the game does.
// usage: node bench.js BUILD_DIR SERVE_JS [SECONDS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const play = require('./play.js');

const [buildDir, serveJs, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 5);

// Frames the game drew in `seconds` of wall time, a second.
async function framesPerSecond(page) {
  const from = await play.query(page), start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const to = await play.query(page);
  return (to.frame - from.frame) / ((Date.now() - start) / 1000);
}

function downloadGzipped() {
  let total = 0;
  const rows = [];
  for (const name of ['index.html', 'patrol.js', 'patrol.wasm', 'patrol.data']) {
    const bytes = fs.readFileSync(path.join(buildDir, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    total += packed;
    rows.push(`${name} ${(bytes.length / 1e6).toFixed(2)} MB -> ${(packed / 1e6).toFixed(2)} MB`);
  }
  return {total, rows};
}

async function main(browser, url) {
  const {page, fingers} = await play.phonePage(browser);
  await page.goto(url, {waitUntil: 'load'});
  const firstFrame = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const s = window.patrolQuery && window.patrolQuery();
      if (s && s.frame >= 1) resolve(performance.now());
      else requestAnimationFrame(look);
    };
    look();
  }));
  const size = downloadGzipped();
  await play.intoMenu(page, fingers, true);
  const menuFps = await framesPerSecond(page);
  // Into a level: the profile pages stay up until answered.
  await play.tap(page, fingers, 'NameInput');
  await page.keyboard.type('Bench');
  for (const b of ['FemaleButton', 'AvatarButton2', 'SaveProfileButton', 'FlagButton3', 'SaveCountryButton', 'DailyBackButton']) {
    await play.tap(page, fingers, b);
  }
  await play.tap(page, fingers, 'PlayButton');
  await play.tap(page, fingers, 'CareerModeButton');
  await play.tap(page, fingers, 'Level1');
  await play.waitPastAds(page, fingers, 'the player on foot', (s) => s.walker && play.find(s, 'Joystick'), 60);
  const gameplayFps = await framesPerSecond(page);
  const car = await play.getIn(page, fingers);
  await fingers.press(1, await play.pointOn(page, car, play.find(car, 'Accelerate')));
  const drivingFps = await framesPerSecond(page);
  await fingers.liftAll();
  console.log(`first frame: ${(firstFrame / 1000).toFixed(2)} s after navigation start`);
  console.log(`main menu: ${menuFps.toFixed(1)} frames/s`);
  console.log(`gameplay on foot, 915x412: ${gameplayFps.toFixed(1)} frames/s`);
  console.log(`gameplay driving, 915x412: ${drivingFps.toFixed(1)} frames/s`);
  console.log(`download gzipped: ${(size.total / 1e6).toFixed(2)} MB (${size.rows.join('; ')})`);
}

play.run(buildDir, serveJs, main);
