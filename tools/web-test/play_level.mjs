// Plays the browser build in headless Chromium, as a player on a phone would,
// and checks what the game shows and saves (scripts/test.sh --web runs it):
//   1. touch: level 1 by touch events at the on-screen positions of the game's
//      objects (tap to play, drag both wheels on, PLAY, the complete screen,
//      CONTINUE), then a reload of the page must find level 2 in the saved game;
//   2. script: the native input script plays in the page (?script=...) on the
//      same fixed frames as the headless host; its saved level and coins must
//      match the native run's, and its screenshot the native one (small
//      rendering differences allowed);
//   3. screenshots of the page at a phone size, a notched phone and a tablet.
// No console error may appear in any of them.
//
//   node play_level.mjs --page build-web/page --native DIR --out DIR
// DIR (--native) holds the native run of the same script: complete.png and save/save.json.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFileSync, writeFileSync, mkdirSync, existsSync, statSync } from 'node:fs';
import { join, resolve, extname, delimiter, sep } from 'node:path';
import { decodePng, readPng, comparePictures } from './png.mjs';

const kScript = 'play_to_complete';
const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kTablet = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const kNotch = '44,34,0,0';  // CSS pixels: a notch at the top, a home indicator at the bottom
const kWholeTestSeconds = 600;

function option(name) {
  const at = process.argv.indexOf(name);
  if (at < 0 || at + 1 >= process.argv.length) throw new Error(`${name} is needed`);
  return resolve(process.argv[at + 1]);
}
const pageDir = option('--page');
const nativeDir = option('--native');
const outDir = option('--out');
mkdirSync(outDir, { recursive: true });

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
setTimeout(() => {
  console.error(`web test: still running after ${kWholeTestSeconds} s; stopped`);
  process.exit(1);
}, kWholeTestSeconds * 1000).unref();

// The page, served from its folder on 127.0.0.1 only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = resolve(pageDir, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  if (!(file === pageDir || file.startsWith(pageDir + sep)) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                            'Cache-Control': 'no-store' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}/`;

// Debian's Chromium from PATH (or $CHROMIUM); no browser is downloaded.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    if (dir && existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/setup.sh --web installs Debian\'s)');
}
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  // Chromium refuses to start as root inside its sandbox; users are not root.
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});

// A page of the game in a fresh context (its own IndexedDB); console lines collected.
async function openGame(device, query = '') {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const game = { context, page, lines: [], errors: [] };
  page.on('console', (message) => {
    game.lines.push(message.text());
    if (message.type() === 'error') game.errors.push(message.text());
  });
  page.on('pageerror', (error) => game.errors.push(String(error)));
  game.cdp = await context.newCDPSession(page);
  await load(game, base + query);
  return game;
}

async function load(game, url) {
  await game.page.goto(url);
  await game.page.waitForFunction(() => window.Module && Module.kestovaFirstFrameMs > 0, null, { timeout: 120000 });
  game.firstFrameMs = await game.page.evaluate(() => Module.kestovaFirstFrameMs);
}

function waitForLine(game, pattern, seconds) {
  return (async () => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100))
      if (game.lines.some((line) => pattern.test(line))) return true;
    return false;
  })();
}

// Where an object is, in the page's CSS pixels; null while it is not on the screen.
async function locate(game, path) {
  return game.page.evaluate((p) => {
    const answer = Module.ccall('kestova_locate', 'string', ['string'], [p]);
    if (!answer) return null;
    const [x, y] = answer.split(',').map(Number);
    const box = Module.canvas.getBoundingClientRect();
    return { x: box.left + (x * box.width) / Module.kestovaScreen.width,
             y: box.top + (y * box.height) / Module.kestovaScreen.height };
  }, path);
}
async function waitForObject(game, path, seconds = 30) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const at = await locate(game, path);
    if (at) return at;
  }
  throw new Error(`${path} did not appear on the screen`);
}

const touch = (game, type, at) => game.cdp.send('Input.dispatchTouchEvent',
  { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }] });
async function tap(game, path) {
  const at = await waitForObject(game, path);
  await touch(game, 'touchStart', at);
  await sleep(60);
  await touch(game, 'touchEnd', at);
}
async function drag(game, fromPath, toPath, steps = 12, seconds = 0.4) {
  const from = await waitForObject(game, fromPath);
  const to = await waitForObject(game, toPath);
  await touch(game, 'touchStart', from);
  for (let i = 1; i <= steps; ++i) {
    await sleep((seconds * 1000) / steps);
    await touch(game, 'touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  }
  await sleep(60);
  await touch(game, 'touchEnd', to);
}

async function savedGame(game) {
  return game.page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/save/save.json'))); } catch { return null; }
  });
}
async function shot(game, name) {
  await game.page.locator('#canvas').screenshot({ path: join(outDir, name) });
  console.log(`     screenshot ${join(outDir, name)}`);
}
const levelOf = (save) => save?.records?.level_number?.fields?.value;
function noErrors(game, what) {
  check(game.errors.length === 0, `${what}: no console errors${game.errors.length ? ': ' + game.errors.join(' | ') : ''}`);
}

try {
  // 1. Level 1 by touch.
  const phone = await openGame(kPhone);
  console.log(`     first frame after ${phone.firstFrameMs} ms (phone, ${kPhone.viewport.width}x${kPhone.viewport.height} at ${kPhone.deviceScaleFactor}x)`);
  await sleep(1000);
  await shot(phone, 'web_menu_phone.png');
  await tap(phone, 'MainCanvas/UIMainMenu/SafeArea/TapToPlay');
  check(await waitForLine(phone, /Level 1 loaded/, 10), 'touch: tap to play loads level 1');
  await sleep(1500);
  await drag(phone, 'Rover Part 1 visuals e0', 'Vehicle/Rover Part 0 e0/RearWheel');
  await sleep(600);
  await drag(phone, 'Rover Part 1 visuals e1', 'Vehicle/Rover Part 0 e0/FrontWheel');
  await sleep(600);
  await shot(phone, 'web_built_phone.png');
  await tap(phone, 'MainCanvas/UIGame/SafeArea/PlayButton');
  check(await waitForLine(phone, /Level 1 complete/, 120), 'touch: the vehicle finishes level 1');
  const continueButton = 'MainCanvas/UIComplete/SafeArea/MultiplyRewardButton';
  await waitForObject(phone, continueButton, 20);
  await sleep(4000);  // the coins count up
  await shot(phone, 'web_complete_phone.png');
  await tap(phone, continueButton);
  check(await waitForLine(phone, /Level 2 loaded/, 20), 'touch: CONTINUE loads level 2');
  // The raised level is saved (the automatic save waits a moment), then kept in IndexedDB.
  for (const end = Date.now() + 20000; Date.now() < end; await sleep(200)) {
    const persisted = await phone.page.evaluate(() => Module.kestovaPersisted);
    if (levelOf(await savedGame(phone)) === 2 && persisted > 0) break;
  }
  await sleep(500);
  phone.lines.length = 0;
  await load(phone, base);
  check(levelOf(await savedGame(phone)) === 2, 'touch: after a reload the saved level is 2');
  noErrors(phone, 'touch');
  await phone.context.close();

  // 2. The native input script in the page, compared with the native run.
  const scripted = await openGame(kPhone, `?script=${kScript}`);
  const ran = await waitForLine(scripted, /\[Host\] run over/, 240);
  check(ran && !scripted.lines.some((l) => /script failed/.test(l)), `script: ${kScript} plays to its end`);
  const webSave = await savedGame(scripted);
  const nativeSave = JSON.parse(readFileSync(join(nativeDir, 'save', 'save.json'), 'utf8'));
  const coinsOf = (save) => save?.records?.['currency:0']?.fields?.amount;
  console.log(`     saved level: browser ${levelOf(webSave)}, native ${levelOf(nativeSave)}; ` +
              `coins: browser ${coinsOf(webSave)}, native ${coinsOf(nativeSave)}`);
  check(levelOf(webSave) === levelOf(nativeSave) && levelOf(webSave) === 2, 'script: the same saved level as natively');
  check(coinsOf(webSave) === coinsOf(nativeSave), 'script: the same saved coins as natively');
  const png = await scripted.page.evaluate(() => {
    try { return Array.from(Module.FS.readFile('/complete.png')); } catch { return null; }
  });
  check(png !== null, 'script: the screenshot step wrote complete.png');
  if (png) {
    writeFileSync(join(outDir, 'web_script_complete.png'), Buffer.from(png));
    const web = decodePng(Buffer.from(png));
    const native = readPng(join(nativeDir, 'complete.png'));
    const diff = comparePictures(web, native);
    console.log(`     picture difference: mean ${diff.mean.toFixed(2)} of 255, ${(diff.farShare * 100).toFixed(2)}% of pixels far off`);
    check(diff.mean < 6 && diff.farShare < 0.03, 'script: the browser picture matches the native one');
  }
  noErrors(scripted, 'script');
  await scripted.context.close();

  // 3. A notched phone and a tablet.
  const notched = await openGame(kPhone, `?safe=${kNotch}`);
  await sleep(1000);
  await shot(notched, 'web_menu_notched_phone.png');
  await tap(notched, 'MainCanvas/UIMainMenu/SafeArea/TapToPlay');
  await sleep(2000);
  await shot(notched, 'web_game_notched_phone.png');
  noErrors(notched, 'notched phone');
  await notched.context.close();
  const tablet = await openGame(kTablet);
  console.log(`     first frame after ${tablet.firstFrameMs} ms (tablet)`);
  await sleep(1000);
  await shot(tablet, 'web_menu_tablet.png');
  noErrors(tablet, 'tablet');
  await tablet.context.close();
} catch (error) {
  check(false, String(error?.stack || error));
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `web test: ${failures.length} check(s) failed` : 'web test: passed');
process.exit(failures.length ? 1 : 0);
