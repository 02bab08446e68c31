// The page around the game: fits a portrait canvas to the viewport at the device's
// pixel ratio (again whenever the page is resized or turned), passes the host
// options (screen size, safe area, save folder, an optional input script) to the
// program, downloads the program and its data with a loading bar (a failed
// download says so and offers a retry), starts the sound on the player's first
// touch, click or key, stops it while the page is hidden, keeps the save folder in
// IndexedDB and registers the service worker that lets the game open offline.
//
// URL parameters (all optional):
//   script=NAME   plays assets/scripts/NAME.json on fixed 1/60 s frames, as the headless host does
//   safe=T,B,L,R  emulates a notched phone: safe-area insets in CSS pixels instead of the browser's
'use strict';

(function () {
  const kMinAspect = 9 / 21;  // the tallest phone the game lays out for
  const kMaxAspect = 3 / 4;   // wider viewports get black bars at the sides
  const kSaveDir = '/save';
  const site = window.kestovaSite || { version: '', files: {} };  // kestova_site.js, written by the build
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = loading.querySelector('.text');
  const loadingFill = loading.querySelector('.fill');
  const retry = document.getElementById('retry');
  const startedAt = performance.now();

  function showMessage(text, canRetry) {
    loading.classList.add('failed');
    loading.style.display = '';
    loadingText.textContent = text;
    retry.hidden = !canRetry;
  }

  // WebGL 2 draws the game: without it, say so instead of downloading anything.
  if (!document.createElement('canvas').getContext('webgl2')) {
    showMessage('This browser cannot show the game: it needs WebGL 2, which is missing or turned off. ' +
                'A current Chrome, Firefox or Safari has it.', false);
    console.warn('[Page] no WebGL 2; the game does not start');
    return;
  }

  // The largest rectangle of the game's aspect (the viewport's, kept portrait) inside the viewport.
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    const a = Math.min(kMaxAspect, Math.max(kMinAspect, w / h));
    const width = Math.min(w, h * a);
    return { width: Math.floor(width), height: Math.floor(width / a) };
  }

  // The game's screen in device pixels; the object stays the same, its size follows the page.
  const screen = { width: 1, height: 1 };
  function place() {
    const dpr = window.devicePixelRatio || 1;
    const r = fit();
    canvas.style.width = r.width + 'px';
    canvas.style.height = r.height + 'px';
    screen.width = Math.max(1, Math.round(r.width * dpr));
    screen.height = Math.max(1, Math.round(r.height * dpr));
  }
  place();

  // Safe-area insets in the game's screen pixels: the browser's env(safe-area-inset-*)
  // where they overlap the canvas, or the ones the URL gives.
  const given = params.get('safe');
  let givenInsets = null;
  if (given !== null) {
    givenInsets = given.split(',').map(Number);
    if (givenInsets.length !== 4 || givenInsets.some((v) => !Number.isFinite(v) || v < 0)) {
      console.warn('[Page] safe=' + given + ' is not four numbers T,B,L,R; ignored');
      givenInsets = [0, 0, 0, 0];
    }
  }
  function safeArea() {
    let insets = givenInsets;
    if (!insets) {
      const style = getComputedStyle(document.getElementById('safe-probe'));
      insets = ['paddingTop', 'paddingBottom', 'paddingLeft', 'paddingRight'].map((k) => parseFloat(style[k]) || 0);
    }
    const dpr = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const over = [
      insets[0] - box.top, insets[1] - (window.innerHeight - box.bottom),
      insets[2] - box.left, insets[3] - (window.innerWidth - box.right)];
    return over.map((v) => Math.max(0, Math.round(v * dpr)));
  }

  // A resize or a turn of the phone: the canvas is fitted again and the game laid out for
  // its new screen. Registered before the program's own handler, which then sizes the
  // canvas's drawing buffer to the new CSS size.
  let running = false;
  window.addEventListener('resize', () => {
    const before = screen.width + 'x' + screen.height;
    place();
    if (!running) return;
    const insets = safeArea();
    if (before !== screen.width + 'x' + screen.height) console.log('[Page] screen ' + screen.width + 'x' + screen.height);
    Module.ccall('kestova_resize', null, ['number', 'number', 'number', 'number', 'number', 'number'],
                 [screen.width, screen.height].concat(insets));
  });

  // The program's options, taken as it starts (the page may have been turned while it downloaded).
  const script = params.get('script');
  // A name under assets/scripts, never a path out of it.
  const scriptOk = script !== null && /^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/.test(script);
  if (script !== null && !scriptOk) console.warn('[Page] script=' + script + ' is not a script name; playing without one');
  function programArgs() {
    const args = ['--screen', screen.width + 'x' + screen.height, '--save-dir', kSaveDir];
    const insets = safeArea();
    if (insets.some((v) => v > 0)) args.push('--safe-area', insets.join(','));
    if (scriptOk) args.push('--script', '/share/kestova/assets/scripts/' + script + '.json');
    return args;
  }

  // Sound: browsers start an audio context only from the events they count as the player's
  // own (touchend, not touchstart; mouseup and click; a key). The game cancels the default
  // of a touch, so no mouse events follow a finger: every kind is listened to, before the game.
  function audioContext() { return (window.Module && Module.SDL2 && Module.SDL2.audioContext) || null; }
  let heard = false;  // the player has let the sound start
  function startSound() {
    const context = audioContext();
    if (!context || document.hidden) return;
    heard = true;
    if (context.state === 'suspended') context.resume().catch(() => {});
  }
  for (const type of ['touchend', 'mouseup', 'pointerup', 'click', 'keydown'])
    window.addEventListener(type, startSound, { capture: true, passive: true });
  // A hidden page stays silent (the game pauses itself and fades its music out as well).
  document.addEventListener('visibilitychange', () => {
    const context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend().catch(() => {});
    else if (heard) context.resume().catch(() => {});
  });

  function showProgress(done, total) {
    loadingFill.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + '%';
  }

  // One IndexedDB write at a time; a save during a write is written right after it.
  let persisting = false, persistAgain = false;
  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    Module.FS.syncfs(false, (error) => {
      persisting = false;
      if (error) console.error('[Page] the save could not be kept in the browser: ' + error);
      else Module.kestovaPersisted = (Module.kestovaPersisted || 0) + 1;
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  // The program logs "info: ...", "warning: ..." and "error: ..." lines on stderr.
  function printErr(line) {
    if (line.startsWith('error:')) console.error(line);
    else if (line.startsWith('warning:')) console.warn(line);
    else console.log(line);
  }

  // The program and its data, downloaded here so that the bar counts both; their full
  // sizes come from kestova_site.js (a compressed transfer has no other way to tell).
  const kDownloads = ['kestova.wasm', 'kestova.data'];
  const received = {};
  function progress() {
    let done = 0, total = 0;
    for (const name of kDownloads) {
      done += received[name] || 0;
      total += Math.max(site.files[name] || 0, received[name] || 0);
    }
    showProgress(done, total);
  }
  async function download(name) {
    received[name] = 0;
    const response = await fetch(name + (site.version ? '?v=' + site.version : ''));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received[name] += value.length;
      progress();
    }
    const bytes = new Uint8Array(received[name]);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes.buffer;
  }

  function startProgram(wasm, data) {
    window.Module = {
      canvas: canvas,
      arguments: programArgs(),
      print: (line) => console.log(line),
      printErr: printErr,
      kestovaScreen: screen,
      kestovaPersist: persist,
      kestovaPersisted: 0,
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith('kestova.data') ? data : null),
      preRun: [function () {
        // The save folder lives in IndexedDB: read it in before the program starts.
        Module.FS.mkdir(kSaveDir);
        Module.FS.mount(Module.IDBFS, {}, kSaveDir);
        Module.addRunDependency('kestova-save');
        Module.FS.syncfs(true, (error) => {
          if (error) console.warn('[Page] no saved game could be read from the browser: ' + error);
          Module.removeRunDependency('kestova-save');
        });
      }],
      onRuntimeInitialized: function () { running = true; },
      setStatus: function (text) {
        if (text && !/\(\d/.test(text)) loadingText.textContent = text.replace(/\.\.\.$/, '…');
      },
      // Called by the program after its first frame is on the screen.
      kestovaFirstFrame: function () {
        loading.style.display = 'none';
        Module.kestovaFirstFrameMs = Math.round(performance.now() - startedAt);
        console.log('[Page] first frame after ' + Module.kestovaFirstFrameMs + ' ms');
      },
      onAbort: function (what) {
        showMessage('The game stopped: ' + what, false);
      },
    };
    const program = document.createElement('script');
    program.src = 'kestova.js' + (site.version ? '?v=' + site.version : '');
    program.onerror = () => failed(new Error('kestova.js could not be loaded'));
    document.body.appendChild(program);
  }

  function failed(error) {
    console.warn('[Page] download failed: ' + error.message);
    showMessage('The game could not be downloaded (' + error.message + '). Check the connection and try again.',
                true);
  }

  function load() {
    loading.classList.remove('failed');
    retry.hidden = true;
    loadingText.textContent = 'Loading…';
    showProgress(0, 1);
    Promise.all(kDownloads.map(download)).then(([wasm, data]) => {
      loadingText.textContent = 'Starting…';
      startProgram(wasm, data);
    }, failed);
  }
  retry.addEventListener('click', load);
  load();

  // Offline play and an icon on the home screen: the service worker keeps this version's
  // files. Served from a file or an insecure origin the browser has none; the game still runs.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('[Page] no offline copy: ' + error);
    });
  }
})();
