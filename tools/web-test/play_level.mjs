// Plays the browser build in headless Chromium, as a player on a phone would,
// and checks what the game shows and saves (scripts/test.sh --web runs it), with
// the browser's normal autoplay policy (sound only after the player's own input):
//   1. touch: level 1 by touch events at the on-screen positions of the game's
//      objects on a 390x844 phone at 3x (tap to play, drag both wheels on,
//      PLAY, the complete screen, CONTINUE), turned to landscape and back before
//      (the canvas follows): the sound runs after the first tap,
//      a stubbed navigator.vibrate is called on the drive, a hidden page pauses
//      (and saves) and runs on when shown; a reload finds level 2 in the saved
//      game, and so does a reload with the network gone (the service worker);
//      a new version of the site replaces the old one's cache;
//   2. script: the native input script plays in the page (?script=...) on the
//      same fixed frames as the headless host; its saved level and coins must
//      match the native run's, and its screenshot the native one (small
//      rendering differences allowed);
//   3. screenshots of a notched phone, and a tablet played by mouse (the sound
//      starts with a click);
//   4. failures: a browser without WebGL 2 gets a message, a failed download a
//      message and a retry that works.
// No console error may appear in any of them. The site is served compressed
// (its .br and .gz copies) as a configured server would, and the bytes sent counted.
//
//   node play_level.mjs --page build-web/page --native DIR --out DIR
// DIR (--native) holds the native run of the same script: complete.png and save/save.json.
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFileSync, writeFileSync, mkdirSync, existsSync, statSync } from 'node:fs';
import { join, resolve, extname, delimiter, sep } from 'node:path';
import { decodePng, readPng, comparePictures } from './png.mjs';

const kScript = 'play_to_complete';
// The script's phone is the native reference's screen (720x1280); the touch play is a current phone's.
const kPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kTallPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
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

// The page, served from its folder on 127.0.0.1 only, each file's .br or .gz copy where the
// browser takes one (as a server set up as the README says would). A new version of the site
// can be served without a new build: its version string gets a suffix (see the touch part).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
const served = { bytes: 0, files: 0 };
let versionSuffix = '';
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = resolve(pageDir, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  if (!(file === pageDir || file.startsWith(pageDir + sep)) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  // Asked again (no-cache), an unchanged file is a 304 without its bytes: the service
  // worker's copy of what the page has just downloaded costs next to nothing.
  const tag = `"${statSync(file).mtimeMs.toString(36)}-${statSync(file).size.toString(36)}${versionSuffix}"`;
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                    ETag: tag };
  served.files += 1;
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  let body;
  const versioned = /(sw|kestova_site)\.js$/.test(file) && versionSuffix;
  const accepts = String(request.headers['accept-encoding'] || '');
  if (versioned) {
    body = Buffer.from(readFileSync(file, 'utf8')
      .replace(/("version":"|const kVersion = ")([0-9a-f]+)"/, `$1$2${versionSuffix}"`));
  } else if (/\bbr\b/.test(accepts) && existsSync(file + '.br')) {
    body = readFileSync(file + '.br');
    headers['Content-Encoding'] = 'br';
  } else if (/\bgzip\b/.test(accepts) && existsSync(file + '.gz')) {
    body = readFileSync(file + '.gz');
    headers['Content-Encoding'] = 'gzip';
  } else {
    body = readFileSync(file);
  }
  if (headers['Content-Encoding']) headers.Vary = 'Accept-Encoding';
  served.bytes += body.length;
  response.writeHead(200, headers);
  response.end(body);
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
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
         // A phone's normal policy: sound may start only from the player's own input.
         '--autoplay-policy=document-user-activation-required'],
});

// Chromium's own note when it hands over a touch it will not let the page cancel (its main
// thread was busy: seen on a loaded machine with the 3x phone's frames on SwiftShader). The
// canvas's touch-action: none keeps the page from scrolling either way, and the game still
// gets the touch; it is no fault of the page's.
const kBrowserNotes = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/;

// A page of the game in a fresh context (its own IndexedDB and service worker); console
// lines collected; navigator.vibrate replaced by a stub that keeps what it was asked.
// Headless Chromium starts every audio context running and counts every page as touched
// already, whatever --autoplay-policy says (Chromium 156); a phone's browser does neither.
// So the page's audio contexts follow the normal policy here: suspended until the player's
// own input has reached the page (the browser's trusted events of the kinds that count: a
// touchend, a mouse's mousedown, a key, never a touchstart), and a resume before that
// leaves them suspended.
async function openGame(device, query = '', { wait = true, init = null } = {}) {
  const context = await browser.newContext(device);
  await context.addInitScript(() => {
    window.kestovaVibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (pattern) => { window.kestovaVibrations.push(pattern); return true; },
    });
    let touched = false;
    const counts = (e) => e.isTrusted && (e.type === 'touchend' || e.type === 'keydown' ||
      (e.type === 'mousedown' && !e.sourceCapabilities?.firesTouchEvents) ||
      (e.type === 'pointerdown' && e.pointerType === 'mouse') || (e.type === 'pointerup' && e.pointerType !== 'mouse'));
    for (const type of ['touchend', 'keydown', 'mousedown', 'pointerdown', 'pointerup'])
      window.addEventListener(type, (e) => { if (counts(e)) touched = true; }, { capture: true });
    const Real = window.AudioContext;
    if (!Real) return;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        if (!touched) super.suspend();
      }
      resume() { return touched ? super.resume() : Promise.resolve(); }
    };
  });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const game = { context, page, lines: [], errors: [] };
  page.on('console', (message) => {
    game.lines.push(message.text());
    if (message.type() === 'error' && !kBrowserNotes.test(message.text())) game.errors.push(message.text());
  });
  page.on('pageerror', (error) => game.errors.push(String(error)));
  game.cdp = await context.newCDPSession(page);
  if (wait) await load(game, base + query);
  else await page.goto(base + query);
  return game;
}

async function load(game, url) {
  if (url) await game.page.goto(url);
  else await game.page.reload();
  await game.page.waitForFunction(() => window.Module && Module.kestovaFirstFrameMs > 0, null, { timeout: 120000 });
  game.firstFrameMs = await game.page.evaluate(() => Module.kestovaFirstFrameMs);
}

const audioState = (game) => game.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
async function waitForAudio(game, state, seconds = 5) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100))
    if ((await audioState(game)) === state) return true;
  return false;
}
const visibleText = (game, selector) => game.page.evaluate((s) => {
  const element = document.querySelector(s);
  return element && !element.hidden && element.offsetParent !== null ? element.textContent : null;
}, selector);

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
async function shot(game, name, selector = '#canvas') {
  await game.page.locator(selector).screenshot({ path: join(outDir, name) });
  console.log(`     screenshot ${join(outDir, name)}`);
}
const levelOf = (save) => save?.records?.level_number?.fields?.value;
function noErrors(game, what) {
  check(game.errors.length === 0, `${what}: no console errors${game.errors.length ? ': ' + game.errors.join(' | ') : ''}`);
}

// Hides the page as a locked phone or another tab does, or shows it again. Headless Chromium
// keeps every page visible (a minimised window too), so the document says it is hidden
// and tells its listeners, as the browser would.
async function setHidden(game, hidden) {
  await game.page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
const kestovaCaches = (game) => game.page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('kestova-')));

try {
  // 1. Level 1 by touch on a current phone.
  served.bytes = 0;
  served.files = 0;
  const phone = await openGame(kTallPhone);
  const firstLoad = { ...served };
  console.log(`     first frame after ${phone.firstFrameMs} ms (phone, ${kTallPhone.viewport.width}x${kTallPhone.viewport.height} at ${kTallPhone.deviceScaleFactor}x); ` +
              `${(firstLoad.bytes / 1e6).toFixed(2)} MB sent in ${firstLoad.files} files`);
  check(await phone.page.evaluate(() => Module.canvas.width === Module.kestovaScreen.width &&
                                        Module.kestovaScreen.width === Math.round(innerWidth * devicePixelRatio)),
        'touch: the canvas draws at the phone\'s own pixels');
  const before = await audioState(phone);
  check(before !== 'running', `touch: the sound waits for the first tap (${before})`);
  await sleep(1000);
  await shot(phone, 'web_menu_phone.png');
  // Turned to landscape and back: the game keeps a portrait screen that fits, drawn at its pixels.
  const sizes = () => phone.page.evaluate(() => ({ screen: `${Module.kestovaScreen.width}x${Module.kestovaScreen.height}`,
                                                   buffer: `${Module.canvas.width}x${Module.canvas.height}` }));
  await phone.page.setViewportSize({ width: 844, height: 390 });
  await sleep(1000);
  const turned = await sizes();
  check(turned.screen === '876x1170' && turned.buffer === turned.screen,
        `turned: a portrait screen in the landscape page, drawn at its pixels (${JSON.stringify(turned)})`);
  await shot(phone, 'web_menu_turned_phone.png');
  await phone.page.setViewportSize(kTallPhone.viewport);
  await sleep(1000);
  const back = await sizes();
  check(back.screen === '1170x2532' && back.buffer === back.screen, `turned back: the first screen again (${JSON.stringify(back)})`);
  await tap(phone, 'MainCanvas/UIMainMenu/SafeArea/TapToPlay');
  check(await waitForAudio(phone, 'running'), `touch: the sound runs after the first tap (${await audioState(phone)})`);
  check(await waitForLine(phone, /Level 1 loaded/, 10), 'touch: tap to play loads level 1');
  await sleep(1500);
  await drag(phone, 'Rover Part 1 visuals e0', 'Vehicle/Rover Part 0 e0/RearWheel');
  await sleep(600);
  await drag(phone, 'Rover Part 1 visuals e1', 'Vehicle/Rover Part 0 e0/FrontWheel');
  await sleep(600);
  await shot(phone, 'web_built_phone.png');
  await tap(phone, 'MainCanvas/UIGame/SafeArea/PlayButton');
  // On the drive: hidden, the game pauses, saves and goes silent; shown, it runs on.
  await sleep(1500);
  const persistedBefore = await phone.page.evaluate(() => Module.kestovaPersisted);
  await setHidden(phone, true);
  check(await waitForLine(phone, /\[Host\] the page is hidden: the game pauses and saves/, 5), 'hidden: the game pauses');
  await sleep(1000);
  const hidden = await phone.page.evaluate(() => ({ persisted: Module.kestovaPersisted,
                                                    audio: Module.SDL2?.audioContext?.state }));
  check(hidden.persisted > persistedBefore, 'hidden: the game is saved into the browser at once');
  check(hidden.audio === 'suspended', `hidden: the sound stops (${hidden.audio})`);
  await shot(phone, 'web_hidden_paused_phone.png');
  await setHidden(phone, false);
  check(await waitForLine(phone, /\[Host\] the page is shown again: the game goes on/, 5), 'shown: the game goes on');
  check(await waitForAudio(phone, 'running'), 'shown: the sound runs again');
  check(await waitForLine(phone, /Level 1 complete/, 120), 'touch: the vehicle finishes level 1');
  const vibrations = await phone.page.evaluate(() => window.kestovaVibrations);
  console.log(`     vibrations on the drive: ${JSON.stringify(vibrations.slice(0, 6))}${vibrations.length > 6 ? ' …' : ''} (${vibrations.length})`);
  check(vibrations.length > 0 && vibrations.every((p) => Array.isArray(p) && p.every((ms) => Number.isInteger(ms) && ms >= 0)),
        'touch: the drive vibrates through navigator.vibrate');
  const continueButton = 'MainCanvas/UIComplete/SafeArea/MultiplyRewardButton';
  await waitForObject(phone, continueButton, 20);
  await sleep(4000);  // the coins count up
  await shot(phone, 'web_complete_phone.png');
  await tap(phone, continueButton);
  check(await waitForLine(phone, /Level 2 loaded/, 20), 'touch: CONTINUE loads level 2');
  // The raised level is saved (the automatic save waits a moment), then kept in IndexedDB.
  for (const end = Date.now() + 20000; Date.now() < end; await sleep(200)) {
    const persisted = await phone.page.evaluate(() => Module.kestovaPersisted);
    if (levelOf(await savedGame(phone)) === 2 && persisted > hidden.persisted) break;
  }
  await sleep(500);
  phone.lines.length = 0;
  await load(phone, base);
  check(levelOf(await savedGame(phone)) === 2, 'touch: after a reload the saved level is 2');

  // Offline: the service worker answers for every file of this version.
  check(await phone.page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  }), 'offline: the service worker controls the page');
  const [cacheBefore] = await kestovaCaches(phone);
  await phone.context.setOffline(true);
  served.files = 0;
  phone.lines.length = 0;
  await load(phone);
  check(served.files === 0, `offline: nothing came from the network (${served.files} files)`);
  await sleep(1000);
  await tap(phone, 'MainCanvas/UIMainMenu/SafeArea/TapToPlay');
  const offlinePlay = await waitForLine(phone, /Level 2 loaded/, 10);
  check(offlinePlay && levelOf(await savedGame(phone)) === 2,
        `offline: the reloaded game plays on from the saved level 2${offlinePlay ? '' : ': ' + phone.lines.filter((l) => /Level|error/i.test(l)).join(' | ')}`);
  await phone.context.setOffline(false);
  // A new version: its worker installs, takes over and leaves only its own cache.
  versionSuffix = 'a';
  phone.lines.length = 0;
  await load(phone);
  await phone.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  for (const end = Date.now() + 20000; Date.now() < end; await sleep(200)) {
    const names = await kestovaCaches(phone);
    if (names.length === 1 && names[0] !== cacheBefore) break;
  }
  const cacheAfter = await kestovaCaches(phone);
  check(cacheAfter.length === 1 && cacheAfter[0] === cacheBefore + 'a',
        `new version: one cache, the new one's (${cacheBefore} -> ${cacheAfter.join(', ')})`);
  await phone.context.setOffline(true);
  await load(phone);
  check(await phone.page.evaluate(() => window.kestovaSite.version.endsWith('a')), 'new version: it opens offline');
  await phone.context.setOffline(false);
  versionSuffix = '';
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

  // 3. A notched phone; a tablet by mouse.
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
  const playAt = await waitForObject(tablet, 'MainCanvas/UIMainMenu/SafeArea/TapToPlay');
  check((await audioState(tablet)) !== 'running', 'mouse: the sound waits for the first click');
  await tablet.page.mouse.click(playAt.x, playAt.y, { delay: 60 });
  check(await waitForAudio(tablet, 'running'), `mouse: the sound runs after the first click (${await audioState(tablet)})`);
  check(await waitForLine(tablet, /Level 1 loaded/, 10), 'mouse: a click on tap to play loads level 1');
  noErrors(tablet, 'tablet');
  await tablet.context.close();

  // 4. Failures the player is told about.
  const noWebGl = await openGame(kPhone, '', { wait: false, init: () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  } });
  await sleep(500);
  const noWebGlText = await visibleText(noWebGl, '#loading .text');
  check(/needs WebGL 2/.test(noWebGlText || ''), `no WebGL 2: the page says so (${noWebGlText})`);
  await noWebGl.context.close();

  const cut = await browser.newContext(kPhone);
  let cuts = 0;
  await cut.route('**/kestova.data*', (route) => (cuts++ === 0 ? route.abort('internetdisconnected') : route.continue()));
  const cutGame = { context: cut, page: await cut.newPage(), lines: [], errors: [] };
  cutGame.page.on('console', (m) => { cutGame.lines.push(m.text()); });
  cutGame.page.on('pageerror', (e) => cutGame.errors.push(String(e)));
  await cutGame.page.goto(base);
  await cutGame.page.waitForSelector('#retry:not([hidden])', { timeout: 60000 });
  const cutText = await visibleText(cutGame, '#loading .text');
  check(/could not be downloaded/.test(cutText || ''), `a failed download: the page says so (${cutText})`);
  await shot(cutGame, 'web_download_failed.png', '#loading');
  await cutGame.page.click('#retry');
  await cutGame.page.waitForFunction(() => window.Module && Module.kestovaFirstFrameMs > 0, null, { timeout: 120000 });
  check(true, 'a failed download: the retry starts the game');
  check(cutGame.errors.length === 0, `a failed download: no page errors${cutGame.errors.length ? ': ' + cutGame.errors.join(' | ') : ''}`);
  await cut.close();
} catch (error) {
  check(false, String(error?.stack || error));
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `web test: ${failures.length} check(s) failed` : 'web test: passed');
process.exit(failures.length ? 1 : 0);
