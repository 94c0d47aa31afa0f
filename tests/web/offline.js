#!/usr/bin/env node
// The web game as an installed phone app, in headless chromium at a phone's screen (844x390 CSS
// pixels, touch): the manifest and its icons, the worker that keeps the whole site, a race played
// with the server gone, and a new build that replaces the kept one whole (a broken upload never).
//   node offline.js SITE_FOLDER
// One line per check; the last line counts them.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { REPO, check, figure, figures, section, runChecks, launchPhone, serve, watchConsole } = require('./harness.js');
const { decodePng } = require('./png.js');

const VIEW = { width: 844, height: 390 };
const siteArg = process.argv[2];
if (!siteArg) {
  console.error('usage: node offline.js SITE_FOLDER');
  process.exit(2);
}

const stop = (server) => new Promise((resolve) => {
  if (server.exitCode !== null || server.signalCode !== null) return resolve();
  server.on('exit', () => resolve());
  server.kill();
});
const reachable = (port) => new Promise((resolve) => {
  http.get({ host: '127.0.0.1', port, path: '/', agent: false }, (res) => {
    res.resume();
    resolve(true);
  }).on('error', () => resolve(false));
});

// The build's id and files, as stamped into the worker.
function stamped(site) {
  const code = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const build = /const BUILD = '([0-9a-f]+)'/.exec(code)[1];
  const files = JSON.parse(/const FILES = (\[[\s\S]*?\]);/.exec(code)[1].replace(/,\s*\]$/, ']'));
  return { build, files };
}
// A new build of the site: a file changed and the worker stamped anew, as the build does it.
function restamp(site) {
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${path.join(REPO, 'web/sw.js.in')}`, '-P',
    path.join(REPO, 'cmake/web/stamp-worker.cmake')], { stdio: 'ignore' });
  return stamped(site).build;
}
const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

async function main() {
  const started = Date.now();
  const built = path.resolve(siteArg);
  if (!fs.existsSync(path.join(built, 'sw.js'))) throw new Error(`no web game with its worker in ${built} (tools/build-web makes it)`);
  // A copy, so that the new builds below leave the real one alone.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-offline-site-'));
  fs.cpSync(built, site, { recursive: true });
  let { server, port } = await serve(site);
  const base = `http://127.0.0.1:${port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-chromium-'));
  const context = await launchPhone(profile, { viewport: VIEW });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);

  const { log, pageErrors, wake, waitFor, waitLine } = watchConsole(page);

  // Every version of the worker the browser has had, with each state it went through.
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', ({ versions: list }) => {
    for (const v of list) {
      const seen = versions.get(v.versionId) || { states: [] };
      if (seen.states[seen.states.length - 1] !== v.status) seen.states.push(v.status);
      versions.set(v.versionId, seen);
    }
    wake();
  });
  await cdp.send('ServiceWorker.enable');
  const versionIn = (state, except = new Set()) =>
    [...versions].find(([id, v]) => !except.has(id) && v.states.includes(state))?.[0];

  async function visit(query = '') {
    const mark = log.length;
    await page.goto(base + query);
    const line = await waitLine(/first frame of MainMenu after (\d+) ms/, mark, 60);
    return { mark, ms: Number(/after (\d+) ms/.exec(line.text)[1]) };
  }
  // What the page itself gets for a file now (through the worker, when one controls it).
  const pageFile = (name) => page.evaluate((n) => fetch(n).then((r) => r.text()), name);
  const cacheNames = () => page.evaluate(() => caches.keys());
  // The SHA-256 of every kept file, by name, from the one cache there is.
  const keptHashes = () => page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    const out = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      out[new URL(request.url).pathname.slice(1)] =
        Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  });
  const keptWhole = (hashes, build) =>
    build.files.length === Object.keys(hashes).length && build.files.every(([name, sha]) => hashes[name] === sha);

  const first = stamped(site);
  let firstVersion = null;
  await section('first visit', async () => {
    // Over a phone's link: a good 4G one (9 Mbit/s down, 60 ms there and back).
    const link = { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', link);
    const { ms } = await visit();
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    check('the main menu is drawn on the first visit', true, `first frame ${ms} ms after the page opened`);
    figures.push(`first menu frame online (first visit over 4G, 9 Mbit/s and 60 ms): ${ms} ms`);

    const manifest = await cdp.send('Page.getAppManifest');
    const data = manifest.data ? JSON.parse(manifest.data) : {};
    const purposes = (data.icons || []).map((i) => `${i.sizes} ${i.purpose || 'any'}`).join(', ');
    check('the manifest is found and has no errors', /manifest\.webmanifest$/.test(manifest.url) && manifest.errors.length === 0,
          manifest.errors.map((e) => e.message).join(' | ') || purposes);
    check('it names the game, full screen, landscape, with 192, 512 and maskable icons',
          data.name === 'Bike Race' && data.short_name && data.display === 'fullscreen' && data.orientation === 'landscape' &&
          /192x192 any/.test(purposes) && /512x512 any/.test(purposes) && /512x512 maskable/.test(purposes) &&
          data.theme_color && data.background_color, purposes);
    for (const icon of data.icons || []) {
      const picture = decodePng(fs.readFileSync(path.join(site, icon.src)));
      const size = Number(icon.sizes.split('x')[0]);
      if (picture.width !== size || picture.height !== size) check(`${icon.src} is ${icon.sizes}`, false, `${picture.width}x${picture.height}`);
    }

    // The worker: found, installed and active, with every file of this build kept.
    const state = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active && r.active.state));
    firstVersion = await waitFor(() => versionIn('activated'), 'active worker', 30);
    check('the worker is found and active', state === 'activated' || state === 'activating', `state ${state}`);
    if ((await cdp.send('Page.getInstallabilityErrors').catch(() => null)) !== null) {
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check('chromium finds the game installable', installabilityErrors.length === 0,
            installabilityErrors.map((e) => e.errorId).join(', '));
    }
    const names = await cacheNames();
    check('one cache, named by the build', names.length === 1 && names[0].endsWith(' ' + first.build), names.join(' | '));
    const hashes = await keptHashes();
    check('it keeps every file of the build, byte for byte', keptWhole(hashes, first),
          `${Object.keys(hashes).length} of ${first.files.length} files`);
  });

  await section('the maskable icon', async () => {
    // Every launcher's mask shows at least the middle circle of 80% of the width: the rider stays in
    // it, and nothing of the square is clear.
    const icon = decodePng(fs.readFileSync(path.join(site, 'icons/maskable-512.png')));
    const n = icon.width;
    let clear = 0, riderOutside = 0, riderInside = 0;
    for (let y = 0; y < n; ++y)
      for (let x = 0; x < n; ++x) {
        const i = (y * n + x) * 4;
        const [r, g, b, a] = icon.rgba.subarray(i, i + 4);
        if (a < 255) ++clear;
        // The rider's tyres are near black and the bicycle's frame red: the sky, road and lines are neither.
        const rider = (r < 45 && g < 45 && b < 45) || r > g + 60;
        const outside = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n;
        if (rider && outside) ++riderOutside;
        if (rider && !outside) ++riderInside;
      }
    check('the maskable icon is full bleed, the rider inside the safe circle', clear === 0 && riderOutside === 0 && riderInside > 1000,
          `${clear} clear pixels, rider pixels ${riderInside} inside and ${riderOutside} outside`);
  });

  let offlineMs = null;
  await section('offline', async () => {
    await stop(server);
    check('the server is gone', !(await reachable(port)));
    const { ms, mark } = await visit();
    offlineMs = ms;
    const message = await page.evaluate(() => !document.getElementById('message').hidden && document.getElementById('message').textContent);
    check('with no network the game opens from the phone', !message && !log.slice(mark).some((l) => /could not be loaded/.test(l.text)),
          `first frame ${ms} ms after the page opened${message ? `; message: ${message}` : ''}`);
    figures.push(`first menu frame from the cache (no network): ${ms} ms`);

    // A whole race with no network: the autopilot rides level 1 through the menus.
    const raceMark = log.length;
    await page.goto(base + '?autopilot=1&races=1');
    const summary = JSON.parse((await waitLine(/^\{"summary":true/, raceMark, 150)).text);
    const race = log.slice(raceMark).find((l) => /^\{"level":1,/.test(l.text));
    check('with no network a race of level 1 is played to its end', Boolean(race) && summary.coins > 0,
          race ? race.text : JSON.stringify(summary));
    // The race's last save reaches the browser's storage before the page goes.
    await page.waitForFunction(() => { const s = window.Module.bikeraceSync; return !s || (!s.busy && !s.again); }, null, { timeout: 10000 });
  });

  await section('a broken upload', async () => {
    // The host is half way through an upload: the worker names a new build, but one file is still
    // another. The worker must take none of it, and the kept build plays on.
    fs.appendFileSync(path.join(site, 'page.css'), '\n/* a new build */\n');
    const broken = restamp(site);
    fs.appendFileSync(path.join(site, 'page.js'), '\n// half uploaded\n');
    ({ server } = await serve(site, port));
    const seen = new Set(versions.keys());
    await visit();
    const id = await waitFor(() => versionIn('redundant', seen) || versionIn('installed', seen), 'new worker settled', 60);
    const states = versions.get(id).states;
    const names = await cacheNames();
    check('a build with a file that is not its own is not taken', !states.includes('installed') && states.includes('redundant'),
          `the new worker went ${states.join(' -> ')}`);
    check('the kept build stays whole', names.length === 1 && names[0].endsWith(' ' + first.build) && keptWhole(await keptHashes(), first),
          names.join(' | ') + ` (broken build ${broken})`);
  });

  await section('a new build', async () => {
    const second = restamp(site);
    const next = stamped(site);
    const seen = new Set(versions.keys());
    // The visit that finds it still plays the kept build, and fetches the new one whole beside it.
    await visit();
    const id = await waitFor(() => versionIn('installed', seen) || versionIn('redundant', seen), 'new worker installed', 60);
    const waiting = versions.get(id).states;
    const css = await pageFile('page.css');
    const names = await cacheNames();
    check('the visit that finds a new build plays the kept one and downloads the new one beside it',
          waiting.includes('installed') && !waiting.includes('activated') && !css.includes('a new build') && names.length === 2,
          `new worker ${waiting.join(' -> ')}; caches ${names.map((n) => n.split(' ').pop()).join(', ')}`);

    // The next visit plays the new build, every file of it, and the old one is gone.
    const { ms } = await visit();
    await waitFor(() => versions.get(id).states.includes('activated'), 'new worker active', 20).catch(() => null);
    const after = await cacheNames();
    const cssNow = await pageFile('page.css');
    const hashes = await keptHashes();
    check('the next visit plays the new build whole and drops the old one',
          versions.get(id).states.includes('activated') && versions.get(firstVersion).states.includes('redundant') &&
          cssNow.includes('a new build') && after.length === 1 &&
          after[0].endsWith(' ' + second) && keptWhole(hashes, next),
          `build ${first.build} -> ${second}; caches ${after.map((n) => n.split(' ').pop()).join(', ')}; menu after ${ms} ms`);
    const controller = await page.evaluate(() => navigator.serviceWorker.controller && navigator.serviceWorker.controller.state);
    check('the new build\'s worker controls the page', controller === 'activated', `controller ${controller}`);
  });

  check('no script errors on the page', pageErrors.length === 0, pageErrors.slice(0, 3).join(' | '));
  await context.close();
  await stop(server);
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(site, { recursive: true, force: true });
  for (const f of figures) console.log(`figure: ${f}`);
  console.log(`figure: offline test time ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

runChecks('offline test', 400, main);
