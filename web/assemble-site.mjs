// Lays out the site a phone's browser plays: `node web/assemble-site.mjs PROGRAM SITE`.
// PROGRAM holds what emscripten linked (brimoza.js, brimoza.wasm, brimoza.data); SITE receives them
// under names made of their content's digest, so that a browser keeps each for good and a new build
// costs only the files that changed, beside the page, the manifest, the icons and the service worker,
// which are told those names. Every file that compresses is written compressed beside itself too
// (FILE.br, FILE.gz) for web/serve.mjs to send, and what an earlier build left in SITE goes.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const web = dirname(fileURLToPath(import.meta.url));
const [program, site] = process.argv.slice(2);
if (!program || !site) {
  console.error('usage: node web/assemble-site.mjs PROGRAM_FOLDER SITE_FOLDER');
  process.exit(2);
}
mkdirSync(site, { recursive: true });

const digestOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// emscripten gives the asset package a random id at every link, which only its IndexedDB package
// cache reads (not used here). The id is made of the rest of the script instead, so that a link
// that changed nothing in the script leaves it the same file.
const randomPackageId = /"package_uuid":"[0-9a-f-]{36}"/;
function withSteadyPackageId(script) {
  const text = script.toString('utf8');
  if (!randomPackageId.test(text)) {
    console.warn('site: brimoza.js has no package_uuid where it used to be; it will change at every link');
    return script;
  }
  const steady = digestOf(text.replace(randomPackageId, ''));
  return Buffer.from(text.replace(randomPackageId, `"package_uuid":"${steady}"`));
}

// The program's three files, each named by its digest: brimoza.0123456789abcdef.wasm.
const parts = {};
for (const kind of ['js', 'wasm', 'data']) {
  const from = join(program, `brimoza.${kind}`);
  if (!existsSync(from)) throw new Error(`${from} is missing: link the game first`);
  const bytes = kind === 'js' ? withSteadyPackageId(readFileSync(from)) : readFileSync(from);
  const name = `brimoza.${digestOf(bytes)}.${kind}`;
  if (!existsSync(join(site, name))) writeFileSync(join(site, name), bytes);
  parts[kind] = { url: name, size: bytes.length };
}

copyFileSync(join(web, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
execFileSync(process.execPath, [join(web, 'make-icons.mjs'), site], { stdio: 'inherit' });
const icons = ['icon-192.png', 'icon-512.png'];

// The page knows its program's names and sizes: it fetches them itself and shows the share that came.
const page = readFileSync(join(web, 'index.html'), 'utf8').replace('@PROGRAM@', JSON.stringify(parts));
writeFileSync(join(site, 'index.html'), page);

// The worker's cache holds the page's files by name; one named by its content is never fetched again.
// Its own text changes with every build, which is how the browser learns there is a new one.
const files = ['index.html', 'manifest.webmanifest', ...icons];
const version = digestOf(files.map((name) => digestOf(readFileSync(join(site, name))))
  .concat(Object.values(parts).map((part) => part.url)).join());
const offline = [{ url: './', named: false }, { url: 'manifest.webmanifest', named: false },
  ...icons.map((url) => ({ url, named: false })), ...Object.values(parts).map(({ url }) => ({ url, named: true }))];
const worker = readFileSync(join(web, 'service-worker.js'), 'utf8')
  .replace('@SITE_VERSION@', version).replace('@SITE_FILES@', JSON.stringify(offline));
writeFileSync(join(site, 'service-worker.js'), worker);

// PNG is compressed already; a file named by its content that has its compressed copies keeps them.
const kept = new Set([...files, 'service-worker.js', ...Object.values(parts).map((part) => part.url)]);
for (const name of [...kept]) {
  if (name.endsWith('.png')) continue;
  const bytes = readFileSync(join(site, name));
  const named = Object.values(parts).some((part) => part.url === name);
  const compressions = [
    { suffix: '.br', compress: () => brotliCompressSync(bytes, { params: {
      [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }) },
    { suffix: '.gz', compress: () => gzipSync(bytes, { level: 9 }) },
  ];
  for (const { suffix, compress } of compressions) {
    const target = join(site, name + suffix);
    if (named && existsSync(target)) {
      kept.add(name + suffix);
      continue;
    }
    const packed = compress();
    // Not worth a second file when it saves under a twentieth.
    if (packed.length > bytes.length * 0.95) {
      rmSync(target, { force: true });
      continue;
    }
    writeFileSync(target, packed);
    kept.add(name + suffix);
  }
}

for (const name of readdirSync(site)) {
  if (!kept.has(name)) rmSync(join(site, name), { recursive: true, force: true });
}
// What a first visit costs, each file in its smallest form.
const sent = [...kept].filter((name) => !/\.(br|gz)$/.test(name)).reduce((sum, name) => sum + Math.min(
  ...['', '.br', '.gz'].filter((suffix) => kept.has(name + suffix)).map((suffix) => readFileSync(join(site, name + suffix)).length)), 0);
console.log(`site: ${Object.values(parts).map((part) => part.url).join(', ')}; ${sent} bytes to send compressed`);
