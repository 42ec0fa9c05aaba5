// The browser build in headless Chromium, driven through the DevTools protocol.
//   node browser-test.mjs WEB_DIR [SHOTS_DIR]
// WEB_DIR is scripts/web's output (index.html, playable.html, ...). It is served on
// 127.0.0.1 for the cases of index.html; the playable is opened from its file: address
// with the network cut off. With SHOTS_DIR, screenshots of a phone-sized page with a tap
// mid-flight and of the playable's win window are written there. Prints one line per case
// and "N passed, N failed" last; exits non-zero when any failed.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const webDir = path.resolve(process.argv[2] ?? 'build/web');
const shotsDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Software WebGL on a shared machine: a level takes about a minute of real time.
const runTimeout = Number(process.env.PAPERROUTE_WEB_TIMEOUT ?? 400) * 1000;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// The analytics endpoint of the tests: refuses the first `refusals` posts, then takes them.
const analytics = { refusals: 0, received: [] };

function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name === '/analytics' && request.method === 'POST') {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        const refused = analytics.refusals > 0;
        if (refused) --analytics.refusals;
        analytics.received.push({ body, refused });
        response.writeHead(refused ? 503 : 204).end();
      });
      return;
    }
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    // Cross-origin isolation gives the page's clock its fine steps (5 us, not 100 us), which
    // the game's frame figures need.
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The page's console, line by line, with a way to wait for a line.
function watchConsole(page) {
  const lines = [];
  const waiters = [];
  let fatal = null;
  const take = (text) => {
    for (const line of text.split('\n')) {
      lines.push(line);
      // A long run shows where it is.
      if (/GameStateLogger: OnGame(Win|Lose)|^Render quality|^error|^Storage/.test(line)) console.log(`    page: ${line}`);
      // The program stopped: nothing more will come.
      if (!fatal && /^pageerror|Aborted\(/.test(line)) {
        fatal = line;
        for (const w of waiters.splice(0)) w.reject(new Error(`the page failed: ${line}`));
      }
      for (const w of [...waiters]) {
        const match = line.match(w.pattern);
        if (match) {
          waiters.splice(waiters.indexOf(w), 1);
          w.resolve(match);
        }
      }
    }
  };
  page.on('console', (message) => take(message.text()));
  page.on('pageerror', (error) => take(`pageerror: ${error.message}`));
  return {
    lines,
    waitFor(pattern, ms = runTimeout) {
      const seen = lines.map((l) => l.match(pattern)).find(Boolean);
      if (seen) return Promise.resolve(seen);
      if (fatal) return Promise.reject(new Error(`the page failed: ${fatal}`));
      return new Promise((resolve, reject) => {
        const w = { pattern, resolve, reject };
        waiters.push(w);
        setTimeout(() => {
          if (waiters.includes(w)) reject(new Error(`no console line ${pattern} within ${ms / 1000} s; last lines:\n  ` +
            lines.slice(-15).join('\n  ')));
        }, ms);
      });
    },
    count(pattern) { return lines.filter((l) => pattern.test(l)).length; },
  };
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  protocolTimeout: runTimeout,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'paperroute-chromium-')),
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
});
const server = await serve(webDir);
const base = `http://127.0.0.1:${server.address().port}`;
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const cases = [];
const test = (name, body) => cases.push({ name, body });

test('two levels under autoplay win, print the state hash, and a reload keeps PassedLevels', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The desktop's headless screen: what flies to the HUD is placed in screen pixels, so only
  // a page of this size can print the hash the desktop prints for the same seed.
  await page.setViewport({ ...phone, width: 540, height: 960 });
  const log = watchConsole(page);
  await page.goto(`${base}/index.html?autoplay&seed=1&levels=2&state-hash&verbose`);
  const [, status] = await log.waitFor(/^run ended with status (\d+)/);
  check(status === '0', `the run ended with status ${status}`);
  check(log.count(/GameStateLogger: OnGameWin/) === 2, `${log.count(/OnGameWin/)} wins, not 2`);
  const [hash] = await log.waitFor(/^state-hash [0-9a-f]+$/, 1000);
  console.log(`  ${hash}`);
  const figures = log.lines.find((l) => l.startsWith('browser frames'));
  if (figures) console.log(`  ${figures}`);

  await page.reload();
  await page.goto(`${base}/index.html?progress`);
  const [, record] = await watchConsole(page).waitFor(/^progress (\{.*\})$/, 60000);
  const progress = JSON.parse(record);
  check(progress.PassedLevels === 2, `PassedLevels after the reload is ${progress.PassedLevels}, not 2`);
  await context.close();
});

test('touch taps through the protocol press PLAY and start the run on a fresh page', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const log = watchConsole(page);
  await page.goto(`${base}/index.html?verbose`);
  await log.waitFor(/^first frame drawn/, 120000);
  check(log.count(/OnGameRun/) === 0, 'the run started before any tap');
  // A fresh player meets the home screen first: its PLAY button lies under this point of a
  // portrait phone; then the level waits for the tap that starts the run.
  for (let attempt = 0; attempt < 20 && log.count(/"event":"level_start"/) === 0; ++attempt) {
    await page.touchscreen.tap(195, 567);
    await new Promise((r) => setTimeout(r, 1000));
  }
  await log.waitFor(/"event":"level_start"/, 120000);
  check(log.count(/OnGameRun/) === 0, 'the tap on PLAY also started the run');
  for (let attempt = 0; attempt < 20 && log.count(/OnGameRun/) === 0; ++attempt) {
    await page.touchscreen.tap(195, 560);
    await new Promise((r) => setTimeout(r, 1000));
  }
  check(log.count(/GameStateLogger: OnGameRun/) === 1, 'no tap started the run');
  // Sound may only start with a gesture; the tap was one.
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  for (let i = 0; i < 20 && (await audioState()) !== 'running'; ++i) await new Promise((r) => setTimeout(r, 100));
  const audio = await audioState();
  check(audio === 'running', `the page's audio is ${audio} after the tap`);
  await context.close();
});

test('analytics: a refused post keeps its events in storage, the next post delivers them all', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const log = watchConsole(page);
  analytics.refusals = 1;
  analytics.received = [];
  const endpoint = encodeURIComponent(`${base}/analytics`);
  await page.goto(`${base}/index.html?autoplay&seed=1&levels=1&state-hash&verbose&analytics=${endpoint}`);
  await log.waitFor(/^run ended with status 0/);
  check(log.count(/^analytics \{"event":"level_finish"/) === 1, 'no level_finish line in the console');
  const queued = async () => page.evaluate(() => localStorage.getItem('paperroute:analytics') || '');
  for (let i = 0; i < 50 && (await queued()) !== ''; ++i) await new Promise((r) => setTimeout(r, 200));
  check((await queued()) === '', `events still queued after the run: ${await queued()}`);
  const [first, ...rest] = analytics.received;
  check(first && first.refused && first.body.includes('"event":"level_start"'), 'the first post was not the refused level_start');
  const delivered = rest.filter((r) => !r.refused).map((r) => r.body).join('');
  check(delivered.includes('"event":"level_start"') && delivered.includes('"event":"level_finish"'),
    `the later posts did not deliver the kept event with the new one: ${delivered}`);
  const starts = delivered.split('\n').filter((l) => l.includes('"event":"level_start"') && l.includes('"level_number":"1"'));
  check(starts.length === 1, `level 1's start was delivered ${starts.length} times`);
  await context.close();
});

test('a full or refused storage leaves the game playable with one console line', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  const log = watchConsole(page);
  await page.goto(`${base}/index.html?autoplay&seed=1&levels=1&state-hash&verbose`);
  const [, status] = await log.waitFor(/^run ended with status (\d+)/);
  check(status === '0', `the run ended with status ${status}`);
  check(log.count(/GameStateLogger: OnGameWin/) === 1, 'the level was not won');
  const lines = log.lines.filter((l) => /storage is full or refused/.test(l));
  check(lines.length === 1, `${lines.length} lines about the storage, not 1`);
  await context.close();
});

if (shotsDir) {
  test('screenshot: level 1 on a phone, a tap mid-flight', async () => {
    fs.mkdirSync(shotsDir, { recursive: true });
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });
    const log = watchConsole(page);
    await page.goto(`${base}/index.html?seed=1&verbose`);
    await log.waitFor(/^first frame drawn/, 120000);
    // As in the touch test: PLAY on the home screen, then the tap that starts the run.
    for (let attempt = 0; attempt < 20 && log.count(/"event":"level_start"/) === 0; ++attempt) {
      await page.touchscreen.tap(195, 567);
      await new Promise((r) => setTimeout(r, 1000));
    }
    await log.waitFor(/"event":"level_start"/, 120000);
    for (let attempt = 0; attempt < 20 && log.count(/OnGameRun/) === 0; ++attempt) {
      await page.touchscreen.tap(195, 560);
      await new Promise((r) => setTimeout(r, 1000));
    }
    await new Promise((r) => setTimeout(r, 7000));
    // A throw into the sky is flung along the finger's ray and stays in view for a while; the
    // page's frames stop a few after the tap, so the picture shows the paper in the air
    // rather than wherever it is when the screenshot comes round.
    await page.evaluate(() => {
      window.shotFrames = 0;
      const tick = () => {
        if (++window.shotFrames === window.shotPauseAt) Module.pauseMainLoop();
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.evaluate(() => { window.shotPauseAt = window.shotFrames + 3; });
    await page.touchscreen.tap(300, 200);
    for (let i = 0; i < 500 && (await page.evaluate(() => window.shotFrames < window.shotPauseAt)); ++i) {
      await new Promise((r) => setTimeout(r, 2));
    }
    await page.screenshot({ path: path.join(shotsDir, 'web-level1-phone.png') });
    await page.evaluate(() => Module.resumeMainLoop());
    await context.close();
  });
}

test('playable.html from a file: address with the network cut off wins level 1 under autoplay', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(phone);
  const requests = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:')) {
      request.continue();
    } else {
      requests.push(url);
      request.abort();
    }
  });
  await page.setOfflineMode(true);
  const log = watchConsole(page);
  const started = Date.now();
  await page.goto(`${pathToFileURL(path.join(webDir, 'playable.html')).href}?autoplay&seed=1&levels=1&verbose`);
  const [, firstFrame] = await log.waitFor(/^first frame drawn at (\d+) ms/, 120000);
  console.log(`  first frame drawn ${firstFrame} ms after the page began (${Date.now() - started} ms after the open)`);
  const [, status] = await log.waitFor(/^run ended with status (\d+)/);
  check(status === '0', `the run ended with status ${status}`);
  check(log.count(/GameStateLogger: OnGameWin/) === 1, `${log.count(/OnGameWin/)} wins, not 1`);
  check(requests.length === 0, `the playable asked for ${requests.join(', ')}`);
  const figures = log.lines.find((l) => l.startsWith('browser frames'));
  if (figures) console.log(`  ${figures}`);
  await context.close();
});

if (shotsDir) {
  // The run above ends at the win, and a page whose frames have stopped shows no picture:
  // here the playable goes on past the win and its frames stop on the win window.
  test('screenshot: the playable\'s win window', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });
    const log = watchConsole(page);
    await page.goto(`${pathToFileURL(path.join(webDir, 'playable.html')).href}?autoplay&seed=1&verbose`);
    await log.waitFor(/GameStateLogger: OnGameWin/);
    // The window fades in after the win camera's turn; the built-in player claims soon after.
    await log.waitFor(/GameStateLogger: OnPostgame/, 30000);
    await new Promise((r) => setTimeout(r, 700));
    await page.evaluate(() => Module.pauseMainLoop());
    await page.screenshot({ path: path.join(shotsDir, 'web-playable-win.png') });
    await context.close();
  });
}

let passed = 0;
let failed = 0;
for (const c of cases) {
  const started = Date.now();
  try {
    await c.body();
    ++passed;
    console.log(`ok   ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)\n  ${error.message}`);
  }
}
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
