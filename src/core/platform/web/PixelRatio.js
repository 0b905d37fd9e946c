// The canvas is drawn at the device's pixel ratio, but at no more than two pixels to a CSS pixel.
// A phone at three draws more than twice the pixels of one at two, and the browser sends all of
// them to the screen each frame, however little of them the game drew again: in flight that halves
// the frame rate, while the flat shapes and text look the same at two. SDL asks this, and only this,
// for the ratio, when the window is made and at each resize, so the canvas's size, the game's
// output size and where a finger lands all agree.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Math.min(window.devicePixelRatio || 1, 2);
  },
});
