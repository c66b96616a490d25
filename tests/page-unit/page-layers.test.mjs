// The page's layers, read from its imports: a room imports only the rooms below it, and no
// module reaches itself again through its imports. Each failure names the offending import.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const PAGE = resolve(dirname(fileURLToPath(import.meta.url)), '../../page');

// Room → the rooms it may import (its own always allowed). app/ is the composition root.
const MAY_IMPORT = {
  lib: [],
  // Libraries from npm that the build adds to the page files (scripts/page-libraries.json).
  vendor: [],
  core: [],
  document: ['core', 'lib'],
  simulator: ['core', 'lib'],
  ui: ['core', 'lib'],
  editor: ['core', 'lib', 'document', 'ui'],
  palette: ['core', 'lib', 'document', 'ui'],
  'fw-editor': ['core', 'lib', 'document', 'ui'],
  app: ['core', 'lib', 'document', 'simulator', 'ui', 'editor', 'palette', 'fw-editor', 'vendor'],
};

function pageModules(dir = PAGE) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return entry.name === 'images' ? [] : pageModules(path);
    return entry.name.endsWith('.js') ? [path] : [];
  });
}

// Static and dynamic imports of relative modules: [specifier, resolved path].
const IMPORT = /(?:^|[\s;])(?:import|export)\s[^'"`]*?from\s*['"](\.[^'"]+)['"]|(?:^|[\s;])import\s*['"](\.[^'"]+)['"]|import\(\s*['"](\.[^'"]+)['"]\s*\)/g;
function importsOf(file) {
  const text = readFileSync(file, 'utf8').replace(/\/\*[\s\S]*?\*\/|^\s*\/\/.*$/gm, '');
  return [...text.matchAll(IMPORT)].map((match) => {
    const specifier = match[1] ?? match[2] ?? match[3];
    return [specifier, resolve(dirname(file), specifier)];
  });
}

const roomOf = (file) => relative(PAGE, file).split('/')[0];
const name = (file) => relative(PAGE, file);

test('every module of the page belongs to a known room', () => {
  const strays = pageModules().filter((file) => !Object.hasOwn(MAY_IMPORT, roomOf(file)) && dirname(file) !== PAGE);
  assert.deepEqual(strays.map(name), []);
});

test('no room imports a room above it', () => {
  const climbing = [];
  for (const file of pageModules()) {
    const room = roomOf(file);
    if (!Object.hasOwn(MAY_IMPORT, room)) continue;
    for (const [specifier, target] of importsOf(file)) {
      const targetRoom = roomOf(target);
      if (targetRoom !== room && !MAY_IMPORT[room].includes(targetRoom)) climbing.push(`${name(file)} imports ${specifier}`);
    }
  }
  assert.deepEqual(climbing, []);
});

test('no module reaches itself through its imports', () => {
  const graph = new Map(pageModules().map((file) => [file, importsOf(file).map(([, target]) => target)]));
  const cycles = [];
  const state = new Map(); // file → 'visiting' | 'done'
  const visit = (file, path) => {
    if (state.get(file) === 'done') return;
    if (state.get(file) === 'visiting') {
      cycles.push([...path.slice(path.indexOf(file)), file].map(name).join(' → '));
      return;
    }
    state.set(file, 'visiting');
    for (const target of graph.get(file) ?? []) visit(target, [...path, file]);
    state.set(file, 'done');
  };
  for (const file of graph.keys()) visit(file, []);
  assert.deepEqual(cycles, []);
});
