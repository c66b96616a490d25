// The palette's swatches as data and in the settings store: the locked table, tooltips, the
// three stored keys and how they are read back.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  BLANK_SLOT, FIRST_USER_SLOT, LOCKED_SWATCHES, SWATCH_COUNT, freshSwatches, gradientSlot, isLockedIndex, solidSlot,
  swatchColour, swatchTooltip,
} from '../../page/palette/swatch-table.js';
import {
  SWATCH_KEYS, readStoredSwatches, serialiseSwatches, swatchesFromStored, writeSwatches,
} from '../../page/palette/swatch-store.js';
import { fakeStorage } from './fake-storage.mjs';

afterEach(() => {
  delete globalThis.localStorage;
});

// A grid with a solid slot at 16, a named one at 18 and a gradient swatch at 20.
function sampleSwatches() {
  const slots = freshSwatches();
  slots[16] = solidSlot('#123456');
  slots[18] = solidSlot('#1f75fe');
  slots[20] = gradientSlot('#AAAAAA', '#bbbbbb');
  return slots;
}

test('the locked swatches, their tooltips and the tooltips of user slots', () => {
  assert.equal(SWATCH_COUNT, 72);
  assert.equal(FIRST_USER_SLOT, 16);
  assert.deepEqual(
    LOCKED_SWATCHES.map(({ hex, name }) => `${hex} ${name}`),
    [
      '#000000 Off', '#FF0000 Red', '#FFA500 Orange', '#FFFF00 Yellow', '#00FF00 Green', '#0000FF Blue',
      '#8B00FF Indigo', '#EE82EE Light Violet', '#FF00FF Magenta', '#00FFFF Cyan', '#F5276C Hot Pink',
      '#00FF7F Spring Green', '#90EE90 Light Green', '#FFCC99 Light Orange', '#FFFFFF White', '#FFE4B5 Incandescent',
    ],
  );
  assert.deepEqual([-1, 0, 15, 16, 71, 1.5].map(isLockedIndex), [false, true, true, false, false, false]);
  const cases = [
    [LOCKED_SWATCHES[0], 'Off (#000000) | Locked'],
    [LOCKED_SWATCHES[15], 'Incandescent (#FFE4B5) | Locked'],
    [BLANK_SLOT, 'Blank'],
    [solidSlot('123456'), '#123456'],
    [solidSlot('#1f75fe'), 'Blue (#1F75FE)'], // a Crayola colour of exactly this value
    [solidSlot('#123456', 'Deep Sea'), 'Deep Sea (#123456)'], // the name of a named pick wins
    [gradientSlot('aaaaaa', '#BBBBBB'), 'Gradient: #AAAAAA → #BBBBBB'],
  ];
  for (const [slot, tooltip] of cases) assert.equal(swatchTooltip(slot), tooltip);
  assert.equal(solidSlot('not a colour'), null);
  assert.equal(gradientSlot('#AAAAAA', 'nope'), null);
  assert.deepEqual([BLANK_SLOT, LOCKED_SWATCHES[1], gradientSlot('#111111', '#222222')].map(swatchColour), [null, '#FF0000', '#111111']);
});

test('serialising gives one entry per swatch: colours with and without "#", a gradient by its start', () => {
  const { v5, v4, gradients } = serialiseSwatches(sampleSwatches());
  assert.equal(v5.length, 72);
  assert.deepEqual(v5.slice(0, 2), ['#000000', '#FF0000']);
  assert.deepEqual(v5.slice(15, 22), ['#FFE4B5', '#123456', null, '#1F75FE', null, '#AAAAAA', null]);
  assert.deepEqual(v4.slice(15, 22), ['FFE4B5', '123456', null, '1F75FE', null, 'AAAAAA', null]);
  assert.deepEqual(gradients, { 20: { start: 'AAAAAA', end: 'BBBBBB' } });
  assert.equal(serialiseSwatches(freshSwatches()).gradients, null);
});

test('restoring fills only user slots, from v5, else from v4, with gradient swatches where listed', () => {
  const v5 = new Array(72).fill(null);
  v5[3] = '#ABCDEF'; // a locked swatch: ignored
  v5[16] = '#123456';
  v5[20] = '#AAAAAA';
  v5[21] = 'garbage';
  v5[22] = '#1F75FE';
  v5[23] = '#CCCCCC'; // listed as a gradient with an unreadable end: stays solid
  const gradients = { 20: { start: 'AAAAAA', end: 'BBBBBB' }, 23: { start: 'CCCCCC', end: 'zz' } };
  const restored = swatchesFromStored({ v5, v4: ['000000'], gradients });
  assert.deepEqual(restored[3], LOCKED_SWATCHES[3]);
  assert.deepEqual(restored[16], solidSlot('#123456'));
  assert.deepEqual(restored[17], BLANK_SLOT);
  assert.deepEqual(restored[20], gradientSlot('#AAAAAA', '#BBBBBB'));
  assert.deepEqual(restored[21], BLANK_SLOT);
  assert.equal(swatchTooltip(restored[22]), 'Blue (#1F75FE)');
  assert.deepEqual(restored[23], solidSlot('#CCCCCC'));

  const v4 = new Array(72).fill(null);
  v4[16] = '123456';
  v4[0] = 'FFFFFF';
  const fromV4 = swatchesFromStored({ v5: null, v4, gradients: null });
  assert.deepEqual(fromV4[16], solidSlot('#123456'));
  assert.deepEqual(fromV4[0], LOCKED_SWATCHES[0]);
  assert.deepEqual(swatchesFromStored({}), freshSwatches());
});

test('the store round-trips the swatches; unreadable keys leave slots blank or fall back to v4', () => {
  globalThis.localStorage = fakeStorage({ [SWATCH_KEYS.gradients]: '{"30":{"start":"111111","end":"222222"}}' });
  writeSwatches(sampleSwatches());
  assert.deepEqual(readStoredSwatches(), sampleSwatches());
  const stored = JSON.parse(globalThis.localStorage.getItem(SWATCH_KEYS.v5));
  assert.equal(stored[16], '#123456');
  assert.equal(stored[17], null);
  assert.equal(JSON.parse(globalThis.localStorage.getItem(SWATCH_KEYS.v4))[16], '123456');
  assert.deepEqual(JSON.parse(globalThis.localStorage.getItem(SWATCH_KEYS.gradients)), { 20: { start: 'AAAAAA', end: 'BBBBBB' } });

  // With no gradient swatch left, the gradients key goes.
  const solidOnly = sampleSwatches();
  solidOnly[20] = BLANK_SLOT;
  writeSwatches(solidOnly);
  assert.equal(globalThis.localStorage.getItem(SWATCH_KEYS.gradients), null);

  const cases = [
    // [stored texts, slot 16 after reading]
    [{ [SWATCH_KEYS.v5]: '[', [SWATCH_KEYS.v4]: JSON.stringify([...new Array(16).fill(null), 'ABCDEF']) }, solidSlot('#ABCDEF')],
    [{ [SWATCH_KEYS.v5]: '{"16":"#123456"}' }, BLANK_SLOT],
    [{ [SWATCH_KEYS.v5]: JSON.stringify([...new Array(16).fill(null), '#ABCDEF']), [SWATCH_KEYS.gradients]: '{' }, solidSlot('#ABCDEF')],
    [{}, BLANK_SLOT],
  ];
  for (const [entries, slot16] of cases) {
    globalThis.localStorage = fakeStorage(entries);
    assert.deepEqual(readStoredSwatches()[16], slot16, JSON.stringify(entries));
  }
});

test('a store that refuses writes does not stop a change', (t) => {
  t.mock.method(console, 'warn', () => {});
  globalThis.localStorage = {
    ...fakeStorage(),
    setItem: () => { throw new Error('QuotaExceededError'); },
    removeItem: () => { throw new Error('denied'); },
  };
  assert.doesNotThrow(() => writeSwatches(sampleSwatches()));
});
