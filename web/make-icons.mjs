// Draws the site's icons, icon-192.png and icon-512.png, into the folder given: the ball on its
// launch arc over the game's dark backdrop. Plain PNG from node's zlib, so no image tool is needed.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(size, pixel) {
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) pixel(x / size, y / size).forEach((v, i) => { rows[y * (size * 4 + 1) + 1 + x * 4 + i] = v; });
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
const mix = (a, b, t) => a.map((v, i) => Math.round(v + (b[i] - v) * Math.min(1, Math.max(0, t))));
function icon(u, v) {
  let colour = mix([16, 24, 40], [40, 64, 110], v);
  // The dotted launch arc, kept inside the safe circle of a maskable icon.
  const arc = Math.hypot(u - 0.2, v - 0.95) - 0.62;
  const along = Math.atan2(0.95 - v, u - 0.2);
  if (Math.abs(arc) < 0.022 && Math.sin(along * 40) > 0 && v < 0.8 && u < 0.82) colour = [235, 240, 255];
  // The ball, lit from the upper left.
  const ball = Math.hypot(u - 0.62, v - 0.42);
  if (ball < 0.16) colour = mix([255, 196, 60], [230, 110, 20], (u - 0.5 + v - 0.3) * 2.2);
  return [...colour, 255];
}
for (const size of [192, 512]) writeFileSync(join(process.argv[2], `icon-${size}.png`), png(size, icon));
