// The page's rules that need no browser: the game's command line from the page address, and the
// phone's tilt in the game's units.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { gameArguments, tiltFromMotion, tiltFromOrientation, gravityFromOrientation, motionSign, bufferDensity, PIXEL_BUDGET } =
  require('../../web/page.js');

const SAVE = ['--data-dir', '/save'];

test('page options become the game command line', () => {
  const cases = [
    ['', []],
    ['?level=3&bike=2&seed=7&autopilot=1', ['--level', '3', '--bike', '2', '--seed', '7', '--autopilot']],
    ['?races=12&fps=60&frames=900&chaos=1&uncapped=1&quiet=1',
     ['--races', '12', '--fps', '60', '--frames', '900', '--chaos', '--uncapped', '--quiet']],
    ['?scene=Gameplay&ads=admob.banner=fail:no_fill;orvane.video=ok', ['--scene=Gameplay', '--ads=admob.banner=fail:no_fill;orvane.video=ok']],
    ['?autopilot=0&quiet=0', []],
    ['?seed=18446744073709551615', ['--seed', '18446744073709551615']],
    ['?scene=' + 'a'.repeat(200), ['--scene=' + 'a'.repeat(200)]],
    // A text that looks like an option stays the option's value.
    ['?scene=--autopilot', ['--scene=--autopilot']],
  ];
  for (const [search, expected] of cases) {
    const { args, problems } = gameArguments(search);
    assert.deepEqual(args, [...SAVE, ...expected], search);
    assert.deepEqual(problems, [], search);
  }
});

test('bad page options are left out, each with a message, and the rest still count', () => {
  const cases = [
    ['?bogus=1', /^Unknown option "bogus" in the page address: the game starts without it\.$/],
    ['?level=abc', /^Option level="abc" in the page address is not a whole number: the game starts without it\.$/],
    ['?level=-1', /not a whole number/],
    ['?level=3.5', /not a whole number/],
    ['?level=', /not a whole number/],
    ['?seed=123456789012345678901', /not a whole number/],
    ['?scene=Game%20play', /^Option scene="Game play" in the page address takes up to 200 letters/],
    ['?scene=$(reboot)', /scene="\$\(reboot\)" in the page address takes up to 200/],
    ['?ads=' + 'a'.repeat(201), /ads="a{40}\.\.\." in the page address takes up to 200/],
    ['?autopilot=yes', /autopilot="yes" in the page address takes 1 \(on\) or 0 \(off\): the game starts without it/],
    ['?level=2&level=3', /^Option "level" is given more than once in the page address: the first one counts\.$/],
    ['?%0A=1', /^Unknown option "\\n"/],
  ];
  for (const [search, message] of cases) {
    const { args, problems } = gameArguments(search + '&bike=2');
    assert.equal(problems.length, 1, search);
    assert.match(problems[0], message, search);
    const kept = search.startsWith('?level=2') ? ['--level', '2'] : [];
    assert.deepEqual(args, [...SAVE, ...kept, '--bike', '2'], search);
  }
});

const G = 9.81;
const S30 = Math.sin(Math.PI / 6) * G;
const C30 = Math.cos(Math.PI / 6) * G;

function near(actual, expected, label) {
  assert.equal(actual.length, 3, label);
  for (let i = 0; i < 3; ++i) assert.ok(Math.abs(actual[i] - expected[i]) < 1e-9, `${label}: got ${actual}, want ${expected}`);
}

// Readings of a phone held as the player sees its screen. Angle 90: the phone turned
// counter-clockwise, its top to the left, so the screen's left edge is the phone's top and the
// screen's top edge the phone's right side (its +x); angle 270: turned clockwise.
// The game wants x < 0 when the screen's left edge goes down, y < 0 when its top edge comes up.
test('tilt reaches the game along the screen in every orientation', () => {
  const cases = [
    ['flat, face up, portrait', [0, 0, G], 0, [0, 0, -1]],
    ['flat, face up, landscape', [0, 0, G], 90, [0, 0, -1]],
    ['portrait, left edge down 30 degrees', [S30, 0, C30], 0, [-0.5, 0, -C30 / G]],
    ['portrait, top edge up 30 degrees', [0, S30, C30], 0, [0, -0.5, -C30 / G]],
    ['landscape 90, left edge (phone top) down', [0, -S30, C30], 90, [-0.5, 0, -C30 / G]],
    ['landscape 90, right edge (phone bottom) down', [0, S30, C30], 90, [0.5, 0, -C30 / G]],
    ['landscape 90, top edge (phone right side) up', [S30, 0, C30], 90, [0, -0.5, -C30 / G]],
    ['landscape 270, left edge (phone bottom) down', [0, S30, C30], 270, [-0.5, 0, -C30 / G]],
    ['landscape 270, top edge (phone left side) up', [-S30, 0, C30], 270, [0, -0.5, -C30 / G]],
    ['landscape -90 (as window.orientation says 270)', [0, S30, C30], -90, [-0.5, 0, -C30 / G]],
    ['upside down, left edge (phone right side) down', [-S30, 0, C30], 180, [-0.5, 0, -C30 / G]],
  ];
  for (const [label, a, angle, expected] of cases) near(tiltFromMotion(...a, angle), expected, label);
});

test('orientation angles give the same tilt as the motion they stand for', () => {
  // beta > 0: the phone's top comes up; gamma > 0: its right side goes down.
  const cases = [
    ['flat', 0, 0, 90, [0, 0, -1]],
    ['portrait, left edge down', 0, -30, 0, [-0.5, 0, -C30 / G]],
    ['landscape 90, left edge (phone top) down', -30, 0, 90, [-0.5, 0, -C30 / G]],
    ['landscape 270, left edge (phone bottom) down', 30, 0, 270, [-0.5, 0, -C30 / G]],
  ];
  for (const [label, beta, gamma, angle, expected] of cases) near(tiltFromOrientation(beta, gamma, angle), expected, label);
});

test('the orientation angles tell which way up a browser counts motion', () => {
  const tilted = gravityFromOrientation(60, -20);
  const cases = [
    [tilted, 1, 'the W3C way'],
    [tilted.map((x) => -x), -1, 'upside down'],
    [[tilted[0] + 3, tilted[1] - 2, tilted[2]], 1, 'shaken a little'],
    [[G, 0, 0], 0, 'shaken hard: cannot tell'],
    [[0, 0, 0], 0, 'no reading'],
  ];
  for (const [motion, sign, label] of cases) assert.equal(motionSign(motion, tilted), sign, label);
});

test('the drawing buffer takes the screen\'s density up to the budget of pixels, never below a CSS pixel', () => {
  const cases = [
    // [label, device pixels a CSS pixel, CSS width, CSS height, expected density]
    ['a large phone: held to the budget', 3, 844, 390, Math.sqrt(PIXEL_BUDGET / (844 * 390))],
    ['the same phone upright', 3, 390, 844, Math.sqrt(PIXEL_BUDGET / (844 * 390))],
    ['a small phone: held to the budget', 2, 568, 320, Math.sqrt(PIXEL_BUDGET / (568 * 320))],
    ['a small low-density phone: its own density', 1.5, 568, 320, 1.5],
    ['a tablet: its density up to 1.5, as a large screen', 2, 1024, 768, 1.5],
    ['a high-density desktop browser: up to 1.5', 2, 1920, 1080, 1.5],
    ['a desktop zoomed out: its own density', 0.8, 1920, 1080, 0.8],
    ['no density told', undefined, 844, 390, 1],
    ['a density that is no number', NaN, 844, 390, 1],
    ['no size yet', 3, 0, 0, 1],
    ['a size that is no number', 3, NaN, 390, 1],
  ];
  for (const [label, dpr, w, h, expected] of cases) {
    const k = bufferDensity(dpr, w, h);
    assert.ok(Math.abs(k - expected) < 1e-9, `${label}: ${k}, not ${expected}`);
    // SDL sizes the buffer so, in whole pixels: held to the budget, however the phone is turned.
    if (k > 1 && Math.min(w, h) <= 500) assert.ok(Math.floor(w * k) * Math.floor(h * k) <= PIXEL_BUDGET, label);
  }
});
