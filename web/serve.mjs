// Serves a built site folder on 127.0.0.1 for a browser: `node web/serve.mjs FOLDER [PORT]`.
// Port 0 takes a free one. Prints "serving http://127.0.0.1:PORT/" once it listens.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const folder = resolve(process.argv[2] || 'build-web/site');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

createServer((request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end('bad address');
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  // Only files inside the site folder are served, whatever the address holds.
  const file = normalize(join(folder, path));
  let size;
  try {
    if (!file.startsWith(folder + sep) || !statSync(file).isFile()) throw new Error('not a file');
    size = statSync(file).size;
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': size, 'Cache-Control': 'no-cache' });
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
}).listen(port, '127.0.0.1', function () {
  console.log(`serving http://127.0.0.1:${this.address().port}/`);
});
