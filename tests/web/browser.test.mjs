// The web build played in a headless Chromium as on a phone: 390x844 CSS pixels at a pixel ratio of
// 3, touch only. A first visit accepts the privacy dialog (sound runs from then on), chooses Russian
// and wins the tutorial with a finger drag, after a drag the system cancels has launched nothing; a
// reload keeps the progress and the language, the canvas is drawn at no more than twice its CSS size
// however fine the screen, and a phone turned sideways is asked to turn back, a wide desktop window
// not; offline,
// the game still starts; where the browser keeps nothing, the game says so once and plays on.
// Screenshots go to BRIMOZA_WEB_TEST_OUT; the speed and size figures are printed.
//   BRIMOZA_SITE       the built site (build-web/site)
//   BRIMOZA_CHROMIUM   the browser, else chromium on PATH
//   PLAYWRIGHT_CORE    the playwright-core package folder
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.BRIMOZA_SITE || join(root, 'build-web/site'));
const out = resolve(process.env.BRIMOZA_WEB_TEST_OUT || join(root, 'build-web/browser-test'));
const { chromium } = await import(pathToFileURL(join(process.env.PLAYWRIGHT_CORE, 'index.mjs')));

const Canvas = { width: 540, height: 960 };
// The phone's pixel ratio, and the most pixels the page's canvas has to a CSS pixel.
const PixelRatio = 3;
const MostCanvasRatio = 2;
const drawnRatio = Math.min(PixelRatio, MostCanvasRatio);
const tutorial = JSON.parse(readFileSync(join(root, 'assets/levels', 'level01.json'), 'utf8'));

function findChromium() {
  if (process.env.BRIMOZA_CHROMIUM) return process.env.BRIMOZA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* not this name */ }
  }
  throw new Error('no chromium on PATH; set BRIMOZA_CHROMIUM');
}

let server, address, context, page, profile;
// Per step: how long each browser frame callback (the game's frame) took, in milliseconds.
const figures = {};

before(async () => {
  mkdirSync(out, { recursive: true });
  server = spawn(process.execPath, [join(root, 'web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  address = await new Promise((done, fail) => {
    server.stdout.on('data', (text) => {
      const found = /serving (\S+)/.exec(String(text));
      if (found) done(found[1]);
    });
    server.on('exit', (code) => fail(new Error(`the site server stopped (${code})`)));
  });
  profile = mkdtempSync(join(tmpdir(), 'brimoza-chromium-'));
  // Flags for a machine with no network but loopback: nothing reaches out at start.
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: PixelRatio, isMobile: true, hasTouch: true,
  });
  // Times every frame callback, and the time from one to the next (what the player sees as the frame
  // rate, the browser's drawing included); the game's main loop is the only one on the page.
  await context.addInitScript(() => {
    const frames = window.brimozaFrameTimes = [];
    const gaps = window.brimozaFrameGaps = [];
    let last;
    const original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => original((now) => {
      if (last !== undefined) gaps.push(now - last);
      last = now;
      const start = performance.now();
      callback(now);
      frames.push(performance.now() - start);
      if (window.brimozaFirstFrame === undefined && window.Module && Module.calledRun) window.brimozaFirstFrame = performance.now();
    });
  });
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => console.log('page error:', error.message));
});

after(async () => {
  await context?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
  console.log('figures:', JSON.stringify(figures, null, 1));
});

async function state() {
  return page.evaluate(() => (window.Module && Module.calledRun && Module._brimoza_state
    ? JSON.parse(Module.ccall('brimoza_state', 'string', [], [])) : null));
}

async function waitFor(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await state();
    if (last && check(last)) return last;
    await page.waitForTimeout(100);
  }
  const shown = last ? last.widgets.map((widget) => widget.name).join(', ') : 'no game running';
  throw new Error(`waited ${seconds} s for ${what}; scene ${last?.scene}, shown: ${shown}`);
}

const widget = (now, name) => now.widgets.findLast((shown) => shown.name === name);
const shown = (name) => (now) => widget(now, name) !== undefined;

// The canvas point in CSS pixels: the game letterboxes its 540x960 canvas into the page.
async function onPage([x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / Canvas.width, box.height / Canvas.height);
  return {
    x: box.x + (box.width - Canvas.width * scale) / 2 + x * scale,
    y: box.y + (box.height - Canvas.height * scale) / 2 + y * scale,
  };
}

async function tap(name) {
  const now = await waitFor(`${name} to show`, shown(name));
  const at = await onPage([widget(now, name).x, widget(now, name).y]);
  await page.touchscreen.tap(at.x, at.y);
}

async function screenshot(name) {
  await page.screenshot({ path: join(out, `${name}.png`) });
}

// The time from navigation to the end of the game's first frame, and what came over the network.
async function load(how) {
  if (how === 'reload') await page.reload();
  else await page.goto(address);
  await waitFor('the game to run', (now) => now.scene !== undefined);
  await page.waitForFunction(() => window.brimozaFirstFrame !== undefined);
  return page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const resources = performance.getEntriesByType('resource');
    return {
      firstFrameMs: Math.round(window.brimozaFirstFrame),
      transferredBytes: resources.reduce((sum, entry) => sum + entry.transferSize, navigation.transferSize),
    };
  });
}

// The canvas's backing store, in device pixels.
async function canvasSize() {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return { width: canvas.width, height: canvas.height };
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}

test('a first visit: privacy dialog, Russian, and the tutorial won with a finger', async () => {
  figures.coldLoad = await load('goto');
  assert.deepEqual(await canvasSize(), { width: 390 * drawnRatio, height: 844 * drawnRatio });
  await waitFor('the privacy dialog', shown('AdPrivacyAccept'));
  await screenshot('1-privacy-dialog');
  // The game's sound output is open; headless Chromium does not hold it back before a touch as a
  // phone does, so what is checked is that it runs once the page was touched.
  assert.ok(await page.evaluate(() => Module.brimozaAudioContexts.length > 0), 'OpenAL opened an output');
  await tap('AdPrivacyAccept');
  await page.waitForFunction(() => Module.brimozaAudioContexts.every((audio) => audio.state === 'running'), null,
    { timeout: 5000 });

  await waitFor('the language panel', shown('LanguageSubmit'));
  // The panel comes in with an animation; a tap counts once it has settled.
  await page.waitForTimeout(1000);
  await tap('RussianToggle');
  // The tick moves to the Russian choice: it is drawn right after that choice's ring.
  await waitFor('Russian to be ticked', (seen) => {
    const names = seen.widgets.map((shown) => shown.name);
    return names[names.indexOf('RussianToggleRing') + 1] === 'Checkmark';
  }, 5);
  await screenshot('2-language-russian');
  await tap('LanguageSubmit');
  // The title is filled on the level's first frame, in the language chosen.
  let now = await waitFor('the tutorial level titled in Russian',
    (seen) => seen.scene === 2 && seen.widgets.some((shown) => shown.name === 'LevelTitle' && /Уровень/.test(shown.text)));
  assert.equal(now.prefs.language, 1);
  assert.equal(now.prefs.reducedMotion, 0, 'a browser that asks for no less motion gets full motion');
  // The overlay lifts and the tutorial's hand comes in before a launch counts.
  await page.waitForTimeout(1500);
  await screenshot('3-tutorial');

  // A drag as a thumb makes it: down near the ball, along to the hint's aim point, held, lifted.
  const aim = await page.evaluate((degrees) => JSON.parse(Module.ccall('brimoza_aim_point', 'string',
    ['number'], [degrees])), tutorial.hint.degrees);
  assert.ok(aim, 'the tutorial level gives an aim point');
  const end = await onPage(aim);
  const start = { x: end.x - 30, y: end.y + 40 };
  const touch = await context.newCDPSession(page);
  const finger = (type, at) => touch.send('Input.dispatchTouchEvent',
    { type, touchPoints: at ? [{ x: Math.round(at.x), y: Math.round(at.y), id: 1 }] : [] });
  const drag = async () => {
    await finger('touchStart', start);
    for (let step = 1; step <= 10; step++) {
      await finger('touchMove', { x: start.x + (end.x - start.x) * step / 10, y: start.y + (end.y - start.y) * step / 10 });
      await page.waitForTimeout(16);
    }
    await page.waitForTimeout(150);
  };
  // The same drag taken over by the system (a gesture, the notification shade) launches nothing: the
  // words on how to aim, gone at a launch, stay.
  await drag();
  await finger('touchCancel');
  await page.waitForTimeout(1000);
  assert.ok(shown('TutorialAimText')(await state()), 'a cancelled touch launched the ball');

  await drag();
  await screenshot('4-aiming');
  await page.evaluate(() => { window.brimozaFrameTimes.length = 0; window.brimozaFrameGaps.length = 0; });
  await finger('touchEnd');

  // The first two seconds of the flight, when the most moves.
  await page.waitForTimeout(2000);
  const [inFlight, gaps] = await page.evaluate(() => [[...window.brimozaFrameTimes], [...window.brimozaFrameGaps]]);
  figures.flightFrameMs = { median: median(inFlight), worst: Math.max(...inFlight), frames: inFlight.length };
  figures.flightFrameGapsMs = { median: median(gaps), over20msPercent: Math.round(100 * gaps.filter((gap) => gap > 20).length / gaps.length) };
  await screenshot('5-in-flight');
  now = await waitFor('the tutorial to be won', (seen) => JSON.parse(seen.prefs.PlayerData || '{}')
    .LevelsProperty?.[0]?.iC === true, 15);
  assert.equal(now.prefs.isTutorial, 2);
  await waitFor('the level-complete panel', shown('LevelCompletePanel'), 15);
  await screenshot('6-tutorial-won');
  figures.memory = await page.evaluate(() => ({
    wasmHeapMB: Math.round(Module.HEAP8.length / 1048576),
    jsHeapMB: performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null,
  }));
});

test('a reload keeps the progress and the language; a phone on its side is asked to turn', async () => {
  figures.warmLoad = await load('reload');
  const now = await waitFor('the menu', (seen) => seen.scene === 1 && shown('PlayButton')(seen));
  assert.equal(now.prefs.language, 1, 'the language chosen is still Russian');
  assert.equal(JSON.parse(now.prefs.PlayerData).LevelsProperty[0].iC, true, 'the tutorial is still won');
  assert.ok(now.widgets.some((seen) => /[а-яА-Я]/.test(seen.text || '')), 'the menu speaks Russian');
  await screenshot('7-reloaded-menu');

  // Turned on its side, the phone shows the turn screen in the player's language over the game,
  // whose canvas still follows the page.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.locator('#turn-text', { hasText: 'Поверните телефон' }).waitFor({ timeout: 5000 });
  await page.waitForFunction((width) => document.getElementById('canvas').width === width, 844 * drawnRatio,
    { timeout: 5000 });
  assert.equal((await canvasSize()).height, 390 * drawnRatio);
  await screenshot('7b-turned-sideways');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction((height) => document.getElementById('canvas').height === height, 844 * drawnRatio,
    { timeout: 5000 });
  assert.ok(await page.locator('#turn').isHidden(), 'upright, the turn screen is gone');

  // A desktop window as short and wide, with a mouse and no touch, keeps the game letterboxed. The
  // browser gives a page its touch again at each load, so it is taken away once the page is there.
  const desktop = await context.newPage();
  try {
    await desktop.goto(address, { waitUntil: 'domcontentloaded' });
    const emulation = await context.newCDPSession(desktop);
    await emulation.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await emulation.send('Emulation.setDeviceMetricsOverride', { width: 1000, height: 500, deviceScaleFactor: 1, mobile: false });
    await desktop.waitForFunction(() => !matchMedia('(pointer: coarse)').matches, null, { timeout: 5000 });
    assert.ok(await desktop.locator('#turn').isHidden(), 'a wide desktop window shows the game');
  } finally {
    await desktop.close();
  }
});

test('offline, the game still starts', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  try {
    figures.offlineLoad = await load('reload');
    const now = await waitFor('the menu offline', (seen) => seen.scene === 1 && shown('PlayButton')(seen));
    assert.equal(now.prefs.language, 1);
    await screenshot('8-offline-menu');
  } finally {
    await context.setOffline(false);
  }
});

test('where the browser keeps nothing, the game says so once and plays on', async () => {
  // A page of its own on which IndexedDB is refused, as some private modes do; the helpers use `page`.
  page = await context.newPage();
  await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', {
    get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
  }));
  // Nothing kept makes every visit a first one: it takes the browser's wish for less motion.
  await page.emulateMedia({ reducedMotion: 'reduce' });
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  await load('goto');
  await tap('AdPrivacyAccept');
  // The first write finds the storage refused; the player is told on the menu, as on a desktop
  // whose disk cannot be written.
  let now = await waitFor('the notice that progress is not kept',
    (seen) => /cannot be saved/.test(widget(seen, 'InformationText')?.text));
  await screenshot('9-no-storage-notice');
  await tap('InformationClose');
  // The notice fades out; the language panel under it takes taps once it has gone.
  await page.waitForTimeout(500);
  await tap('EnglishToggle');
  await tap('LanguageSubmit');
  now = await waitFor('the tutorial level', (seen) => seen.scene === 2, 20);
  assert.equal(now.prefs.language, 0, 'choices still hold for this visit');
  assert.equal(now.prefs.reducedMotion, 1, 'the browser asks for less motion, and the first visit takes it');
  const said = now.log.filter((line) => line.startsWith('Store: cannot keep /data/prefs.sqlite'));
  assert.equal(said.length, 1, `said once: ${JSON.stringify(now.log)}`);
  assert.ok(warnings.some((text) => text.includes('progress cannot be kept')), 'the console says why');
});
