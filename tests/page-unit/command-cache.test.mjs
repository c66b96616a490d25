import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { CommandCache, invalidateCaches, parseWaveConfig } from '../../page/document/grid-model.js';

const commandsFor = (col) => [`099-${String(col).padStart(3, '0')}`, '255-000'];

function fill(columns) {
  for (const col of columns) CommandCache.set(col, commandsFor(col));
}
const cachedColumns = (columns) => columns.filter((col) => CommandCache.get(col) !== null);

beforeEach(() => CommandCache.invalidateAll());

test('a stored list is a copy, and a lookup answers it until the column is dropped', () => {
  const list = ['001-019', '017-FF0000'];
  CommandCache.set(7, list);
  list.push('003-020');
  assert.deepEqual(CommandCache.get(7), ['001-019', '017-FF0000']);
  assert.notEqual(CommandCache.get(7), list);
  assert.equal(CommandCache.get(8), null, 'a column never stored');
  CommandCache.set(7, []);
  assert.deepEqual(CommandCache.get(7), [], 'an empty list is a cached answer too');
});

test('dropping columns', () => {
  const columns = [0, 1, 39, 40, 41, 100, 5000];
  const cases = [
    // [what, drop, columns still cached]
    ['invalidateFrom(40): editing column 40', () => CommandCache.invalidateFrom(40), [0, 1, 39]],
    ['invalidateFrom(0)', () => CommandCache.invalidateFrom(0), []],
    ['invalidateFrom beyond the end', () => CommandCache.invalidateFrom(6000), columns],
    ['invalidateColumn(40)', () => CommandCache.invalidateColumn(40), [0, 1, 39, 41, 100, 5000]],
    ['invalidateAll()', () => CommandCache.invalidateAll(), []],
    ['invalidateCaches(41)', () => invalidateCaches(41), [0, 1, 39, 40]],
    ['invalidateCaches(0)', () => invalidateCaches(0), []],
    ['invalidateCaches()', () => invalidateCaches(), []],
  ];
  for (const [what, drop, kept] of cases) {
    CommandCache.invalidateAll();
    fill(columns);
    drop();
    assert.deepEqual(cachedColumns(columns), kept, what);
    for (const col of kept) assert.deepEqual(CommandCache.get(col), commandsFor(col), `${what}: column ${col} intact`);
  }
});

test('versioning: dropping all counts up the version; only entries of the current version are answered', () => {
  const cases = [
    // [what, drop, version step]
    ['invalidateAll', () => CommandCache.invalidateAll(), 1],
    ['invalidateCaches without a column', () => invalidateCaches(), 1],
    ['invalidateCaches(null)', () => invalidateCaches(null), 1],
    ['invalidateFrom', () => CommandCache.invalidateFrom(3), 0],
    ['invalidateColumn', () => CommandCache.invalidateColumn(3), 0],
  ];
  for (const [what, drop, step] of cases) {
    const before = CommandCache.version;
    drop();
    assert.equal(CommandCache.version, before + step, what);
  }
  CommandCache.set(3, ['001-019']);
  CommandCache.entries.get(3).version -= 1;
  assert.equal(CommandCache.get(3), null, 'an entry of an older version is not answered');
});

test('a wave configuration text is parsed once; its record is shared and read-only', () => {
  const text = JSON.stringify({ action1: { modules: [3, 1], group: null, action: 'wave' }, timer: 2.5, startCol: 10 });
  const first = parseWaveConfig(text);
  assert.deepEqual(first, JSON.parse(text));
  assert.equal(parseWaveConfig(text), first);
  assert.equal(parseWaveConfig(String(text)), first, 'equal text, same record');
  assert.throws(() => first.action1.modules.push(5), TypeError);
  assert.deepEqual(parseWaveConfig(JSON.stringify({ timer: 1 })), { timer: 1 });
  CommandCache.invalidateAll();
  assert.equal(parseWaveConfig(text), first, 'dropping the command cache keeps parsed configurations');
});

test('a configuration that is not JSON gives null, without throwing', () => {
  for (const text of ['{"timer": 2', '', 'undefined', undefined]) assert.equal(parseWaveConfig(text), null, String(text));
});
