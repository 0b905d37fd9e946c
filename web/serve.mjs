// Serves a built site folder on 127.0.0.1 for a browser: `node web/serve.mjs FOLDER [PORT]`.
// Port 0 takes a free one. Prints "serving http://127.0.0.1:PORT/" once it listens.
// A file that cannot be opened gets a status of its own and the server goes on; a download the
// browser drops closes its file at once, so a phone that reloads mid-download leaks nothing.
import { constants } from 'node:fs';
import { open } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';

const folder = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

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
  // Opened before the answer starts, so that a failure can still choose the status; without
  // blocking, so that a named pipe in the folder cannot hold the server waiting for a writer.
  let handle;
  try {
    handle = await open(file, constants.O_RDONLY | constants.O_NONBLOCK);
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
    response.writeHead(200, headersOf(file, stat.size));
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    // The stream closes the file when the download ends or fails, and pipeline ends the stream
    // when the browser drops the connection; a dropped download is no error of ours.
    pipeline(handle.createReadStream(), response, (error) => {
      if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE') console.error(`serve: ${path}: ${error.message}`);
    });
    streaming = true;
  } finally {
    if (!streaming) await handle.close();
  }
}

function headersOf(file, size) {
  return { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Length': size,
    'Cache-Control': 'no-cache' };
}

createServer((request, response) => {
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
