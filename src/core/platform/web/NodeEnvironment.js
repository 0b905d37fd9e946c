// Under node the game reads its settings (BRIMOZA_ASSETS, ALSOFT_DRIVERS) from the real environment,
// as the desktop game does; emscripten otherwise gives it a fixed one of its own.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, process.env);
});
