#!/usr/bin/env node
// What a race frame costs the browser at a phone's screen (844x390 CSS pixels, 3 device pixels each,
// touch): the CPU time of chromium's GPU process (which stands in for a phone's GPU: in headless
// chromium SwiftShader draws on the CPU) and of the page's process per game frame, the page's main
// thread per frame, the frames a second, the WebGL calls, draws and clears per frame; first the
// census of the drawing buffer (its size, its context's attributes, what the page's CSS does with
// the canvas). Prints one "figure:" line each, the median of the rounds with their spread.
//   node race-cost.js SITE_FOLDER... [--shot FILE.png] [--level N] [--scale DEVICE_PIXELS] [--uncapped]
// MEASURE_ROUNDS (default 5) rounds of MEASURE_SECONDS (default 4) each, once the riders are out;
// with several sites (a build before and after a change) they take turns, one race each a round.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchPhone, serve } = require('./harness.js');

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const named = argv.filter((a, i) => !a.startsWith('--') && !['--shot', '--level', '--scale'].includes(argv[i - 1]));
const sites = (named.length ? named : [path.join(__dirname, '../../build-web/site')]).map((f) => path.resolve(f));
const shot = option('--shot');
const level = Number(option('--level') || 1);
const uncapped = argv.includes('--uncapped');
const scale = Number(option('--scale') || 3);  // device pixels a CSS pixel: a phone's 3 unless told
const rounds = Math.max(1, Number(process.env.MEASURE_ROUNDS || 5));
const seconds = Math.max(1, Number(process.env.MEASURE_SECONDS || 4));
if (!Number.isInteger(level) || level < 1 || !(scale > 0 && scale <= 8) || !(rounds >= 1) || !(seconds >= 1)) {
  console.error('usage: node race-cost.js SITE_FOLDER... [--shot FILE.png] [--level N >= 1] [--scale 0-8] [--uncapped]' +
                ' (MEASURE_ROUNDS and MEASURE_SECONDS are numbers)');
  process.exit(2);
}
const VIEW = { width: 844, height: 390 };
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

// The processes below this one, as /proc tells them: pid -> { ppid, cpu seconds, command line }.
function processes() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      // The command's name is in brackets and may hold spaces: the fields start after the last one.
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cpu = (Number(f[11]) + Number(f[12])) / ticksPerSecond;  // utime + stime, all threads
      table.set(Number(name), { ppid: Number(f[1]), cpu, cmd: fs.readFileSync(`/proc/${name}/cmdline`, 'utf8') });
    } catch {}  // gone meanwhile
  }
  const mine = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, p] of table)
      if (!mine.has(pid) && mine.has(p.ppid)) {
        mine.add(pid);
        grew = true;
      }
  }
  return [...table].filter(([pid]) => mine.has(pid) && pid !== process.pid).map(([pid, p]) => ({ pid, ...p }));
}
// The GPU process's threads by name: name -> cpu seconds (threads of one name summed).
function threadsOf(kind) {
  const out = {};
  for (const p of processes().filter((q) => q.cmd.includes(`--type=${kind}`)))
    for (const t of fs.readdirSync(`/proc/${p.pid}/task`)) {
      try {
        const stat = fs.readFileSync(`/proc/${p.pid}/task/${t}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+/g, 'N');
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        out[name] = (out[name] || 0) + (Number(f[11]) + Number(f[12])) / ticksPerSecond;
      } catch {}
    }
  return out;
}
const cpuOf = (kind) => processes().filter((p) => p.cmd.includes(`--type=${kind}`)).reduce((s, p) => s + p.cpu, 0);

// In the page before its scripts: WebGL calls, draws and clears counted, and the main thread's time
// in animation frames (where the game runs and makes its WebGL calls).
function pageAids() {
  window.__cost = { calls: 0, draws: 0, clears: 0, bufferBytes: 0, texels: 0, frameMs: 0, byName: {} };
  const c = window.__cost;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const real = d.value;
    const draw = name.startsWith('draw') && name !== 'drawBuffers';
    const clear = name === 'clear';
    // What is handed over each frame: bytes into buffers (the game passes its whole memory with an
    // offset and a length), texels into textures.
    const buffer = name === 'bufferData' ? 1 : name === 'bufferSubData' ? 2 : -1;
    const texels = { texImage2D: [3, 4, 8], texSubImage2D: [4, 5, 8], texSubImage3D: [5, 6, 7, 10] }[name];
    proto[name] = function (...a) {
      ++c.calls;
      c.byName[name] = (c.byName[name] || 0) + 1;
      if (draw) ++c.draws;
      if (clear) ++c.clears;
      if (buffer >= 0 && ArrayBuffer.isView(a[buffer])) c.bufferBytes += a[4] ?? a[buffer].byteLength - (a[3] || 0);
      if (texels && a[texels[texels.length - 1]] != null) c.texels += texels.slice(0, -1).reduce((n, i) => n * a[i], 1);
      return real.apply(this, a);
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => {
    const t0 = performance.now();
    try {
      return f(t);
    } finally {
      c.frameMs += performance.now() - t0;
    }
  });
}

function census() {
  const canvas = document.getElementById('canvas');
  const gl = canvas.getContext('webgl2');
  const css = getComputedStyle(canvas);
  const r = canvas.getBoundingClientRect();
  const covers = [...document.querySelectorAll('.cover, #message')].filter((e) => !e.hidden).map((e) => e.id);
  return {
    dpr: devicePixelRatio, buffer: [canvas.width, canvas.height], cssBox: [r.width, r.height],
    drawingBuffer: gl ? [gl.drawingBufferWidth, gl.drawingBufferHeight] : null,
    attributes: gl ? gl.getContextAttributes() : null,
    style: { imageRendering: css.imageRendering, opacity: css.opacity, transform: css.transform,
             background: css.backgroundColor, bodyBackground: getComputedStyle(document.body).backgroundColor },
    coversShown: covers,
  };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits) => `${median(xs).toFixed(digits)} (${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)})`;

// One site's race, fresh from the page address: its census, then one round of figures.
async function round(page, base, first, threads, samples) {
  const probe = () => page.evaluate(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])));
  await page.goto(`${base}?scene=Gameplay&level=${level}&seed=7&autopilot=1${uncapped ? '&uncapped=1' : ''}`);
  // The player's first tap takes the cover away, as on a phone.
  await page.waitForFunction(() => window.Module && Module.bikeraceHandle, null, { timeout: 60000 });
  await page.touchscreen.tap(VIEW.width / 2, VIEW.height / 2);
  await page.waitForFunction(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])).raceRunning, null, { timeout: 60000 });
  await page.waitForTimeout(1000);  // past the riders' start
  if (first) {
    const c = await page.evaluate(census);
    const pixels = c.buffer[0] * c.buffer[1];
    console.log(`figure: screen ${VIEW.width}x${VIEW.height} CSS pixels at ${c.dpr} device pixels each ` +
                `(${VIEW.width * c.dpr}x${VIEW.height * c.dpr}, ${(VIEW.width * VIEW.height * c.dpr * c.dpr / 1e6).toFixed(2)} M)`);
    console.log(`figure: drawing buffer ${c.buffer.join('x')} (${(pixels / 1e6).toFixed(2)} M pixels, ` +
                `${(c.buffer[0] / c.cssBox[0]).toFixed(3)} a CSS pixel), canvas box ${c.cssBox.join('x')} CSS pixels`);
    console.log(`figure: context ${JSON.stringify(c.attributes)}`);
    console.log(`figure: canvas style ${JSON.stringify(c.style)}, covers shown: ${c.coversShown.join(' ') || 'none'}`);
  }
  const take = async () => ({ gpu: cpuOf('gpu-process'), threads: threadsOf('gpu-process'), renderer: cpuOf('renderer'), wall: Date.now(),
                              frame: (await probe()).frame, cost: await page.evaluate(() => ({ ...window.__cost, byName: { ...window.__cost.byName } })) });
  const a = await take();
  await page.waitForTimeout(seconds * 1000);
  const b = await take();
  const frames = b.frame - a.frame;
  if (frames <= 0) throw new Error('the game drew no frames');
  samples.gpu.push((b.gpu - a.gpu) * 1000 / frames);
  for (const [name, cpu] of Object.entries(b.threads)) (threads[name] ||= []).push((cpu - (a.threads[name] || 0)) * 1000 / frames);
  samples.renderer.push((b.renderer - a.renderer) * 1000 / frames);
  samples.main.push((b.cost.frameMs - a.cost.frameMs) / frames);
  samples.fps.push(frames / ((b.wall - a.wall) / 1000));
  for (const k of ['calls', 'draws', 'clears', 'bufferBytes', 'texels']) samples[k].push((b.cost[k] - a.cost[k]) / frames);
  samples.byName = Object.entries(b.cost.byName).map(([n, k]) => [n, (k - (a.cost.byName[n] || 0)) / frames])
    .filter(([, k]) => k > 0).sort((x, y) => y[1] - x[1]);
  samples.ended = samples.ended || !(await probe()).raceRunning;
}

function report(samples, threads) {
  const busiest = Object.entries(threads).map(([name, xs]) => [name, median(xs)]).sort((x, y) => y[1] - x[1]).slice(0, 4);
  console.log(`figure: GPU process CPU per race frame: ${spread(samples.gpu, 1)} ms`);
  console.log(`figure: its busiest threads per race frame: ${busiest.map(([n, ms]) => `${n} ${ms.toFixed(1)} ms`).join(', ')}`);
  console.log(`figure: page process CPU per race frame: ${spread(samples.renderer, 1)} ms`);
  console.log(`figure: page main thread in animation frames per race frame: ${spread(samples.main, 2)} ms`);
  console.log(`figure: race frames a second${uncapped ? ' (unpaced)' : ''}: ${spread(samples.fps, 1)}`);
  console.log(`figure: WebGL calls per race frame: ${spread(samples.calls, 0)}, draws ${spread(samples.draws, 0)}, ` +
              `clears ${spread(samples.clears, 1)}`);
  console.log(`figure: calls per race frame by name (last round): ${samples.byName.map(([n, k]) => `${n} ${k.toFixed(1)}`).join(', ')}`);
  console.log(`figure: handed over per race frame: ${spread(samples.bufferBytes.map((b) => b / 1024), 1)} KB into buffers, ` +
              `${spread(samples.texels.map((t) => t / 1000), 1)} k texels into textures`);
  console.log(`figure: ${samples.gpu.length} rounds of ${seconds} s, level ${level}, seed 7, autopilot` +
              `${samples.ended ? ' (the race ended during one)' : ''}`);
}

async function main() {
  // Several sites take turns round by round, so that a busy machine weighs on each alike.
  const served = [];
  for (const folder of sites) served.push({ folder, ...(await serve(folder)), threads: {},
                                            samples: { gpu: [], renderer: [], main: [], fps: [], calls: [], draws: [], clears: [], bufferBytes: [], texels: [] } });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-race-cost-'));
  const context = await launchPhone(profile, { viewport: VIEW, deviceScaleFactor: scale });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(pageAids);
    for (let i = 0; i < rounds; ++i)
      for (const [n, s] of served.entries()) {
        if (i === 0) console.log(`== ${s.folder}`);
        await round(page, s.base, i === 0, s.threads, s.samples);
        if (i === 0 && n === 0) {
          const pids = processes().filter((p) => p.cmd.includes('--type=gpu-process')).map((p) => p.pid);
          console.log(`figure: chromium's GPU process: pid ${pids.join(' ')}, ${os.availableParallelism ? os.availableParallelism() : os.cpus().length} cores for it here`);
        }
        if (i === rounds - 1 && shot) {
          const file = served.length > 1 ? shot.replace(/(\.png)?$/, `-${n + 1}.png`) : shot;
          await page.screenshot({ path: file });
          s.shot = file;
        }
      }
    for (const s of served) {
      console.log(`== ${s.folder}`);
      report(s.samples, s.threads);
      if (s.shot) console.log(`figure: picture of the race in ${s.shot}`);
    }
  } finally {
    await context.close();
    for (const s of served) s.server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
main().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
