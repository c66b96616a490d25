import { test } from 'node:test';
import assert from 'node:assert/strict';
import { visibleColumnWindow, cellPoolSize, chunkPoolSize } from '../../page/editor/grid/visible-columns.js';

const GEOMETRY = { leadWidth: 140, columnWidth: 20 };

test('the drawn window covers the columns in sight plus the margin, within the grid', () => {
  const cases = [
    // [scrollLeft, viewportWidth, columnCount, margin, expected window]
    [0, 1600, 600, 0, { first: 0, last: 72 }], // 1460 px of cells after the 140 px lead
    [0, 1600, 600, 30, { first: 0, last: 102 }],
    [140, 1600, 600, 0, { first: 0, last: 79 }],
    [150, 1600, 600, 0, { first: 0, last: 80 }], // column 0 is half in sight
    [160, 1600, 600, 0, { first: 1, last: 80 }],
    [10540, 1600, 600, 30, { first: 490, last: 599 }], // scrolled to the end
    [0, 1600, 10, 30, { first: 0, last: 9 }], // fewer columns than the viewport
    [0, 100, 600, 0, { first: 0, last: 0 }], // viewport narrower than the lead
    [720000, 1600, 36000, 30, { first: 35963, last: 35999 }], // one-hour grid, beyond its end
    [0, 1600, 0, 30, { first: 0, last: -1 }], // no grid yet
  ];
  for (const [scrollLeft, viewportWidth, columnCount, margin, expected] of cases) {
    const window = visibleColumnWindow({ scrollLeft, viewportWidth, columnCount, margin, ...GEOMETRY });
    assert.deepEqual(window, expected, `scroll ${scrollLeft}, viewport ${viewportWidth}, ${columnCount} columns`);
  }
});

test('every window of a viewport fits the cell pool without two columns sharing an element', () => {
  for (const viewportWidth of [100, 333, 1600, 1917]) {
    const margin = 30;
    const pool = cellPoolSize({ viewportWidth, columnWidth: 20, margin });
    for (let scrollLeft = 0; scrollLeft < 4000; scrollLeft += 7) {
      const { first, last } = visibleColumnWindow({ scrollLeft, viewportWidth, columnCount: 600, margin, ...GEOMETRY });
      const slots = new Set();
      for (let col = first; col <= last; col += 1) slots.add(col % pool);
      assert.equal(slots.size, last - first + 1, `viewport ${viewportWidth}, scroll ${scrollLeft}`);
    }
  }
});

test('every window of a viewport fits the pool of ten-column chunks', () => {
  for (const viewportWidth of [100, 333, 1600, 1917]) {
    const margin = 30;
    const chunks = chunkPoolSize({ viewportWidth, columnWidth: 20, margin, chunkColumns: 10 });
    for (let scrollLeft = 0; scrollLeft < 4000; scrollLeft += 7) {
      const { first, last } = visibleColumnWindow({ scrollLeft, viewportWidth, columnCount: 600, margin, ...GEOMETRY });
      const firstChunk = Math.floor(first / 10);
      const lastChunk = Math.floor(last / 10);
      const slots = new Set();
      for (let chunk = firstChunk; chunk <= lastChunk; chunk += 1) slots.add(chunk % chunks);
      assert.equal(slots.size, lastChunk - firstChunk + 1, `viewport ${viewportWidth}, scroll ${scrollLeft}`);
    }
  }
});
