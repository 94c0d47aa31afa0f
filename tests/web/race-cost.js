#!/usr/bin/env node
// What a race frame costs the browser at a phone's screen (844x390 CSS pixels, 3 device pixels each,
// touch): the CPU time of chromium's GPU process (which stands in for a phone's GPU: in headless
// chromium SwiftShader draws on the CPU) and of the page's process per game frame, the page's main
// thread per frame, the frames a second, the WebGL calls, draws and clears per frame; first the
// census of the drawing buffer (its size, its context's attributes, what the page's CSS does with
// the canvas). Prints one "figure:" line each, the median of the rounds with their spread.
//   node race-cost.js SITE_FOLDER... [--shot FILE.png] [--level N] [--scale DEVICE_PIXELS] [--uncapped]
//                     [--trials LIST] [--bare] [--perf FILE]
// MEASURE_ROUNDS (default 5) rounds of MEASURE_SECONDS (default 4) each, once the riders are out;
// with several sites (a build before and after a change) they take turns, one race each a round.
// --trials a,b,...: the first site's race again with some of its work taken out in the page (see
//   TRIALS), each a turn of its own, so that the differences tell what each kind of work costs.
// --bare: a page of the same canvas, buffer and context that only clears, 30 times a second: the
//   floor that any game's frame pays for the page to be composed onto the screen.
// --perf FILE: perf records the GPU process through the last round of each turn (FILE, or FILE-N
//   for the Nth of several), and the report tells its CPU by thread and what it was doing there.
'use strict';
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchPhone, serve } = require('./harness.js');

const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const VALUED = ['--shot', '--level', '--scale', '--trials', '--perf'];
const named = argv.filter((a, i) => !a.startsWith('--') && !VALUED.includes(argv[i - 1]));
const sites = (named.length ? named : [path.join(__dirname, '../../build-web/site')]).map((f) => path.resolve(f));
const shot = option('--shot');
const level = Number(option('--level') || 1);
const uncapped = argv.includes('--uncapped');
const scale = Number(option('--scale') || 3);  // device pixels a CSS pixel: a phone's 3 unless told
const trials = (option('--trials') || '').split(',').filter(Boolean);
const bare = argv.includes('--bare');
const perfFile = option('--perf');
const rounds = Math.max(1, Number(process.env.MEASURE_ROUNDS || 5));
const seconds = Math.max(1, Number(process.env.MEASURE_SECONDS || 4));
// What a trial takes out of the race's frames, in the page's WebGL calls (the game is not told):
const TRIALS = {
  'nothing': 'every call left out but the questions: the canvas never changes, nothing is composed',
  'clear-only': 'every call left out but the clear and the questions: the game\'s page as the bare page draws',
  'no-draws': 'every draw left out: the frame\'s clear, state, uploads and composing alone',
  'no-pixels': 'every draw into a 1x1 viewport: the vertex and per-draw work without the pixels',
  'no-pixels-no-fetch': 'as no-pixels, and the meshes\' vertex shader reads no copy from the float picture (texelFetch): what those reads cost',
  'no-pixels-hud': 'the HUD\'s draws into a 1x1 viewport',
  'no-pixels-scene': 'the scene\'s draws into a 1x1 viewport',
  'no-hud': 'the HUD\'s draws (drawElements) left out',
  'no-scene': 'the scene\'s draws (drawElementsInstanced, drawArrays) left out',
  'hud-one-picture': 'the HUD\'s pictures switched no more: its first picture of a frame for all (an atlas\'s count)',
  'uploads-twice': 'every upload into a buffer or a texture sent twice: what one costs',
  'desynchronized': 'the context made desynchronized (a low-latency canvas), from the start',
};
const badTrial = trials.find((t) => !Object.prototype.hasOwnProperty.call(TRIALS, t));
if (!Number.isInteger(level) || level < 1 || !(scale > 0 && scale <= 8) || !(rounds >= 1) || !(seconds >= 1) || badTrial) {
  console.error('usage: node race-cost.js SITE_FOLDER... [--shot FILE.png] [--level N >= 1] [--scale 0-8] [--uncapped]' +
                ` [--trials ${Object.keys(TRIALS).join(',')}] [--bare] [--perf FILE]` +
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
// in animation frames (where the game runs and makes its WebGL calls). A trial (the address's
// "#trial=NAME", see TRIALS) takes some of the work out on its way to the browser once the race runs.
function pageAids() {
  window.__cost = { calls: 0, draws: 0, clears: 0, triangles: 0, state: 0, uploads: 0, bufferBytes: 0, texels: 0,
                    texelBytes: 0, readbacks: 0, frameMs: 0, byName: {} };
  const c = window.__cost;
  // The trial begins once the race runs (see round), so that the game starts as it always does.
  const asked = (/[#&]trial=([a-z-]+)/.exec(location.hash) || [])[1] || '';
  const proto = WebGL2RenderingContext.prototype;
  const GL = WebGL2RenderingContext;
  // Bytes a texel of a format and type (the ones a game sends; 4 for any other).
  const channels = { [GL.RGBA]: 4, [GL.RGB]: 3, [GL.RG]: 2, [GL.RED]: 1, [GL.ALPHA]: 1, [GL.LUMINANCE]: 1,
                     [GL.LUMINANCE_ALPHA]: 2, [GL.RGBA_INTEGER]: 4, [GL.RED_INTEGER]: 1 };
  const sizes = { [GL.UNSIGNED_BYTE]: 1, [GL.FLOAT]: 4, [GL.HALF_FLOAT]: 2, [GL.UNSIGNED_SHORT]: 2, [GL.INT]: 4,
                  [GL.UNSIGNED_INT]: 4 };
  const texelBytes = (format, type) => (channels[format] || 4) * (sizes[type] || 1);
  const uploads = new Set(['bufferData', 'bufferSubData', 'texImage2D', 'texSubImage2D', 'texImage3D', 'texSubImage3D']);
  const queries = /^(get|is|check|create|delete|gen)/;
  const hudDraw = (name) => name === 'drawElements';
  const sceneDraw = (name) => name === 'drawElementsInstanced' || name === 'drawArrays' || name === 'drawArraysInstanced';
  // The trials' bookkeeping: the programs that draw the HUD, the program in use, the pictures sent.
  const hudPrograms = new Set();
  let program = null;
  let hudPicture = null;
  let viewport = null;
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
    const kind = { texImage2D: [6, 7], texSubImage2D: [6, 7], texSubImage3D: [8, 9] }[name];
    proto[name] = function (...a) {
      ++c.calls;
      c.byName[name] = (c.byName[name] || 0) + 1;
      const trial = c.trialOn ? asked : '';
      if (trial === 'nothing' && !queries.test(name)) return undefined;
      if (trial === 'clear-only' && !clear && name !== 'clearColor' && !queries.test(name)) return undefined;
      if (draw) {
        ++c.draws;
        const count = name.startsWith('drawArrays') ? a[2] : a[1];
        const copies = name.endsWith('Instanced') ? a[name.startsWith('drawArrays') ? 3 : 4] : 1;
        if (a[0] === GL.TRIANGLES) c.triangles += Math.floor(count / 3) * copies;
        if (hudDraw(name)) hudPrograms.add(program);
        if (trial === 'no-draws' || (trial === 'no-hud' && hudDraw(name)) || (trial === 'no-scene' && sceneDraw(name))) return undefined;
        const tiny = trial === 'no-pixels' || trial === 'no-pixels-no-fetch' || (trial === 'no-pixels-hud' && hudDraw(name)) || (trial === 'no-pixels-scene' && sceneDraw(name));
        if (tiny && viewport) {
          // Into one pixel: every vertex is still shaded and every triangle still set up.
          proto.viewport.real.call(this, 0, 0, 1, 1);
          try {
            return real.apply(this, a);
          } finally {
            proto.viewport.real.apply(this, viewport);
          }
        }
      } else if (clear) {
        ++c.clears;
      } else if (uploads.has(name)) {
        ++c.uploads;
      } else if (name === 'readPixels') {
        ++c.readbacks;
      } else if (!queries.test(name)) {
        ++c.state;
      }
      if (name === 'useProgram') program = a[0];
      if (name === 'viewport') viewport = a.slice(0, 4);
      if (buffer >= 0 && ArrayBuffer.isView(a[buffer])) c.bufferBytes += a[4] ?? a[buffer].byteLength - (a[3] || 0);
      if (texels && a[texels[texels.length - 1]] != null) {
        const n = texels.slice(0, -1).reduce((k, i) => k * a[i], 1);
        c.texels += n;
        c.texelBytes += n * texelBytes(a[kind[0]], a[kind[1]]);
      }
      if (trial === 'hud-one-picture' && name === 'bindTexture' && hudPrograms.has(program) && a[0] === GL.TEXTURE_2D) {
        if (hudPicture !== null) return undefined;
        hudPicture = a[1];
      }
      if (trial === 'uploads-twice' && uploads.has(name)) real.apply(this, a);
      return real.apply(this, a);
    };
    proto[name].real = real;
  }
  // A shader is built once, at the start: that trial holds from the start, reading made-up copies.
  if (asked === 'no-pixels-no-fetch') {
    const shaderSource = proto.shaderSource;
    proto.shaderSource = function (shader, source) {
      const fetches = /texelFetch\(uCopies, /g;
      if (!fetches.test(source)) return shaderSource.call(this, shader, source);
      const made = 'vec4 madeUpCopy(ivec2 at, int level) { return vec4(vec2(at), float(level), 1.0); }\nvoid main()';
      return shaderSource.call(this, shader, source.replace(fetches, 'madeUpCopy(').replace('void main()', made));
    };
  }
  // A context's attributes are chosen when it is made: that trial holds from the start.
  if (asked === 'desynchronized') {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
      return getContext.call(this, kind, kind === 'webgl2' ? { ...attributes, desynchronized: true } : attributes);
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => raf((t) => {
    hudPicture = null;  // a frame's first HUD picture is its own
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
    coversShown: covers, fullscreen: Boolean(document.fullscreenElement),
  };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, digits) => `${median(xs).toFixed(digits)} (${Math.min(...xs).toFixed(digits)}-${Math.max(...xs).toFixed(digits)})`;

// The page that only clears: the game's canvas, style and context, a buffer of the game's size,
// cleared 30 times a second (the race's rate) and nothing drawn.
const BARE_PAGE = `<!doctype html>
<html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no, viewport-fit=cover">
<link rel="stylesheet" href="page.css"></head>
<body><canvas id="canvas" tabindex="-1"></canvas><script>
'use strict';
const asked = new URLSearchParams(location.search);
const canvas = document.getElementById('canvas');
canvas.width = Number(asked.get('width'));
canvas.height = Number(asked.get('height'));
const gl = canvas.getContext('webgl2', JSON.parse(asked.get('attributes') || '{}'));
window.__bareFrames = 0;
let due = 0;
function frame(now) {
  requestAnimationFrame(frame);
  if (now + 4 < due) return;
  due = Math.max(due + 1000 / 30, now);
  gl.clearColor(0.62, 0.75, 0.93, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  ++window.__bareFrames;
}
requestAnimationFrame(frame);
// The game's page goes full screen at the first tap; so does this one when asked.
if (asked.get('fullscreen') === '1') canvas.addEventListener('touchend', () => document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {}));
</script></body></html>
`;

// Each sample of a perf recording of the GPU process, by what it was doing: the thread (SwiftShader's
// workers, the process's main thread, the rest), and there the code it was in. Returns [what, share].
function perfCensus(file) {
  const text = execFileSync('perf', ['script', '-i', file, '-F', 'comm,ip,sym,dso'], { encoding: 'utf8', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'ignore'] });
  const counts = new Map();
  let total = 0;
  for (const sample of text.split(/\n\s*\n/)) {
    const lines = sample.split('\n').filter((l) => l.trim());
    if (!lines.length) continue;
    const comm = lines[0].trim().split(/\s+/)[0];
    const chain = lines.slice(1).map((l) => l.trim());
    const leaf = chain[0] || '';
    const has = (pattern) => chain.some((l) => pattern.test(l));
    const thread = /^Thread<\d+>$/.test(comm) ? 'SwiftShader workers' : comm === 'chromium' ? 'main thread' :
      /^VizCompositor/.test(comm) ? 'compositor thread' : 'other threads';
    let what;
    if (has(/sched_yield/)) what = 'yielding while spinning for work';
    else if (has(/futex/)) what = 'futex waits and wakes';
    else if (/swiftshader_jit/.test(leaf)) what = 'shaders and pixel routines (JIT)';
    else if (/memset|memmove|memcpy/.test(leaf)) what = 'memset/memcpy (clears, copies, uploads)';
    else if (/libvk_swiftshader/.test(leaf)) what = 'SwiftShader (setup, raster, blits, its spin loop)';
    else if (/\[kernel|kallsyms/.test(leaf)) what = 'other kernel';
    else if (/\(\S*chromium\)/.test(leaf)) what = 'chromium (ANGLE, decoder, Skia)';
    else if (/libc\.so/.test(leaf)) what = 'libc (locks and the rest)';
    else what = 'other';
    const key = `${thread}: ${what}`;
    counts.set(key, (counts.get(key) || 0) + 1);
    ++total;
  }
  return [...counts].map(([k, n]) => [k, n / Math.max(total, 1)]).sort((x, y) => y[1] - x[1]);
}

// One turn's race (or the bare page), fresh from its address: the census first time, then one round.
async function round(page, run, first, perf) {
  const { threads, samples } = run;
  // A fresh page each turn: a goto that differs only after the "#" would not load it again.
  await page.goto('about:blank');
  let frameOf;
  if (run.bare) {
    const q = new URLSearchParams({ width: run.bare.width, height: run.bare.height, attributes: JSON.stringify(run.bare.attributes),
                                    fullscreen: run.fullscreen ? 1 : 0 });
    await page.goto(`${run.base}index.html?${q}`);
    frameOf = () => page.evaluate(() => window.__bareFrames);
    await page.waitForFunction(() => window.__bareFrames > 0, null, { timeout: 60000 });
    await page.touchscreen.tap(VIEW.width / 2, VIEW.height / 2);
    await page.waitForTimeout(1000);
  } else {
    const probe = () => page.evaluate(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])));
    frameOf = async () => (await probe()).frame;
    await page.goto(`${run.base}?scene=Gameplay&level=${level}&seed=7&autopilot=1${uncapped ? '&uncapped=1' : ''}` +
                    `${run.trial ? `#trial=${run.trial}` : ''}`);
    // The player's first tap takes the cover away, as on a phone.
    await page.waitForFunction(() => window.Module && Module.bikeraceHandle, null, { timeout: 60000 });
    await page.touchscreen.tap(VIEW.width / 2, VIEW.height / 2);
    await page.waitForFunction(() => JSON.parse(Module.ccall('bikerace_probe', 'string', [], [])).raceRunning, null, { timeout: 60000 });
    await page.evaluate(() => { window.__cost.trialOn = true; });
    await page.waitForTimeout(1000);  // past the riders' start
    run.ended ||= async () => !(await probe()).raceRunning;
  }
  if (first) {
    const c = await page.evaluate(census);
    run.census = c;
    const pixels = c.buffer[0] * c.buffer[1];
    console.log(`figure: screen ${VIEW.width}x${VIEW.height} CSS pixels at ${c.dpr} device pixels each ` +
                `(${VIEW.width * c.dpr}x${VIEW.height * c.dpr}, ${(VIEW.width * VIEW.height * c.dpr * c.dpr / 1e6).toFixed(2)} M)`);
    console.log(`figure: drawing buffer ${c.buffer.join('x')} (${(pixels / 1e6).toFixed(2)} M pixels, ` +
                `${(c.buffer[0] / c.cssBox[0]).toFixed(3)} a CSS pixel), canvas box ${c.cssBox.join('x')} CSS pixels`);
    console.log(`figure: context ${JSON.stringify(c.attributes)}`);
    console.log(`figure: canvas style ${JSON.stringify(c.style)}, covers shown: ${c.coversShown.join(' ') || 'none'}` +
                `${c.fullscreen ? ', in full screen' : ''}`);
  }
  const take = async () => ({ gpu: cpuOf('gpu-process'), threads: threadsOf('gpu-process'), renderer: cpuOf('renderer'), wall: Date.now(),
                              frame: await frameOf(), cost: await page.evaluate(() => ({ ...window.__cost, byName: { ...window.__cost.byName } })) });
  const a = await take();
  let recording = null;
  if (perf) {
    const pid = processes().find((p) => p.cmd.includes('--type=gpu-process')).pid;
    recording = spawn('perf', ['record', '-q', '-F', '499', '-g', '-p', String(pid), '-o', perf, '--', 'sleep', String(seconds)],
                      { stdio: 'ignore' });
  }
  await page.waitForTimeout(seconds * 1000);
  const b = await take();
  if (recording) await new Promise((resolve) => (recording.exitCode !== null ? resolve() : recording.on('exit', resolve)));
  const frames = b.frame - a.frame;
  if (frames <= 0) throw new Error('the game drew no frames');
  samples.gpu.push((b.gpu - a.gpu) * 1000 / frames);
  for (const [name, cpu] of Object.entries(b.threads)) (threads[name] ||= []).push((cpu - (a.threads[name] || 0)) * 1000 / frames);
  samples.renderer.push((b.renderer - a.renderer) * 1000 / frames);
  samples.main.push((b.cost.frameMs - a.cost.frameMs) / frames);
  samples.fps.push(frames / ((b.wall - a.wall) / 1000));
  for (const k of COUNTED) samples[k].push((b.cost[k] - a.cost[k]) / frames);
  samples.byName = Object.entries(b.cost.byName).map(([n, k]) => [n, (k - (a.cost.byName[n] || 0)) / frames])
    .filter(([, k]) => k > 0).sort((x, y) => y[1] - x[1]);
  if (run.ended) samples.ended = samples.ended || (await run.ended());
  if (perf) run.perf = { file: perf, gpuMs: samples.gpu[samples.gpu.length - 1] };
}
const COUNTED = ['calls', 'draws', 'clears', 'triangles', 'state', 'uploads', 'bufferBytes', 'texels', 'texelBytes', 'readbacks'];

function report(run) {
  const { samples, threads } = run;
  const busiest = Object.entries(threads).map(([name, xs]) => [name, median(xs)]).sort((x, y) => y[1] - x[1]).slice(0, 4);
  console.log(`figure: GPU process CPU per race frame: ${spread(samples.gpu, 1)} ms`);
  console.log(`figure: its busiest threads per race frame: ${busiest.map(([n, ms]) => `${n} ${ms.toFixed(1)} ms`).join(', ')}`);
  console.log(`figure: page process CPU per race frame: ${spread(samples.renderer, 1)} ms`);
  if (run.perf) {
    const shares = perfCensus(run.perf.file);
    console.log(`figure: the GPU process's CPU by what it did (perf, ${run.perf.file}, a round of ${run.perf.gpuMs.toFixed(1)} ms a frame):`);
    for (const [what, share] of shares.filter(([, x]) => x >= 0.005))
      console.log(`figure:   ${(share * run.perf.gpuMs).toFixed(1).padStart(5)} ms ${(share * 100).toFixed(1).padStart(5)}%  ${what}`);
  }
  if (run.bare) {
    console.log(`figure: frames a second: ${spread(samples.fps, 1)}`);
    return;
  }
  console.log(`figure: page main thread in animation frames per race frame: ${spread(samples.main, 2)} ms`);
  console.log(`figure: race frames a second${uncapped ? ' (unpaced)' : ''}: ${spread(samples.fps, 1)}`);
  console.log(`figure: WebGL calls per race frame: ${spread(samples.calls, 0)}: draws ${spread(samples.draws, 0)} ` +
              `(${spread(samples.triangles.map((t) => t / 1000), 1)} k triangles), state ${spread(samples.state, 0)}, ` +
              `uploads ${spread(samples.uploads, 1)}, clears ${spread(samples.clears, 1)}, readbacks ${spread(samples.readbacks, 1)}`);
  console.log(`figure: calls per race frame by name (last round): ${samples.byName.map(([n, k]) => `${n} ${k.toFixed(1)}`).join(', ')}`);
  console.log(`figure: handed over per race frame: ${spread(samples.bufferBytes.map((b) => b / 1024), 1)} KB into buffers, ` +
              `${spread(samples.texels.map((t) => t / 1000), 1)} k texels (${spread(samples.texelBytes.map((b) => b / 1024), 1)} KB) into textures`);
  console.log(`figure: ${samples.gpu.length} rounds of ${seconds} s, level ${level}, seed 7, autopilot` +
              `${samples.ended ? ' (the race ended during one)' : ''}`);
}

async function main() {
  // The sites, the trials and the bare page take turns round by round, so that a busy machine
  // weighs on each alike.
  const runs = [];
  const fresh = () => ({ threads: {}, samples: Object.fromEntries(['gpu', 'renderer', 'main', 'fps', ...COUNTED].map((k) => [k, []])) });
  for (const folder of sites) runs.push({ label: folder, folder, ...(await serve(folder)), ...fresh() });
  for (const trial of trials) runs.push({ label: `${sites[0]}, trial ${trial}: ${TRIALS[trial]}`, trial, base: runs[0].base, ...fresh() });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-race-cost-'));
  if (bare) {
    const folder = path.join(profile, 'bare');
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'index.html'), BARE_PAGE);
    fs.copyFileSync(path.join(sites[0], 'page.css'), path.join(folder, 'page.css'));
    const server = await serve(folder);
    runs.push({ label: 'the bare page: the game\'s canvas and buffer, cleared 30 times a second', bare: {}, folder, ...server, ...fresh() });
    runs.push({ label: 'the bare page in full screen (as the game goes at the first tap)', bare: {}, fullscreen: true, folder, base: server.base, ...fresh() });
  }
  const context = await launchPhone(path.join(profile, 'browser'), { viewport: VIEW, deviceScaleFactor: scale });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(pageAids);
    for (let i = 0; i < rounds; ++i)
      for (const [n, run] of runs.entries()) {
        if (i === 0) console.log(`== ${run.label}`);
        // The bare page's buffer and context are the game's own, as the first race found them.
        if (run.bare && runs[0].census) {
          run.bare = { width: runs[0].census.buffer[0], height: runs[0].census.buffer[1], attributes: runs[0].census.attributes };
        }
        await round(page, run, i === 0, perfFile && i === rounds - 1 ? (runs.length > 1 ? `${perfFile}-${n + 1}` : perfFile) : null);
        if (i === 0 && n === 0) {
          const pids = processes().filter((p) => p.cmd.includes('--type=gpu-process')).map((p) => p.pid);
          console.log(`figure: chromium's GPU process: pid ${pids.join(' ')}, ${os.availableParallelism ? os.availableParallelism() : os.cpus().length} cores for it here`);
        }
        if (i === rounds - 1 && shot && !run.bare) {
          const file = runs.length > 1 ? shot.replace(/(\.png)?$/, `-${n + 1}.png`) : shot;
          await page.screenshot({ path: file });
          run.shot = file;
        }
      }
    for (const run of runs) {
      console.log(`== ${run.label}`);
      report(run);
      if (run.shot) console.log(`figure: picture of the race in ${run.shot}`);
    }
  } finally {
    await context.close();
    for (const run of runs) if (run.server) run.server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
main().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
