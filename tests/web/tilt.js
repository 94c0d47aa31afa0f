#!/usr/bin/env node
// A new phone player's first race in headless chromium at a phone's screen (844x390 CSS pixels,
// 3 device pixels each, touch): how to ride (the tilting phone under its gold bow, the two pads)
// shows under the start lights in the countdown, goes up over the horizon for the first seconds
// of riding, then goes; the pause screen shows it beside the box; after a reload it does not come
// back. The gold bow is looked for in the pixels where each layout puts it.
//   node tilt.js SITE_FOLDER
// WEB_SCREENS=1 also writes docs/screens/web-tilt.png (the riding) and web-tilt-pause.png.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { screensDir, check, runChecks, launchPhone, serve } = require('./harness.js');
const { decodePng } = require('./png.js');

const VIEW = { width: 844, height: 390 };
// The race is laid out on 1280x720 reference pixels, scaled to the screen's height.
const SCALE = VIEW.height / 720;
const GOLD = [250, 209, 77];
// Where the bow's middle stands, in reference pixels from the screen's middle (y up), per layout:
// the panel's place plus the tilt picture's plus the bow's (src/scenes: the race's screens).
const BOW = { countdown: [0, -10 + 22 + 64], riding: [0, 150 + 22 + 64], pause: [-450, 100 + 64] };
const site = process.argv[2];
if (!site) {
  console.error('usage: node tilt.js SITE_FOLDER');
  process.exit(2);
}

function pageAids() {
  window.__t = {
    probe() {
      try {
        const s = window.Module.ccall('bikerace_probe', 'string', [], []);
        return s ? JSON.parse(s) : null;
      } catch {
        return null;
      }
    },
    buttonAt(name) {
      try {
        const s = window.Module.ccall('bikerace_button_at', 'string', ['string'], [name]);
        if (!s) return null;
        const [x, y] = s.split(',').map(Number);
        return Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
      } catch {
        return null;
      }
    },
  };
}

// The share of gold pixels in a box of 120x24 CSS pixels round the bow's middle.
function goldAt(picture, [rx, ry]) {
  const cx = VIEW.width / 2 + rx * SCALE, cy = VIEW.height / 2 - ry * SCALE;
  let gold = 0, all = 0;
  for (let y = Math.round(cy - 12); y < cy + 12; ++y)
    for (let x = Math.round(cx - 60); x < cx + 60; ++x) {
      const i = (y * picture.width + x) * 4, px = picture.rgba;
      ++all;
      if (GOLD.every((c, k) => Math.abs(px[i + k] - c) <= 40)) ++gold;
    }
  return gold / all;
}
const percent = (x) => `${(100 * x).toFixed(1)}%`;
// A bow is a thin arc: a few percent of its box is plenty; nothing gold lies there otherwise.
const bowThere = (share) => share > 0.03;

async function main() {
  const { server, base } = await serve(path.resolve(site));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-tilt-'));
  const context = await launchPhone(profile, { viewport: VIEW });
  const page = context.pages()[0] || (await context.newPage());
  await page.addInitScript(pageAids);
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(String(e.message || e)));
  const until = (fn, arg, seconds) => page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
  const untilProbe = (test, arg, seconds) =>
    until(([test, arg]) => { const p = window.__t.probe(); return p && new Function('p', 'arg', test)(p, arg); }, [test, arg], seconds);
  const probe = () => page.evaluate(() => window.__t.probe());
  const shot = async (name) => {
    const png = await page.screenshot({ scale: 'css' });
    if (screensDir && name) fs.writeFileSync(path.join(screensDir, `${name}.png`), png);
    return decodePng(png);
  };
  const tap = (x, y) => page.touchscreen.tap(x, y);
  async function tapButton(name) {
    const at = await until((n) => window.__t.buttonAt(n), name, 20).then((h) => h.jsonValue());
    const frame = (await probe()).frame;
    await tap(at.x, at.y);
    await untilProbe('return p.frame >= arg', frame + 3, 10);
  }
  // A race of level 1 straight from the page; the start tap takes the cover away.
  async function race() {
    await page.goto(base + '?scene=Gameplay&level=1');
    await untilProbe('return p.scene === "Gameplay"', null, 60);
    await tap(VIEW.width / 2, VIEW.height / 2);
    await until(() => document.getElementById('start').hidden, null, 10);
  }

  await race();
  // The second lamp is lit at 3.0 s: the countdown, frame 60 of 30 a second at the earliest.
  await untilProbe('return p.frame >= 75 && !p.raceRunning', null, 30);
  const countdown = await shot(null);
  const atCountdown = goldAt(countdown, BOW.countdown);
  check('in the countdown of the first race the tilt picture stands under the lights', bowThere(atCountdown),
        `gold ${percent(atCountdown)}`);

  await untilProbe('return p.raceRunning', null, 30);
  // A second of riding.
  const released = (await probe()).frame;
  await untilProbe('return p.frame >= arg', released + 30, 20);
  const riding = await shot('web-tilt');
  const atRiding = goldAt(riding, BOW.riding);
  check('riding, it stands over the horizon', bowThere(atRiding) && !bowThere(goldAt(riding, BOW.countdown)),
        `gold ${percent(atRiding)} there, ${percent(goldAt(riding, BOW.countdown))} where it was`);
  // It goes after four seconds of riding.
  await untilProbe('return p.frame >= arg', released + 150, 30);
  const later = await shot(null);
  check('after a few seconds of riding it is gone', !bowThere(goldAt(later, BOW.riding)), `gold ${percent(goldAt(later, BOW.riding))}`);

  await tapButton('PauseButton');
  await untilProbe('return !p.raceRunning', null, 10);
  const paused = await shot('web-tilt-pause');
  const atPause = goldAt(paused, BOW.pause);
  check('the pause screen shows it beside the box', bowThere(atPause), `gold ${percent(atPause)}`);
  await tapButton('ResumeButton');

  // Leaving the page saves; the next visit's first race does not teach it again.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.visibilityState;
  });
  await until(() => { const s = window.Module.bikeraceSync; return !s || (!s.busy && !s.again); }, null, 10);
  await race();
  await untilProbe('return p.frame >= 75 && !p.raceRunning', null, 30);
  const again = goldAt(await shot(null), BOW.countdown);
  check('after a reload the next race does not show it again', !bowThere(again), `gold ${percent(again)}`);

  check('no script errors on the page', pageErrors.length === 0, pageErrors.slice(0, 3).join(' | '));
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

runChecks('tilt test', 180, main);
