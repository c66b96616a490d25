import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { generateLightingCommands } from '../../page/document/lighting-resolver.js';
import { findRowByLabel } from '../../page/document/grid-model.js';
import { newShow, cellAt, edit, paint, markChildrenActive } from './ctl-fixture.mjs';

beforeEach(() => newShow(20));

const commands = (col) => generateLightingCommands(col).map((entry) => entry.command);
const entryOf = (col, key) => generateLightingCommands(col).find((entry) => entry.module === key);

const MODULE_CODES = ['017', '018', '019', '020', '021', '022', '023'];
const GREEN_CODES = ['542', '543', '544', '545', '057'];
const LIGHT_CODES = ['536', '537', '538', '539', '540', '541'];
const black = (codes) => codes.map((code) => `${code}-000000`);

test('an unpainted show resolves every output to the black of column 0, in output order', () => {
  const entries = generateLightingCommands(37);
  assert.deepEqual(entries.map((entry) => entry.command),
    [...black(MODULE_CODES), '027-000000', ...black(GREEN_CODES), ...black(LIGHT_CODES)]);
  const keys = entries.map((entry) => entry.module);
  assert.deepEqual(keys.slice(0, 8), ['Module 1', 'Module 2', 'Module 3', 'Module 4', 'Module 5', 'Module 6', 'Module 7', 'Peacock Lights']);
  assert.deepEqual(keys.slice(8), ['Spout/Helix Left', 'Spout/Helix Right', 'Dove Left', 'Dove Right', 'Back Row',
    'Peacock Light 1', 'Peacock Light 2', 'Peacock Light 3', 'Peacock Light 4', 'Peacock Light 5', 'Peacock Light 6']);
  for (const entry of entries) {
    assert.equal(entry.col, 0, `${entry.module} found in column 0`);
    assert.equal(entry.hex, '000000');
    assert.equal(entry.row, findRowByLabel(entry.module.replace('Peacock Light ', 'Light ')), `${entry.module} row`);
  }
});

test('module parents and children', () => {
  const cases = [
    // [what, setup, column, module entries (commands of parents then children)]
    ['a lit child takes over from its unpainted parent',
      () => paint('Module 2 - Left Side', 50, 'FF0000'), 50, { 'Module 2': undefined, 'Module 2 - Left Side': '302-FF0000' }],
    ['with both children empty the parent\'s last colour holds',
      () => { paint('Module 2', 10, '0000FF'); paint('Module 2 - Left Side', 50, 'FF0000'); }, 51,
      { 'Module 2': '018-0000FF', 'Module 2 - Left Side': undefined }],
    ['a lit child wins over a painted parent in the same column',
      () => { paint('Module 4', 30, '00FF00'); paint('Module 4 - Right Side', 30, 'ABCDEF'); }, 30,
      { 'Module 4': undefined, 'Module 4 - Right Side': '312-ABCDEF', 'Module 4 - Left Side': undefined }],
    ['a black child counts as unlit', () => { paint('Module 4', 30, '00FF00'); paint('Module 4 - Left Side', 35, '000000'); }, 35,
      { 'Module 4': '020-00FF00', 'Module 4 - Left Side': undefined }],
    ['a child colour holds only in its own column', () => paint('Module 6 - Left Side', 30, 'FF0000'), 31,
      { 'Module 6': '022-000000', 'Module 6 - Left Side': undefined }],
    ['a visual colour is no colour', () => edit('Module 1', 30, { visualColor: '#FF0000' }), 40, { 'Module 1': '017-000000' }],
  ];
  for (const [what, setup, col, expected] of cases) {
    newShow(20);
    setup();
    for (const [key, command] of Object.entries(expected)) assert.equal(entryOf(col, key)?.command, command, `${what}: ${key}`);
  }
  newShow(20);
  paint('Module 2', 10, '0000FF');
  assert.deepEqual(entryOf(51, 'Module 2'), { command: '018-0000FF', hex: '0000FF', module: 'Module 2', row: 28, col: 10 });
  paint('Module 2 - Left Side', 50, 'FF0000');
  assert.deepEqual(entryOf(50, 'Module 2 - Left Side'), { command: '302-FF0000', hex: 'FF0000', module: 'Module 2 - Left Side', row: 29, col: 50 });
});

test('module children come after "Peacock Lights" and before the green outputs', () => {
  paint('Module 5 - Right Side', 60, 'FF0000');
  paint('Module 1 - Left Side', 60, '00FF00');
  const list = commands(60);
  const at = (command) => list.indexOf(command);
  assert.ok(at('027-000000') < at('301-00FF00') && at('301-00FF00') < at('313-FF0000') && at('313-FF0000') < at('542-000000'), list.join(' '));
});

test('"Peacock Lights" and its lights', () => {
  const cases = [
    // [what, setup, column, Peacock Lights command]
    ['its last colour', () => paint('Peacock Lights', 20, '00FF00'), 40, '027-00FF00'],
    ['no entry where it shows "A"', () => { paint('Peacock Lights', 20, '00FF00'); markChildrenActive('Peacock Lights', 40); }, 40, undefined],
    ['cells showing "A" are passed over', () => {
      paint('Peacock Lights', 20, '00FF00');
      paint('Peacock Lights', 30, '000000');
      markChildrenActive('Peacock Lights', 30);
    }, 40, '027-00FF00'],
    ['a lit light drops it', () => { paint('Peacock Lights', 20, '00FF00'); paint('Light 3', 25, 'FF0000'); }, 40, undefined],
    ['black lights keep it', () => { paint('Peacock Lights', 20, '00FF00'); paint('Light 3', 25, '000000'); }, 40, '027-00FF00'],
  ];
  for (const [what, setup, col, command] of cases) {
    newShow(20);
    setup();
    assert.equal(entryOf(col, 'Peacock Lights')?.command, command, what);
  }
  newShow(20);
  paint('Light 3', 25, 'FF0000');
  assert.deepEqual(entryOf(40, 'Peacock Light 3'), { command: '538-FF0000', hex: 'FF0000', module: 'Peacock Light 3', row: 49, col: 25 });
});

test('green outputs: the last colour at or before the column, black when none is found', () => {
  paint('Back Row', 30, 'ff0000');
  paint('Back Row', 80, '000000');
  paint('Dove Left', 45, '00ff00');
  const cases = [
    // [column, key, command, found in column]
    [29, 'Back Row', '057-000000', 0],
    [30, 'Back Row', '057-FF0000', 30],
    [79, 'Back Row', '057-FF0000', 30],
    [80, 'Back Row', '057-000000', 80],
    [50, 'Dove Left', '544-00FF00', 45],
    [50, 'Dove Right', '545-000000', 0],
  ];
  for (const [col, key, command, foundCol] of cases) {
    const entry = entryOf(col, key);
    assert.deepEqual([entry.command, entry.col], [command, foundCol], `${key} at ${col}`);
  }
  // A show whose column 0 lost its colour (an old file): black at the asked column.
  delete cellAt('Spout/Helix Right', 0).color;
  delete cellAt('Spout/Helix Right', 0).hex;
  edit('Spout/Helix Right', 0, {});
  assert.deepEqual([entryOf(12, 'Spout/Helix Right').command, entryOf(12, 'Spout/Helix Right').col], ['543-000000', 12]);
});

test('backward scans follow edits, in any order of columns', () => {
  for (let col = 0; col < 100; col += 1) generateLightingCommands(col);
  paint('Back Row', 40, '0000FF');
  assert.equal(entryOf(99, 'Back Row').command, '057-0000FF', 'an edit behind the last asked column');
  assert.equal(entryOf(39, 'Back Row').command, '057-000000', 'an earlier column');
  assert.equal(entryOf(150, 'Back Row').command, '057-0000FF', 'a later column');
  paint('Module 3', 120, 'FFFFFF');
  for (let col = 100; col < 130; col += 1) {
    assert.equal(entryOf(col, 'Module 3').command, col < 120 ? '019-000000' : '019-FFFFFF', `Module 3 at ${col}`);
  }
  paint('Module 3', 125, 'ABABAB');
  assert.equal(entryOf(129, 'Module 3').command, '019-ABABAB');
  assert.equal(entryOf(5000, 'Module 3').command, '019-ABABAB', 'beyond the grid: the last column');
  for (const col of [-1, 2.5, Number.NaN]) assert.deepEqual(generateLightingCommands(col), [], `no column ${col}`);
});
