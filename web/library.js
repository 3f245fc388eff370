// The page's own pieces of the emscripten runtime (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The drawing buffer follows the device's pixel ratio up to 2, and at most 1920x1080 pixels in
  // all: a sharper buffer costs a phone's GPU more than it shows. While frames are slow the page
  // lowers it further (Module.pawdashBufferLimit, never below 1: see the page's frame watch).
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var canvas = Module['canvas'];
    var w = (canvas && canvas.clientWidth) || window.innerWidth || 1;
    var h = (canvas && canvas.clientHeight) || window.innerHeight || 1;
    var best = Math.max(0.5, Math.min(ratio, 2.0, 1920 / Math.max(w, h), 1080 / Math.min(w, h)));
    Module['pawdashBestRatio'] = best;
    var limit = Module['pawdashBufferLimit'];
    return typeof limit == 'number' ? Math.min(best, Math.max(1.0, limit)) : best;
  },
});
