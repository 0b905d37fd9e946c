// Serves a built site folder on 127.0.0.1 for a browser: `node web/serve.mjs FOLDER [PORT] [--log]`.
// Port 0 takes a free one. Prints "serving http://127.0.0.1:PORT/" once it listens; with --log, one
// line more for every answer sent: `sent STATUS PATH ENCODING BYTES` (BYTES with the headers).
// A phone pays for every byte: a file the site assembly compressed beside it (FILE.br, FILE.gz) is
// sent compressed to a browser that takes it, a file named after its content is kept for a year,
// and every other file is revalidated by its ETag (a digest of its content, so that a build that
// wrote the same file again changes nothing) or its Last-Modified, which an unchanged one answers
// with 304 and no body.
// A file that cannot be opened gets a status of its own and the server goes on; a download the
// browser drops closes its file at once, so a phone that reloads mid-download leaks nothing.
import { createHash } from 'node:crypto';
import { constants } from 'node:fs';
import { open, stat as statOf } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';

const folder = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const logging = process.argv.includes('--log');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
// Best first: the precompressed files the site assembly writes beside a file.
const encodings = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];
// brimoza.0123456789abcdef.wasm: the name changes whenever the content does.
const namedByContent = /\.[0-9a-f]{16}\.[a-z]+$/;

// Out of descriptors is passing: the browser may ask again once downloads have finished.
const statusOfOpenError = { ENOENT: 404, ENOTDIR: 404, ELOOP: 404, EACCES: 403, EPERM: 403, EMFILE: 503, ENFILE: 503 };

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain', ...(status === 503 && { 'Retry-After': '1' }) });
  response.end(text);
}

async function serve(request, response) {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    answer(response, 400, 'bad address');
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  // Only files inside the site folder are served, whatever the address holds.
  const file = normalize(join(folder, path));
  if (!file.startsWith(folder + sep)) {
    answer(response, 404, 'not found');
    return;
  }
  const variant = await variantFor(file, request.headers['accept-encoding']);
  // Opened before the answer starts, so that a failure can still choose the status; without
  // blocking, so that a named pipe in the folder cannot hold the server waiting for a writer.
  let handle;
  try {
    handle = await open(variant.file, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (error) {
    const status = statusOfOpenError[error.code] || 500;
    if (status >= 500) console.error(`serve: ${path}: ${error.message}`);
    answer(response, status, status === 404 ? 'not found' : `cannot open ${path}: ${error.code}`);
    return;
  }
  let streaming = false;
  try {
    const stat = await handle.stat();
    if (!stat.isFile()) {
      answer(response, 404, 'not found');
      return;
    }
    const headers = headersOf(file, variant.encoding, stat, await digestOf(variant.file, handle, stat));
    const status = unchanged(request.headers, headers, stat) ? 304 : 200;
    if (status === 304) delete headers['Content-Length'];
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    response.writeHead(status);
    if (status === 304) {
      response.end();
      return;
    }
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    // The stream closes the file when the download ends or fails, and pipeline ends the stream
    // when the browser drops the connection; a dropped download is no error of ours.
    pipeline(handle.createReadStream({ start: 0 }), response, (error) => {
      if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE') console.error(`serve: ${path}: ${error.message}`);
    });
    streaming = true;
  } finally {
    if (!streaming) await handle.close();
  }
}

// The compressed file to send in place of FILE, when the browser takes its encoding and the site has
// it; else FILE itself.
async function variantFor(file, acceptEncoding = '') {
  const accepted = new Set(acceptEncoding.split(',')
    .map((item) => item.trim().split(';'))
    .filter(([, quality = 'q=1']) => Number(quality.trim().replace(/^q=/, '')) > 0)
    .map(([name]) => name.trim().toLowerCase()));
  for (const { name, suffix } of encodings) {
    if (!accepted.has(name)) continue;
    try {
      if ((await statOf(file + suffix)).isFile()) return { file: file + suffix, encoding: name };
    } catch (error) {
      if (error.code !== 'ENOENT' && error.code !== 'ENOTDIR') throw error;
    }
  }
  return { file, encoding: null };
}

// The digests of the files served, until a file's size or time changes; requests that come while
// one is being read share it.
const digests = new Map();
function digestOf(file, handle, stat) {
  const known = digests.get(file);
  if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.digest;
  const digest = (async () => {
    const hash = createHash('sha256');
    for await (const chunk of handle.createReadStream({ start: 0, autoClose: false })) hash.update(chunk);
    return hash.digest('base64url').slice(0, 22);
  })();
  digests.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, digest });
  digest.catch(() => digests.delete(file));
  return digest;
}

function headersOf(file, encoding, stat, digest) {
  return {
    'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': stat.size,
    'Cache-Control': namedByContent.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    // Each encoding is a body of its own, so it has an ETag of its own.
    ETag: `"${digest}${encoding ? `-${encoding}` : ''}"`,
    'Last-Modified': stat.mtime.toUTCString(),
    Vary: 'Accept-Encoding',
    ...(encoding && { 'Content-Encoding': encoding }),
  };
}

// Whether the browser's copy is the one it would get: If-None-Match decides when it is sent.
function unchanged(asked, headers, stat) {
  if (asked['if-none-match'] !== undefined) {
    return asked['if-none-match'].split(',').some((tag) => tag.trim().replace(/^W\//, '') === headers.ETag);
  }
  const since = Date.parse(asked['if-modified-since'] ?? '');
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

createServer((request, response) => {
  if (logging) {
    const written = request.socket.bytesWritten;
    response.on('finish', () => console.log(`sent ${response.statusCode} ${request.url} `
      + `${response.getHeader('Content-Encoding') || 'identity'} ${request.socket.bytesWritten - written}`));
  }
  serve(request, response).catch((error) => {
    console.error(`serve: ${request.url}: ${error.stack}`);
    if (!response.headersSent) answer(response, 500, 'server error');
    else response.destroy();
  });
}).on('error', (error) => {
  console.error(`serve: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
}).listen(port, '127.0.0.1', function () {
  console.log(`serving http://127.0.0.1:${this.address().port}/`);
});
