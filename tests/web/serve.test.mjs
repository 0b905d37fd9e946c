// The site server (web/serve.mjs) on loopback, as a phone's browser treats it: downloads dropped
// part-way, files it may not read, and a process out of file descriptors. The server must answer
// each with a status and go on serving, and a dropped download must not keep its file open. What it
// sends costs a phone: compressed where the site has it, and nothing again that the browser holds.
// Needs only node, not the WebAssembly build: the site here is a few files in a temporary folder.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  chmodSync, copyFileSync, mkdirSync, mkdtempSync, readdirSync, readlinkSync, rmSync, truncateSync, utimesSync,
  writeFileSync,
} from 'node:fs';
import { get } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const checkout = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const index = '<!doctype html><title>Brimoza</title>';
const servers = [];
const programName = 'brimoza.0123456789abcdef.wasm';
let work, site, serveScript;

// Root reads every file whatever its mode, so the server runs as nobody when the tests run as root.
const asOrdinaryUser = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};

before(() => {
  work = mkdtempSync(join(tmpdir(), 'brimoza-serve-'));
  chmodSync(work, 0o755);
  // Run from a copy, since nobody may be unable to enter the checkout's folder.
  serveScript = join(work, 'serve.mjs');
  copyFileSync(join(checkout, 'web/serve.mjs'), serveScript);
  site = join(work, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), index);
  // Far larger than the loopback socket buffers, so a download dropped after 1 KB is still being read;
  // sparse, so it costs no disk.
  writeFileSync(join(site, 'brimoza.data'), '');
  truncateSync(join(site, 'brimoza.data'), 256 * 1024 * 1024);
  writeFileSync(join(site, 'locked.js'), 'kept from everyone');
  chmodSync(join(site, 'locked.js'), 0o000);
  mkdirSync(join(site, 'icons'));
  // The site assembly's output in small: a program named after its content with both compressions
  // beside it, and a page with gzip only.
  writeFileSync(join(site, programName), 'program');
  writeFileSync(join(site, `${programName}.br`), 'program in brotli');
  writeFileSync(join(site, `${programName}.gz`), 'program in gzip');
  writeFileSync(join(site, 'index.html.gz'), 'page in gzip');
  execFileSync('mkfifo', [join(site, 'pipe.js')]);
});

after(() => {
  for (const server of servers) server.kill();
  rmSync(work, { recursive: true, force: true });
});

// Starts the server on a free port, under `ulimit -n` when a descriptor limit is given.
function startServer({ descriptorLimit, ...options } = {}) {
  const command = descriptorLimit
    ? ['sh', ['-c', `ulimit -n ${descriptorLimit} && exec "$0" "$@"`, process.execPath, serveScript, site, '0']]
    : [process.execPath, [serveScript, site, '0']];
  const server = spawn(...command, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  servers.push(server);
  server.errors = '';
  server.stderr.on('data', (text) => { server.errors += text; });
  return new Promise((ready, fail) => {
    const timer = setTimeout(() => fail(new Error('the server did not start within 10 s')), 10000);
    server.on('exit', (code) => fail(new Error(`the server stopped (${code}): ${server.errors}`)));
    let said = '';
    server.stdout.on('data', (text) => {
      said += text;
      const port = said.match(/serving http:\/\/127\.0\.0\.1:(\d+)\//)?.[1];
      if (port) {
        clearTimeout(timer);
        server.port = Number(port);
        ready(server);
      }
    });
  });
}

function assertStillServing(server) {
  assert.equal(server.exitCode, null, `the server stopped: ${server.errors}`);
  assert.equal(server.signalCode, null, `the server was killed: ${server.errors}`);
}

// One whole GET on a fresh connection: its status and body, and with `withHeaders` its headers.
function fetchFrom(server, path, { headers = {}, withHeaders = false } = {}) {
  return new Promise((done, fail) => {
    get({ host: '127.0.0.1', port: server.port, path, headers, agent: false, timeout: 5000 }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({ status: response.statusCode, body,
        ...(withHeaders && { headers: response.headers }) }));
    }).on('timeout', function () { this.destroy(new Error('no answer within 5 s')); })
      .on('error', (error) => fail(new Error(`GET ${path}: ${error.message}. The server said: ${server.errors}`)));
  });
}

// Starts downloading PATH and drops the connection once the first kilobyte has come.
function dropAfterOneKilobyte(server, path) {
  return new Promise((done, fail) => {
    const request = get({ host: '127.0.0.1', port: server.port, path, agent: false }, (response) => {
      if (response.statusCode !== 200) fail(new Error(`${path} answered ${response.statusCode}: ${server.errors}`));
      let received = 0;
      response.on('data', (chunk) => {
        received += chunk.length;
        if (received >= 1024) {
          request.destroy();
          done();
        }
      });
      response.on('end', () => fail(new Error(`${path} ended before its first kilobyte`)));
    });
    request.on('error', fail);
  });
}

const openDescriptors = (server) => readdirSync(`/proc/${server.pid}/fd`).map(Number);

// What each of the server's descriptors is open on; one closed while it is looked at is left out.
function openFiles(server) {
  return openDescriptors(server).flatMap((fd) => {
    try {
      return [readlinkSync(`/proc/${server.pid}/fd/${fd}`)];
    } catch (error) {
      if (error.code === 'ENOENT') return [];
      throw error;
    }
  });
}

// Polls until CONDITION holds or 5 s have passed, and returns whether it held: the server closes
// and accepts in its own time.
async function eventually(condition) {
  for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
    if (condition()) return true;
    await new Promise((wake) => setTimeout(wake, 20));
  }
  return condition();
}

test('300 downloads dropped after 1 KB leave no file open in the server', async () => {
  const server = await startServer();
  const data = join(site, 'brimoza.data');
  for (let batch = 0; batch < 30; batch++) {
    await Promise.all(Array.from({ length: 10 }, () => dropAfterOneKilobyte(server, '/brimoza.data')));
  }
  const open = () => openFiles(server).filter((file) => file === data).length;
  assert.ok(await eventually(() => open() === 0), `${open()} descriptors still open on brimoza.data`);
  assert.deepEqual(await fetchFrom(server, '/'), { status: 200, body: index });
  assertStillServing(server);
});

test('an address that is no file, or not readable, gets its status and the server goes on', async () => {
  const server = await startServer(asOrdinaryUser);
  const cases = [
    { path: '/index.html', status: 200 },
    { path: '/locked.js', status: 403 },
    { path: '/missing.js', status: 404 },
    { path: '/icons', status: 404 },
    { path: '/pipe.js', status: 404 },
    { path: '/index.html/', status: 404 },
    { path: '/%2e%2e/%2e%2e/etc/passwd', status: 404 },
    { path: '/%E0%A4%A', status: 400 },
  ];
  for (const { path, status } of cases) {
    assert.equal((await fetchFrom(server, path)).status, status, path);
    assertStillServing(server);
  }
  assert.deepEqual(await fetchFrom(server, '/'), { status: 200, body: index });
});

test('with every file descriptor taken, a request is answered 503 and the server goes on', async () => {
  const limit = 64;
  const server = await startServer({ descriptorLimit: limit });
  // Idle connections take the descriptors the limit leaves, one each, until none is free.
  const taken = () => openDescriptors(server).filter((fd) => fd < limit).length;
  const idle = taken();
  const held = [], resets = [];
  try {
    while (taken() < limit) {
      const count = taken();
      const socket = connect(server.port, '127.0.0.1');
      socket.on('error', (error) => resets.push(error.message));
      held.push(socket);
      assert.ok(await eventually(() => taken() > count), `the server took no descriptor for connection ${held.length}`);
    }
    const answer = await new Promise((done) => {
      let text = '';
      held[0].setEncoding('utf8');
      held[0].on('data', (chunk) => {
        text += chunk;
        if (text.includes('\r\n')) done(text.split('\r\n')[0]);
      });
      held[0].on('close', () => done(`the connection closed with no answer: ${server.errors}`));
      held[0].write('GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n');
    });
    assert.equal(answer, 'HTTP/1.1 503 Service Unavailable');
    assert.deepEqual(resets, [], 'the server dropped connections it had taken');
  } finally {
    for (const socket of held) socket.destroy();
  }
  assert.ok(await eventually(() => taken() <= idle), 'the server kept the closed connections open');
  assert.deepEqual(await fetchFrom(server, '/'), { status: 200, body: index });
  assertStillServing(server);
});

test('each file goes compressed where the browser takes it, and only once to a browser that holds it', async () => {
  const server = await startServer();
  const program = `/${programName}`;
  const cases = [
    { path: program, accept: 'gzip, deflate, br', body: 'program in brotli', encoding: 'br' },
    { path: program, accept: 'gzip, deflate', body: 'program in gzip', encoding: 'gzip' },
    { path: program, accept: 'br;q=0, gzip', body: 'program in gzip', encoding: 'gzip' },
    { path: program, accept: '', body: 'program', encoding: undefined },
    { path: '/', accept: 'gzip, deflate, br', body: 'page in gzip', encoding: 'gzip' },
    { path: '/index.html', accept: 'identity', body: index, encoding: undefined },
  ];
  for (const { path, accept, body, encoding } of cases) {
    const asked = `${path} taking "${accept}"`;
    const first = await fetchFrom(server, path, { headers: { 'Accept-Encoding': accept }, withHeaders: true });
    assert.equal(first.status, 200, asked);
    assert.equal(first.body, body, asked);
    assert.equal(first.headers['content-encoding'], encoding, asked);
    assert.equal(first.headers.vary, 'Accept-Encoding', asked);
    assert.equal(first.headers['cache-control'], path === program ? 'public, max-age=31536000, immutable' : 'no-cache', asked);
    // The copy it holds, named by its ETag or its date, comes back as 304 with no body.
    for (const held of [{ 'If-None-Match': first.headers.etag }, { 'If-Modified-Since': first.headers['last-modified'] }]) {
      const again = await fetchFrom(server, path, { headers: { 'Accept-Encoding': accept, ...held } });
      assert.deepEqual(again, { status: 304, body: '' }, `${asked} holding ${JSON.stringify(held)}`);
    }
  }
  // Another encoding's copy is another body: it is sent whole.
  const brotli = await fetchFrom(server, program, { headers: { 'Accept-Encoding': 'br' }, withHeaders: true });
  const gzip = await fetchFrom(server, program,
    { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': brotli.headers.etag } });
  assert.deepEqual(gzip, { status: 200, body: 'program in gzip' });
  // A build that wrote a file again with the same content has not changed it for the browser.
  const page = await fetchFrom(server, '/index.html', { withHeaders: true });
  writeFileSync(join(site, 'index.html'), index);
  utimesSync(join(site, 'index.html'), new Date(), new Date(Date.now() + 60e3));
  assert.equal((await fetchFrom(server, '/index.html', { headers: { 'If-None-Match': page.headers.etag } })).status, 304);
  const past = new Date(Date.now() - 86400e3).toUTCString();
  assert.equal((await fetchFrom(server, '/index.html', { headers: { 'If-Modified-Since': past } })).status, 200);
  assertStillServing(server);
});
