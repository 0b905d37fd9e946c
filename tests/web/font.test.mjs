// The web build's font keeps only the glyphs the game's texts need: every text of both languages
// must still draw with it. The font is read out of the site's asset package, as the game gets it.
//   BRIMOZA_SITE   the built site (build-web/site)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.BRIMOZA_SITE || join(root, 'build-web/site'));
const fontPath = '/assets/fonts/DejaVuSans.ttf';

// The packed font: the page names the program's files, and the script says where each asset lies
// in the package.
function packedFont() {
  const program = JSON.parse(/var program = (\{.*\});/.exec(readFileSync(join(site, 'index.html'), 'utf8'))[1]);
  const script = readFileSync(join(site, program.js.url), 'utf8');
  const entry = new RegExp(`\\{"filename":"${fontPath}","start":(\\d+),"end":(\\d+)`).exec(script);
  assert.ok(entry, `the asset package holds no ${fontPath}`);
  return readFileSync(join(site, program.data.url)).subarray(Number(entry[1]), Number(entry[2]));
}

// The code points the font maps to a glyph, from its Unicode cmap subtable (format 4 or 12).
function mappedCodePoints(font) {
  const tables = font.readUInt16BE(4);
  let cmap = -1;
  for (let at = 12; at < 12 + tables * 16; at += 16) {
    if (font.toString('latin1', at, at + 4) === 'cmap') cmap = font.readUInt32BE(at + 8);
  }
  assert.ok(cmap >= 0, 'the font has no cmap');
  const subtables = Array.from({ length: font.readUInt16BE(cmap + 2) }, (_, n) => ({
    platform: font.readUInt16BE(cmap + 4 + n * 8), encoding: font.readUInt16BE(cmap + 6 + n * 8),
    at: cmap + font.readUInt32BE(cmap + 8 + n * 8),
  })).map((table) => ({ ...table, format: font.readUInt16BE(table.at) }));
  const unicode = subtables.find((table) => table.platform === 3 && table.format === 12)
    || subtables.find((table) => table.platform === 3 && table.encoding === 1 && table.format === 4);
  assert.ok(unicode, 'the font has no Windows Unicode cmap');
  const mapped = new Set();
  const { at } = unicode;
  if (unicode.format === 12) {
    for (let group = 0; group < font.readUInt32BE(at + 12); group++) {
      const start = font.readUInt32BE(at + 16 + group * 12), end = font.readUInt32BE(at + 20 + group * 12);
      for (let code = start; code <= end; code++) mapped.add(code);
    }
    return mapped;
  }
  const segments = font.readUInt16BE(at + 6) / 2;
  const ends = at + 14, starts = ends + segments * 2 + 2, deltas = starts + segments * 2, offsets = deltas + segments * 2;
  for (let segment = 0; segment < segments; segment++) {
    const start = font.readUInt16BE(starts + segment * 2), end = font.readUInt16BE(ends + segment * 2);
    const delta = font.readUInt16BE(deltas + segment * 2), offset = font.readUInt16BE(offsets + segment * 2);
    for (let code = start; code <= end && code !== 0xffff; code++) {
      const glyph = offset === 0 ? (code + delta) & 0xffff
        : font.readUInt16BE(offsets + segment * 2 + offset + (code - start) * 2);
      if (glyph !== 0) mapped.add(code);
    }
  }
  return mapped;
}

// Every text the game shows: both languages of each text in the language file and in the levels,
// the language names it writes itself, the player name of its leaderboard, and the digits.
function gameTexts() {
  const texts = [];
  const language = JSON.parse(readFileSync(join(root, 'assets/resources/LanguageManager.json'), 'utf8'));
  for (const [key, both] of Object.entries(language.texts)) {
    assert.deepEqual(Object.keys(both).sort(), ['English', 'Russian'], key);
    texts.push(...Object.values(both));
  }
  const levels = join(root, 'assets/levels');
  for (const name of readdirSync(levels).filter((file) => file.endsWith('.json'))) {
    for (const shown of JSON.parse(readFileSync(join(levels, name), 'utf8')).texts ?? []) {
      if (shown.text) texts.push(shown.text.English, shown.text.Russian);
    }
  }
  return [...texts, 'English', 'русский язык', 'Guest', '0123456789'];
}

test('every text of both languages draws with the font the web build packs', () => {
  const font = packedFont();
  const mapped = mappedCodePoints(font);
  const missing = new Set();
  for (const text of gameTexts()) {
    for (const character of text.replace(/\n/g, '')) {
      if (!mapped.has(character.codePointAt(0))) missing.add(character);
    }
  }
  assert.deepEqual([...missing], [], 'characters with no glyph in the packed font');
  // Cut down, not the whole font: Greek, which the game never shows, is gone.
  assert.equal(mapped.has(0x3a9), false, 'the packed font still maps Greek Omega');
  console.log(`packed font: ${font.length} bytes, ${mapped.size} characters`);
});
