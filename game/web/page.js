// The game's run in a page, around its own main.
//
// The best score ("scores.raw", with its run count) is kept in the
// browser's storage across reloads. The page's package is an installed one
// (it carries the "installed" marker), so the game keeps the file in the
// player's data folder, ~/.local/share/quarvel, under Emscripten's HOME
// (/home/web_user). That folder is IndexedDB's: loaded before main runs,
// written back once main has returned, after the game saved, or as the
// page is left while the game runs.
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
  // Leaving the page (a closed tab, a reload) while the game still runs
  // counts as an exit: the game saves its score, and the file goes to the
  // storage in one write begun at once, which the browser still commits as
  // the page goes. A whole syncfs would wait on the storage's replies first,
  // and the page is gone before they come; the game's own fsync of the file
  // asks for just that, and waiting there would put the save aside
  // unfinished, so for this one call it finds nothing to wait for.
  var running = false;
  window.addEventListener("pagehide", function() {
    if (!running) return;
    running = false;
    var syncfs = IDBFS.syncfs;
    IDBFS.syncfs = function(mount, populate, done) { done(null); };
    try {
      Module["_quarvelSaveOnLeave"]();
    } finally {
      IDBFS.syncfs = syncfs;
    }
    var path = folder + "/scores.raw";
    IDBFS.getDB(folder, function(error, db) {  // opened by the load: at once
      if (error) return;
      IDBFS.loadLocalEntry(path, function(error, entry) {
        if (error) return;
        var store = db.transaction([IDBFS.DB_STORE_NAME], "readwrite").objectStore(IDBFS.DB_STORE_NAME);
        IDBFS.storeRemoteEntry(store, path, entry, function() {});
        // Committed now, not when the page next idles, which it never does.
        if (store.transaction.commit) store.transaction.commit();
      });
    });
  });
  Module["onRuntimeInitialized"] = function() {
    running = true;
    Promise.resolve(ccall("main", "number", ["number", "number"], [0, 0], { async: true })).then(function(status) {
      running = false;
      FS.syncfs(false, function(error) {
        if (error) console.warn("Quarvel: the best score cannot be kept in the browser's storage:", error);
        if (Module["onGameEnded"]) Module["onGameEnded"](status);
      });
    });
  };
})();
