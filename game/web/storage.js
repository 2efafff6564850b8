// The game's best score ("scores.raw", with its run count) kept in the
// browser's storage across reloads. The page's package is an installed one
// (it carries the "installed" marker), so the game keeps the file in the
// player's data folder, ~/.local/share/quarvel, which is Emscripten's
// HOME (/home/web_user) here. That folder is IndexedDB's: loaded before
// main runs, written back once the game has ended, after it saved.
(function() {
  var folder = "/home/web_user/.local/share/quarvel";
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
  Module["onExit"] = function(status) {
    FS.syncfs(false, function(error) {
      if (error) console.warn("Quarvel: the best score cannot be kept in the browser's storage:", error);
      if (Module["onGameEnded"]) Module["onGameEnded"](status);
    });
  };
})();
