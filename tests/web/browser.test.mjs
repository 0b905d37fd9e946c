// The web build played in a headless Chromium as on a phone: 390x844 CSS pixels at a pixel ratio of
// 3, touch only. A first visit accepts the privacy dialog (sound runs from then on), chooses Russian
// and wins the tutorial with a finger drag, after a drag the system cancels has launched nothing; a
// reload keeps the progress and the language, the canvas is drawn at no more than twice its CSS size
// however fine the screen, and a phone turned sideways is asked to turn back, a wide desktop window
// not; offline,
// the game still starts; a new build costs only the files it changed, and the player is offered a
// restart into it; a second tab says the game is open in the first and writes nothing, until a
// reload after the first has closed; progress exported as a download comes back whole when pasted
// in on a fresh profile; where the browser keeps nothing, or has no IndexedDB at all, the game says
// so once and plays on. The server's log counts every byte it sends: a first visit sends each file
// once, compressed. Last, the first frame is timed on two phone links, fresh.
// Screenshots go to BRIMOZA_WEB_TEST_OUT; the speed and size figures are printed.
//   BRIMOZA_SITE       the built site (build-web/site)
//   BRIMOZA_CHROMIUM   the browser, else chromium on PATH
//   PLAYWRIGHT_CORE    the playwright-core package folder
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import { appendFileSync, copyFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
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

let server, address, context, page, profile, work;
// Per step: how long each browser frame callback (the game's frame) took, in milliseconds.
const figures = {};
// Every answer the server sent, as its log says: status, path, encoding and bytes with the headers.
const sent = [];
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: PixelRatio, isMobile: true, hasTouch: true };
// Flags for a machine with no network but loopback: nothing reaches out at start.
const browserArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

// Serves FOLDER on PORT (0: a free one), its log going to `sent`.
function startServer(folder, port = 0) {
  const child = spawn(process.execPath, [join(root, 'web/serve.mjs'), folder, String(port), '--log'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    let said = '';
    child.stdout.on('data', (text) => {
      const lines = (said + text).split('\n');
      said = lines.pop();
      for (const line of lines) {
        const serving = /^serving (\S+)/.exec(line);
        if (serving) done({ child, address: serving[1] });
        const answer = /^sent (\d+) (\S+) (\S+) (\d+)$/.exec(line);
        if (answer) sent.push({ status: Number(answer[1]), path: answer[2], encoding: answer[3], bytes: Number(answer[4]) });
      }
    });
    child.on('exit', (code) => fail(new Error(`the site server stopped (${code})`)));
  });
}

// What the server sent since the last call, once it has sent nothing for half a second.
async function takeSent() {
  for (let count = -1; count !== sent.length;) {
    count = sent.length;
    await new Promise((wake) => setTimeout(wake, 500));
  }
  return sent.splice(0);
}

const filesSent = (answers) => answers.filter((answer) => answer.status === 200).map((answer) => answer.path).sort();
const bytesOf = (answers) => answers.reduce((sum, answer) => sum + answer.bytes, 0);

// Times every frame callback, and the time from one to the next (what the player sees as the frame
// rate, the browser's drawing included); the game's main loop is the only one on the page.
function timeFrames() {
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
}

// The program's files of the site in FOLDER, as its page names them.
function programOf(folder) {
  const named = /var program = (\{.*\});/.exec(readFileSync(join(folder, 'index.html'), 'utf8'));
  assert.ok(named, `${folder}/index.html names no program`);
  return JSON.parse(named[1]);
}

before(async () => {
  mkdirSync(out, { recursive: true });
  work = mkdtempSync(join(tmpdir(), 'brimoza-web-test-'));
  ({ child: server, address } = await startServer(site));
  profile = join(work, 'profile');
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: browserArgs, ...phone,
  });
  // Counts the game's requests that the browser keep the site's storage.
  await context.addInitScript(() => {
    const storage = navigator.storage;
    const persist = storage.persist.bind(storage);
    storage.persist = () => {
      window.brimozaPersistAsked = (window.brimozaPersistAsked || 0) + 1;
      return persist();
    };
  });
  await context.addInitScript(timeFrames);
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => console.log('page error:', error.message));
});

after(async () => {
  await context?.close();
  server?.kill();
  if (work) rmSync(work, { recursive: true, force: true });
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

// The panels change behind the loading overlay; a tap counts once it has lifted, so one that lands
// before is made again.
async function openSettings() {
  for (let tries = 1; ; tries++) {
    await tap('SettingsButton');
    try {
      await waitFor('the settings', shown('SoundButton'), 3);
      break;
    } catch (error) {
      if (tries === 3) throw error;
    }
  }
  await page.waitForTimeout(1500);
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

// A drag on the tutorial level as a thumb makes it: down near the ball, along to the hint's aim
// point, held; `finger('touchEnd')` lifts it.
async function tutorialFinger() {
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
  return { finger, drag };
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
  assert.equal(now.reducedMotion, false, 'a browser that asks for no less motion gets full motion');
  assert.equal(now.prefs.reducedMotion, undefined, 'nothing is stored until the player chooses');
  // The overlay lifts and the tutorial's hand comes in before a launch counts.
  await page.waitForTimeout(1500);
  await screenshot('3-tutorial');

  const { finger, drag } = await tutorialFinger();
  // The same drag taken over by the system (a gesture, the notification shade) launches nothing: the
  // words on how to aim, gone at a launch, stay.
  await drag();
  await finger('touchCancel');
  await page.waitForTimeout(1000);
  assert.ok(shown('TutorialAimText')(await state()), 'a cancelled touch launched the ball');

  await drag();
  await screenshot('4-aiming');
  assert.equal(await page.evaluate(() => window.brimozaPersistAsked), undefined, 'kept storage asked for before a win');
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
  await page.waitForFunction(() => window.brimozaPersistAsked === 1, null, { timeout: 5000 });
  await waitFor('the level-complete panel', shown('LevelCompletePanel'), 15);
  await screenshot('6-tutorial-won');
  figures.memory = await page.evaluate(() => ({
    wasmHeapMB: Math.round(Module.HEAP8.length / 1048576),
    jsHeapMB: performance.memory ? Math.round(performance.memory.usedJSHeapSize / 1048576) : null,
  }));
});

test('a first visit sends each file of the site once, compressed where it compresses', async () => {
  // The worker starts once the game's downloads are kept, and keeps the rest of the site.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
  const visit = await takeSent();
  const files = filesSent(visit);
  assert.deepEqual(files.filter((path, at) => files.indexOf(path) !== at), [], 'sent more than once');
  const program = programOf(site);
  const siteFiles = ['/', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png', '/service-worker.js',
    ...Object.values(program).map((part) => `/${part.url}`)];
  assert.deepEqual(files.filter((path) => !siteFiles.includes(path)), [], 'sent files the site does not list');
  for (const path of Object.values(program).map((part) => `/${part.url}`).concat('/')) {
    assert.ok(files.includes(path), `${path} was not sent`);
  }
  const compressed = new Set(readdirSync(site).filter((name) => /\.(br|gz)$/.test(name))
    .map((name) => `/${name.replace(/\.(br|gz)$/, '')}`.replace(/^\/index\.html$/, '/')));
  for (const answer of visit.filter((sentFile) => sentFile.status === 200 && compressed.has(sentFile.path))) {
    assert.notEqual(answer.encoding, 'identity', `${answer.path} was sent uncompressed`);
  }
  figures.firstVisitSent = { bytes: bytesOf(visit), files: files.length, answers: visit.length };
});

test('a reload keeps the progress and the language; a phone on its side is asked to turn', async () => {
  figures.warmLoad = await load('reload');
  // Everything is kept: only the worker's own script is asked for, to look for a newer build.
  assert.deepEqual(filesSent(await takeSent()).filter((path) => path !== '/service-worker.js'), [],
    'a reload downloaded again');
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

test('a new build that changed one file sends only that file, and a tap restarts into it', async () => {
  // The second build: the site built again over the first, its asset package alone changed.
  const second = join(work, 'second-site'), program = join(work, 'program');
  cpSync(site, second, { recursive: true });
  mkdirSync(program);
  const first = programOf(site);
  for (const kind of ['js', 'wasm', 'data']) copyFileSync(join(site, first[kind].url), join(program, `brimoza.${kind}`));
  appendFileSync(join(program, 'brimoza.data'), 'past the last asset: a second build');
  execFileSync(process.execPath, [join(root, 'web/assemble-site.mjs'), program, second], { stdio: 'ignore' });
  const changed = programOf(second);
  assert.equal(changed.js.url, first.js.url);
  assert.equal(changed.wasm.url, first.wasm.url);
  assert.notEqual(changed.data.url, first.data.url);

  // Deployed at the same address; the game running from the worker's cache finds it and offers it.
  server.kill();
  await once(server, 'exit');
  await takeSent();
  ({ child: server } = await startServer(second, new URL(address).port));
  await load('reload');
  const offer = page.locator('#update');
  await offer.waitFor({ state: 'visible', timeout: 20000 });
  assert.match(await offer.textContent(), /новая версия/, 'offered in the language chosen, Russian');
  await screenshot('9-new-version-offered');
  const update = await takeSent();
  assert.deepEqual(filesSent(update), ['/', `/${changed.data.url}`, '/service-worker.js'].sort(),
    'the new build sent more than the files it changed and the two that name them');
  assert.notEqual(update.find((answer) => answer.path === `/${changed.data.url}`).encoding, 'identity');
  figures.newBuildSent = { bytes: bytesOf(update), files: filesSent(update).length };

  await offer.tap();
  await page.waitForFunction((name) => window.program?.data.url === name && window.brimozaFirstFrame !== undefined,
    changed.data.url, { timeout: 20000 });
  const now = await waitFor('the menu of the new build', (seen) => seen.scene === 1 && shown('PlayButton')(seen));
  assert.equal(now.prefs.language, 1, 'the progress and the language survive the update');
  assert.equal(await page.locator('#update').isVisible(), false);
  assert.deepEqual(filesSent(await takeSent()).filter((path) => path !== '/service-worker.js'), [],
    'the restart downloaded again');
});

test('a second copy says the game is open elsewhere and writes nothing; closing the first hands over', async () => {
  const first = page;
  const before = (await state()).prefs;
  page = await context.newPage();
  await load('goto');
  // In the player's language, which the second copy read from the progress it may not write.
  await waitFor('the notice that the game is open elsewhere',
    (seen) => /другой вкладке/.test(widget(seen, 'InformationText')?.text));
  await screenshot('12-open-elsewhere');
  const second = page;

  // The first copy goes on saving: its music switch is turned off. Then the second turns the sound
  // off, which is what used to write its stale copy of everything over the first one's.
  page = first;
  await first.bringToFront();
  await openSettings();
  await tap('MusicButton');
  await waitFor('the music switch to be saved', (seen) => seen.prefs.music !== before.music, 5);
  page = second;
  await second.bringToFront();
  await tap('InformationClose');
  await openSettings();
  await tap('SoundButton');
  const here = await waitFor('the sound switched here', (seen) => seen.prefs.sound !== before.sound, 5);
  assert.ok(here.log.some((line) => line.startsWith('Store: cannot keep /data/prefs.sqlite (the game is open in another tab')),
    'the second copy says why it keeps nothing');

  await first.close();
  await load('reload');
  let now = await waitFor('the menu', (seen) => seen.scene === 1 && shown('PlayButton')(seen));
  assert.equal(now.prefs.sound, before.sound, 'the second copy wrote nothing');
  assert.notEqual(now.prefs.music, before.music, 'the first copy\'s last save is there');
  assert.equal(JSON.parse(now.prefs.PlayerData).LevelsProperty[0].iC, true, 'the tutorial is still won');
  // The reloaded page took over: it is told nothing, and what it saves is kept.
  await page.waitForTimeout(1500);
  const told = widget(await state(), 'InformationText')?.text;
  assert.ok(!/другой вкладке/.test(told), `the page that took over is told nothing: ${told}`);
  await openSettings();
  await tap('SoundButton');
  await waitFor('the sound switched', (seen) => seen.prefs.sound !== before.sound, 5);
  await load('reload');
  now = await waitFor('the menu', (seen) => seen.scene === 1);
  assert.notEqual(now.prefs.sound, before.sound, 'the page that took over saves');
});

test('progress exported as a file and imported on a fresh profile comes back whole; a damaged code changes nothing', async () => {
  const from = (await state()).prefs;
  await openSettings();
  const [download] = await Promise.all([page.waitForEvent('download'), tap('ExportButton')]);
  assert.equal(download.suggestedFilename(), 'brimoza-progress.txt');
  const code = readFileSync(await download.path(), 'utf8').trim();
  await waitFor('the export message', (seen) => /brimoza-progress\.txt/.test(widget(seen, 'InformationText')?.text), 5);
  await screenshot('13-exported');

  // The same site under another name is another origin, with storage of its own: a fresh profile.
  page = await context.newPage();
  await page.goto(address.replace('127.0.0.1', 'localhost'));
  await tap('AdPrivacyAccept');
  await waitFor('the language panel', shown('LanguageSubmit'));
  await page.waitForTimeout(1000);
  await tap('LanguageSubmit');
  await waitFor('the tutorial level', (seen) => seen.scene === 2);
  // The tutorial is the way in: won, it leads to the menu.
  await page.waitForTimeout(1500);
  const { finger, drag } = await tutorialFinger();
  await drag();
  await finger('touchEnd');
  await waitFor('the level-complete panel', shown('LevelCompletePanelMenu'), 15);
  await page.waitForTimeout(1000);
  if (shown('InformationOK')(await state())) await tap('InformationOK');
  await tap('LevelCompletePanelMenu');
  await waitFor('the menu', (seen) => seen.scene === 1 && shown('PlayButton')(seen));
  await page.waitForTimeout(1000);
  const fresh = (await state()).prefs;

  page.once('dialog', (dialog) => dialog.accept(code.slice(0, -5)));
  await openSettings();
  await tap('ImportButton');
  let now = await waitFor('the damaged code refused', (seen) => /damaged/.test(widget(seen, 'InformationText')?.text), 5);
  assert.deepEqual(now.prefs, fresh, 'a damaged code changes nothing');
  await tap('InformationClose');
  // The message fades out; the settings under it take taps once it has gone.
  await page.waitForTimeout(500);
  page.once('dialog', (dialog) => dialog.accept(code));
  await tap('ImportButton');
  now = await waitFor('the progress imported', (seen) => seen.scene === 1 && !seen.widgets.some((shown) => shown.name === 'SettingsPanelBack')
    && /Прогресс импортирован/.test(widget(seen, 'InformationText')?.text), 10);
  await screenshot('14-imported');
  await load('reload');
  now = await waitFor('the menu', (seen) => seen.scene === 1);
  for (const key of ['PlayerData', 'language', 'sound', 'music', 'reducedMotion', 'isTutorial'])
    assert.deepEqual(now.prefs[key], from[key], key);
  await page.close();
});

test('without IndexedDB at all, the game says progress is not kept and plays on', async () => {
  page = await context.newPage();
  await page.addInitScript(() => { delete window.indexedDB; });
  await load('goto');
  assert.equal(await page.evaluate(() => typeof indexedDB), 'undefined');
  await tap('AdPrivacyAccept');
  await waitFor('the notice that progress is not kept', (seen) => /cannot be saved/.test(widget(seen, 'InformationText')?.text));
  await tap('InformationClose');
  await waitFor('the language panel', shown('LanguageSubmit'));
  await page.close();
});

test('where the browser keeps nothing, the game says so once and plays on', async () => {
  // A page of its own on which IndexedDB is refused, as some private modes do; the helpers use `page`.
  page = await context.newPage();
  await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', {
    get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
  }));
  // A player who never chose follows the browser's wish for less motion.
  await page.emulateMedia({ reducedMotion: 'reduce' });
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  await load('goto');
  await tap('AdPrivacyAccept');
  // The first write finds the storage refused; the player is told on the menu, as on a desktop
  // whose disk cannot be written.
  let now = await waitFor('the notice that progress is not kept',
    (seen) => /cannot be saved/.test(widget(seen, 'InformationText')?.text));
  await screenshot('10-no-storage-notice');
  await tap('InformationClose');
  // The notice fades out; the language panel under it takes taps once it has gone.
  await page.waitForTimeout(500);
  await tap('EnglishToggle');
  await tap('LanguageSubmit');
  now = await waitFor('the tutorial level', (seen) => seen.scene === 2, 20);
  assert.equal(now.prefs.language, 0, 'choices still hold for this visit');
  assert.equal(now.reducedMotion, true, 'the browser asks for less motion, and the game follows it');
  const said = now.log.filter((line) => line.startsWith('Store: cannot keep /data/prefs.sqlite'));
  assert.equal(said.length, 1, `said once: ${JSON.stringify(now.log)}`);
  const aboutStorage = warnings.filter((text) => /keeps no data|cannot be kept|prefs\.sqlite/.test(text));
  assert.deepEqual(aboutStorage, [said[0]], 'the console says why, once');
});

test('the first frame of a first visit on two phone links (figures only)', async () => {
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: browserArgs });
  try {
    figures.firstVisitOnLink = {};
    const links = [{ name: '9 Mbit/s, 85 ms', mbit: 9, upMbit: 1.5, latency: 85 },
      { name: '1.6 Mbit/s, 150 ms', mbit: 1.6, upMbit: 0.75, latency: 150 }];
    for (const link of links) {
      const fresh = await browser.newContext(phone);
      await fresh.addInitScript(timeFrames);
      const tab = await fresh.newPage();
      const devtools = await fresh.newCDPSession(tab);
      await devtools.send('Network.enable');
      await devtools.send('Network.emulateNetworkConditions', { offline: false, latency: link.latency,
        downloadThroughput: link.mbit * 125000, uploadThroughput: link.upMbit * 125000 });
      await devtools.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await takeSent();
      await tab.goto(address);
      // While it downloads, the page shows how much has come.
      const share = await tab.waitForFunction(() => {
        const shown = /Loading… (\d+) %/.exec(document.getElementById('status')?.textContent);
        const width = parseFloat(document.querySelector('#bar > div')?.style.width);
        return shown && Number(shown[1]) > 0 && Math.abs(width - Number(shown[1])) < 1 && Number(shown[1]);
      }, null, { timeout: 60000, polling: 50 });
      assert.ok(await share.jsonValue() < 100);
      if (link === links.at(-1)) await tab.screenshot({ path: join(out, '11-loading-on-a-slow-link.png') });
      await tab.waitForFunction(() => window.brimozaFirstFrame !== undefined, null, { timeout: 60000 });
      const firstFrameMs = Math.round(await tab.evaluate(() => window.brimozaFirstFrame));
      figures.firstVisitOnLink[link.name] = { firstFrameMs, cpuSlowdown: 4, bytesSent: bytesOf(await takeSent()) };
      await fresh.close();
    }
  } finally {
    await browser.close();
  }
});
