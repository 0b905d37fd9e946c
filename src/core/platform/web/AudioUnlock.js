// Browsers keep a page's sound suspended until the player touches it. OpenAL's output is an
// AudioContext made when the game starts; every one made is remembered and resumed on the first
// touch, click or key, from inside that event as browsers require.
(function () {
  var Original = window.AudioContext || window.webkitAudioContext;
  if (!Original) return;
  var contexts = [];
  function RememberedAudioContext(options) {
    var context = new Original(options);
    contexts.push(context);
    return context;
  }
  RememberedAudioContext.prototype = Original.prototype;
  window.AudioContext = RememberedAudioContext;
  if (window.webkitAudioContext) window.webkitAudioContext = RememberedAudioContext;

  var events = ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown'];
  function unlock() {
    contexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
    if (contexts.length && contexts.every(function (context) { return context.state === 'running'; }))
      events.forEach(function (name) { document.removeEventListener(name, unlock, true); });
  }
  events.forEach(function (name) { document.addEventListener(name, unlock, true); });
  Module.brimozaAudioContexts = contexts;
})();
