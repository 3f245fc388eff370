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

  // SDL sizes the drawing buffer as the canvas's CSS size times the pixel ratio, cut down to whole
  // pixels, so a canvas 914.98 CSS px wide got a buffer of 914 and a stretched, soft picture. For
  // the canvas this answers a size that the cut brings to the nearest pixel (915) instead.
  emscripten_get_element_css_size__deps: ['$findEventTarget', 'emscripten_get_device_pixel_ratio'],
  emscripten_get_element_css_size: function(target, width, height) {
    target = target ? findEventTarget(target) : Module['canvas'];
    if (!target) return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    var rect = target.getBoundingClientRect();
    var w = rect.width, h = rect.height;
    if (target === Module['canvas']) {
      var r = Module['pawdashOnePixelPerCss'] ? 1 : _emscripten_get_device_pixel_ratio();
      w = (Math.round(w * r) + 0.001) / r;
      h = (Math.round(h * r) + 0.001) / r;
    }
    HEAPF64[width >> 3] = w;
    HEAPF64[height >> 3] = h;
    return 0;
  },
});
