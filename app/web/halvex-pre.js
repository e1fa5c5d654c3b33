// Runs in the page before the game starts: the game's flags from the page's address, the data
// folder kept in the site's IndexedDB, and window.halvex for the page and its tests.

// index.html?scene=TrainingGround&seed=3 is `--scene TrainingGround --seed 3`; a name without a
// value is a switch (?headless). Flags the page itself set first win.
if (!Module.arguments) {
  Module.arguments = [];
  for (const [name, value] of new URLSearchParams(location.search)) {
    Module.arguments.push("--" + name);
    if (value !== "") Module.arguments.push(value);
  }
}

// Saves and preferences live in memory while the game runs and reach IndexedDB after each
// finished save; they are read back from it before the game's first line runs. Without
// IndexedDB (denied, private mode) the game runs and the page is told that nothing will be kept.
Module.preRun = [].concat(Module.preRun || [], () => {
  const data = "/home/web_user/.local/share/halvex";
  FS.mkdirTree(data);
  FS.mount(IDBFS, {}, data);
  addRunDependency("halvex-data");
  FS.syncfs(true, error => {
    if (error) {
      const text = "Saved games cannot be read or kept in this browser (" + (error.message || error.name || error) + ")";
      if (Module.halvexStorageFailed) Module.halvexStorageFailed(text); else console.error(text);
    }
    removeRunDependency("halvex-data");
  });
});

// The current frame's state as a JSON text, as --dump writes it ("" before the game runs).
window.halvex = Object.assign(window.halvex || {}, {
  dump: () => (Module.calledRun && Module._halvex_dump ? UTF8ToString(Module._halvex_dump()) : ""),
});
