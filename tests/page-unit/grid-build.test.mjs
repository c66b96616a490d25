import { test } from 'node:test';
import assert from 'node:assert/strict';
import { seen, resetSeen } from './page-services.mjs';
import {
  State, Grid, ROWS, CommandCache, CELL_MARK, COLUMN0_RESERVED_MESSAGE,
  initializeColumn0, isColumn0Reserved, refuseColumn0Edit, setSongDuration, totalColsForDuration,
  resetRowBookkeeping, findRowByLabel, hasMark, isCellEmpty, isSharedEmpty, cellForEdit, addMark,
} from '../../page/document/grid-model.js';

function buildForDuration(durationSec) {
  setSongDuration(durationSec);
  Grid.build();
}

const cellAt = (label, col) => cellForEdit(findRowByLabel(label), col);

test('song length decides totalCols and the number of columns', () => {
  const cases = [
    // [durationSec, totalCols]
    [12.34, 126],
    [30, 302],
    [60, 602],
    [0.7, 9],
    [183.7, 1839],
    [0.05, 3],
    [0, 2],
  ];
  for (const [durationSec, totalCols] of cases) {
    assert.equal(totalColsForDuration(durationSec), totalCols, `${durationSec} s`);
    buildForDuration(durationSec);
    assert.equal(State.totalCols, totalCols);
    assert.equal(State.gridEls.length, 63);
    for (const cells of State.gridEls) assert.equal(cells.length, totalCols - 2, `${durationSec} s: one cell per column`);
  }
});

test('a build before any song gives 600 columns', () => {
  State.totalCols = 0;
  State.durationSec = 60;
  Grid.build();
  assert.equal(State.totalCols, 602);
  assert.equal(State.gridEls[5].length, 600);
});

test('the empty cells of a row share one frozen record of the row; only water formation cells carry waterData', () => {
  buildForDuration(3);
  for (const row of ROWS) {
    const shared = State.gridEls[row.index][1];
    assert.ok(Object.isFrozen(shared) && isSharedEmpty(shared), row.label);
    assert.deepEqual(shared, row.waterCell ? { row: row.index, waterData: true } : { row: row.index }, row.label);
    State.gridEls[row.index].forEach((cell, col) => {
      if (col > 0) assert.equal(cell, shared, `${row.label} column ${col}`);
    });
  }
});

test('a stray write to a shared empty record throws and paints no cell; cellForEdit puts a record of the cell\'s own in place', () => {
  buildForDuration(3);
  const helix = findRowByLabel('Helix');
  const cells = State.gridEls[helix];
  const shared = cells[7];
  const strayWrites = [
    ['a field', () => { shared.water = 3; }],
    ['a mark', () => addMark(shared, CELL_MARK.WATER_FILLED)],
    ['fields at once', () => Object.assign(shared, { water: 1, text: '1' })],
  ];
  for (const [what, write] of strayWrites) assert.throws(write, TypeError, what);
  assert.ok(cells.slice(1).every((cell) => isCellEmpty(cell)), 'no cell took the stray writes');

  const own = cellForEdit(helix, 7);
  assert.deepEqual(own, { row: helix, col: 7, waterData: true });
  assert.equal(cells[7], own);
  assert.equal(cellForEdit(helix, 7), own, 'the same record on the next write');
  own.water = 3;
  assert.equal(cells[6], shared);
  assert.equal(cells[8].water, undefined);
  assert.equal(cellForEdit(helix, cells.length), undefined, 'beyond the row');
  assert.equal(cellForEdit(State.gridEls.length, 1), undefined, 'beyond the grid');
});

test('column 0 initialisation by row', () => {
  buildForDuration(2);
  const black = { color: '#000000', hex: '000000', title: 'Black (#000000) - Initialization' };
  const gray = { color: '#7A7A7A', hex: '7A7A7A', title: 'Gray (#7A7A7A) - Initialization' };
  const pick = (cell) => ({ color: cell.color, hex: cell.hex, title: cell.title });
  const cases = [
    ['Back Row', black], ['Module 1', black], ['Module 7 - Right Side', black], ['Peacock Lights', black],
    ['Light 6', black], ['Spout/Helix Left', black], ['Dove', black], ['Sweep Controls', black],
    ['Speed', black], ['Distance', black],
    ['Wave', gray], ['Ring 3 -> A', gray], ['Curtain', gray], ['Peacock', gray], ['Fireworks Sync', gray],
  ];
  for (const [label, expected] of cases) {
    const cell = cellAt(label, 0);
    assert.deepEqual(pick(cell), expected, label);
    assert.ok(hasMark(cell, CELL_MARK.COLUMN0_INIT), `${label} drawn hatched`);
  }
  for (const label of ['WATER | Notes', 'LIGHTS', 'FUNCTIONS']) assert.ok(isCellEmpty(cellAt(label, 0)), label);
  const reset = cellAt('Reset Fountain', 0);
  assert.deepEqual({ text: reset.text, fill: reset.fill, color: reset.color }, { text: 'X', fill: '#CB4154', color: undefined });
  assert.ok(hasMark(reset, CELL_MARK.COLUMN0_RESET));
  // Column 1 holds nothing of it.
  for (const row of ROWS) assert.ok(isCellEmpty(State.gridEls[row.index][1]), `${row.label} column 1`);
});

test('initializeColumn0 restores column 0 after a load changed it, and leaves other columns alone', () => {
  buildForDuration(2);
  const backRow = cellAt('Back Row', 0);
  backRow.color = '#FF0000';
  backRow.hex = 'FF0000';
  cellAt('Back Row', 4).color = '#00FF00';
  initializeColumn0();
  assert.equal(backRow.color, '#000000');
  assert.equal(backRow.hex, '000000');
  assert.equal(cellAt('Back Row', 4).color, '#00FF00');
});

test('a grid without columns builds and initialises without failing', () => {
  buildForDuration(0);
  assert.ok(State.gridEls.every((cells) => cells.length === 0));
  assert.doesNotThrow(() => initializeColumn0());
});

test('row bookkeeping is filled by a build, reset beforehand and the same after every rebuild', () => {
  const expected = {
    waterHeaderRowIndex: 0,
    waterRowSet: new Set([...Array(23).keys()].map((i) => i + 1)),
    sweepRowIdx: { group: 14, Speed: 15, Direction: 16, Distance: 17 },
    peacockLightsRowIdx: { parent: 46, children: [47, 48, 49, 50, 51, 52] },
    maxRowIndex: 59,
    restFountainRowIndex: 61,
    fireworksSyncRowIndex: 62,
  };
  const bookkeeping = () => Object.fromEntries(Object.keys(expected).map((key) => [key, State[key]]));
  let seenDuringBuild = null;
  const remove = Grid.addBuildStep(() => { seenDuringBuild = bookkeeping(); });
  for (const durationSec of [60, 12.34, 1]) {
    buildForDuration(durationSec);
    assert.deepEqual(bookkeeping(), expected, `after building ${durationSec} s`);
  }
  remove();
  assert.deepEqual(seenDuringBuild, expected, 'build steps see the bookkeeping');

  resetRowBookkeeping(State);
  assert.deepEqual(bookkeeping(), {
    waterHeaderRowIndex: -1, waterRowSet: new Set(), sweepRowIdx: { group: -1, Speed: -1, Direction: -1, Distance: -1 },
    peacockLightsRowIdx: { parent: -1, children: [] }, maxRowIndex: -1, restFountainRowIndex: -1, fireworksSyncRowIndex: -1,
  });
});

test('build steps run on every build, before column 0 is initialised, until removed', () => {
  let runs = 0;
  let column0Seen;
  const remove = Grid.addBuildStep(() => {
    runs += 1;
    column0Seen = State.gridEls[findRowByLabel('Back Row')][0].color;
  });
  buildForDuration(1);
  buildForDuration(1);
  remove();
  buildForDuration(1);
  assert.equal(runs, 2);
  assert.equal(column0Seen, undefined);
});

test('a rebuild starts from empty cells and drops every cached command', () => {
  buildForDuration(5);
  cellAt('Helix', 25).water = 3;
  CommandCache.set(25, ['011-003']);
  const oldCell = cellAt('Helix', 25);
  buildForDuration(5);
  assert.notEqual(cellAt('Helix', 25), oldCell);
  assert.equal(cellAt('Helix', 25).water, undefined);
  assert.equal(CommandCache.get(25), null);
});

test('the column 0 rule, told through the message dialog', () => {
  buildForDuration(2);
  const cases = [
    // [col, hasColumn0Data, isImportingFountain, refused]
    [0, false, false, true],
    [0, true, false, false],
    [0, false, true, false],
    [0, true, true, false],
    [1, false, false, false],
    [40, false, false, false],
  ];
  for (const [col, hasColumn0Data, isImportingFountain, refused] of cases) {
    Object.assign(State, { hasColumn0Data, isImportingFountain });
    resetSeen();
    const label = `col ${col}, column 0 data ${hasColumn0Data}, importing ${isImportingFountain}`;
    assert.equal(isColumn0Reserved(col), refused, label);
    assert.equal(refuseColumn0Edit(col), refused, label);
    assert.deepEqual(seen.alerts, refused ? [COLUMN0_RESERVED_MESSAGE] : [], label);
  }
  Object.assign(State, { hasColumn0Data: false, isImportingFountain: false });
});


test('State starts with its documented values', () => {
  const fresh = {
    durationSec: 60, hasUnsavedChanges: false, hasColumn0Data: false, isImportingFountain: false, lastEditedColumn: 0,
    isPlaying: false, rAF: null, clip: null, sequenceReadyToPaste: false, activeColor: null, startColor: null,
    endColor: null, markerMode: false, markerStartTime: null, lightHelperActive: false, eyedropperActive: false,
    activeWaterRow: null, recoveryAutoSaveInterval: null,
  };
  // A fresh module instance, so earlier builds in this file do not show.
  return import(`../../page/document/state.js?fresh=${Date.now()}`).then(({ State: initial }) => {
    for (const [field, value] of Object.entries(fresh)) assert.equal(initial[field], value, field);
    assert.equal(initial.totalCols, 0);
    assert.deepEqual(initial.gridEls, []);
    assert.deepEqual(initial.selection, { active: false, start: null, end: null });
    assert.equal(initial.rangeSelection.active, false);
    assert.ok(['copy', 'paste'].includes(initial.rangeSelection.mode));
    assert.ok(['start', 'end'].includes(initial.rangeSelection.step));
    assert.equal(initial.restFountainRowIndex, -1);
    assert.equal(initial.fireworksSyncRowIndex, -1);
  });
});

