import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { generateColumnCommands } from '../../page/document/ctl-generator.js';
import { CommandCache, CELL_MARK, State, findRowByLabel, invalidateCaches } from '../../page/document/grid-model.js';
import {
  newShow, cellAt, edit, paint, setLevel, markChildrenActive, markGradientCell, markWaveRange, waveAction, captureConsole,
} from './ctl-fixture.mjs';

beforeEach(() => newShow(20));

const commandsAt = (col) => [...generateColumnCommands(col)];

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

test('column 0 of a new show: the reset, then black on every light output but "Peacock Lights"', () => {
  const black = (codes) => codes.map((code) => `${code}-000000`);
  const expected = [
    '099-000', '255-000',
    ...black(['017', '018', '019', '020', '021', '022', '023']),
    ...black(['536', '537', '538', '539', '540', '541']),
    ...black(['542', '543', '544', '545', '057']),
  ];
  assert.deepEqual(commandsAt(0), expected);
  edit('Reset Fountain', 0, { text: '' });
  assert.deepEqual(commandsAt(0).slice(0, 2), ['099-000', '255-000'], 'the reset stays whatever the cell holds');
  assert.deepEqual(commandsAt(1), [], 'an empty column says nothing');
});

test('a reset mark comes before everything else in its column', () => {
  setLevel('Ring 1 -> A', 120, 4);
  paint('Back Row', 120, 'FF0000');
  edit('Wave', 120, { waveCtl: '700-001' });
  edit('Reset Fountain', 120, { text: 'X', fill: '#CB4154' });
  assert.deepEqual(commandsAt(120), ['099-000', '255-000', '700-001', '001-020', '057-FF0000']);
  assert.deepEqual(commandsAt(121), [], 'only in its own column');
});

test('water levels: off for 0, level commands for 1–5, nothing for an empty cell, in row order', () => {
  const cases = [
    // [levels by label, commands]
    [{ 'Candelabra -> B': 3 }, ['008-035']],
    [{ 'Candelabra -> B': 0 }, ['008-032']],
    [{}, []],
    [{ Curtain: 5, 'Ring 1 -> A': 1, Spout: 0, Bazookas: 2, Peacock: 3 }, ['001-017', '010-003', '007-032', '007-018', '009-021']],
    [{ 'Ring 3 -> B': 7 }, []],
  ];
  for (const [levels, commands] of cases) {
    newShow(20);
    for (const [label, level] of Object.entries(levels)) setLevel(label, 40, level);
    assert.deepEqual(commandsAt(40), commands, JSON.stringify(levels));
  }
});

test('wave row: the start marker emits the wave, an imported step its literal commands', () => {
  markWaveRange(30, 54, { timer: 2.5, action1: waveAction({ individual: ['3', '1'], direction: 'ltr', action: 'wave' }), action2: waveAction() });
  edit('Wave', 60, { waveCtl: ' 700-001  702-000 ', importStep: 1 });
  const cases = [
    // [column, commands]
    [30, ['090-350', '219-016', '217-016']],
    [31, []],
    [54, []],
    [60, ['700-001', '702-000']],
  ];
  for (const [col, commands] of cases) assert.deepEqual(commandsAt(col), commands, `column ${col}`);
});

test('an "all off" wave on group "left" silences Ring 1, 3 and 4 across its range and switches its valves once', () => {
  const rows = ['Ring 1 -> A', 'Ring 1 -> B', 'Ring 3 -> A', 'Ring 3 -> B', 'Ring 4 -> A', 'Ring 4 -> B', 'Ring 5 -> A', 'Peacock'];
  for (const col of range(19, 31)) for (const label of rows) setLevel(label, col, 2);
  markWaveRange(20, 30, { timer: 1.1, action1: waveAction({ group: 'left', action: 'all-off' }), action2: waveAction() });
  const unsilenced = ['005-018', '010-002'];
  const all = ['001-018', '001-034', '003-018', '003-034', '004-018', '004-034', ...unsilenced];
  assert.deepEqual(commandsAt(19), all, 'before the range');
  assert.deepEqual(commandsAt(20), ['251-000', ...unsilenced], 'start column');
  for (const col of range(21, 30)) assert.deepEqual(commandsAt(col), unsilenced, `column ${col}`);
  assert.deepEqual(commandsAt(31), all, 'after the range');
});

test('a range reads its configuration from its first cell', () => {
  setLevel('Ring 1 -> A', 25, 3);
  markWaveRange(20, 30, { timer: 1.1, action1: waveAction({ group: 'all', action: 'all-off' }) });
  assert.deepEqual(commandsAt(25), []);
  // The first cell no longer carries the configuration: nothing is silenced.
  delete cellAt('Wave', 20).waveConfig;
  invalidateCaches(20);
  assert.deepEqual(commandsAt(25), ['001-019']);
});

test('failures: a broken wave leaves the rest of the column, a "W" without configuration warns', () => {
  setLevel('Curtain', 40, 1);
  markWaveRange(40, 45, { timer: 1 });
  edit('Wave', 40, { waveConfig: '{"timer": 1, "action1": ' });
  let commands;
  const errors = captureConsole('error', () => { commands = commandsAt(40); });
  assert.deepEqual(commands, ['009-017'], 'invalid JSON: the rest of the column');
  assert.equal(errors.length, 1);

  setLevel('Curtain', 50, 1);
  edit('Wave', 50, { text: 'W', waveCtl: '700-001' });
  const warnings = captureConsole('warn', () => { commands = commandsAt(50); });
  assert.deepEqual(commands, ['009-017'], '"W" without configuration');
  assert.equal(warnings.length, 1);
  assert.match(warnings[0], /^⚠️ .*column 50/);
});

test('lighting of a column', () => {
  const cases = [
    // [what, setup at column 40, commands]
    ['a module and its children: the parent speaks for them',
      () => { paint('Module 3', 40, 'ff0000'); paint('Module 3 - Left Side', 40, '00FF00'); }, ['019-FF0000']],
    ['children alone', () => { paint('Module 3 - Left Side', 40, '00FF00'); paint('Module 3 - Right Side', 40, '0000FF'); },
      ['303-00FF00', '311-0000FF']],
    ['"A": each child with its command colour, else its drawn colour, else black',
      () => {
        edit('Module 2', 40, { color: '#000000', hex: '000000' });
        markChildrenActive('Module 2', 40);
        edit('Module 2 - Left Side', 40, { visualColor: '#123456' });
      }, ['302-123456', '310-000000']],
    ['"A" with a child command colour', () => {
      edit('Module 2', 40, { hex: '000000' });
      markChildrenActive('Module 2', 40);
      paint('Module 2 - Right Side', 40, 'abcdef');
    }, ['302-000000', '310-ABCDEF']],
    ['"A" on a module that states no colour leaves the children to themselves', () => {
      markChildrenActive('Module 2', 40);
      paint('Module 2 - Right Side', 40, 'ABCDEF');
    }, ['310-ABCDEF']],
    ['gradient middle and end cells say nothing; its first cell does', () => {
      paint('Module 5', 40, 'FF0000');
      markGradientCell('Module 5', 40, CELL_MARK.GRADIENT_START);
      paint('Back Row', 40, '00FF00');
      markGradientCell('Back Row', 40, CELL_MARK.GRADIENT_MIDDLE);
      paint('Dove Left', 40, '00FF00');
      markGradientCell('Dove Left', 40, CELL_MARK.GRADIENT_END);
    }, ['021-FF0000']],
    ['a module inside a gradient does not speak for its children', () => {
      paint('Module 1', 40, 'FF0000');
      markGradientCell('Module 1', 40, CELL_MARK.GRADIENT_MIDDLE);
      paint('Module 1 - Left Side', 40, '0000FF');
    }, ['301-0000FF']],
    ['"Peacock Lights" and its lights', () => { paint('Peacock Lights', 40, '00FF00'); paint('Light 2', 40, 'FF0000'); },
      ['027-00FF00', '537-FF0000']],
    ['"Peacock Lights" showing "A" says nothing', () => {
      edit('Peacock Lights', 40, { hex: '000000', color: '#000000' });
      markChildrenActive('Peacock Lights', 40);
      paint('Light 6', 40, 'FF0000');
    }, ['541-FF0000']],
    ['green outputs in row order', () => {
      for (const label of ['Back Row', 'Dove Right', 'Spout/Helix Left']) paint(label, 40, '112233');
    }, ['542-112233', '545-112233', '057-112233']],
    ['group rows without a code say nothing', () => { paint('Spout/Helix', 40, 'FF0000'); paint('Dove', 40, 'FF0000'); }, []],
    ['only cells that state a colour', () => {
      edit('Module 4', 40, { visualColor: '#FF0000' });
      edit('Module 6', 40, { color: '#FF0000' });
    }, []],
    ['only six-digit colours', () => {
      edit('Module 4', 40, { color: '#FF00001', hex: 'FF00001' });
      edit('Module 6', 40, { color: '#F00', hex: 'F00' });
      paint('Back Row', 40, 'FF00FF');
    }, ['057-FF00FF']],
    ['a water or sweep row with a colour says nothing', () => { paint('Curtain', 40, 'FF0000'); paint('Speed', 40, 'FF0000'); }, []],
  ];
  for (const [what, setup, commands] of cases) {
    newShow(20);
    setup();
    assert.deepEqual(commandsAt(40), commands, what);
  }
});

test('the command cache: lists are kept per column until a cell at or before the column changes', () => {
  paint('Back Row', 30, 'FF0000');
  const first = generateColumnCommands(30);
  assert.deepEqual(first, ['057-FF0000']);
  first.push('999-999');
  const cached = generateColumnCommands(30);
  assert.deepEqual(cached, ['057-FF0000'], 'the cache holds a copy of the first answer');
  assert.equal(generateColumnCommands(30), cached, 'a cached list is returned as it is');

  generateColumnCommands(39);
  const before = generateColumnCommands(39);
  setLevel('Helix', 40, 2);
  setLevel('Helix', 41, 3);
  assert.equal(generateColumnCommands(39), before, 'columns before the edit stay cached');
  assert.deepEqual(generateColumnCommands(40), ['011-002'], 'the edited column is generated again');
  assert.deepEqual(generateColumnCommands(41), ['011-003']);

  // A change that drops nothing is not seen until the cache is dropped.
  State.gridEls[findRowByLabel('Helix')][41].water = 5;
  assert.deepEqual(generateColumnCommands(41), ['011-003']);
  invalidateCaches();
  assert.deepEqual(generateColumnCommands(41), ['011-005']);
  assert.ok(CommandCache.get(41) !== null, 'the new list is cached');
});

test('columns outside the grid say nothing', () => {
  for (const col of [-1, 1.5, 200, 5000, Number.NaN]) assert.deepEqual(generateColumnCommands(col), [], String(col));
});

