// The page's side of the browser build: what the game asks of the page (open an address, share a
// text, show a message, write the saves back to the browser's storage) and what the page may call
// in the game (Module._bikerace_tilt and the others below), bound to the running game's handle.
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

  bikerace_js_sync__deps: ['$FS'],
  bikerace_js_sync: function() {
    var state = Module.bikeraceSync || (Module.bikeraceSync = { busy: false, again: false, failing: false });
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    FS.syncfs(false, function(e) {
      state.busy = false;
      if (e) {
        // A full quota is like a full disk: said once, and the game goes on with what it has.
        if (!state.failing) {
          var why = e.name || e.message || e;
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
      if (state.again) { state.again = false; _bikerace_js_sync(); }
    });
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
