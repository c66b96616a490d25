// The wave sequence builder's grid: its CSV both ways (read back by the wave dialog's import),
// its clipboard and the double-click cycle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  STEP_COUNT, STEP_GRID_MESSAGES, VALVE_COUNT, clearSteps, copySteps, cycledValue, emptyStepGrid, parseStepGridCsv,
  pasteSteps, stepBounds, stepGridCsv, stepGridFileName, valveGroupOf,
} from '../../page/document/wave-step-grid.js';
import { parseWaveSequenceCsv } from '../../page/document/wave-sequence-csv.js';

const HEADERS = [
  Array.from({ length: 50 }, (_, i) => i).join(','),
  Array.from({ length: 50 }, (_, i) => 700 + i).join(','),
];

test('export: the two header lines, then only the step rows that hold a 0 or 1, in order', () => {
  const grid = emptyStepGrid();
  grid[5][0] = '1';
  grid[5][49] = '0';
  grid[9][3] = '0';
  const lines = stepGridCsv(grid).split('\n');
  assert.equal(lines.length, 4);
  assert.deepEqual(lines.slice(0, 2), HEADERS);
  assert.equal(lines[2], `1,${','.repeat(48)}0`);
  assert.equal(lines[3], `,,,0${','.repeat(46)}`);
  assert.equal(lines[3].split(',').length, VALVE_COUNT);
  // The wave dialog's import reads it as two steps.
  const sequence = parseWaveSequenceCsv(stepGridCsv(grid));
  assert.deepEqual(sequence.steps.map(({ commands }) => commands.map((c) => c.display)),
    [['700-001', '749-000'], ['703-000']]);
  assert.equal(stepGridFileName(1700000000000), 'Wave_Sequence_1700000000000.csv');
});

test('load: a table of files', () => {
  const step = (values) => values.join(',');
  const cases = [
    // [name, text, check(result)]
    ['fewer than three lines', `${HEADERS[0]}\n\n${HEADERS[1]}\n`, (r) => assert.deepEqual(r, { error: STEP_GRID_MESSAGES.tooFewLines })],
    ['blank lines dropped, values trimmed, bad values left empty', [...HEADERS, '', ' 1 , x ,0,2\r', ' , ,1'].join('\n'), (r) => {
      assert.deepEqual(r.grid[0].slice(0, 4), ['1', '', '0', '']);
      assert.deepEqual(r.grid[1].slice(0, 3), ['', '', '1']);
      assert.ok(r.grid.slice(2).every((row) => row.every((v) => v === '')));
    }],
    ['120 step lines keep the first 100', [...HEADERS, ...Array.from({ length: 120 }, (_, i) => step([i < 100 ? '1' : '0']))].join('\n'), (r) => {
      assert.equal(r.grid.length, STEP_COUNT);
      assert.ok(r.grid.every((row) => row[0] === '1'));
    }],
    ['values beyond 50 columns are dropped', [...HEADERS, step(new Array(55).fill('1'))].join('\n'), (r) => {
      assert.equal(r.grid[0].length, VALVE_COUNT);
      assert.ok(r.grid[0].every((v) => v === '1'));
    }],
  ];
  for (const [name, text, check] of cases) {
    const result = parseStepGridCsv(text);
    try {
      check(result);
    } catch (error) {
      error.message = `${name}: ${error.message}`;
      throw error;
    }
  }
  // What is exported loads back as it was.
  const grid = emptyStepGrid();
  grid[0][7] = '1';
  grid[3][8] = '0';
  const back = parseStepGridCsv(stepGridCsv(grid)).grid;
  assert.deepEqual([back[0][7], back[1][8]], ['1', '0']);
});

test('clipboard: copy a rectangle, paste it cut at the edges, clear; the double-click cycle; valve groups', () => {
  const grid = emptyStepGrid();
  grid[0][0] = '1';
  grid[1][1] = '0';
  const clip = copySteps(grid, stepBounds({ row: 1, col: 1 }, { row: 0, col: 0 }));
  assert.deepEqual(clip, { data: [['1', ''], ['', '0']], rows: 2, cols: 2 });
  pasteSteps(grid, clip, 99, 49);
  assert.equal(grid[99][49], '1');
  pasteSteps(grid, { data: [['x', '1']], rows: 1, cols: 2 }, 10, 10);
  assert.deepEqual(grid[10].slice(10, 12), ['', '1']);
  clearSteps(grid, { r0: 0, r1: 1, c0: 0, c1: 1 });
  assert.deepEqual([grid[0][0], grid[1][1]], ['', '']);
  assert.deepEqual(['', '1', '0'].map(cycledValue), ['1', '0', '']);
  assert.deepEqual([0, 6, 7, 13, 14, 21, 28, 29, 36, 42, 43, 49].map(valveGroupOf),
    ['cyan', 'cyan', 'green', 'green', 'cyan', 'green', 'green', 'cyan', 'green', 'green', 'cyan', 'cyan']);
});
