// The page's side of the browser build: what the game asks of the page (open an address, share a
// text, show a message, write the saves and kept races back to the browser's storage) and what the
// page may call in the game (Module._bikerace_tilt and the others below), bound to the running
// game's handle.
mergeInto(LibraryManager.library, {
  // SDL sizes the drawing buffer by this: the page's density (page.js, a budget of pixels a frame
  // that a phone's GPU can fill), one pixel a CSS pixel in a page without that rule.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var density = typeof Module['bikeraceDensity'] === 'function' ? Number(Module['bikeraceDensity']()) : 1;
    return isFinite(density) && density > 0 ? density : 1;
  },

  bikerace_js_open__sig: 'vi',
  bikerace_js_open: function(address) {
    var url = UTF8ToString(address);
    // A new tab that cannot reach back into the game's page.
    var tab = window.open(url, '_blank', 'noopener,noreferrer');
    if (!tab) out('open address: the browser kept the new tab from opening (' + url + ')');
  },

  bikerace_js_share__sig: 'vi',
  bikerace_js_share: function(text) {
    var message = UTF8ToString(text);
    function copy() {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(message).then(function() { out('share: the text is on the clipboard'); },
          function(e) { err('share: the clipboard refused the text (' + e + ')'); });
      } else {
        err('share: this browser can neither share nor copy');
      }
    }
    if (navigator.share) {
      navigator.share({ text: message }).then(function() { out('share: shared'); }, function(e) {
        // The player closing the share sheet is no reason to copy behind their back.
        if (e && e.name === 'AbortError') out('share: the player closed the share sheet');
        else copy();
      });
    } else {
      copy();
    }
  },

  bikerace_js_message__sig: 'vi',
  bikerace_js_message: function(text) {
    var message = UTF8ToString(text);
    err(message);
    if (typeof window !== 'undefined' && typeof window.bikeraceShowMessage === 'function') window.bikeraceShowMessage(message);
  },

  // The save folder written back to the browser's storage in two parts, each whole or not at all:
  // first the saves (prefs.json and its copies, the analytics lines), then the kept races in
  // replays/, so that a race too big for what the storage has left never costs the player a save.
  $bikeraceMirror__deps: ['$FS', '$IDBFS'],
  $bikeraceMirror: {
    isRace: function(path, mount) {
      var folder = mount.mountpoint + '/replays';
      return path === folder || path.indexOf(folder + '/') === 0;
    },
    // What of one part differs between the page's folder and the storage, written in one
    // transaction; done(error) once it has committed or failed.
    write: function(local, remote, part, done) {
      var paths = function(set) { return Object.keys(set.entries).filter(part); };
      var create = paths(local).filter(function(p) {
        var there = remote.entries[p];
        return !there || there['timestamp'].getTime() !== local.entries[p]['timestamp'].getTime();
      }).sort();
      var remove = paths(remote).filter(function(p) { return !local.entries[p]; }).sort().reverse();
      if (!create.length && !remove.length) return done(null);
      var transaction;
      try {
        transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return done(e);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var failed = null, ended = false;
      var end = function(e) { if (!ended) { ended = true; done(e); } };
      var fail = function(e) {
        if (!failed) failed = e || new DOMException('a write was refused', 'UnknownError');
        try { transaction.abort(); } catch (x) {}
      };
      transaction.oncomplete = function() { end(failed); };
      // A full quota is often told only here, when the transaction cannot commit.
      transaction.onabort = function() { end(transaction.error || failed || new DOMException('the write was aborted', 'AbortError')); };
      create.forEach(function(p) {
        IDBFS.loadLocalEntry(p, function(e, entry) {
          if (e) return fail(e);
          IDBFS.storeRemoteEntry(store, p, entry, function(e) { if (e) fail(e); });
        });
      });
      remove.forEach(function(p) { IDBFS.removeRemoteEntry(store, p, function(e) { if (e) fail(e); }); });
    },
  },

  bikerace_js_sync__deps: ['$FS', '$IDBFS', '$bikeraceMirror'],
  bikerace_js_sync: function() {
    var state = Module.bikeraceSync ||
      (Module.bikeraceSync = { busy: false, again: false, failing: false, racesFailing: false });
    if (state.busy) { state.again = true; return; }
    var node;
    try { node = FS.lookupPath('/save').node; } catch (e) { return; }
    // No storage, or storage that could not be read: the folder is the page's alone.
    var mount = node.mount;
    if (!mount || mount.type !== IDBFS || mount.mountpoint !== '/save') return;
    state.busy = true;
    var nameOf = function(e) { return (e && (e.name || e.message)) || String(e); };
    var savesDone = function(e) {
      if (e) {
        // A full quota is like a full disk: said once, and the game goes on with what it has.
        if (!state.failing) {
          var why = nameOf(e);
          err('save: the browser\'s storage refused the saves (' + why + '); the game goes on and tries again at the next save');
          if (typeof window !== 'undefined' && typeof window.bikeraceShowMessage === 'function')
            window.bikeraceShowMessage(why === 'QuotaExceededError'
              ? 'The browser\'s storage is full: your progress is not being saved. The game goes on and saves again once there is room.'
              : 'The browser\'s storage refused your progress (' + why + '): it is not being saved. The game goes on and tries again at the next save.');
        }
        state.failing = true;
      } else if (state.failing) {
        out('save: the browser\'s storage takes the saves again');
        state.failing = false;
      }
    };
    var racesDone = function(e) {
      if (e) {
        if (!state.racesFailing)
          err('save: the browser\'s storage refused the kept best races (' + nameOf(e) + '); the progress is saved, ' +
              'the races are kept for this visit and written again at the next save');
        state.racesFailing = true;
      } else if (state.racesFailing) {
        out('save: the browser\'s storage takes the kept best races again');
        state.racesFailing = false;
      }
    };
    var finish = function() {
      state.busy = false;
      if (state.again) { state.again = false; _bikerace_js_sync(); }
    };
    try {
      IDBFS.getLocalSet(mount, function(e, local) {
        if (e) { savesDone(e); return finish(); }
        IDBFS.getRemoteSet(mount, function(e, remote) {
          if (e) { savesDone(e); return finish(); }
          var saves = function(p) { return !bikeraceMirror.isRace(p, mount); };
          var races = function(p) { return bikeraceMirror.isRace(p, mount); };
          bikeraceMirror.write(local, remote, saves, function(e) {
            savesDone(e);
            bikeraceMirror.write(local, remote, races, function(e) {
              racesDone(e);
              finish();
            });
          });
        });
      });
    } catch (e) {
      // Never left busy: the next save tries again.
      savesDone(e);
      finish();
    }
  },

  $bikeraceExports__deps: ['$IDBFS', '$FS'],
  $bikeraceExports: {},
  $bikeraceExports__postset:
    'Module["IDBFS"] = IDBFS;' +
    'Module["bikeraceResumeAudio"] = function() {' +
    '  var sdl = Module["SDL2"]; if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();' +
    '};' +
    'Module["_bikerace_tilt"] = function(x, y, z) {' +
    '  if (Module.bikeraceHandle) Module["_bikerace_web_tilt"](Module.bikeraceHandle, x, y, z);' +
    '};' +
    'Module["_bikerace_page_hidden"] = function() {' +
    '  if (Module.bikeraceHandle) Module["_bikerace_web_page_hidden"](Module.bikeraceHandle);' +
    '};' +
    'Module["_bikerace_button_at"] = function(name) {' +
    '  return Module.bikeraceHandle ? Module["_bikerace_web_button_at"](Module.bikeraceHandle, name) : 0;' +
    '};' +
    'Module["_bikerace_layout"] = function() {' +
    '  return Module.bikeraceHandle ? Module["_bikerace_web_layout"](Module.bikeraceHandle) : 0;' +
    '};' +
    'Module["_bikerace_probe"] = function() {' +
    '  return Module.bikeraceHandle ? Module["_bikerace_web_probe"](Module.bikeraceHandle) : 0;' +
    '};',
});
