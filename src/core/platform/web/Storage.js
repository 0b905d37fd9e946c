// The data folder /data is an emscripten file system in memory, mirrored to the browser's IndexedDB:
// it is filled from there before the game starts, and copied back after each committed write. When
// the browser refuses (some private modes, storage turned off), the game plays on in memory.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var storage = Module.brimozaStorage = {
    refusal: null,     // why the browser keeps nothing, once it said so
    reported: false,
    copying: false,
    again: false,
    // Said once, by the game's store, when it first writes (its log reaches the console too).
    refuse: function (error) {
      storage.refusal = String(error && error.message || error);
    },
    // Why the browser keeps nothing, the first time it is called after a refusal; else null.
    persist: function () {
      if (storage.refusal !== null) {
        if (storage.reported) return null;
        storage.reported = true;
        return storage.refusal;
      }
      if (storage.copying) {
        storage.again = true;
        return null;
      }
      storage.copying = true;
      FS.syncfs(false, function (error) {
        storage.copying = false;
        if (error) storage.refuse(error);
        else if (storage.again) {
          storage.again = false;
          storage.persist();
        }
      });
      return null;
    }
  };
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (error) {
    storage.refuse(error);
    return;
  }
  addRunDependency('brimoza-storage');
  FS.syncfs(true, function (error) {
    if (error) storage.refuse(error);
    removeRunDependency('brimoza-storage');
  });
  // A tab put away may be closed without another chance.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.persist();
  });
});
