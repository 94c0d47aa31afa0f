// tools/serve-web as the browser meets it: the headers the web app needs, gzip, files that stay
// private, and downloads the browser breaks off.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const SERVE = path.resolve(__dirname, '../../tools/serve-web');

// A small site: the game's kinds of files, a big one to break off, and what must never be served.
function makeSite() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'bikerace-serve-'));
  const site = path.join(top, 'site');
  const put = (name, body) => {
    fs.mkdirSync(path.dirname(path.join(site, name)), { recursive: true });
    fs.writeFileSync(path.join(site, name), body);
  };
  put('index.html', '<!doctype html><title>bikerace</title>' + 'x'.repeat(2000));
  put('sw.js', "const BUILD = 'abc';\n".repeat(100));
  put('manifest.webmanifest', JSON.stringify({ name: 'Bike Race', pad: 'y'.repeat(2000) }));
  put('bikerace.wasm', Buffer.alloc(64 * 1024, 7));
  put('bikerace.data', Buffer.alloc(1000, 1));
  put('icons/192.png', Buffer.from('\x89PNG\r\n\x1a\n' + 'p'.repeat(500), 'latin1'));
  put('empty/readme.txt', 'a folder without a page');
  // Random bytes do not shrink, so a download of it stays under way until it is read.
  put('big.data', require('crypto').randomBytes(8 * 1024 * 1024));
  put('.env', 'SECRET=dotfile');
  put('.git/config', 'SECRET=git');
  put('icons/.hidden.png', 'SECRET=hidden');
  fs.writeFileSync(path.join(top, 'outside.txt'), 'SECRET=outside');
  fs.symlinkSync(path.join(top, 'outside.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync(top, path.join(site, 'up'));
  fs.symlinkSync('.env', path.join(site, 'env.txt'));
  fs.symlinkSync('index.html', path.join(site, 'page.html'));
  return { top, site };
}

function start(site) {
  const server = spawn(process.execPath, [SERVE, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /on http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ server, port: Number(m[1]) });
    });
    server.on('exit', (code) => reject(new Error(`serve-web ended (${code})`)));
  });
}

function get(port, urlPath, { method = 'GET', encoding } = {}) {
  return new Promise((resolve, reject) => {
    const headers = encoding === undefined ? {} : { 'Accept-Encoding': encoding };
    const req = http.request({ host: '127.0.0.1', port, path: urlPath, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const openFiles = (pid) => fs.readdirSync(`/proc/${pid}/fd`).length;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

test('serve-web', async (t) => {
  const { top, site } = makeSite();
  const { server, port } = await start(site);
  t.after(() => {
    server.kill();
    fs.rmSync(top, { recursive: true, force: true });
  });

  await t.test('the web app\'s files come with their types, revalidated every time', async () => {
    const cases = [
      ['/', 'text/html; charset=utf-8', 'index.html'],
      ['/sw.js', 'text/javascript; charset=utf-8', 'sw.js'],
      ['/manifest.webmanifest', 'application/manifest+json', 'manifest.webmanifest'],
      ['/bikerace.wasm', 'application/wasm', 'bikerace.wasm'],
      ['/bikerace.data', 'application/octet-stream', 'bikerace.data'],
      ['/icons/192.png', 'image/png', 'icons/192.png'],
      ['/index.html?scene=Gameplay&level=1', 'text/html; charset=utf-8', 'index.html'],
      ['/page.html', 'text/html; charset=utf-8', 'index.html'],  // a link inside the folder
    ];
    for (const [url, type, file] of cases) {
      const r = await get(port, url);
      assert.equal(r.status, 200, url);
      assert.equal(r.headers['content-type'], type, url);
      assert.equal(r.headers['cache-control'], 'no-cache', url);
      assert.equal(r.headers['x-content-type-options'], 'nosniff', url);
      assert.equal(r.headers['content-encoding'], undefined, url);
      assert.equal(Number(r.headers['content-length']), r.body.length, url);
      assert.deepEqual(r.body, fs.readFileSync(path.join(site, file)), url);
    }
  });

  await t.test('gzip goes to a browser that takes it, except for pictures', async () => {
    const cases = [
      // [path, Accept-Encoding, gzipped]
      ['/bikerace.wasm', 'gzip, deflate, br', true],
      ['/sw.js', 'br;q=1.0, gzip;q=0.8', true],
      ['/manifest.webmanifest', '*', true],
      ['/bikerace.wasm', 'gzip;q=0', false],
      ['/bikerace.wasm', 'identity', false],
      ['/bikerace.wasm', undefined, false],
      ['/icons/192.png', 'gzip', false],
    ];
    for (const [url, encoding, gzipped] of cases) {
      const r = await get(port, url, { encoding });
      const what = `${url} with ${encoding}`;
      assert.equal(r.status, 200, what);
      assert.equal(r.headers['content-encoding'], gzipped ? 'gzip' : undefined, what);
      const body = gzipped ? zlib.gunzipSync(r.body) : r.body;
      assert.deepEqual(body, fs.readFileSync(path.join(site, url)), what);
      if (gzipped) assert.ok(r.body.length < body.length / 3, `${what}: ${r.body.length} of ${body.length} bytes`);
      if (url !== '/icons/192.png') assert.equal(r.headers.vary, 'Accept-Encoding', what);
    }
    const head = await get(port, '/bikerace.wasm', { method: 'HEAD', encoding: 'gzip' });
    assert.equal(head.status, 200);
    assert.equal(head.headers['content-encoding'], 'gzip');
    assert.equal(head.body.length, 0);
  });

  await t.test('dotfiles, folders and anything outside the folder are refused', async () => {
    const refused = ['/.env', '/.git/config', '/.git/', '/icons/.hidden.png', '/%2eenv', '/%2e%2e/outside.txt',
      '/../outside.txt', '/icons/../../outside.txt', '/out.txt', '/up/outside.txt', '/env.txt', '/empty/',
      '/empty', '/nothing.js', '/index.html%00.png', '/%E0%A4%A', '/icons%5c192.png'];
    for (const url of refused) {
      const r = await get(port, url);
      assert.equal(r.status, 404, url);
      assert.ok(!r.body.toString().includes('SECRET') && !r.body.toString().includes('folder without'), url);
    }
    assert.equal((await get(port, '/', { method: 'POST' })).status, 405);
  });

  await t.test('downloads broken off close their files, and the server answers on', async () => {
    // The browser leaves a download as soon as it has the headers: a reload, a closed tab.
    const abort = (encoding) => new Promise((resolve) => {
      const req = http.get({ host: '127.0.0.1', port, path: '/big.data', agent: false, headers: { 'Accept-Encoding': encoding } },
        (res) => {
          res.destroy();
          resolve();
        });
      req.on('error', resolve);
    });
    await get(port, '/');
    const before = openFiles(server.pid);
    for (let i = 0; i < 300; i += 10)
      await Promise.all(Array.from({ length: 10 }, (_, k) => abort((i + k) % 2 ? 'gzip' : 'identity')));
    // The server hears of each close a moment later.
    let after = openFiles(server.pid);
    for (let wait = 0; wait < 50 && after > before + 5; ++wait) {
      await sleep(100);
      after = openFiles(server.pid);
    }
    assert.ok(after <= before + 5, `${before} open files before 300 broken-off downloads, ${after} after`);
    const r = await get(port, '/');
    assert.equal(r.status, 200);
  });
});
