#!/usr/bin/env node
// The web game in headless chromium at a phone's screen (844x390 CSS pixels, 3 device pixels each,
// touch): the first tap, the menus to a race by touch, pushing and tilting in the race with a
// second finger on the brake, no WebGL complaint on the console, progress kept across reloads, and
// bad input (unknown page options and scenes, damaged saves, storage that is missing, unreadable or
// full), each told on the page.
//   node phone.js SITE_FOLDER [--stub]
// --stub: the page alone, with tests/web/stub/bikerace.js standing in for the game.
// WEB_SCREENS=1 also writes docs/screens/web-*.png. One line per check; the last line counts them.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { REPO, screensDir, check, figure, figures, section, runChecks, launchPhone, builtSite, serve, watchConsole } = require('./harness.js');
const { decodePng } = require('./png.js');
const { bufferDensity, PIXEL_BUDGET } = require('../../web/page.js');

const VIEW = { width: 844, height: 390 };
// The drawing buffer at a 3 device pixel phone's screen, as the page's budget sizes it.
const density = bufferDensity(3, VIEW.width, VIEW.height);
const buffer = [Math.floor(VIEW.width * density), Math.floor(VIEW.height * density)];
const G = 9.81;
const argv = process.argv.slice(2);
const stub = argv.includes('--stub');
const siteArg = argv.find((a) => !a.startsWith('--'));
if (!siteArg) {
  console.error('usage: node phone.js SITE_FOLDER [--stub]');
  process.exit(2);
}

// The stand-in game needs a site of its own: the page's files beside it.
function stubSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-stub-site-'));
  for (const f of ['index.html', 'page.js', 'page.css']) fs.copyFileSync(path.join(REPO, 'web', f), path.join(dir, f));
  fs.copyFileSync(path.join(__dirname, 'stub/bikerace.js'), path.join(dir, 'bikerace.js'));
  return dir;
}

// Test aids inside the page, before its own scripts run.
function pageAids() {
  // A tab named so stands for a browser without storage (some private windows).
  if (window.name === 'no-storage') Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  // ... and one whose storage is there but cannot be read at the start (later writes go through).
  if (window.name === 'unreadable-storage') {
    const open = IDBFactory.prototype.open;
    let refused = false;
    IDBFactory.prototype.open = function (...args) {
      if (refused) return open.apply(this, args);
      refused = true;
      throw new DOMException('the storage cannot be read', 'UnknownError');
    };
  }
  // Every WebGL call the game makes, counted.
  window.__glCalls = 0;
  if (window.WebGL2RenderingContext) {
    const proto = WebGL2RenderingContext.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
      const real = d.value;
      proto[name] = function (...a) { ++window.__glCalls; return real.apply(this, a); };
    }
  }
  window.__t = {
    calls: [],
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
    // Records the page's calls into the game, still passing them on.
    spy() {
      for (const name of ['_bikerace_tilt', '_bikerace_page_hidden', 'bikeraceResumeAudio']) {
        const real = window.Module[name];
        window.Module[name] = (...values) => {
          window.__t.calls.push([name, ...values]);
          if (typeof real === 'function') return real(...values);
        };
      }
    },
    count(name) {
      return window.__t.calls.filter((c) => c[0] === name).length;
    },
    // Fingers as exact TouchEvents on the canvas, as a phone sends them: each event lists every
    // finger still down and the one that changed. (The DevTools protocol's touches pair fingers
    // wrongly when one of two lifts.) `fingers` is every finger down before this event.
    touch(type, id, fingers) {
      const canvas = document.getElementById('canvas');
      const make = ([identifier, p]) => new Touch({ identifier, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x,
                                                     pageY: p.y, screenX: p.x, screenY: p.y, radiusX: 6, radiusY: 6, force: 1 });
      const down = fingers.filter(([f]) => type !== 'touchend' || f !== id).map(make);
      const changed = fingers.filter(([f]) => f === id).map(make);
      canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: changed,
                                                  bubbles: true, cancelable: true }));
    },
    // The page's message box: whether it shows, each message, and whether every one of them lies
    // wholly on the screen, inside the box.
    messages() {
      const box = document.getElementById('message');
      const text = document.getElementById('message-text');
      const b = text.getBoundingClientRect();
      const lines = [...text.querySelectorAll('p')];
      return {
        shown: !box.hidden,
        texts: lines.map((p) => p.textContent),
        readable: lines.every((p) => {
          const r = p.getBoundingClientRect();
          return r.height > 0 && r.top >= Math.max(b.top, 0) - 0.5 && r.bottom <= Math.min(b.bottom, innerHeight) + 0.5;
        }),
      };
    },
    frames(n) {
      return new Promise((resolve) => {
        const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      });
    },
  };
}

// The share of pixels within reach of a colour.
function shareNear(picture, [r, g, b], reach) {
  let near = 0;
  const px = picture.rgba;
  for (let i = 0; i < px.length; i += 4)
    if (Math.abs(px[i] - r) <= reach && Math.abs(px[i + 1] - g) <= reach && Math.abs(px[i + 2] - b) <= reach) ++near;
  return near / (px.length / 4);
}
function shareChanged(a, b) {
  let changed = 0;
  for (let i = 0; i < a.rgba.length; i += 4)
    if (Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > 24) ++changed;
  return changed / (a.rgba.length / 4);
}
const percent = (x) => `${(100 * x).toFixed(1)}%`;

async function main() {
  const started = Date.now();
  const site = stub ? stubSite() : builtSite(siteArg);
  const { server, base } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-chromium-'));
  const context = await launchPhone(profile, { viewport: VIEW });
  const page = context.pages()[0] || (await context.newPage());
  await page.addInitScript(pageAids);
  const cdp = await context.newCDPSession(page);

  // Every console line, with its kind; waits on lines look at those after a mark.
  const { log, pageErrors, waitLine } = watchConsole(page);
  // What the browser says about the game's WebGL calls (errors, warnings, its cap on them); the
  // game's own lines that merely name WebGL do not count.
  const webglLine = (l) => /^WebGL(:| warning)|\[\.WebGL-/.test(l.text);
  const webglSaid = (from = 0, to = log.length) => log.slice(from, to).filter(webglLine);
  async function open(query) {
    const mark = log.length;
    await page.goto(base + query);
    const line = await waitLine(/first frame of MainMenu after (\d+) ms/, mark, 60);
    await page.evaluate(() => window.__t.spy());
    return { mark, menuMs: Number(/after (\d+) ms/.exec(line.text)[1]) };
  }
  const probe = () => page.evaluate(() => window.__t.probe());
  const until = (fn, arg, seconds) => page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
  const untilProbe = (test, arg, seconds) =>
    until(([test, arg]) => { const p = window.__t.probe(); return p && new Function('p', 'arg', test)(p, arg); }, [test, arg], seconds);
  const shot = async (name) => {
    const png = await page.screenshot({ scale: 'css' });
    if (screensDir) fs.writeFileSync(path.join(screensDir, `web-${name}.png`), png);
    return decodePng(png);
  };
  // A finger on the glass, through the DevTools protocol: every finger of a hold is sent each time.
  const fingers = new Map();
  const sendFingers = (type) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [...fingers].map(([id, p]) => ({ id, x: p.x, y: p.y })) });
  const fingerDown = (id, x, y) => { fingers.set(id, { x, y }); return sendFingers('touchStart'); };
  const fingerUp = (id) => { fingers.delete(id); return sendFingers(fingers.size ? 'touchMove' : 'touchEnd'); };
  // Fingers put down and lifted as exact TouchEvents, for holds of more than one finger.
  const exact = new Map();
  const exactDown = (id, x, y) => { exact.set(id, { x, y }); return page.evaluate(([id, f]) => window.__t.touch('touchstart', id, f), [id, [...exact]]); };
  const exactUp = async (id) => {
    await page.evaluate(([id, f]) => window.__t.touch('touchend', id, f), [id, [...exact]]);
    exact.delete(id);
  };
  const framesLater = async (n) => {
    const frame = (await probe()).frame;
    await untilProbe('return p.frame >= arg', frame + n, 10);
  };
  const messages = () => page.evaluate(() => window.__t.messages());
  async function closeMessages() {
    const close = await page.evaluate(() => { const r = document.getElementById('message-close').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await page.touchscreen.tap(close.x, close.y);
    return until(() => document.getElementById('message').hidden, null, 5).then(() => true, () => false);
  }
  // A tap held for two of the game's frames, as a finger is.
  async function tapAt(x, y) {
    const frame = (await probe())?.frame ?? 0;
    await fingerDown(9, x, y);
    await untilProbe('return p.frame >= arg', frame + 2, 10).catch(() => {});
    await fingerUp(9);
  }
  async function tapButton(name, seconds = 20) {
    const at = await until((n) => window.__t.buttonAt(n), name, seconds).then((h) => h.jsonValue(),
      () => { throw new Error(`no button ${name} on the screen within ${seconds} s`); });
    await tapAt(at.x, at.y);
    return at;
  }
  // A phone reading (the W3C way up: flat face up is (0, 0, +9.81)).
  const motion = (x, y, z) =>
    page.evaluate(([x, y, z]) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: { x, y, z }, interval: 16 })), [x, y, z]);
  const lastTilt = () => page.evaluate(() => window.__t.calls.filter((c) => c[0] === '_bikerace_tilt').map((c) => c.slice(1)).pop() || null);
  const near = (v, w) => v && w.every((x, i) => Math.abs(v[i] - x) < 1e-3);
  const shown = (v) => JSON.stringify(v, (k, x) => (typeof x === 'number' ? Number(x.toFixed(2)) : x));

  await section('first load', async () => {
    const { menuMs } = await open('');
    check('the main menu is drawn', true, `first frame ${menuMs} ms after the page opened`);
    figure('page load to first menu frame', `${menuMs} ms`);
    const look = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      const e = document.scrollingElement;
      return {
        rect: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height],
        scrolls: e.scrollWidth > innerWidth || e.scrollHeight > innerHeight,
        start: !document.getElementById('start').hidden, message: !document.getElementById('message').hidden,
        args: window.Module.arguments,
        menuRefused: !document.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
      };
    });
    check('the canvas fills the phone screen', look.rect.join() === `0,0,${VIEW.width},${VIEW.height}`, look.rect.join(' '));
    check(`the drawing buffer is ${density.toFixed(2)} pixels a CSS pixel (at most ${PIXEL_BUDGET} pixels)`,
          look.buffer.join() === buffer.join(), look.buffer.join('x'));
    check('the page does not scroll and offers no context menu', !look.scrolls && look.menuRefused);
    check('"Tap to start" covers the game, with no message', look.start && !look.message);
    check('the game is told only where its saves are', JSON.stringify(look.args) === '["--data-dir","/save"]', look.args.join(' '));

    // The start tap lands where PLAY is drawn: the cover takes it, the game must not see it.
    const play = stub ? { x: 422, y: 195 } : await until(() => window.__t.buttonAt('PlayButton'), null, 20).then((h) => h.jsonValue());
    const before = await probe();
    await fingerDown(0, play.x, play.y);
    await fingerUp(0);
    await untilProbe('return p.frame >= arg', before.frame + 20, 20);
    const after = await page.evaluate(() => ({
      start: !document.getElementById('start').hidden, audio: window.__t.count('bikeraceResumeAudio'),
      scene: window.__t.probe().scene, canvasTouches: window.stubGame?.canvasTouches ?? 0,
      fullscreen: !!document.fullscreenElement,
    }));
    check('the start tap takes the cover away and starts the sound', !after.start && after.audio === 1, `sound started ${after.audio}x`);
    check('the start tap does not reach the game', after.scene === 'MainMenu' && after.canvasTouches === 0, `scene ${after.scene}`);
    figure('full screen after the start tap', after.fullscreen ? 'yes' : 'no (refused by this browser)');
    await shot('menu');

    // Tilt: the phone is in landscape with its top to the left (angle 90), so its top is the
    // screen's left edge. Orientation angles serve until motion comes; then motion alone counts,
    // its latest reading once a frame.
    const angle = await page.evaluate(() => screen.orientation.angle);
    check('the phone screen is landscape at 90 degrees', angle === 90, `angle ${angle}`);
    const S = 0.5, C = Math.sqrt(0.75);
    await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: -30, gamma: 0 })));
    await page.evaluate(() => window.__t.frames(2));
    const fromOrientation = await lastTilt();
    await page.evaluate(() => { window.__t.calls.length = 0; });
    // Three readings inside one frame.
    await page.evaluate((readings) => {
      for (const [x, y, z] of readings)
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: { x, y, z }, interval: 16 }));
    }, [[0, -0.2 * G, 0.98 * G], [0, 0.1 * G, 0.99 * G], [0, S * G, C * G]]);
    await page.evaluate(() => window.__t.frames(2));
    const fromMotion = await page.evaluate(() => window.__t.calls.filter((c) => c[0] === '_bikerace_tilt').map((c) => c.slice(1)));
    await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: -30, gamma: 0 })));
    await page.evaluate(() => window.__t.frames(2));
    const afterMotion = await lastTilt();
    check('the phone tilted to the left (orientation angles) steers left', near(fromOrientation, [-S, 0, -C]), shown(fromOrientation));
    check('motion readings reach the game once a frame, the latest one, tilted right steers right',
          fromMotion.length === 1 && near(fromMotion[0], [S, 0, -C]), shown(fromMotion));
    check('once motion comes, orientation angles are left alone', near(afterMotion, [S, 0, -C]), shown(afterMotion));
    await motion(0, 0, G);

    // Leaving the page pauses and saves.
    const hidden = await page.evaluate(() => {
      const before = window.__t.count('_bikerace_page_hidden');
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.visibilityState;
      const onHide = window.__t.count('_bikerace_page_hidden') - before;
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
      return [onHide, window.__t.count('_bikerace_page_hidden') - before - onHide];
    });
    check('leaving the page (hidden, page hide) tells the game each time', hidden.join() === '1,1', hidden.join(' '));
  });

  if (!stub)
    await section('a race by touch', async () => {
      await tapButton('PlayButton');
      await untilProbe('return p.scene === "Shop"', null, 30);
      await page.evaluate(() => window.__t.frames(30));
      await shot('shop');
      await tapButton('next_Btn');
      await tapButton('Level1');
      const mark = log.length;
      await untilProbe('return p.scene === "Gameplay"', null, 30);
      const raceLine = await waitLine(/first frame of Gameplay after (\d+) ms/, mark, 30).catch(() => null);
      await untilProbe('return p.raceRunning', null, 30);
      check('PLAY, the bicycle and level 1 lead to a running race', true, raceLine ? raceLine.text : 'no first-frame line');

      // Push with a finger on the push area, the lower right of the screen.
      const push = { x: 0.91 * VIEW.width, y: Math.min(0.64 * VIEW.height + 0.06 * VIEW.width * 217 / 143, VIEW.height - 10) };
      await exactDown(1, push.x, push.y);
      // Straight away, while the riders are still bunched at the start and nobody has been bumped
      // (a slow machine's longer tilts below can end in a fall and its still revive offer).
      const a = await shot('race');
      const frame = (await probe()).frame;
      await untilProbe('return p.frame >= arg', frame + 10, 10);
      const b = decodePng(await page.screenshot({ scale: 'css' }));
      const sky = shareNear(a, [155, 193, 241], 30);
      const road = shareNear(a, [65, 68, 76], 18);
      check('the race shows the level\'s sky and road', sky > 0.05 && road > 0.05, `sky ${percent(sky)}, road ${percent(road)}`);
      const changed = shareChanged(a, b);
      check('the picture moves while riding', changed > 0.02, `${percent(changed)} of pixels changed in 10 frames`);

      // A second finger on the brake pad (lower left) while the first pushes, then lifted: the game
      // must let go of the braking finger, not the pushing one, which it still holds where it is.
      const brake = { x: 0.095 * VIEW.width, y: Math.min(0.74 * VIEW.height + 0.06 * VIEW.width * 144 / 133, VIEW.height - 10) };
      const at = (t, p) => t && Math.abs(t.x - p.x) < 3 && Math.abs(t.y - p.y) < 3;
      const pushing = await probe();
      await exactDown(2, brake.x, brake.y);
      await framesLater(3);
      const both = await probe();
      await framesLater(8);
      const braked = await probe();
      await exactUp(2);
      await framesLater(3);
      const lifted = await probe();
      await framesLater(15);
      const later = await probe();
      const fingersOf = (p) => p.touches.map((t) => `${t.id}@${t.x.toFixed(0)},${t.y.toFixed(0)}`).join(' ');
      check('a second finger on the brake is held beside the pushing one',
            pushing.touches.length === 1 && at(pushing.touches[0], push) && both.touches.length === 2 &&
            both.touches.some((t) => at(t, brake)) && both.braking && braked.speed < both.speed,
            `fingers ${fingersOf(both)}, braking ${both.braking}, speed ${both.speed.toFixed(2)} -> ${braked.speed.toFixed(2)}`);
      check('lifting the braking finger leaves the pushing one held, and the rider speeds up again',
            lifted.touches.length === 1 && lifted.touches[0].id === pushing.touches[0].id && at(lifted.touches[0], push) &&
            !lifted.braking && later.speed > lifted.speed,
            `fingers ${fingersOf(lifted)}, speed ${lifted.speed.toFixed(2)} -> ${later.speed.toFixed(2)}`);
      const x0 = (await probe()).riderX;
      // Left edge (the phone's top) down by 30 degrees.
      await motion(0, -0.5 * G, Math.sqrt(0.75) * G);
      const left = await untilProbe('return p.riderX < arg - 0.3', x0, 10).then(() => true, () => false);
      const x1 = (await probe()).riderX;
      check('tilted left, the rider moves left', left, `x ${x0.toFixed(2)} -> ${x1.toFixed(2)}`);
      await motion(0, 0.5 * G, Math.sqrt(0.75) * G);
      const right = await untilProbe('return p.riderX > arg + 0.3', x1, 10).then(() => true, () => false);
      const x2 = (await probe()).riderX;
      check('tilted right, the rider moves right', right, `x ${x1.toFixed(2)} -> ${x2.toFixed(2)}`);
      await motion(0, 0, G);

      // The race's pace at this screen: the game's frames and the browser's over three seconds.
      const pace = await page.evaluate(() => new Promise((resolve) => {
        const first = window.__t.probe().frame;
        const t0 = performance.now();
        let callbacks = 0;
        const step = (now) => {
          ++callbacks;
          if (now - t0 < 3000) return requestAnimationFrame(step);
          const seconds = (now - t0) / 1000;
          resolve({ game: (window.__t.probe().frame - first) / seconds, browser: callbacks / seconds });
        };
        requestAnimationFrame(step);
      }));
      figure('race frames a second at 844x390', `${pace.game.toFixed(1)} game frames, ${pace.browser.toFixed(1)} animation frames`);
      // The state around the draws stays small: WebGL calls over a second of the game's frames.
      const gl = await page.evaluate(() => new Promise((resolve) => {
        const frame = window.__t.probe().frame, calls = window.__glCalls;
        setTimeout(() => resolve({ frames: window.__t.probe().frame - frame, calls: window.__glCalls - calls }), 1000);
      }));
      const perFrame = gl.frames > 0 ? gl.calls / gl.frames : Infinity;
      check('a race frame makes at most 600 WebGL calls', perFrame <= 600, `${perFrame.toFixed(0)} a frame over ${gl.frames} frames`);

      await exactUp(1);

      // Turned to portrait, the phone asks to be turned back and the race pauses.
      const hiddenBefore = await page.evaluate(() => window.__t.count('_bikerace_page_hidden'));
      await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
      await until(() => !document.getElementById('turn').hidden, null, 5);
      await untilProbe('return !p.raceRunning', null, 5);
      const told = (await page.evaluate(() => window.__t.count('_bikerace_page_hidden'))) - hiddenBefore;
      check('in portrait the page asks to turn the phone and the race pauses', told === 1, `game told ${told}x`);
      const bufferNow = () => page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
      const upright = `${Math.floor(VIEW.height * density)}x${Math.floor(VIEW.width * density)}`;
      await until((b) => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}` === b; }, upright, 5).catch(() => {});
      const turned = await bufferNow();
      await page.setViewportSize(VIEW);
      await until(() => document.getElementById('turn').hidden, null, 5);
      await until((b) => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}` === b; }, buffer.join('x'), 5).catch(() => {});
      const back = await bufferNow();
      check('the drawing buffer follows the phone as it turns, at the same density', turned === upright && back === buffer.join('x'),
            `upright ${turned}, back ${back}`);
    });

  let summary = null;
  if (!stub)
    await section('progress kept', async () => {
      const mark = log.length;
      await page.goto(base + '?autopilot=1&races=1');
      const line = await waitLine(/^\{"summary":true/, mark, 120);
      summary = JSON.parse(line.text);
      const race = log.slice(mark).find((l) => /^\{"level":1,/.test(l.text));
      check('the autopilot rides level 1 through the menus and banks its coins', summary.coins > 0 && summary.levels.includes(2),
            race ? race.text : line.text);
      // Its last save reaches the browser's storage before the page goes.
      await until(() => { const s = window.Module.bikeraceSync; return !s || (!s.busy && !s.again); }, null, 10);
      await open('');
      const p = await probe();
      check('after a reload the coins and the opened level are still there',
            p.coins === summary.coins && JSON.stringify(p.levels) === JSON.stringify(summary.levels) &&
            JSON.stringify(p.bicycles) === JSON.stringify(summary.bicycles),
            `coins ${p.coins}, levels ${p.levels.join(',')}, bicycles ${p.bicycles.join(',')}`);
    });

  if (!stub)
    await section('straight to the race', async () => {
      const mark = log.length;
      await page.goto(base + '?scene=Gameplay&level=1');
      const line = await waitLine(/first frame of Gameplay after (\d+) ms/, mark, 60);
      const ms = Number(/after (\d+) ms/.exec(line.text)[1]);
      check('?scene=Gameplay opens the race', true, `first frame ${ms} ms after the page opened`);
      figure('page load to first race frame', `${ms} ms`);
      // Through the race's start and into it, where the screen's UI comes and goes.
      await untilProbe('return p.raceRunning', null, 30);
      await framesLater(60);
    });

  // Menus, the shop, race loads by touch, by the autopilot and straight from the address, races.
  let webglMark = 0;
  if (!stub) {
    const said = webglSaid();
    webglMark = log.length;
    check('no WebGL error or warning on the console through menus, the shop, race loads and races', said.length === 0,
          said.length ? `${said.length} lines, the first: ${said[0].text}` : '');
  }

  await section('bad input', async () => {
    const { mark } = await open('?bogus=1');
    const shown = await page.evaluate(() => ({
      visible: !document.getElementById('message').hidden, text: document.getElementById('message-text').textContent,
      args: window.Module.arguments,
    }));
    const logged = log.slice(mark).some((l) => l.type === 'error' && /bogus/.test(l.text));
    check('an unknown page option is shown on the page and in the console, and the menu still comes',
          shown.visible && /bogus/.test(shown.text) && logged && shown.args.join(' ') === '--data-dir /save', shown.text);
    const close = await page.evaluate(() => { const r = document.getElementById('message-close').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await page.touchscreen.tap(close.x, close.y);
    await until(() => document.getElementById('message').hidden, null, 5).then(() => check('the player can dismiss the message', true),
      () => check('the player can dismiss the message', false));
    if (stub) return;

    // Damaged saves in the browser's storage: set aside, and the game starts.
    await page.evaluate(() => new Promise((resolve, reject) => {
      // The page is left as a crash would leave it: without the save on the way out.
      window.Module._bikerace_page_hidden = () => {};
      window.Module.FS.writeFile('/save/prefs.json', '{"coins": 9999, "Level2": ');
      window.Module.FS.syncfs(false, (e) => (e ? reject(new Error(String(e))) : resolve()));
    }));
    // With a scene the game does not have in the address too: both are told, one under the other.
    const { mark: damagedMark } = await open('?scene=Nope');
    const files = await page.evaluate(() => window.Module.FS.readdir('/save'));
    const p = await probe();
    check('damaged saves are set aside and the game starts', files.includes('prefs.json.damaged-1') && p.scene === 'MainMenu',
          files.filter((f) => f[0] !== '.').join(' '));
    // The last good copy stands in for them: nothing banked is lost.
    if (summary)
      check('the banked coins and levels come back from the last good copy',
            p.coins === summary.coins && JSON.stringify(p.levels) === JSON.stringify(summary.levels),
            `coins ${p.coins}, levels ${p.levels.join(',')}`);
    const m = await messages();
    const scene = m.texts.find((t) => /scene="Nope"/.test(t) && /MainMenu/.test(t));
    const damaged = m.texts.find((t) => /damaged: the game went back to its last good copy/.test(t) && /prefs\.json\.damaged-1/.test(t));
    const loggedSince = (re) => log.slice(damagedMark).some((l) => re.test(l.text));
    check('a scene the game does not have is shown on the page and in the console, and the menu comes',
          m.shown && scene && loggedSince(/scene="Nope"/), m.texts.join(' | '));
    check('the damaged save and its last good copy are told on the page and in the console',
          m.shown && damaged && loggedSince(/damaged: the game went back/), m.texts.join(' | '));
    check('both messages are readable at once on the phone screen', m.texts.length === 2 && m.readable, `${m.texts.length} messages`);
    const ok = await page.evaluate(() => { const r = document.getElementById('message-close').getBoundingClientRect(); return [r.width, r.height]; });
    check('the message\'s OK is under a fingertip (44x44 CSS px or more)', ok[0] >= 44 && ok[1] >= 44, ok.map((v) => v.toFixed(0)).join('x'));
    check('the player closes both at once', await closeMessages());
    // A save puts the main file back, so the next visits find it sound.
    await page.evaluate(() => window.Module._bikerace_page_hidden());
    await until(() => { const s = window.Module.bikeraceSync; return s && !s.busy && !s.again; }, null, 10);
  });

  if (!stub)
    await section('storage that cannot be read', async () => {
      const before = await probe();
      await page.evaluate(() => { window.name = 'unreadable-storage'; });
      const { mark } = await open('');
      await page.evaluate(() => { window.name = ''; });
      const m = await messages();
      const p = await probe();
      const said = m.texts.find((t) => /could not be read from the browser's storage/.test(t) && /not saved/.test(t));
      check('storage that cannot be read is told on the page and in the console, and the game starts fresh',
            m.shown && said && log.slice(mark).some((l) => /could not be read from the browser's storage/.test(l.text)) &&
            p.scene === 'MainMenu' && p.coins === 0, `${m.texts.join(' | ')}; coins ${p.coins}`);
      // This visit saves (leaving the page does), and what was stored must still be there after.
      await page.evaluate(() => window.Module._bikerace_page_hidden());
      await until(() => { const s = window.Module.bikeraceSync; return !s || (!s.busy && !s.again); }, null, 10);
      await open('');
      const again = await probe();
      const quiet = await messages();
      check('the stored progress outlives the visit that could not read it',
            again.coins === before.coins && JSON.stringify(again.levels) === JSON.stringify(before.levels) && !quiet.shown,
            `coins ${before.coins} -> ${again.coins}, levels ${again.levels.join(',')}${quiet.shown ? '; ' + quiet.texts.join(' | ') : ''}`);

      // The save and its backup both damaged: nothing to go back to, the game starts fresh.
      await page.evaluate(() => new Promise((resolve, reject) => {
        window.Module._bikerace_page_hidden = () => {};
        window.Module.FS.writeFile('/save/prefs.json', '{"coins": ');
        window.Module.FS.writeFile('/save/prefs.json.bak', '[');
        window.Module.FS.syncfs(false, (e) => (e ? reject(new Error(String(e))) : resolve()));
      }));
      const { mark: freshMark } = await open('');
      const fresh = await messages();
      const files = await page.evaluate(() => window.Module.FS.readdir('/save'));
      const q = await probe();
      const told = fresh.texts.find((t) => /could not be read: the game starts fresh/.test(t) && /prefs\.json\.bak\.damaged-1/.test(t));
      check('a save that cannot be read at all is told on the page and in the console; both damaged files are kept',
            fresh.shown && told && log.slice(freshMark).some((l) => /the game starts fresh/.test(l.text)) && q.coins === 0 &&
            files.includes('prefs.json.bak.damaged-1') && files.some((f) => /^prefs\.json\.damaged-\d+$/.test(f)),
            `${fresh.texts.join(' | ')}; ${files.filter((f) => /damaged/.test(f)).join(' ')}`);
      await closeMessages();
    });

  await section('two tabs', async () => {
    // The first tab plays on; a second one of the same site must not write over its saves.
    const second = await context.newPage();
    const secondLog = [];
    second.on('console', (m) => secondLog.push(m.text()));
    await second.goto(base);
    const said = await second.waitForFunction(() => !document.getElementById('message').hidden &&
      /another tab/.test(document.getElementById('message').textContent), null, { timeout: 20000 })
      .then(() => true, () => false);
    const secondStarted = await second.evaluate(() => Boolean(window.Module && window.Module.bikeraceHandle));
    await second.close();
    const before = (await probe()).frame;
    const goesOn = await untilProbe('return p.frame > arg', before + 5, 10).then(() => true, () => false);
    check('a second tab says the game is open elsewhere and does not start; the first plays on',
          said && !secondStarted && goesOn && secondLog.some((l) => /another tab/.test(l)),
          said ? 'message shown' : 'no message');
  });

  // The stand-in game writes nothing back to storage: only the real one can show this.
  if (!stub)
    await section('full storage', async () => {
      // The browser's storage refuses every write, as with a full quota: said once, and the game goes on.
      const { mark } = await open('');
      await page.evaluate(() => {
        Module.IDBFS.storeRemoteEntry = (store, path, entry, callback) =>
          callback(new DOMException('the quota is used up', 'QuotaExceededError'));
      });
      // A write back already under way took its files before the storage filled up: let it end.
      await until(() => !(Module.bikeraceSync && Module.bikeraceSync.busy), null, 20);
      await page.evaluate(() => Module._bikerace_page_hidden());
      const said = await waitLine(/storage refused the saves \(QuotaExceededError\)/, mark, 20).then(() => true, () => false);
      const before = (await probe()).frame;
      const goesOn = await untilProbe('return p.frame > arg', before + 5, 10).then(() => true, () => false);
      check('a full browser storage is logged and the game goes on', said && goesOn,
            said ? 'logged' : 'no log line; last: ' + log.slice(mark).slice(-4).map((l) => l.text).join(' | '));
      const m = await messages();
      check('a full browser storage is told on the page', m.shown && m.texts.some((t) => /storage is full/.test(t)),
            m.texts.join(' | '));
      await closeMessages();
    });

  await section('no browser storage', async () => {
    await page.evaluate(() => { window.name = 'no-storage'; });
    const { mark } = await open('');
    await page.evaluate(() => { window.name = ''; });
    const said = log.slice(mark).filter((l) => /no storage here/.test(l.text));
    const p = await probe();
    const m = await messages();
    check('without browser storage the game starts, saying so once on the console and on the page',
          said.length === 1 && p.scene === 'MainMenu' && m.shown && m.texts.length === 1 && /this visit only/.test(m.texts[0]),
          said.map((l) => l.text).join(' | '));
  });

  check('no script errors on the page', pageErrors.length === 0, pageErrors.slice(0, 3).join(' | '));
  const webglLater = webglSaid(webglMark);
  check('no WebGL error or warning on the console in the rest of the test', webglLater.length === 0,
        webglLater.length ? `${webglLater.length} lines, the first: ${webglLater[0].text}` : '');
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
  if (stub) fs.rmSync(site, { recursive: true, force: true });
  for (const f of figures) console.log(`figure: ${f}`);
  console.log(`figure: browser test time ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

runChecks('browser test', 300, main);
