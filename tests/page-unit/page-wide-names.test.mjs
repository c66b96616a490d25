import { test } from 'node:test';
import assert from 'node:assert/strict';

test('the model publishes its page-wide names on window, the same objects it exports', async () => {
  globalThis.window = {};
  try {
    const model = await import('../../page/document/grid-model.js');
    const names = [
      'State', 'Grid', 'CommandCache', 'invalidateCaches', 'initializeColumn0', 'getRowLabel', 'findRowByLabel',
      'getWaveRowIndex', 'ROW_LABELS', 'INSERT_AFTER_CURTAIN', 'COLS_PER_SEC', 'PLAY_START_COL', 'COL_W', 'ROW_H',
      'NAME_W', 'TIME_W', 'PX_PER_SEC', 'DEFAULT_START_TIME_SEC', 'PLAYHEAD_LOCK_TIME_SEC',
    ];
    for (const name of names) {
      assert.ok(name in model, `${name} exported`);
      assert.equal(window[name], model[name], `${name} on window`);
    }
  } finally {
    delete globalThis.window;
  }
});
