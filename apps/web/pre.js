// Runs inside the game's module before it starts: the save folder on IndexedDB, its syncing, and two runtime
// helpers the SDL of this compiler expects from a newer runtime.

// SDL starts its audio context suspended until the page is touched; the page resumes it on the first touch.
function autoResumeAudioContext(ctx) {
  Module.patrolAudioContext = ctx;
}

function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}

// /save is IndexedDB: read in before main() runs; a browser without storage (private mode, quota) leaves it in
// memory and the game says that progress will not be saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  Module.patrolSaveAvailable = false;
  // Without IndexedDB at all the file system's IndexedDB layer would end the whole game: the save stays in memory.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    console.warn('web: no IndexedDB for the save in this browser');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    console.warn('web: no IndexedDB for the save: ' + e);
    return;
  }
  addRunDependency('patrol-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('web: the save could not be read from IndexedDB: ' + err);
    Module.patrolSaveAvailable = !err;
    removeRunDependency('patrol-save');
  });
});

// Writes the save folder to IndexedDB; a request during a sync runs once that one ends.
// patrolSyncs counts the finished writes; patrolSyncIdle() says none is under way or waiting.
(function () {
  var again = false;
  Module.patrolSyncs = 0;
  Module.patrolSyncRunning = false;
  Module.patrolSyncIdle = function () { return !Module.patrolSyncRunning && !again; };
  Module.patrolSync = function () {
    if (!Module.patrolSaveAvailable) return;
    if (Module.patrolSyncRunning) { again = true; return; }
    Module.patrolSyncRunning = true;
    FS.syncfs(false, function (err) {
      Module.patrolSyncRunning = false;
      if (err) console.warn('web: the save could not be written to IndexedDB: ' + err);
      else Module.patrolSyncs++;
      if (again) { again = false; Module.patrolSync(); }
    });
  };
})();
