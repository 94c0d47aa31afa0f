// The page around the game: it reads the options of the page address, keeps the saves in the
// browser's storage, feeds the phone's tilt to the game, asks for the first tap (which unlocks sound,
// full screen and the motion sensors) and asks for the phone to be turned in portrait.
'use strict';

// The rules of the page that need no browser (also loaded by the tests under node).
const pageRules = (() => {
  const GRAVITY = 9.81;
  const NUMBERS = { level: '--level', bike: '--bike', seed: '--seed', races: '--races', fps: '--fps', frames: '--frames' };
  const TEXTS = { scene: '--scene', ads: '--ads' };
  const SWITCHES = { autopilot: '--autopilot', chaos: '--chaos', uncapped: '--uncapped', quiet: '--quiet' };
  const WHOLE_NUMBER = /^[0-9]{1,20}$/;
  const TEXT = /^[A-Za-z0-9_.,;:=-]{1,200}$/;
  const WITHOUT = 'the game starts without it.';
  const has = (table, key) => Object.prototype.hasOwnProperty.call(table, key);
  // A value quoted back to the player is cut short and shows no control characters.
  const quote = (value) => JSON.stringify(value.length > 40 ? value.slice(0, 40) + '...' : value);

  // The game's command line from the page address's query ("?level=3&autopilot=1"), and a message
  // for every option that was left out.
  function gameArguments(search) {
    const args = ['--data-dir', '/save'];
    const problems = [];
    const seen = new Set();
    for (const [key, value] of new URLSearchParams(search)) {
      if (seen.has(key)) {
        problems.push(`Option ${quote(key)} is given more than once in the page address: the first one counts.`);
        continue;
      }
      seen.add(key);
      if (has(NUMBERS, key)) {
        if (WHOLE_NUMBER.test(value)) args.push(NUMBERS[key], value);
        else problems.push(`Option ${key}=${quote(value)} in the page address is not a whole number: ${WITHOUT}`);
      } else if (has(TEXTS, key)) {
        // One word with its option, so that a text can never read as an option of its own.
        if (TEXT.test(value)) args.push(`${TEXTS[key]}=${value}`);
        else problems.push(`Option ${key}=${quote(value)} in the page address takes up to 200 letters, digits and _.,;:=- only: ${WITHOUT}`);
      } else if (has(SWITCHES, key)) {
        if (value === '1') args.push(SWITCHES[key]);
        else if (value !== '0') problems.push(`Option ${key}=${quote(value)} in the page address takes 1 (on) or 0 (off): ${WITHOUT}`);
      } else {
        problems.push(`Unknown option ${quote(key)} in the page address: ${WITHOUT}`);
      }
    }
    return { args, problems };
  }

  // A reading of the phone (its own axes, up in m/s^2 as the browser gives gravity: lying flat face
  // up reads (0, 0, +9.81)) in the game's units: g, along the screen as the player sees it, a phone
  // lying flat face up reading (0, 0, -1). angle is the screen's orientation angle: 90 when the phone
  // is turned counter-clockwise (its top to the left), 270 when turned clockwise.
  function tiltFromMotion(ax, ay, az, angle) {
    const t = (angle * Math.PI) / 180;
    const c = Math.cos(t);
    const s = Math.sin(t);
    // The screen's right is the phone's (cos, -sin), its up the phone's (sin, cos).
    const sx = ax * c - ay * s;
    const sy = ax * s + ay * c;
    return [-sx / GRAVITY, -sy / GRAVITY, -az / GRAVITY];
  }

  // The same from the phone's orientation angles (degrees: beta front to back, gamma left to right).
  function tiltFromOrientation(beta, gamma, angle) {
    return tiltFromMotion(...gravityFromOrientation(beta, gamma), angle);
  }

  // Gravity in the phone's own axes (m/s^2, the W3C way up) from its orientation angles.
  function gravityFromOrientation(beta, gamma) {
    const b = (beta * Math.PI) / 180;
    const g = (gamma * Math.PI) / 180;
    return [-GRAVITY * Math.cos(b) * Math.sin(g), GRAVITY * Math.sin(b), GRAVITY * Math.cos(b) * Math.cos(g)];
  }

  // Browsers do not agree on which way up motion readings count (some report flat face up as
  // (0, 0, -9.81)). The orientation angles do agree, so a motion reading taken together with them
  // tells the sign: +1 when they point the same way, -1 when opposite, 0 while it cannot tell (the
  // phone moving hard, or readings too small to compare).
  function motionSign(motion, orientationGravity) {
    const dot = motion[0] * orientationGravity[0] + motion[1] * orientationGravity[1] + motion[2] * orientationGravity[2];
    const length = Math.hypot(...motion) * Math.hypot(...orientationGravity);
    if (!(length > 0)) return 0;
    const cos = dot / length;
    return cos > 0.7 ? 1 : cos < -0.7 ? -1 : 0;
  }

  // The drawing buffer's pixels a CSS pixel on a screen of devicePixels device pixels a CSS pixel
  // and cssWidth x cssHeight CSS pixels: the screen's own density up to a budget of pixels a frame,
  // the most a phone's GPU fills every frame with the whole race (its cost grows with the pixels,
  // not the screen), and never fewer pixels than CSS pixels, so that text is never drawn coarser
  // than an ordinary page's. On an 844x390 phone that is 1.23 pixels a CSS pixel: 12 CSS pixel
  // text is drawn 15 pixels tall, some 200 pixels an inch, about what an eye resolves at arm's length.
  // A screen larger than a phone's (a tablet, a desktop browser) keeps its density up to 1.5, as
  // before: it is seen closer for its size, and its GPU is not a phone's.
  const PIXEL_BUDGET = 500000;
  const PHONE_SHORT_SIDE = 500;
  const LARGE_SCREEN_DENSITY = 1.5;
  function bufferDensity(devicePixels, cssWidth, cssHeight) {
    const screen = Number.isFinite(devicePixels) && devicePixels > 0 ? devicePixels : 1;
    const area = cssWidth * cssHeight;
    if (!(area > 0) || !Number.isFinite(area)) return Math.min(screen, 1);
    if (Math.min(cssWidth, cssHeight) > PHONE_SHORT_SIDE) return Math.min(screen, LARGE_SCREEN_DENSITY);
    return Math.min(screen, Math.max(1, Math.sqrt(PIXEL_BUDGET / area)));
  }

  return { gameArguments, tiltFromMotion, tiltFromOrientation, gravityFromOrientation, motionSign, bufferDensity, PIXEL_BUDGET };
})();

function startPage() {
  const messageBox = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const startCover = document.getElementById('start');
  const turnCover = document.getElementById('turn');

  function showMessage(text) {
    const line = document.createElement('p');
    line.textContent = String(text);
    messageText.appendChild(line);
    messageBox.hidden = false;
  }
  // A message of the page's own, which the console gets too; the game's come with their own log line.
  function complain(text) {
    console.error('bikerace page: ' + text);
    showMessage(text);
  }
  window.bikeraceShowMessage = showMessage;
  document.getElementById('message-close').addEventListener('click', (e) => {
    e.stopPropagation();
    messageBox.hidden = true;
    messageText.replaceChildren();
  });

  // Calls into the game once it is there; before that there is nothing to tell it.
  function callGame(name, ...values) {
    const f = window.Module && window.Module[name];
    if (typeof f === 'function') f(...values);
  }

  const { args, problems } = pageRules.gameArguments(location.search);
  problems.forEach(complain);

  // The saves live in the browser's storage, read before the game starts; the game writes them back.
  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir('/save');
    let storage;
    try {
      storage = window.indexedDB;
    } catch {}  // some browsers refuse even the look
    if (!storage) {
      complain('This browser gives the game no storage here (some private windows do not): ' +
               'your progress lasts for this visit only.');
      return;
    }
    FS.mount(Module.IDBFS, {}, '/save');
    Module.addRunDependency('save');
    FS.syncfs(true, (err) => {
      if (err) {
        // Written back, this visit's fresh start would replace the progress that is still stored.
        FS.unmount('/save');
        complain('Your saved progress could not be read from the browser\'s storage (' + (err.name || err.message || err) +
                 '): this visit starts fresh and is not saved, so what was saved stays for the next visit.');
      }
      Module.removeRunDependency('save');
    });
  }

  const canvas = document.getElementById('canvas');
  window.Module = {
    arguments: args,
    canvas,
    // Asked by the game whenever the page resizes or turns.
    bikeraceDensity: () => {
      const box = canvas.getBoundingClientRect();
      return pageRules.bufferDensity(window.devicePixelRatio, box.width, box.height);
    },
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    preRun: [mountSaves],
    onAbort: (what) => complain('The game stopped: ' + what),
  };

  // Tilt: the latest reading goes to the game once per animation frame. Motion is preferred; the
  // orientation angles serve a phone that sends no motion.
  let reading = null;
  let frameAsked = false;
  let motionSeen = false;
  function screenAngle() {
    const angle = (screen.orientation && screen.orientation.angle) ?? window.orientation ?? 0;
    return Number(angle) || 0;
  }
  function feed(tilt) {
    reading = tilt;
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(() => {
      frameAsked = false;
      callGame('_bikerace_tilt', ...reading);
    });
  }
  // Which way up this browser counts motion: the W3C's until the orientation angles say otherwise.
  let sign = 1;
  let signKnown = false;
  let orientationGravity = null;
  window.addEventListener('devicemotion', (e) => {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x == null || a.y == null || a.z == null) return;
    motionSeen = true;
    if (!signKnown && orientationGravity) {
      const told = pageRules.motionSign([a.x, a.y, a.z], orientationGravity);
      if (told) {
        signKnown = true;
        sign = told;
        if (sign < 0) console.log('bikerace page: this browser counts motion upside down; turned round');
      }
    }
    feed(pageRules.tiltFromMotion(sign * a.x, sign * a.y, sign * a.z, screenAngle()));
  });
  window.addEventListener('deviceorientation', (e) => {
    if (e.beta == null || e.gamma == null) return;
    orientationGravity = pageRules.gravityFromOrientation(e.beta, e.gamma);
    if (motionSeen) return;
    feed(pageRules.tiltFromOrientation(e.beta, e.gamma, screenAngle()));
  });

  // The first tap unlocks together what browsers allow only after a gesture. It is the page's: the
  // game never sees it.
  let started = false;
  function unlock() {
    if (started) return;
    started = true;
    startCover.hidden = true;
    callGame('bikeraceResumeAudio');
    // iOS asks the player for the motion sensors, and only inside the tap itself.
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then((answer) => {
        if (answer !== 'granted') console.warn('bikerace page: no motion sensors (' + answer + '): steer with the keys');
      }, () => {});
    }
    const root = document.documentElement;
    const lockLandscape = () => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    };
    // Browsers lock the orientation only in full screen.
    Promise.resolve()
      .then(() => (root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : undefined))
      .catch(() => {})
      .then(lockLandscape)
      .catch(() => {});
  }
  for (const cover of [startCover, turnCover]) {
    for (const kind of ['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup', 'touchstart', 'touchmove'])
      cover.addEventListener(kind, (e) => e.stopPropagation());
    // Held back here, the touch brings no mouse events and no click after it.
    cover.addEventListener('touchend', (e) => {
      e.stopPropagation();
      e.preventDefault();
      if (cover === startCover || !startCover.hidden) unlock();
    });
    cover.addEventListener('click', (e) => {
      e.stopPropagation();
      if (cover === startCover || !startCover.hidden) unlock();
    });
  }

  // In portrait a phone asks to be turned, and a running race pauses.
  const touchScreen = matchMedia('(pointer: coarse)');
  const portrait = matchMedia('(orientation: portrait)');
  function checkTurn() {
    const ask = touchScreen.matches && portrait.matches;
    if (ask && turnCover.hidden) callGame('_bikerace_page_hidden');
    turnCover.hidden = !ask;
  }
  touchScreen.addEventListener('change', checkTurn);
  portrait.addEventListener('change', checkTurn);
  checkTurn();

  // Leaving the page pauses a running race and saves, as losing focus does on the desktop.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') callGame('_bikerace_page_hidden');
  });
  window.addEventListener('pagehide', () => callGame('_bikerace_page_hidden'));

  // The page stays put under the fingers: no menu, no pinch (iOS ignores user-scalable=no).
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('gesturestart', (e) => e.preventDefault());

  function loadGame() {
    const game = document.createElement('script');
    game.src = 'bikerace.js';
    game.onerror = () => complain('The game could not be loaded (bikerace.js): reload the page to try again.');
    document.body.appendChild(game);
  }
  // One tab owns the saves: two would each write their own copy over the other's progress. The
  // lock is held for as long as the page lives, and the browser lets it go when the tab closes.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('bikerace-saves', { ifAvailable: true }, (lock) => {
      if (!lock) {
        startCover.hidden = true;
        complain('The game is already open in another tab or window: close it, then reload this page.');
        return undefined;
      }
      loadGame();
      return new Promise(() => {});
    }).catch((e) => {
      console.warn('bikerace page: the saves could not be locked to this tab (' + (e.name || e) + ')');
      loadGame();
    });
  } else {
    loadGame();
  }
}

if (typeof module === 'object' && module.exports) module.exports = pageRules;
else startPage();
