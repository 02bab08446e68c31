// The page around the game: fits a portrait canvas to the viewport at the device's
// pixel ratio, passes the host options (screen size, safe area, save folder, an
// optional input script) to the program, shows a loading bar while the data
// downloads, and keeps the save folder in IndexedDB.
//
// URL parameters (all optional):
//   script=NAME   plays assets/scripts/NAME.json on fixed 1/60 s frames, as the headless host does
//   safe=T,B,L,R  emulates a notched phone: safe-area insets in CSS pixels instead of the browser's
'use strict';

(function () {
  const kMinAspect = 9 / 21;  // the tallest phone the game lays out for
  const kMaxAspect = 3 / 4;   // wider viewports get black bars at the sides
  const kSaveDir = '/save';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = loading.querySelector('.text');
  const loadingFill = loading.querySelector('.fill');
  const startedAt = performance.now();

  // The largest rectangle of the game's aspect (the viewport's, kept portrait) inside the viewport.
  function fit(aspect) {
    const w = window.innerWidth, h = window.innerHeight;
    const a = aspect || Math.min(kMaxAspect, Math.max(kMinAspect, w / h));
    const width = Math.min(w, h * a);
    return { width: Math.floor(width), height: Math.floor(width / a), aspect: a };
  }

  const dpr = window.devicePixelRatio || 1;
  const first = fit();
  const screen = { width: Math.round(first.width * dpr), height: Math.round(first.height * dpr) };
  function place() {
    const r = fit(screen.width / screen.height);
    canvas.style.width = r.width + 'px';
    canvas.style.height = r.height + 'px';
    return r;
  }
  place();
  // Registered before the program's own handler, so the program reads the new size.
  window.addEventListener('resize', place);

  // Safe-area insets in the game's screen pixels: the browser's env(safe-area-inset-*)
  // where they overlap the canvas, or the ones the URL gives.
  function safeArea() {
    let insets;
    const given = params.get('safe');
    if (given !== null) {
      insets = given.split(',').map(Number);
      if (insets.length !== 4 || insets.some((v) => !Number.isFinite(v) || v < 0)) {
        console.warn('[Page] safe=' + given + ' is not four numbers T,B,L,R; ignored');
        insets = [0, 0, 0, 0];
      }
    } else {
      const style = getComputedStyle(document.getElementById('safe-probe'));
      insets = ['paddingTop', 'paddingBottom', 'paddingLeft', 'paddingRight'].map((k) => parseFloat(style[k]) || 0);
    }
    const box = canvas.getBoundingClientRect();
    const over = [
      insets[0] - box.top, insets[1] - (window.innerHeight - box.bottom),
      insets[2] - box.left, insets[3] - (window.innerWidth - box.right)];
    return over.map((v) => Math.max(0, Math.round(v * dpr)));
  }

  const args = ['--screen', screen.width + 'x' + screen.height, '--save-dir', kSaveDir];
  const insets = safeArea();
  if (insets.some((v) => v > 0)) args.push('--safe-area', insets.join(','));
  const script = params.get('script');
  if (script !== null) {
    // A name under assets/scripts, never a path out of it.
    if (/^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/.test(script)) {
      args.push('--script', '/share/kestova/assets/scripts/' + script + '.json');
    } else {
      console.warn('[Page] script=' + script + ' is not a script name; playing without one');
    }
  }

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

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => console.log(line),
    printErr: printErr,
    kestovaScreen: screen,
    kestovaPersist: persist,
    kestovaPersisted: 0,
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
    setStatus: function (text) {
      // "Downloading data... (12345/67890)" while the data package comes in.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showProgress(Number(m[1]), Number(m[2]));
      if (text && !m) loadingText.textContent = text.replace(/\.\.\.$/, '…');
    },
    // Called by the program after its first frame is on the screen.
    kestovaFirstFrame: function () {
      loading.style.display = 'none';
      Module.kestovaFirstFrameMs = Math.round(performance.now() - startedAt);
      console.log('[Page] first frame after ' + Module.kestovaFirstFrameMs + ' ms');
    },
    onAbort: function (what) {
      loading.classList.add('failed');
      loading.style.display = '';
      loadingText.textContent = 'The game stopped: ' + what;
    },
  };
  showProgress(0, 1);
})();
