// The data folder /data is an emscripten file system in memory, mirrored to the browser's IndexedDB:
// it is filled from there before the game starts, and copied back after each committed write. When
// the browser refuses (some private modes, storage turned off, no IndexedDB at all), the game plays
// on in memory.
// Every tab and an installed copy of the site share that IndexedDB, while each holds its own copy of
// the folder and writes all of it back: two copies writing would undo each other's progress. So only
// the copy holding the site's Web Lock writes; another one reads the progress, says the game is open
// elsewhere, and writes nothing. The browser drops the lock when its page goes, however it goes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = Module.brimozaStorage = {
    refusal: null,     // why the browser keeps nothing, once it said so
    reported: false,
    copying: false,
    again: false,
    // Another copy of the game holds the lock and is the one that writes. Only asked once the
    // progress was loaded, so a page that keeps nothing never blocks another.
    heldElsewhere: false,
    // This page holds the lock (or the browser has none to hold): only such a page writes, and only
    // once the progress has been read, so a page still loading never copies an empty folder back.
    writer: false,
    refuse: function (error) {
      storage.refusal = String(error && error.message || error);
    },
    // Why the writes of this page will not last, the first time it is called after that became
    // known; else null, and the folder is on its way to IndexedDB.
    persist: function () {
      if (storage.refusal !== null || storage.heldElsewhere) {
        if (storage.reported) return null;
        storage.reported = true;
        return storage.refusal !== null ? 'the browser keeps no data for this site: ' + storage.refusal
          : 'the game is open in another tab or window, which keeps the progress';
      }
      storage.copy();
      return null;
    },
    // A page that found the game open elsewhere when it started.
    openElsewhere: function () {
      return storage.heldElsewhere;
    },
    copy: function () {
      if (storage.copying) {
        storage.again = true;
        return;
      }
      storage.copying = true;
      FS.syncfs(false, function (error) {
        storage.copying = false;
        if (error) storage.refuse(error);
        else if (storage.again) {
          storage.again = false;
          storage.copy();
        }
      });
    }
  };
  FS.mkdir('/data');
  // IDBFS asserts, and so stops the whole game, where there is no IndexedDB to ask.
  var indexedDBThere;
  try {
    indexedDBThere = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (error) {
    indexedDBThere = true;  // it is there but refuses: the load below finds out why
  }
  if (!indexedDBThere) {
    storage.refuse('this browser has no IndexedDB');
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (error) {
    storage.refuse(error);
    return;
  }
  addRunDependency('brimoza-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      storage.refuse(error);
      removeRunDependency('brimoza-storage');
      return;
    }
    takeTheLock();
  });

  function takeTheLock() {
    if (!navigator.locks) {
      console.warn('Brimoza: this browser cannot tell whether the game is open in another tab');
      storage.writer = true;
      removeRunDependency('brimoza-storage');
      return;
    }
    // A page reloaded, or restarted into a new build, asks before the page it replaces has let go:
    // the lock is waited for a little before another copy is taken to hold it.
    var waiting = new AbortController();
    var giveUp = setTimeout(function () { waiting.abort(); }, 2000);
    navigator.locks.request('brimoza-data', { signal: waiting.signal }, function () {
      clearTimeout(giveUp);
      storage.writer = true;
      removeRunDependency('brimoza-storage');
      // Held for as long as the page lives.
      return new Promise(function () {});
    }).catch(function (error) {
      if (error && error.name === 'AbortError') storage.heldElsewhere = true;
      else console.warn('Brimoza: cannot ask whether the game is open in another tab: ' + error);
      removeRunDependency('brimoza-storage');
    });
  }

  // A tab put away may be closed without another chance.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && storage.refusal === null && storage.writer) storage.copy();
  });
});
