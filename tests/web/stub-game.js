'use strict';
// Stands in for the game's loader in the page's own checks: it takes the same hooks a compiled
// game takes from `Module` (progress text, preRun, run dependencies, postRun), then paints the
// canvas, so the page is tried without a browser build of the game.
(() => {
  let waiting = 0;
  let done = false;
  const finish = () => {
    if (done || waiting > 0) return;
    done = true;
    Module.setStatus('');
    for (const f of Module.postRun || []) f();
    const gl = Module.canvas.getContext('webgl2');
    gl.clearColor(0.2, 0.4, 0.6, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    window.stubStarted = true;
  };
  Module.addRunDependency = () => { waiting++; };
  Module.removeRunDependency = () => { waiting--; finish(); };
  Module.setStatus('Downloading data... (50/100)');
  setTimeout(() => {
    for (const f of Module.preRun || []) f();
    finish();
  }, 50);
})();
