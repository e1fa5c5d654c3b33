'use strict';
// The page around the game: loading progress, the messages that replace a game that cannot run,
// one game per browser (a second tab waits, so two never write the same save), fullscreen and
// landscape on the first tap, sound after the first touch, and the service worker that keeps the
// game for offline play. The game reads `Module`, defined here, when its script loads (and takes
// its flags from the page's address itself).

const page = (() => {
  const $ = id => document.getElementById(id);
  const state = { started: false, failed: null, refused: false, fullscreenAsked: false };
  const lastErrors = [];

  // A message over everything, for a game that cannot run; the button reloads the page.
  function fail(title, text) {
    if (state.failed) return;
    state.failed = title;
    $('loading').hidden = true;
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    $('message').hidden = false;
  }

  // A line over the running game (storage that cannot keep the save), until closed.
  function notice(text) {
    $('notice-text').textContent = text;
    $('notice').hidden = false;
  }

  function setStatus(text) {
    if (!text) return;
    $('status').textContent = text.replace(/\s*\(\d+(\.\d+)?\/\d+\)\s*$/, '').replace('...', '…');
    const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m && Number(m[2]) > 0) $('progress').style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])) + '%';
  }

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // One game per browser: Web Locks where the page is a secure context, else the other tabs
  // are asked over a broadcast channel. Resolves to whether this tab may run the game.
  function takeTheGame() {
    if (navigator.locks) {
      return new Promise(resolve => {
        navigator.locks
          .request('halvex-game', { ifAvailable: true }, lock => {
            resolve(!!lock);
            return lock ? new Promise(() => {}) : undefined;  // held while the tab lives
          })
          .catch(() => resolve(true));
      });
    }
    if (!window.BroadcastChannel) return Promise.resolve(true);
    const channel = new BroadcastChannel('halvex-game');
    return new Promise(resolve => {
      let answered = false;
      channel.onmessage = e => {
        if (e.data === 'here') answered = true;
      };
      channel.postMessage('who');
      setTimeout(() => {
        if (answered) return resolve(false);
        channel.onmessage = e => {
          if (e.data === 'who') channel.postMessage('here');
        };
        resolve(true);
      }, 300);
    });
  }

  // A waiting new version takes over before the game starts, and the page loads again from it:
  // a page never runs old and new files together.
  async function newVersionFirst() {
    if (!('serviceWorker' in navigator)) return;
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      return;  // no offline play here (plain http, or storage refused)
    }
    if (registration.waiting && navigator.serviceWorker.controller) {
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      registration.waiting.postMessage('take-over');
      await new Promise(() => {});
    }
    // Every start asks for a newer version; one found installs while this one plays.
    registration.update().catch(() => {});
  }

  // Saves live in IndexedDB: say so at once when this window cannot keep them.
  async function checkStorage() {
    const refused = await new Promise(resolve => {
      try {
        const open = indexedDB.open('halvex-storage-check');
        open.onsuccess = () => {
          open.result.close();
          resolve(false);
        };
        open.onerror = () => resolve(true);
      } catch (e) {
        resolve(true);
      }
    });
    if (refused) {
      notice('This window cannot keep saves (private browsing, or site storage turned off): progress is lost when it closes.');
      return;
    }
    try {
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
      const { usage = 0, quota = Infinity } = (await navigator.storage?.estimate?.()) || {};
      if (quota - usage < 1 << 20) notice('The browser\'s storage is nearly full: the game may not be able to save.');
    } catch (e) {}
  }

  async function ready() {
    if (!hasWebGL2()) {
      fail('This browser cannot show Halvex', 'The game needs WebGL 2, which this browser or device does not offer (or has turned off). An up-to-date Chrome, Firefox or Safari runs it.');
      return false;
    }
    await newVersionFirst();
    if (!(await takeTheGame())) {
      state.refused = true;
      fail('Halvex is already open', 'The game runs in another tab or window of this browser. Two at once would write over each other\'s save, so this one does not start: close the other, then try again.');
      return false;
    }
    checkStorage();
    return true;
  }
  const allowed = ready();

  function resumeSound() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }

  async function fullscreenAndLandscape() {
    state.fullscreenAsked = true;
    try {
      if (!document.fullscreenElement && document.documentElement.requestFullscreen)
        await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    } catch (e) {}
    try {
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape');
    } catch (e) {}
  }

  // Browsers allow sound and fullscreen only from a gesture: the first lifted finger is one.
  window.addEventListener('pointerup', e => {
    resumeSound();
    if (e.pointerType === 'touch' && !state.fullscreenAsked) fullscreenAndLandscape();
  }, true);
  window.addEventListener('keydown', resumeSound, true);

  // A script that fails to load (the game's .js missing) reports on its element only.
  // The packed content's loader throws from its download's handler when the file fails.
  const missing = name => fail('Halvex could not be loaded', 'A file of the game did not arrive (' + name + '). Check the connection and try again.');
  window.addEventListener('error', e => {
    const text = String(e.message || e.error || '');
    if (e.target instanceof HTMLScriptElement) missing(e.target.src.split('/').pop());
    else if (!state.started && /NetworkError|Not Found|\.data\b/.test(text)) missing((text.match(/[\w.-]+\.data\b/) || ['the content'])[0]);
    else if (!state.started) fail('Halvex could not start', text);
  }, true);
  window.addEventListener('unhandledrejection', e => {
    if (!state.started) fail('Halvex could not start', String(e.reason && e.reason.message || e.reason));
  });

  $('message-action').addEventListener('click', () => location.reload());
  $('notice-close').addEventListener('click', () => { $('notice').hidden = true; });

  return { state, fail, notice, setStatus, allowed, lastErrors };
})();

var Module = {
  canvas: document.getElementById('canvas'),
  setStatus: page.setStatus,
  printErr: text => {
    console.warn(text);
    page.lastErrors.push(text);
    if (page.lastErrors.length > 5) page.lastErrors.shift();
  },
  // The game waits for the page's checks; a check that fails never lets it start.
  preRun: [() => {
    Module.addRunDependency('halvex-page');
    page.allowed.then(ok => ok && Module.removeRunDependency('halvex-page'));
  }],
  postRun: [() => {
    page.state.started = true;
    document.getElementById('loading').hidden = true;
    document.getElementById('canvas').focus();
  }],
  onAbort: what => {
    const text = String(what || '');
    if (/wasm|WebAssembly|CompileError|LinkError|magic/i.test(text))
      page.fail('Halvex could not be loaded', 'The game\'s program arrived damaged or not at all. Check the connection and try again.');
    else
      page.fail('The game stopped', text + (page.lastErrors.length ? '\n' + page.lastErrors.join('\n') : ''));
  },
  // The game's saves could not be read or written (storage denied or full).
  halvexStorageFailed: text => page.notice(text),
  onExit: code => {
    if (code !== 0)
      page.fail('The game stopped', (page.lastErrors.join('\n') || 'It ended with status ' + code) + '');
  },
};
window.halvexPage = page;
