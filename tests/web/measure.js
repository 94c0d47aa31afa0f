#!/usr/bin/env node
// Figures of the web game in headless chromium at a phone's screen (844x390 CSS pixels, 3 device
// pixels each): page load to the first frame of the boot screen, the main menu and a race, and the
// race's frames a second, paced as the game paces itself and with the pacing off (how fast the
// browser could draw it). Prints one "figure:" line each.
//   node measure.js SITE_FOLDER
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/site'));
const serveScript = path.resolve(__dirname, '../../tools/serve-web');

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(serveScript, [folder, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)/.exec(String(d));
      if (m) resolve({ server, base: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

async function main() {
  const { server, base } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-measure-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const firstFrame = async (scene) => {
    await page.waitForFunction((s) => window.__lines && window.__lines.some((l) => l.includes(`first frame of ${s}`)), scene, { timeout: 60000 }).catch(() => {});
    const line = lines.find((l) => l.includes(`first frame of ${scene} after`));
    return line ? Number(/after (\d+) ms/.exec(line)[1]) : NaN;
  };
  await page.addInitScript(() => {
    window.__lines = [];
    const log = console.log, warn = console.warn;
    console.log = (...a) => { window.__lines.push(a.join(' ')); log(...a); };
    console.warn = (...a) => { window.__lines.push(a.join(' ')); warn(...a); };
  });
  const probe = () => page.evaluate(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])));

  await page.goto(base);
  console.log(`figure: page load to the boot screen's first frame: ${await firstFrame('Boot')} ms`);
  console.log(`figure: page load to the main menu's first frame: ${await firstFrame('MainMenu')} ms`);

  for (const [label, query] of [['paced', ''], ['unpaced', '&uncapped=1']]) {
    lines.length = 0;
    await page.goto(base + '?scene=Gameplay&level=1' + query);
    const ms = await firstFrame('Gameplay');
    if (!query) console.log(`figure: page load to the race's first frame: ${ms} ms`);
    // Riders are out after four seconds of game time; count frames over five real seconds.
    await page.waitForFunction(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])).raceRunning, null, { timeout: 60000 });
    const a = await probe();
    const t0 = Date.now();
    await page.waitForTimeout(5000);
    const b = await probe();
    const fps = (b.frame - a.frame) / ((Date.now() - t0) / 1000);
    const buffer = await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
    console.log(`figure: race at 844x390 (buffer ${buffer}), ${label}: ${fps.toFixed(1)} frames a second`);
  }
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
main().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
