#!/usr/bin/env node
// Kept best races in the browser, in headless chromium at a phone's screen: the autopilot clears
// level 1, its race is in the save folder's IndexedDB after a reload, WATCH BEST on the mode screen
// plays it to the same end without the riding help, a tap on EXIT REPLAY leaves it, it rides as the
// ghost of the next race of level 1, and a race too big for the storage costs no save.
//   node replays.js SITE_FOLDER
// One line per check; the last line counts them.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { check, figure, figures, section, runChecks, launchPhone, builtSite, serve, watchConsole } = require('./harness.js');

const siteArg = process.argv[2];
if (!siteArg) {
  console.error('usage: node replays.js SITE_FOLDER');
  process.exit(2);
}
const KEPT = '/save/replays/level-1.replay';

// Test aids inside the page: the game's probe and button places, the save folder's IndexedDB.
function pageAids() {
  const call = (name, types, values) => {
    try {
      return window.Module.ccall(name, 'string', types, values);
    } catch {
      return '';
    }
  };
  window.__t = {
    probe() {
      const s = call('bikerace_probe', [], []);
      return s ? JSON.parse(s) : null;
    },
    buttonAt(name) {
      const s = call('bikerace_button_at', ['string'], [name]);
      if (!s) return null;
      const [x, y] = s.split(',').map(Number);
      return { x, y };
    },
    // The middle of a text on the screen in CSS pixels (the way out of a watched race is drawn as a
    // button but is none of the race's, so its label marks where it is); null if not shown.
    textAt(name) {
      const s = call('bikerace_layout', [], []);
      const t = s ? JSON.parse(s).texts.find((e) => e.name === name) : null;
      return t ? { x: t.rect[0] + t.rect[2] / 2, y: t.rect[1] + t.rect[3] / 2 } : null;
    },
    // A file as the browser's storage holds it (the save folder's mirror): its text and time; null if absent.
    stored(file) {
      return new Promise((resolve, reject) => {
        const open = indexedDB.open('/save');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(file);
          get.onerror = () => reject(get.error);
          get.onsuccess = () => {
            open.result.close();
            const e = get.result;
            resolve(e && e.contents ? { text: new TextDecoder().decode(e.contents), time: e.timestamp.getTime() } : null);
          };
        };
      });
    },
    settled() {
      const s = window.Module && window.Module.bikeraceSync;
      return !s || (!s.busy && !s.again);
    },
  };
}

async function main() {
  const started = Date.now();
  const site = builtSite(siteArg);
  const { server, base } = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-chromium-'));
  const context = await launchPhone(profile);
  const page = context.pages()[0] || (await context.newPage());
  await page.addInitScript(pageAids);
  const cdp = await context.newCDPSession(page);

  const { log, pageErrors, waitLine } = watchConsole(page);
  const said = (pattern, from) => log.slice(from).filter((l) => pattern.test(l.text));
  const until = (fn, arg, seconds) => page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
  const probe = () => page.evaluate(() => window.__t.probe());
  const settled = () => until(() => window.__t.settled(), null, 20);
  const readKept = () => page.evaluate((f) => {
    try {
      return window.Module.FS.readFile(f, { encoding: 'utf8' });
    } catch {
      return null;
    }
  }, KEPT);
  async function open(query, first = 'MainMenu') {
    const mark = log.length;
    await page.goto(base + query);
    await waitLine(new RegExp(`first frame of ${first} after \\d+ ms`), mark, 60);
    return mark;
  }
  // A finger held for two of the game's frames.
  async function tapAt(x, y) {
    const frame = (await probe()).frame;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 1, x, y }] });
    await until((f) => window.__t.probe().frame >= f, frame + 2, 10);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async function tapButton(name, seconds = 30) {
    const at = await until((n) => window.__t.buttonAt(n), name, seconds).then((h) => h.jsonValue(),
      () => { throw new Error(`no button ${name} on the screen within ${seconds} s`); });
    await tapAt(at.x, at.y);
  }
  const result = (from) => waitLine(/^\{"level":1,"outcome"/, from, 150).then((line) => JSON.parse(line.text));

  let live = null, kept = null;
  await section('a cleared level keeps its race', async () => {
    const mark = await open('?scene=Gameplay&level=1&autopilot=1&races=1', 'Gameplay');
    live = await result(mark);
    await waitLine(/the run ended with code/, mark, 30);
    await settled();
    kept = await readKept();
    check('the autopilot clears level 1 and its race is kept in the save folder',
          live.outcome === 'levelclear' && said(/replays: the best race of level 1 is kept/, mark).length === 1 &&
          /\n0 scene Gameplay\n/.test(kept || '') && Math.abs(Number((/\n0 best ([\d.]+)\n/.exec(kept) || [])[1]) - live.seconds) < 1e-3 &&
          /\n\d+ end\n$/.test(kept),
          `${JSON.stringify(live)}; ${kept ? kept.length : 0} bytes`);
    if (kept) figure('kept race of level 1', `${(kept.length / 1024).toFixed(0)} KiB for ${live.seconds} s`);
  });

  await section('the kept race outlives a reload', async () => {
    // Unpaced, a watched race plays its recorded frames one an animation frame: quicker to watch.
    await open('?uncapped=1');
    const stored = (await page.evaluate((f) => window.__t.stored(f), KEPT))?.text;
    const back = await readKept();
    check('after a reload the race is in the browser\'s storage and back in the save folder, byte for byte',
          Boolean(kept) && stored === kept && back === kept,
          `stored ${stored ? stored.length : 'nothing'}, folder ${back ? back.length : 'nothing'}, kept ${kept ? kept.length : 0}`);
  });

  await section('WATCH BEST', async () => {
    // The cover's tap starts the sound; then PLAY and the shop's next lead to the mode screen.
    const cover = await page.evaluate(() => { const r = document.getElementById('start').getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
    await tapAt(cover.x, cover.y);
    await tapButton('PlayButton');
    await until(() => window.__t.probe().scene === 'Shop', null, 30);
    await tapButton('next_Btn');
    const mark = log.length;
    await tapButton('WatchButton');
    await waitLine(/watching the best race of level 1/, mark, 20);
    await until(() => window.__t.probe().raceRunning, null, 30);
    const watchedStart = Date.now();
    // Leaving the page while watching: the watched race pauses only where its rider paused.
    const frame = (await probe()).frame;
    await until((f) => window.__t.probe().frame >= f, frame + 60, 20);
    await page.evaluate(() => window.Module._bikerace_page_hidden());
    const watched = await result(mark);
    await waitLine(/watching: the race is over; back to the mode screen/, mark, 30);
    await until(() => window.__t.probe().scene === 'Shop', null, 30);
    const diverged = said(/replay diverges/, mark);
    check('WATCH BEST plays the kept race to the end it had, the page left on the way, and goes back to the mode screen',
          live && JSON.stringify(watched) === JSON.stringify(live) && diverged.length === 0,
          diverged.length ? diverged[0].text : JSON.stringify(watched));
    figure('the watched race', `${((Date.now() - watchedStart) / 1000).toFixed(1)} s from its start`);
    // Watching banks nothing: the save folder holds the same race and no new one.
    await settled();
    check('watching keeps no race of its own', (await readKept()) === kept && said(/best race of level \d+ is kept/, mark).length === 0);

    // Watched again, and left half way as a phone player can: a tap on EXIT REPLAY (a phone's back
    // button leaves the page). A tap elsewhere, on the REPLAY mark, leaves nothing.
    const again = log.length;
    await tapButton('WatchButton');
    await until(() => window.__t.probe().raceRunning, null, 30);
    if (process.env.REPLAYS_SHOT) fs.writeFileSync(process.env.REPLAYS_SHOT, await page.screenshot({ scale: 'css' }));
    const texts = await page.evaluate(() => JSON.parse(window.Module.ccall('bikerace_layout', 'string', [], [])).texts.map((t) => t.text));
    check('a watched race on a phone teaches no live controls', !texts.some((t) => /TILT GENTLY|HOLD TO/.test(t)),
          texts.filter((t) => /TILT|HOLD/.test(t)).join(' | '));
    const plate = await page.evaluate(() => window.__t.textAt('ReplayTitle'));
    if (plate) await tapAt(plate.x, plate.y);
    const way = await page.evaluate(() => window.__t.textAt('ReplayBackLabel'));
    const stayed = said(/watching: back to the mode screen/, again).length === 0 && (await probe()).scene === 'Gameplay';
    if (way) await tapAt(way.x, way.y);
    const back = await waitLine(/watching: back to the mode screen/, again, 10).then(() => true, () => false);
    await until(() => window.__t.probe().scene === 'Shop', null, 30);
    check('a tap on EXIT REPLAY leaves a watched race for the mode screen, a tap on its REPLAY mark does not',
          Boolean(plate && way) && stayed && back && said(/^\{"level":1,"outcome"/, again).length === 0,
          `mark ${JSON.stringify(plate)}, way out ${JSON.stringify(way)}, stayed ${stayed}, left ${back}`);
  });

  await section('the ghost', async () => {
    // From the mode screen into the next race of level 1: its best race rides beside the player.
    const mark = log.length;
    await tapButton('KnockoutButton');
    await waitLine(/ghost: the best race of level 1/, mark, 30);
    await until(() => window.__t.probe().raceRunning, null, 30);
    // The player pushes (a finger on the push area, lower right), riding with the ghost.
    const view = page.viewportSize();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ id: 2, x: 0.91 * view.width, y: view.height - 40 }] });
    const first = await probe();
    await until((f) => window.__t.probe().frame >= f, first.frame + 60, 20);
    const later = await probe();
    // A picture to look at, once the player has ridden past the ghost: REPLAYS_GHOST_SHOT=FILE.png.
    if (process.env.REPLAYS_GHOST_SHOT) {
      await until((f) => window.__t.probe().frame >= f, first.frame + 150, 20);
      fs.writeFileSync(process.env.REPLAYS_GHOST_SHOT, await page.screenshot({ scale: 'css' }));
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const moved = first.ghost && later.ghost ? Math.hypot(...later.ghost.map((v, i) => v - first.ghost[i])) : 0;
    check('the next race of the level has the ghost of its best race riding down the road',
          moved > 5 && said(/ghost: no ghost/, mark).length === 0,
          `the ghost went ${moved.toFixed(1)} m in 60 frames${first.ghost ? '' : '; no ghost in the race'}`);
  });

  await section('a race too big for the storage', async () => {
    // The storage takes the saves but not the races, as a quota that a race does not fit in.
    const mark = log.length;
    const storedNow = (f) => page.evaluate((f) => window.__t.stored(f), f);
    const prefsBefore = await storedNow('/save/prefs.json');
    const faster = await page.evaluate(() => {
      const M = window.Module;
      M.bikeraceRealStore = M.IDBFS.storeRemoteEntry;
      M.IDBFS.storeRemoteEntry = (s, p, entry, callback) => (p.startsWith('/save/replays/')
        ? callback(new DOMException('the quota is used up', 'QuotaExceededError')) : M.bikeraceRealStore(s, p, entry, callback));
      // A faster clear of level 1 kept in the folder, and a save with it in the same frame.
      const race = M.FS.readFile('/save/replays/level-1.replay', { encoding: 'utf8' }).replace('\n', '\n1 check scene Gameplay\n');
      M.FS.writeFile('/save/replays/level-1.replay', race);
      M._bikerace_page_hidden();
      return race;
    });
    await waitLine(/storage refused the kept best races \(QuotaExceededError\)/, mark, 20);
    await settled();
    const prefs = await page.evaluate(() => window.Module.FS.readFile('/save/prefs.json', { encoding: 'utf8' }));
    const prefsAfter = await storedNow('/save/prefs.json');
    const raceAfter = await storedNow(KEPT);
    check('a race the storage refuses is logged, and the save written with it is stored all the same',
          prefsAfter && prefsBefore && prefsAfter.time > prefsBefore.time && prefsAfter.text === prefs &&
          raceAfter && raceAfter.text === kept && (await readKept()) === faster && said(/refused the saves/, mark).length === 0,
          `prefs stored at ${prefsBefore?.time} -> ${prefsAfter?.time}; race stored ${raceAfter ? raceAfter.text.length : 'nothing'} bytes`);

    // Room again: the next save writes the race that waited.
    const again = log.length;
    await page.evaluate(() => {
      window.Module.IDBFS.storeRemoteEntry = window.Module.bikeraceRealStore;
      window.Module._bikerace_page_hidden();
    });
    await waitLine(/storage takes the kept best races again/, again, 20);
    await settled();
    check('once there is room the waiting race is stored at the next save', (await storedNow(KEPT))?.text === faster);
  });

  check('no script errors on the page', pageErrors.length === 0, pageErrors.slice(0, 3).join(' | '));
  await context.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
  for (const f of figures) console.log(`figure: ${f}`);
  console.log(`figure: replays test time ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

runChecks('replays test', 400, main);
