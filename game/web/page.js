// The game's run in a page, around its own main.
//
// The best score ("scores.raw", with its run count) is kept in the
// browser's storage across reloads. The page's package is an installed one
// (it carries the "installed" marker), so the game keeps the file in the
// player's data folder, ~/.local/share/quarvel, under Emscripten's HOME
// (/home/web_user). That folder is IndexedDB's: loaded before main runs,
// written back once main has returned, after the game saved.
//
// main runs through ccall's async form: the game's loop sleeps every frame
// (ASYNCIFY), and only that form says when main has really returned.
(function() {
  var folder = "/home/web_user/.local/share/quarvel";
  Module["noInitialRun"] = true;
  if (!Module["preRun"]) Module["preRun"] = [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  Module["preRun"].push(function() {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("quarvel-scores");
    FS.syncfs(true, function(error) {
      // Without the storage (a private window may refuse it) the game still
      // plays; its best score lasts as long as the page.
      if (error) console.warn("Quarvel: the best score cannot be read from the browser's storage:", error);
      removeRunDependency("quarvel-scores");
    });
  });
  Module["onRuntimeInitialized"] = function() {
    Promise.resolve(ccall("main", "number", ["number", "number"], [0, 0], { async: true })).then(function(status) {
      FS.syncfs(false, function(error) {
        if (error) console.warn("Quarvel: the best score cannot be kept in the browser's storage:", error);
        if (Module["onGameEnded"]) Module["onGameEnded"](status);
      });
    });
  };
})();
