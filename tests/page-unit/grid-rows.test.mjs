import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  ROWS, ROW_COUNT, ROW_LABELS, INSERT_AFTER_CURTAIN, ROW_KIND, CATEGORY, CATEGORY_HEADER_ROWS,
  findRowByLabel, getRowLabel, getWaveRowIndex,
} from '../../page/document/grid-model.js';

// The fixed row layout, written out row by row: [index, label, category, kind, marks, parent].
const W = CATEGORY.WATER;
const L = CATEGORY.LIGHTS;
const F = CATEGORY.FUNCTIONS;
const K = ROW_KIND;
const moduleRows = (n, at) => [
  [at, `Module ${n}`, L, K.LIGHT_GROUP, ['groupHead'], -1],
  [at + 1, `Module ${n} - Left Side`, L, K.LIGHT_CHILD, ['childRow', 'moduleChild'], at],
  [at + 2, `Module ${n} - Right Side`, L, K.LIGHT_CHILD, ['childRow', 'moduleChild'], at],
];
const EXPECTED_ROWS = [
  [0, 'WATER | Notes', W, K.CATEGORY_HEADER, ['categoryHead', 'blue'], -1],
  [1, 'Wave', W, K.WAVE, [], -1],
  ...['Ring 1 -> A', 'Ring 1 -> B', 'Ring 3 -> A', 'Ring 3 -> B', 'Ring 4 -> A', 'Ring 4 -> B', 'Ring 5 -> A',
    'Ring 5 -> B', 'Candelabra -> A', 'Candelabra -> B', 'Sweeps -> A', 'Sweeps -> B']
    .map((label, i) => [2 + i, label, W, K.WATER, [], -1]),
  [14, 'Sweep Controls', W, K.SWEEP_GROUP, ['groupHead', 'sweepControlsHead'], -1],
  [15, 'Speed', W, K.SWEEP_CHILD, ['childRow'], 14],
  [16, 'Direction', W, K.SWEEP_CHILD, ['childRow'], 14],
  [17, 'Distance', W, K.SWEEP_CHILD, ['childRow'], 14],
  ...['Peacock', 'Helix', 'Spout', 'Doves', 'Bazookas', 'Curtain'].map((label, i) => [18 + i, label, W, K.WATER, [], -1]),
  [24, 'LIGHTS', L, K.CATEGORY_HEADER, ['categoryHead', 'green'], -1],
  ...[1, 2, 3, 4, 5, 6, 7].flatMap((n) => moduleRows(n, 25 + 3 * (n - 1))),
  [46, 'Peacock Lights', L, K.LIGHT_GROUP, ['groupHead'], -1],
  ...[1, 2, 3, 4, 5, 6].map((n) => [46 + n, `Light ${n}`, L, K.LIGHT_CHILD, ['childRow', 'peacockChild'], 46]),
  [53, 'Spout/Helix', L, K.LIGHT_GROUP, ['groupHead'], -1],
  [54, 'Spout/Helix Left', L, K.LIGHT_CHILD, ['childRow', 'greenRow'], 53],
  [55, 'Spout/Helix Right', L, K.LIGHT_CHILD, ['childRow', 'greenRow'], 53],
  [56, 'Dove', L, K.LIGHT_GROUP, ['groupHead'], -1],
  [57, 'Dove Left', L, K.LIGHT_CHILD, ['childRow', 'greenRow'], 56],
  [58, 'Dove Right', L, K.LIGHT_CHILD, ['childRow', 'greenRow'], 56],
  [59, 'Back Row', L, K.GREEN, ['greenRow'], -1],
  [60, 'FUNCTIONS', F, K.CATEGORY_HEADER, ['categoryHead', 'orange'], -1],
  [61, 'Reset Fountain', F, K.FUNCTION, ['orangeRow'], -1],
  [62, 'Fireworks Sync', F, K.FUNCTION, ['orangeRow'], -1],
];

test('the 63 rows: order, labels, categories, kinds, marks and parents', () => {
  assert.equal(ROW_COUNT, 63);
  assert.equal(EXPECTED_ROWS.length, 63);
  for (const [index, label, category, kind, marks, parent] of EXPECTED_ROWS) {
    const row = ROWS[index];
    assert.deepEqual(
      { index: row.index, label: row.label, category: row.category, kind: row.kind, marks: [...row.marks], parent: row.parent },
      { index, label, category, kind, marks, parent },
      `row ${index}`,
    );
  }
});

test('group rows and their children point at each other; only child rows start hidden', () => {
  for (const row of ROWS) {
    for (const child of row.children) assert.equal(ROWS[child].parent, row.index, `child ${child} of ${row.label}`);
    if (row.parent >= 0) assert.ok(ROWS[row.parent].children.includes(row.index), `${row.label} listed by its parent`);
    assert.equal(row.startsHidden, row.parent >= 0, `${row.label} starts hidden only as a child`);
  }
  assert.deepEqual(ROWS[46].children, [47, 48, 49, 50, 51, 52]);
  assert.deepEqual(ROWS[14].children, [15, 16, 17]);
});

test('the source lists: ROW_LABELS holds the 19 WATER labels, INSERT_AFTER_CURTAIN the LIGHTS groups', () => {
  assert.equal(ROW_LABELS.length, 19);
  assert.deepEqual(ROW_LABELS, EXPECTED_ROWS.filter(([, , c, k]) => c === W && (k === K.WAVE || k === K.WATER)).map(([, l]) => l));
  assert.deepEqual(INSERT_AFTER_CURTAIN.map((entry) => entry.label),
    ['Module 1', 'Module 2', 'Module 3', 'Module 4', 'Module 5', 'Module 6', 'Module 7', 'Peacock Lights', 'Spout/Helix', 'Dove', 'Back Row']);
});

test('water cells exist on the 18 water formation rows only', () => {
  const waterRows = ROWS.filter((row) => row.waterCell).map((row) => row.index);
  assert.deepEqual(waterRows, [...Array(12).keys()].map((i) => i + 2).concat([18, 19, 20, 21, 22, 23]));
});

test('category headers', () => {
  assert.deepEqual(CATEGORY_HEADER_ROWS, { water: 0, lights: 24, functions: 60 });
});

test('label lookups match whole labels only', () => {
  const cases = [
    ['Peacock', 18],
    ['Peacock Lights', 46],
    ['Module 4 - Right Side', 36],
    ['WATER | Notes', 0],
    ['Wave', 1],
    ['peacock', -1],
    ['Peacock Light', -1],
    ['Peacock ', -1],
    ['Module 8', -1],
    ['', -1],
    [undefined, -1],
    [null, -1],
  ];
  for (const [label, index] of cases) assert.equal(findRowByLabel(label), index, `findRowByLabel(${JSON.stringify(label)})`);
  for (const row of ROWS) assert.equal(findRowByLabel(getRowLabel(row.index)), row.index);
  for (const index of [-1, 63, 1.5, undefined]) assert.equal(getRowLabel(index), null, `getRowLabel(${index})`);
  assert.equal(getWaveRowIndex(), 1);
});
