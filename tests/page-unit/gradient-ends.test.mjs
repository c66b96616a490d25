// The palette's gradient ends as values: an emptied end reads as black everywhere, one never set
// reads as nothing, and Swap keeps an empty end empty on the other side.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EMPTIED, END, endColour, previewColour, swapEnds } from '../../page/palette/gradient-ends.js';

test('the colour an end stands for, and how the preview draws it', () => {
  const cases = [
    // [end value, colour read, preview start, preview end]
    ['#ff8800', '#FF8800', '#FF8800', '#FF8800'],
    [EMPTIED, '#000000', '#777777', '#BBBBBB'],
    [null, null, '#777777', '#BBBBBB'],
  ];
  for (const [value, colour, start, end] of cases) {
    assert.equal(endColour(value), colour, String(value));
    assert.equal(previewColour(value, END.START), start);
    assert.equal(previewColour(value, END.END), end);
  }
});

test('swapping exchanges the ends; with neither set there is nothing to swap', () => {
  assert.deepEqual(swapEnds({ start: '#FF0000', end: EMPTIED }), { start: EMPTIED, end: '#FF0000' });
  assert.deepEqual(swapEnds({ start: null, end: '#00FF00' }), { start: '#00FF00', end: null });
  assert.equal(swapEnds({ start: null, end: null }), null);
});
