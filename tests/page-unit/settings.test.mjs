// The settings store: typed reads with fallbacks, and no exception from a blocked or full store.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  readSetting, writeSetting, readStoredText, writeStoredText, removeStoredText, storedKeys,
  STORE_CAPACITY_BYTES, TOO_LARGE_FOR_STORE,
} from '../../page/core/settings.js';
import { fakeStorage } from './fake-storage.mjs';

afterEach(() => {
  delete globalThis.localStorage;
});

test('settings read as their type, with the fallback for absent, malformed or invalid values', () => {
  const cases = [
    // [key, stored text, value]
    ['markerMode', 'true', true],
    ['markerMode', 'TRUE', false],
    ['markerMode', '1', false],
    ['markerMode', 'garbage', false],
    ['markerMode', null, false],
    ['jumpBackSec', '15', 15],
    ['jumpBackSec', '', 10],
    ['jumpBackSec', '-5', 10],
    ['jumpBackSec', 'ten', 10],
    ['jumpBackSec', null, 10],
    ['zarn_water_palette_position', '{"x":5,"y":7}', { x: 5, y: 7 }],
    ['zarn_water_palette_position', '{"x":5}', null],
    ['zarn_water_palette_position', '{', null],
    ['embeddingAllowedOrigins', '"https://a.example"', []],
  ];
  for (const [key, text, value] of cases) {
    globalThis.localStorage = fakeStorage(text === null ? {} : { [key]: text });
    assert.deepEqual(readSetting(key), value, `${key} = ${text}`);
  }
  assert.throws(() => readSetting('noSuchSetting'), /Unknown setting "noSuchSetting"/);
});

test('writes keep the type: JSON settings as JSON, the others as text', () => {
  const store = fakeStorage();
  globalThis.localStorage = store;
  assert.equal(writeSetting('markerMode', true), true);
  assert.equal(writeSetting('zarn_water_palette_position', { x: 1, y: 2 }), true);
  assert.equal(store.getItem('markerMode'), 'true');
  assert.equal(store.getItem('zarn_water_palette_position'), '{"x":1,"y":2}');
  assert.deepEqual(readSetting('zarn_water_palette_position'), { x: 1, y: 2 });
});

test('a blocked, throwing or full store gives fallbacks and failed writes, never an exception', () => {
  const blocked = () => Object.defineProperty(globalThis, 'localStorage', {
    configurable: true, get() { throw new Error('SecurityError: access is denied for this document'); },
  });
  const throwing = () => {
    globalThis.localStorage = {
      get length() { throw new Error('storage disabled'); },
      getItem() { throw new Error('storage disabled'); },
      setItem() { throw new Error('storage disabled'); },
      removeItem() { throw new Error('storage disabled'); },
      key() { throw new Error('storage disabled'); },
    };
  };
  const full = () => {
    globalThis.localStorage = { ...fakeStorage({ jumpFwdSec: '20' }), setItem() { throw new Error('QuotaExceededError'); } };
  };
  for (const [what, install, keptValue] of [['blocked', blocked, 10], ['throwing', throwing, 10], ['full', full, 20]]) {
    install();
    assert.equal(readSetting('jumpFwdSec'), keptValue, what);
    assert.equal(readStoredText('fountain_A'), null, what);
    assert.equal(writeSetting('jumpFwdSec', 30), false, what);
    assert.match(writeStoredText('fountain_A', '{}'), /\S/, `${what}: the write names its failure`);
    assert.ok(Array.isArray(storedKeys()), what);
    assert.doesNotThrow(() => removeStoredText('fountain_A'), what);
    delete globalThis.localStorage;
  }
});

test('a text beyond what the store can hold is refused without asking the store', () => {
  const written = [];
  globalThis.localStorage = { ...fakeStorage({}), setItem(key, text) { written.push(key, text.length); } };
  const key = 'fountain_Long Song';
  const fitting = STORE_CAPACITY_BYTES / 2 - key.length;
  assert.equal(writeStoredText(key, 'a'.repeat(fitting + 1)), TOO_LARGE_FOR_STORE);
  assert.deepEqual(written, []);
  assert.equal(writeStoredText(key, 'a'.repeat(fitting)), null);
  assert.deepEqual(written, [key, fitting]);
});
