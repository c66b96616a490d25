// The saved sequences in the settings store: replacing a name, the list order and prefixes, an
// unreadable store kept aside instead of written over, and a refused write reported.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  SEQUENCES_KEY, UNREADABLE_KEY, SEQUENCE_MESSAGES, deleteSequence, listSequences, readSequenceStore, saveSequence,
  sequenceName, sequencePrefix, sequenceSizeText,
} from '../../page/document/sequence-store.js';
import { fakeStorage } from './fake-storage.mjs';

afterEach(() => {
  delete globalThis.localStorage;
});

const clip = (...items) => ({ w: items.length, h: 1, data: [items] });
const stored = (store) => JSON.parse(store.getItem(SEQUENCES_KEY));

test('a name saved again replaces the earlier sequence; the list is newest first; delete removes one', () => {
  const store = fakeStorage();
  globalThis.localStorage = store;
  assert.deepEqual(saveSequence('  Intro  ', clip({ type: 'water', value: 1 }), 100), { warning: null, error: null });
  saveSequence('Chorus', clip(null), 200);
  saveSequence('Intro', clip({ type: 'light', color: '#FF0000' }), 300);
  assert.deepEqual(Object.keys(stored(store)).sort(), ['Chorus', 'Intro']);
  assert.deepEqual(stored(store).Intro, { data: clip({ type: 'light', color: '#FF0000' }), timestamp: 300 });
  const listed = listSequences(readSequenceStore().sequences);
  assert.deepEqual(listed.map(({ name, timestamp }) => [name, timestamp]), [['Intro', 300], ['Chorus', 200]]);
  assert.equal(deleteSequence('Intro'), null);
  assert.deepEqual(Object.keys(stored(store)), ['Chorus']);
  assert.equal(sequenceName('x'.repeat(40)).length, 30);
});

test('prefixes by the entries a sequence holds, and its size', () => {
  const cases = [
    [clip({ type: 'water', value: 0 }, null), '💧 '],
    [clip({ type: 'light', color: '#00FF00' }), '💡 '],
    [clip({ type: 'gradient', count: 2, startColor: '#000000', endColor: '#FFFFFF' }), '💡 '],
    [clip({ type: 'module-parent-with-children', moduleNum: '1', leftColor: '#FF0000', rightColor: null }), '💡 '],
    [clip({ type: 'water', value: 3 }, { type: 'light', color: '#0000FF' }), '💧💡 '],
    [clip({ type: 'wave', waveConfig: {} }), ''],
  ];
  for (const [data, prefix] of cases) assert.equal(sequencePrefix(data), prefix, JSON.stringify(data));
  assert.equal(sequenceSizeText({ w: 4, h: 3, data: [] }), '4×3 cells');
});

test('an unreadable store is kept aside with a warning, counts as empty, and is not written over', () => {
  const store = fakeStorage({ [SEQUENCES_KEY]: '{"Intro": {"data"', [UNREADABLE_KEY]: 'an older unreadable store' });
  globalThis.localStorage = store;
  const read = readSequenceStore();
  const key = `${UNREADABLE_KEY}-2`;
  assert.deepEqual(read, { sequences: {}, warning: SEQUENCE_MESSAGES.keptAside(key), writable: true });
  assert.equal(store.getItem(key), '{"Intro": {"data"');
  assert.equal(store.getItem(UNREADABLE_KEY), 'an older unreadable store');
  assert.deepEqual(saveSequence('New', clip(null), 5), { warning: null, error: null });
  assert.deepEqual(Object.keys(stored(store)), ['New']);

  // When it cannot be kept aside, nothing is saved over it.
  const full = fakeStorage({ [SEQUENCES_KEY]: '[1, 2]' });
  full.setItem = () => { throw new Error('QuotaExceededError'); };
  globalThis.localStorage = full;
  assert.deepEqual(saveSequence('New', clip(null), 5), {
    warning: SEQUENCE_MESSAGES.notKeptAside,
    error: SEQUENCE_MESSAGES.notSaved('New', 'the stored sequences could not be read'),
  });
  assert.equal(full.getItem(SEQUENCES_KEY), '[1, 2]');
});

test('a write the store refuses is answered as an error, for saving and for deleting', () => {
  const store = fakeStorage({ [SEQUENCES_KEY]: JSON.stringify({ Old: { data: clip(null), timestamp: 1 } }) });
  store.setItem = () => { throw new Error('The quota has been exceeded.'); };
  globalThis.localStorage = store;
  assert.deepEqual(saveSequence('Big', clip(null), 2),
    { warning: null, error: 'The sequence "Big" was not saved: The quota has been exceeded.' });
  assert.equal(deleteSequence('Old'), 'The sequence "Old" was not deleted: The quota has been exceeded.');
  globalThis.localStorage = undefined;
  assert.equal(saveSequence('Big', clip(null), 2).error, 'The sequence "Big" was not saved: the settings store is not available');
});
