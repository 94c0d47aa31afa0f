// A stand-in for the game's script, for trying the page without the web build: it runs the page's
// Module hooks as the real runtime does, draws a menu-coloured canvas, logs the first frame, and
// answers the calls the page and the tests make. What the page did is kept in window.stubGame.
(function () {
  'use strict';
  const M = window.Module;
  const seen = { tilts: [], hidden: 0, audio: 0, canvasTouches: 0, frames: 0, scene: 'MainMenu' };
  window.stubGame = seen;
  const files = new Map();
  let dependencies = 0;
  M.FS = {
    mkdir(path) { files.set(path, null); },
    mount() {},
    syncfs(populate, done) { setTimeout(() => done(null), 5); },
    writeFile(path, data) { files.set(path, String(data)); },
    readdir(path) { return ['.', '..', ...[...files.keys()].filter((f) => f.startsWith(path + '/')).map((f) => f.slice(path.length + 1))]; },
  };
  M.IDBFS = {};
  M.addRunDependency = () => { dependencies += 1; };
  M.removeRunDependency = () => { dependencies -= 1; if (dependencies === 0) setTimeout(main, 0); };
  M._bikerace_tilt = (x, y, z) => seen.tilts.push({ x, y, z, frame: seen.frames });
  M._bikerace_page_hidden = () => { seen.hidden += 1; };
  M.bikeraceResumeAudio = () => { seen.audio += 1; };
  M.ccall = (name, type, types, values) => {
    if (name === 'bikerace_probe') return JSON.stringify({ scene: seen.scene, frame: seen.frames, riderX: null, raceRunning: false, coins: 0, levels: [1], bicycles: [1] });
    if (name === 'bikerace_button_at') return values[0] === 'PlayButton' ? `${Math.round(innerWidth / 2)},${Math.round(innerHeight / 2)}` : '';
    return '';
  };

  const canvas = M.canvas;
  for (const kind of ['touchstart', 'mousedown']) canvas.addEventListener(kind, () => { seen.canvasTouches += 1; });

  function frame() {
    // As SDL does: the drawing buffer from the CSS size at the density the page asks for.
    const ratio = M.bikeraceDensity();
    const w = Math.floor(canvas.clientWidth * ratio);
    const h = Math.floor(canvas.clientHeight * ratio);
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    const g = canvas.getContext('2d');
    g.fillStyle = '#4280e0';
    g.fillRect(0, 0, w, h);
    g.fillStyle = '#ffcc00';
    g.fillRect(((seen.frames * 4) % w), h * 0.45, 40, 40);
    if (seen.frames === 0) M.print(`first frame of MainMenu after ${Math.round(performance.now())} ms`);
    seen.frames += 1;
    requestAnimationFrame(frame);
  }
  function main() {
    seen.args = M.arguments.slice();
    M.print('stub game: ' + seen.args.join(' '));
    requestAnimationFrame(frame);
  }

  dependencies += 1;
  for (const f of [].concat(M.preRun || [])) f(M);
  M.removeRunDependency('stub');
})();
