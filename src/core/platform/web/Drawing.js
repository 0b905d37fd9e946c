// The game draws again only what changed since the last frame, as on the desktop, so the page's
// canvas must keep its pixels from one frame to the next. Its WebGL context is made here, before the
// game starts, with the drawing buffer preserved; SDL's own request for a context then gets this one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.canvas.getContext('webgl', {
    alpha: false, depth: false, stencil: false, antialias: false, preserveDrawingBuffer: true,
  });
});
