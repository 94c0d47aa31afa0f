#!/usr/bin/env node
// The web game's layout in headless chromium at the screens players bring: two phones held sideways
// (844x390 and 568x320 CSS pixels, touch), a tablet (1366x1024, touch) and a desktop window
// (1280x720, a mouse). On the phones every button on the menus, the shop, the mode screen, the race
// and its pause is at least 44x44 CSS pixels and every text 12; the tablet and the desktop keep the
// look drawn for 1280x720; a phone turned from one size to the other lays out again.
//   node layout.js SITE_FOLDER
// WEB_SCREENS=1 also writes docs/screens/web-layout-*.png. One line per check; the last line counts them.
'use strict';
const fs = require('fs');
const path = require('path');
const { screensDir, check, figure, figures, section, runChecks, launchBrowser, builtSite, serve } = require('./harness.js');

const siteArg = process.argv.slice(2).find((a) => !a.startsWith('--'));
if (!siteArg) {
  console.error('usage: node layout.js SITE_FOLDER');
  process.exit(2);
}
const FINGERTIP = 44;
const LEGIBLE = 12;

const SCREENS = [
  { name: 'phone 844x390', tag: 'phone', width: 844, height: 390, scale: 3, touch: true, phone: true },
  { name: 'phone 568x320', tag: 'small-phone', width: 568, height: 320, scale: 2, touch: true, phone: true },
  { name: 'tablet 1366x1024', tag: 'tablet', width: 1366, height: 1024, scale: 2, touch: true, phone: false },
  { name: 'desktop 1280x720', tag: 'desktop', width: 1280, height: 720, scale: 1, touch: false, phone: false },
];

// Test aids inside the page: what the game shows, as its own test aids tell it.
function pageAids() {
  const call = (name, args = [], types = []) => {
    try {
      const s = window.Module.ccall(name, 'string', types, args);
      return s ? JSON.parse(s) : null;
    } catch {
      return null;
    }
  };
  window.__t = {
    probe: () => call('bikerace_probe'),
    layout: () => call('bikerace_layout'),
    frames(n) {
      return new Promise((resolve) => {
        const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      });
    },
  };
}

const size = (r) => `${r[2].toFixed(0)}x${r[3].toFixed(0)}`;
const overlap = (a, b) => a[0] + 0.5 < b[0] + b[2] && b[0] + 0.5 < a[0] + a[2] && a[1] + 0.5 < b[1] + b[3] && b[1] + 0.5 < a[1] + a[3];

async function play(browser, base, s) {
  const context = await browser.newContext({
    viewport: { width: s.width, height: s.height }, deviceScaleFactor: s.scale, hasTouch: s.touch, isMobile: s.touch,
  });
  const page = await context.newPage();
  await page.addInitScript(pageAids);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.message || e)));
  const cdp = await context.newCDPSession(page);
  const until = (fn, arg, seconds) => page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
  const probe = () => page.evaluate(() => window.__t.probe());
  const layout = () => page.evaluate(() => window.__t.layout());

  // A press held for two of the game's frames, as a finger or a click is.
  async function pressAt(x, y) {
    const frame = (await probe())?.frame ?? 0;
    const held = until((f) => (window.__t.probe()?.frame ?? 0) >= f, frame + 2, 10).catch(() => {});
    if (s.touch) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 1, x, y }] });
      await held;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await held;
      await page.mouse.up();
    }
  }
  async function press(name, seconds = 20) {
    const handle = await until((n) => (window.__t.layout()?.buttons || []).find((b) => b.name === n), name, seconds)
      .catch(() => { throw new Error(`no button ${name} on the screen within ${seconds} s`); });
    const b = await handle.jsonValue();
    await pressAt(b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2);
  }
  const settle = (n = 10) => page.evaluate((n) => window.__t.frames(n), n);
  const shot = async (name) => {
    const png = await page.screenshot({ scale: 'css' });
    if (screensDir) fs.writeFileSync(path.join(screensDir, `web-layout-${s.tag}-${name}.png`), png);
  };

  // One screen: on a phone every button a fingertip and apart, every text legible; elsewhere the
  // layout drawn for 1280x720, scaled evenly.
  const smallest = { button: Infinity, text: Infinity };
  async function measure(screen) {
    const l = await layout();
    if (!check(`${s.name}, ${screen}: the game tells its layout`, l && l.buttons.length > 0)) return null;
    if (!s.phone) {
      check(`${s.name}, ${screen}: not the phone layout`, l.phone === false, `touch ${l.touch}`);
      return l;
    }
    check(`${s.name}, ${screen}: the phone layout`, l.phone === true);
    const buttons = l.buttons.filter((b) => !(b.rect[2] >= 0.8 * s.width && b.rect[3] >= 0.8 * s.height));
    const small = buttons.filter((b) => Math.min(b.rect[2], b.rect[3]) < FINGERTIP - 0.01);
    for (const b of buttons) smallest.button = Math.min(smallest.button, b.rect[2], b.rect[3]);
    check(`${s.name}, ${screen}: every button at least ${FINGERTIP}x${FINGERTIP}`, small.length === 0,
          (small.length ? small : buttons).map((b) => `${b.name} ${size(b.rect)}`).join(', '));
    const clashes = [];
    for (let i = 0; i < buttons.length; ++i)
      for (let j = i + 1; j < buttons.length; ++j)
        if (overlap(buttons[i].rect, buttons[j].rect)) clashes.push(`${buttons[i].name}/${buttons[j].name}`);
    check(`${s.name}, ${screen}: no button over another`, clashes.length === 0, clashes.join(', '));
    const tiny = l.texts.filter((t) => t.size < LEGIBLE - 0.01);
    for (const t of l.texts) smallest.text = Math.min(smallest.text, t.size);
    check(`${s.name}, ${screen}: every text at least ${LEGIBLE} CSS pixels`, tiny.length === 0,
          tiny.map((t) => `${t.name} ${t.size.toFixed(1)}`).join(', '));
    return l;
  }
  const sizeOf = (l, name) => l?.buttons.find((b) => b.name === name)?.rect;

  await page.goto(base);
  await until(() => window.__t.probe()?.scene === 'MainMenu', null, 60);
  // The start cover takes the first tap.
  const cover = await page.evaluate(() => { const r = document.getElementById('start').getBoundingClientRect(); return [r.width / 2, r.height / 2]; });
  if (s.touch) await page.touchscreen.tap(cover[0], cover[1]);
  else await page.mouse.click(cover[0], cover[1]);
  await until(() => document.getElementById('start').hidden, null, 10);
  await settle(20);

  const menu = await measure('main menu');
  await shot('menu');
  if (!s.phone && menu) {
    // Drawn for 1280x720 and scaled evenly to the screen, as it always was.
    const k = Math.min(s.width / 1280, s.height / 720);
    const r = sizeOf(menu, 'SettingsButton');
    check(`${s.name}: the menu keeps its look (SETTINGS is 270x84 scaled by ${k.toFixed(3)})`,
          r && Math.abs(r[2] - 270 * k) < 1 && Math.abs(r[3] - 84 * k) < 1, r ? size(r) : 'no button');
  }
  await press('SettingsButton');
  await settle();
  await measure('settings');
  await shot('settings');
  await press('CloseSettings');
  await press('PlayButton');
  await until(() => window.__t.probe()?.scene === 'Shop', null, 30);
  await settle(40);
  await measure('bike shop');
  await shot('shop');
  await press('next_Btn');
  await settle();
  await measure('mode screen');
  await shot('mode');
  await press('Level1');
  await until(() => window.__t.probe()?.raceRunning, null, 60);
  await settle(30);
  const race = await measure('race');
  await shot('race');
  if (s.tag === 'phone' && race) {
    // Turned to a smaller phone's screen mid-race, the layout follows at once; and back.
    const pauseAt = async (width, height) => {
      await page.setViewportSize({ width, height });
      await settle(10);
      const l = await layout();
      return { phone: l?.phone, rect: sizeOf(l, 'PauseButton') };
    };
    const small = await pauseAt(568, 320);
    const big = await pauseAt(s.width, s.height);
    const was = sizeOf(race, 'PauseButton');
    check('a phone screen that changes size lays out again', small.phone === true && small.rect && small.rect[3] >= FINGERTIP - 0.01 &&
          big.rect && was && Math.abs(big.rect[2] - was[2]) < 0.5 && Math.abs(big.rect[3] - was[3]) < 0.5,
          small.rect ? `PAUSE ${size(small.rect)} at 568x320, ${big.rect ? size(big.rect) : '?'} back at ${s.width}x${s.height}` : 'no PAUSE');
  }
  await press('PauseButton');
  await settle();
  // A pause may bring a full-screen advert first: measured too, then skipped or closed.
  for (let i = 0; i < 3; ++i) {
    const up = (await layout())?.buttons.find((b) => b.name === 'AdSkip' || b.name === 'AdClose');
    if (!up) break;
    await measure(`the pause's advert (${up.name})`);
    if (i === 0) await shot('advert');
    await press(up.name);
    await settle(10);
  }
  await measure('pause');
  await shot('pause');

  if (s.phone) {
    figures.push(`${s.name}: smallest button side ${smallest.button.toFixed(1)} CSS px, smallest text ${smallest.text.toFixed(1)} CSS px`);
  }
  check(`${s.name}: no script errors on the page`, errors.length === 0, errors.slice(0, 3).join(' | '));
  await context.close();
}

async function main() {
  const started = Date.now();
  const site = builtSite(siteArg);
  const { server, base } = await serve(site);
  const browser = await launchBrowser();
  for (const s of SCREENS) await section(s.name, () => play(browser, base, s));
  await browser.close();
  server.kill();
  for (const f of figures) console.log(`figure: ${f}`);
  console.log(`figure: layout test time ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

runChecks('layout test', 300, main);
