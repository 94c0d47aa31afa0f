// What every browser check of the site shares: the count of checks and the figures they print,
// chromium found and started as a phone's (or a desktop's) browser, and the site served on a free
// port of this machine by tools/serve-web.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

const REPO = path.resolve(__dirname, '../..');
const screensDir = process.env.WEB_SCREENS === '1' ? path.join(REPO, 'docs/screens') : null;

const counts = { passed: 0, failed: 0 };
const figures = [];
function check(name, good, detail = '') {
  if (good) ++counts.passed;
  else ++counts.failed;
  console.log(`${good ? 'ok  ' : 'FAIL'} ${name}${detail ? ` (${detail})` : ''}`);
  return good;
}
function figure(name, value) {
  figures.push(`${name}: ${value}`);
}
// A part of a test whose failure to run is one failed check, and the rest goes on.
async function section(title, run) {
  try {
    await run();
  } catch (e) {
    check(title, false, String(e.message || e).split('\n')[0]);
  }
}
const summary = () => console.log(`${counts.passed} passed, ${counts.failed} failed`);

// Runs a test's main, at most `seconds` long, and exits with its outcome.
function runChecks(what, seconds, main) {
  const watchdog = setTimeout(() => {
    check(`the ${what} ends within ${seconds} s`, false);
    summary();
    process.exit(1);
  }, seconds * 1000);
  main().then(
    () => {
      clearTimeout(watchdog);
      summary();
      process.exit(counts.failed ? 1 : 0);
    },
    (e) => {
      clearTimeout(watchdog);
      check(`the ${what} runs`, false, String(e.message || e).split('\n')[0]);
      summary();
      process.exit(1);
    });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  throw new Error('no chromium on PATH (apt-get install chromium), nor $CHROMIUM');
}

// Headless chromium with software WebGL, kept off the network it would look for; its sandbox only
// where it can have one (not as root).
const launchOptions = () => ({
  executablePath: chromiumPath(),
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
// A browser of its own profile, as a phone's: 844x390 CSS pixels unless told otherwise, 3 device
// pixels each, touch.
const launchPhone = (profile, options = {}) => chromium.launchPersistentContext(profile, {
  ...launchOptions(), viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, ...options,
});
const launchBrowser = () => chromium.launch(launchOptions());

// The built game's folder, resolved; a clear error when there is no game in it.
function builtSite(folder) {
  const site = path.resolve(folder);
  if (!fs.existsSync(path.join(site, 'bikerace.js'))) throw new Error(`no web game in ${site} (tools/build-web makes it)`);
  return site;
}

// The site on a port of this machine (0: a free one); resolves to the server, its port and address.
// The server never outlives the test: it is stopped when the test's process ends.
function serve(folder, port = 0) {
  const server = spawn(process.execPath, [path.join(REPO, 'tools/serve-web'), folder, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const stop = () => server.kill();
  process.on('exit', stop);
  server.on('exit', () => process.off('exit', stop));
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /on (http:\/\/127\.0\.0\.1:(\d+)\/)/.exec(out);
      if (m) resolve({ server, base: m[1], port: Number(m[2]) });
    });
    server.on('exit', (code) => reject(new Error(`serve-web ended (${code})`)));
  });
}

// A page's console lines ({ type, text }, in order) and its script errors. waitFor(look, what,
// seconds) resolves to what look() finds, asked again at every console line and at every wake();
// waitLine(pattern, from, seconds) to the first line after the mark `from` that matches.
function watchConsole(page) {
  const log = [];
  const pageErrors = [];
  const waiters = new Set();
  const wake = () => { for (const w of [...waiters]) w(); };
  page.on('console', (m) => {
    log.push({ type: m.type(), text: m.text() });
    wake();
  });
  page.on('pageerror', (e) => pageErrors.push(String(e.message || e)));
  function waitFor(look, what, seconds) {
    return new Promise((resolve, reject) => {
      const poll = () => {
        const found = look();
        if (!found) return;
        waiters.delete(poll);
        clearTimeout(timer);
        resolve(found);
      };
      const timer = setTimeout(() => {
        waiters.delete(poll);
        reject(new Error(`no ${what} within ${seconds} s`));
      }, seconds * 1000);
      waiters.add(poll);
      poll();
    });
  }
  const waitLine = (pattern, from, seconds) =>
    waitFor(() => log.slice(from).find((l) => pattern.test(l.text)), `console line ${pattern}`, seconds);
  return { log, pageErrors, wake, waitFor, waitLine };
}

module.exports = { REPO, screensDir, check, figure, figures, section, runChecks, launchPhone, launchBrowser, builtSite, serve, watchConsole };
