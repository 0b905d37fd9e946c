// Writes the characters the game can draw, for the web build's font to keep only those glyphs:
// `node web/font-characters.mjs ASSETS_FOLDER OUT_FILE`. They are every text of both languages in
// resources/LanguageManager.json and in the level files, and all of printable ASCII and the Russian
// alphabet, for what the game prints itself (numbers, times, the player name "Guest", the language
// names) and for a text added later with no new letter.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [assets, out] = process.argv.slice(2);
if (!assets || !out) {
  console.error('usage: node web/font-characters.mjs ASSETS_FOLDER OUT_FILE');
  process.exit(2);
}

const characters = new Set();
const add = (text) => { for (const character of text) characters.add(character); };

// Every string in a parsed JSON value.
function addStrings(value) {
  if (typeof value === 'string') add(value);
  else if (value && typeof value === 'object') Object.values(value).forEach(addStrings);
}

const readJson = (file) => {
  try {
    return JSON.parse(readFileSync(file, 'utf8'));
  } catch (error) {
    throw new Error(`${file}: ${error.message}`);
  }
};
addStrings(readJson(join(assets, 'resources/LanguageManager.json')).texts);
const levels = join(assets, 'levels');
for (const name of readdirSync(levels).filter((file) => file.endsWith('.json')).sort()) {
  addStrings(readJson(join(levels, name)).texts ?? []);
}
for (let code = 0x20; code <= 0x7e; code++) characters.add(String.fromCodePoint(code));
for (let code = 0x410; code <= 0x44f; code++) characters.add(String.fromCodePoint(code));
add('Ёё');
characters.delete('\n');

writeFileSync(out, [...characters].sort().join(''));
