import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  State, Grid, setSongDuration, findRowByLabel, CommandCache, addMark, CELL_MARK, isSharedEmpty,
} from '../../page/document/grid-model.js';
import {
  UndoHistory, MAX, historyEntries, formatClockTime, entryListItem, clearHistoryOnGridBuild,
} from '../../page/document/undo-history.js';
import { cellForEdit, editCell, editCells, markCellsChanged, beginFountainLoad, endFountainLoad } from '../../page/document/cell-edit.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { seen, resetSeen } from './page-services.mjs';

const RING = findRowByLabel('Ring 3 -> A');
const SPOUT = findRowByLabel('Spout');
const BACK_ROW = findRowByLabel('Back Row');
const SPEED = findRowByLabel('Speed');
const MODULE_2 = findRowByLabel('Module 2');

const cellAt = (row, col) => cellForEdit(row, col);
const setWater = (level) => (cell) => () => {
  cell.water = level;
  cell.text = String(level);
  addMark(cell, CELL_MARK.WATER_FILLED);
};
const paint = (colour) => (cell) => () => {
  Object.assign(cell, { color: colour, hex: colour.slice(1), title: colour });
};
// A deep, order-free picture of a cell for comparisons (marks as a sorted list).
const picture = (cell) => JSON.parse(JSON.stringify({ ...cell, marks: cell.marks ? [...cell.marks].sort() : undefined }));

let rendered;
let refreshed;
beforeEach(() => {
  State.isImportingFountain = false;
  State.hasUnsavedChanges = false;
  setSongDuration(60);
  Grid.build();
  resetSeen();
  rendered = seen.renderedColumns;
  refreshed = [];
});
clearHistoryOnGridBuild();
addCellChangeRefresher(({ minCol, maxCol, cells }) => refreshed.push({ minCol, maxCol, count: cells.length }));

test('the history keeps the newest 50 entries; undoing all of 60 edits leaves the first 10', () => {
  for (let col = 1; col <= 60; col += 1) {
    editCell(cellAt(RING, col), 'water', `Water • Ring 3 -> A @ Level ${col % 6}`, setWater(col % 6)(cellAt(RING, col)));
    if (col === 51) {
      assert.equal(historyEntries().length, MAX);
      assert.equal(historyEntries()[0].changes[0].col, 2, 'the 51st entry pushed out the oldest');
    }
  }
  assert.equal(MAX, 50);
  assert.equal(UndoHistory.undo(1000), 50, 'at most all');
  assert.equal(UndoHistory.undo(1), 0, 'nothing left');
  for (let col = 1; col <= 60; col += 1) {
    assert.equal(cellAt(RING, col).water, col <= 10 ? col % 6 : undefined, `column ${col}`);
  }
});

test('undo restores multi-cell edits exactly, absent fields included', () => {
  const ring = cellAt(RING, 40);
  const back = cellAt(BACK_ROW, 41);
  const module2 = cellAt(MODULE_2, 42);
  const speed = cellAt(SPEED, 43);
  // Earlier content: level 0 (explicit off) on the ring, a gradient start on the module.
  ring.water = 0;
  ring.text = '0';
  Object.assign(module2, { color: '#112233', hex: '112233', gradientData: { startCol: 42, count: 5, startColor: '#112233', endColor: '#445566' } });
  addMark(module2, CELL_MARK.GRADIENT_START);
  addMark(module2, CELL_MARK.GRADIENT_UNDERLINE);
  const befores = [ring, back, module2, speed].map(picture);

  const pairs = [
    { cell: ring, mutator: setWater(4)(ring) },
    { cell: back, mutator: paint('#FF0000')(back) },
    { cell: module2, mutator: () => { module2.gradientData.count = 9; module2.marks.delete(CELL_MARK.GRADIENT_START); delete module2.hex; module2.visualColor = '#000000'; } },
    { cell: speed, mutator: () => { speed.scSpeed = '5'; speed.text = '5'; } },
    { cell: ring, mutator: () => { ring.title = 'touched twice'; } },
  ];
  assert.equal(editCells('paste', 'Paste 5 cell(s)', pairs), true);
  const entry = historyEntries().at(-1);
  assert.deepEqual(entry.changes.map((c) => [c.row, c.col]), pairs.map(({ cell }) => [cell.row, cell.col]),
    'one change per touched cell, in edit order');
  assert.equal(entry.changes[0].after.water, 4);

  assert.equal(UndoHistory.undo(), 1);
  assert.deepEqual([ring, back, module2, speed].map(picture), befores);
  assert.equal(ring.water, 0, 'level 0 is back, not removed');
  assert.equal('water' in back, false);
  assert.equal('scSpeed' in speed, false, 'a field the cell did not have is removed again');
  assert.equal(ring.waterData, true, 'a water cell stays a water cell');
  assert.equal(State.gridEls[RING][40], ring, 'cells are restored in place');
});

test('first level on a water cell: undo leaves an empty water cell that takes a level again', () => {
  const cell = cellAt(RING, 7);
  editCell(cell, 'water', 'Water • Ring 3 -> A @ Level 3', setWater(3)(cell));
  UndoHistory.undo(1);
  assert.deepEqual(picture(cell), { row: RING, col: 7, waterData: true });
  assert.equal(editCell(cell, 'water', 'Water • Ring 3 -> A @ Level 2', setWater(2)(cell)), true);
  assert.equal(cell.water, 2);
  editCell(cell, 'water', 'Water • Ring 3 -> A @ Level 5', setWater(5)(cell));
  UndoHistory.undo(2);
  assert.deepEqual(picture(cell), { row: RING, col: 7, waterData: true }, 'two entries on one cell: back to the oldest before');
  assert.ok(isSharedEmpty(State.gridEls[RING][6]) && isSharedEmpty(State.gridEls[RING][8]), 'the neighbours still share the empty record');
});

test('an edit of empty cells of one row: each cell is its own record, and the undo restores each of them', () => {
  const cols = [20, 21, 25];
  const pairs = cols.map((col) => cellAt(RING, col)).map((cell) => ({ cell, mutator: setWater(2)(cell) }));
  editCells('water', 'Water • 3 cell(s) @ Level 2', pairs);
  assert.deepEqual(cols.map((col) => State.gridEls[RING][col].water), [2, 2, 2]);
  assert.equal(State.gridEls[RING][22].water, undefined);
  refreshed.length = 0;
  UndoHistory.undo(1);
  assert.deepEqual(refreshed, [{ minCol: 20, maxCol: 25, count: 3 }], 'three distinct cells after the undo');
  assert.deepEqual(cols.map((col) => State.gridEls[RING][col].water), [undefined, undefined, undefined]);
});

test('a refused edit records nothing and leaves every cell as it was', () => {
  const before = [cellAt(SPOUT, 9), cellAt(SPOUT, 10), cellAt(SPOUT, 11)].map(picture);
  const cases = [
    ['a single refused cell', () => editCell(cellAt(SPOUT, 9), 'water', 'Water • Spout @ Level 3', () => false)],
    ['the third of three cells refuses', () => editCells('paste', 'Paste 3 cell(s)', [
      { cell: cellAt(SPOUT, 9), mutator: setWater(1)(cellAt(SPOUT, 9)) },
      { cell: cellAt(SPOUT, 10), mutator: setWater(2)(cellAt(SPOUT, 10)) },
      { cell: cellAt(SPOUT, 11), mutator: () => { cellAt(SPOUT, 11).water = 5; return false; } },
    ])],
    ['no cells', () => editCells('paste', 'Paste 0 cell(s)', [])],
  ];
  for (const [what, edit] of cases) {
    assert.equal(edit(), false, what);
    assert.equal(historyEntries().length, 0, `${what}: no entry`);
    assert.deepEqual([cellAt(SPOUT, 9), cellAt(SPOUT, 10), cellAt(SPOUT, 11)].map(picture), before, `${what}: cells unchanged`);
    assert.equal(State.hasUnsavedChanges, false, `${what}: still saved`);
  }
  assert.deepEqual(rendered, []);
});

test('an edit and an undo both mark the show unsaved, drop the cache from their column and re-render', () => {
  const fillCache = () => { for (const col of [0, 10, 39, 40, 41, 300]) CommandCache.set(col, ['001-019']); };
  const cached = () => [0, 10, 39, 40, 41, 300].filter((col) => CommandCache.get(col) !== null);

  fillCache();
  const a = cellAt(BACK_ROW, 40);
  const b = cellAt(BACK_ROW, 300);
  editCells('gradient', 'Gradient on 2 cell(s)', [{ cell: a, mutator: paint('#00FF00')(a) }, { cell: b, mutator: paint('#0000FF')(b) }]);
  assert.equal(State.hasUnsavedChanges, true);
  assert.equal(State.lastEditedColumn, 40);
  assert.deepEqual(cached(), [0, 10, 39]);
  assert.deepEqual(rendered, [40], 'the simulator is re-rendered at the edited column');
  assert.deepEqual(refreshed.at(-1), { minCol: 40, maxCol: 300, count: 2 });

  State.hasUnsavedChanges = false; // as after a save
  fillCache();
  const c = cellAt(RING, 10);
  editCell(c, 'water', 'Water • Ring 3 -> A @ Level 1', setWater(1)(c));
  State.hasUnsavedChanges = false;
  fillCache();
  assert.equal(UndoHistory.undo(2), 2);
  assert.equal(State.hasUnsavedChanges, true, 'an undo is a change to save');
  assert.deepEqual(cached(), [0], 'dropped from the smallest touched column');
  assert.deepEqual(rendered.at(-1), 300, 're-rendered at the largest touched column');
  assert.deepEqual(refreshed.at(-1), { minCol: 10, maxCol: 300, count: 3 }, 'derived marks of the touched columns are refreshed');

  markCellsChanged([cellAt(findRowByLabel('Reset Fountain'), 77)]);
  assert.deepEqual([rendered.at(-1), historyEntries().length], [77, 0], 'an unrecorded change has the effects but no entry');
});

test('nothing is recorded or followed up while a fountain file loads, and a load drops the history', () => {
  const cell = cellAt(RING, 20);
  editCell(cell, 'water', 'Water • Ring 3 -> A @ Level 2', setWater(2)(cell));
  assert.equal(historyEntries().length, 1);
  State.hasUnsavedChanges = false;
  const renderedBefore = rendered.length;

  beginFountainLoad();
  assert.equal(historyEntries().length, 0, 'the previous show\'s history is gone');
  const cases = [
    ['editCell', () => editCell(cell, 'water', 'x', setWater(5)(cell))],
    ['recordAroundCell', () => UndoHistory.recordAroundCell(cellAt(RING, 21), 'water', 'x', setWater(4)(cellAt(RING, 21)))],
    ['recordMulti', () => UndoHistory.recordMulti('paste', 'x', [{ cell: cellAt(RING, 22), mutator: setWater(3)(cellAt(RING, 22)) }])],
    ['record', () => UndoHistory.record('paste', 'x', [{ row: RING, col: 22, before: {}, after: {} }]) !== null],
  ];
  for (const [what, edit] of cases) {
    const ran = edit();
    assert.equal(historyEntries().length, 0, `${what} records nothing while loading`);
    if (what !== 'record') assert.equal(ran, true, `${what} still applies the change`);
  }
  assert.deepEqual([cell.water, cellAt(RING, 21).water, cellAt(RING, 22).water], [5, 4, 3]);
  assert.equal(State.hasUnsavedChanges, false);
  assert.equal(rendered.length, renderedBefore, 'no re-render while loading');
  endFountainLoad();
  assert.equal(UndoHistory.undo(1), 0, 'nothing to undo into the loaded show');

  editCell(cell, 'water', 'Water • Ring 3 -> A @ Level 1', setWater(1)(cell));
  Grid.build();
  assert.equal(historyEntries().length, 0, 'a grid build drops the history too');
});

test('edited columns for jumping between edits', () => {
  for (const col of [30, 5, 300, 30]) {
    const cell = cellAt(BACK_ROW, col);
    editCell(cell, 'paint', 'Paint • Back Row', paint('#123456')(cell));
  }
  assert.deepEqual(UndoHistory.getEditedColumnsSorted(), [5, 30, 300]);
  const cases = [
    // [column, direction, nearest]
    [30, -1, 5], [30, 1, 300], [31, -1, 30], [4, -1, null], [300, 1, null], [0, 1, 5], [1000, -1, 300],
  ];
  for (const [col, dir, nearest] of cases) {
    assert.equal(UndoHistory.nearestPrevNextEditedColumn(col, dir), nearest, `from ${col} towards ${dir}`);
  }
});

test('entries: id, time and how the dialog lists them', () => {
  const cell = cellAt(BACK_ROW, 12);
  const before = Date.now();
  editCell(cell, 'paint', 'Paint • Back Row', paint('#ABCDEF')(cell));
  const entry = historyEntries().at(-1);
  assert.match(entry.id, /^\d+-[0-9a-z]{5}$/);
  assert.equal(entry.id.split('-')[0], String(entry.ts));
  assert.ok(entry.ts >= before && entry.ts <= Date.now());
  assert.deepEqual(entryListItem(entry), { description: 'Paint • Back Row', meta: `${formatClockTime(entry.ts)} • paint`, swatch: '#ABCDEF' });
  const ring = cellAt(RING, 12);
  editCell(ring, 'water', 'Water • Ring 3 -> A @ Level 2', setWater(2)(ring));
  assert.equal(entryListItem(historyEntries().at(-1)).swatch, null, 'only paint entries show a colour');

  const clock = [
    // [hours, minutes, seconds, text]
    [15, 7, 45, '3:07:45 PM'], [0, 5, 9, '12:05:09 AM'], [12, 0, 0, '12:00:00 PM'], [11, 59, 59, '11:59:59 AM'],
  ];
  for (const [h, m, s, text] of clock) {
    assert.equal(formatClockTime(new Date(2026, 4, 18, h, m, s).getTime()), text);
  }
});

test('images are copies: later changes of the cell or the image do not leak', () => {
  const cell = cellAt(MODULE_2, 3);
  Object.assign(cell, { gradientData: { startCol: 3, count: 2, startColor: '#000000', endColor: '#FFFFFF' } });
  addMark(cell, CELL_MARK.GRADIENT_START);
  const image = UndoHistory.snapshotCell(cell);
  cell.gradientData.count = 7;
  cell.marks.add(CELL_MARK.GRADIENT_UNDERLINE);
  assert.equal(image.gradientData.count, 2);
  assert.deepEqual([...image.marks], [CELL_MARK.GRADIENT_START]);
  UndoHistory.applySnapshot(image);
  cell.gradientData.count = 99;
  cell.marks.clear();
  assert.equal(image.gradientData.count, 2, 'restoring copies the image, so it can be applied again');
  UndoHistory.applySnapshot(image);
  assert.deepEqual(picture(cell), picture(image));
  assert.equal(UndoHistory.applySnapshot({ row: 0, col: 999_999 }), null, 'no such cell');
});
