// The browser cancels a touch that the system takes over (a gesture, the notification shade, a
// call), but the game's SDL passes a touchcancel on as a lifted finger, the same as a touchend. The
// canvas is watched here for cancels, counted per finger, and the game takes one count for each
// lifted finger it is told of (core/platform/web/TouchCancel.cpp): a count there means the finger
// was cancelled, not lifted. Both listeners run before the next frame reads SDL's events, so which
// of them runs first does not matter.
(function () {
  var cancelled = {};
  function count(event) {
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var finger = event.changedTouches[i].identifier;
      cancelled[finger] = (cancelled[finger] || 0) + 1;
    }
  }
  Module.brimozaTakeCancelledTouch = function (finger) {
    if (!cancelled[finger]) return 0;
    if (--cancelled[finger] === 0) delete cancelled[finger];
    return 1;
  };
  var canvas = Module.canvas || document.getElementById('canvas');
  if (canvas) canvas.addEventListener('touchcancel', count, true);
})();
