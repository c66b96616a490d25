// Grid editing in the model: clearing a selection, clear and reset, the right-click clear of one
// cell (with the undoable removal of wave ranges and imported steps), and the moves by dragging.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, findRowByLabel, CELL_MARK, hasMark, addMark, WAVE_ROW } from '../../page/document/grid-model.js';
import { historyEntries, undo, clearHistory } from '../../page/document/undo-history.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { refreshGroupRows } from '../../page/document/light-painting.js';
import { SpoutHelixExclusion, SPOUT_BLOCKED_MESSAGE } from '../../page/document/spout-helix-exclusion.js';
import { refreshSweepDerived } from '../../page/document/sweep-controls.js';
import { markWaveRange } from '../../page/document/wave-range.js';
import { clearImportedStepWithUndo, clearWaveRangeWithUndo } from '../../page/document/wave-edits.js';
import { clearRectangle, clearCellByRightClick } from '../../page/document/cell-clearing.js';
import {
  MOVE_KIND, moveTarget, moveWater, moveSweep, moveImport, moveLighting, moveNote, moveWave,
} from '../../page/document/cell-moves.js';
import { setNote, noteAt } from '../../page/document/water-notes.js';
import { newShow, cellAt } from './ctl-fixture.mjs';
import { seen, resetSeen } from './page-services.mjs';

addCellChangeRefresher(refreshGroupRows);
addCellChangeRefresher(() => SpoutHelixExclusion.updateRowStates());
addCellChangeRefresher(refreshSweepDerived);

const row = (label) => findRowByLabel(label);
const descriptions = () => historyEntries().map(({ description }) => description);
const config = (timer) => ({ action1: { group: 'all', action: 'all-on' }, action2: {}, timer });
const waveRange = (start, end, timer = (end - start + 1) / 10) => markWaveRange(State.gridEls[WAVE_ROW], start, end, { ...config(timer), startCol: start });
const waveStarts = (from, to) => State.gridEls[WAVE_ROW].slice(from, to + 1).map((cell) => cell.waveStart ?? null);
const paintCell = (label, col, colour) => Object.assign(cellAt(label, col), { color: colour, hex: colour.slice(1) });
const importStep = (col, step, commands) => {
  Object.assign(cellAt('Wave', col), { text: 'I', importStep: step, waveCtl: commands });
  addMark(cellAt('Wave', col), CELL_MARK.IMPORT_MARKED);
};

let posted = [];
beforeEach(() => {
  newShow(60);
  State.isImportingFountain = false;
  State.selection = { active: false, start: null, end: null };
  clearHistory();
  resetSeen();
  posted = [];
  globalThis.postMessage = (message) => posted.push(message);
});
afterEach(() => {
  delete globalThis.postMessage;
});

test('clearing a rectangle: one undo step, column 0 kept, pair group children and group marks follow', () => {
  Object.assign(cellAt('Ring 3 -> A', 5), { water: 2, text: '2' });
  paintCell('Dove Left', 6, '#FF0000');
  Object.assign(cellAt('Dove', 6), { text: 'A', fill: '#009051' });
  paintCell('Module 1 - Left Side', 6, '#00FF00');
  Object.assign(cellAt('Module 1', 6), { text: 'A', fill: '#009051' });
  Object.assign(cellAt('Speed', 6), { scSpeed: '3', text: '3' });
  waveRange(5, 8);
  // Rows Wave … Dove, columns 0 … 6: the Dove children lie below the rectangle and are cleared too.
  const result = clearRectangle({ r0: row('Wave'), r1: row('Dove'), c0: 0, c1: 6 });
  assert.equal(result.changed, true);
  assert.equal(result.waveCleared, true);
  assert.equal(cellAt('Ring 3 -> A', 5).water, undefined);
  assert.equal(cellAt('Dove Left', 6).color, undefined);
  assert.equal(cellAt('Speed', 6).scSpeed, undefined);
  assert.equal(cellAt('Module 1', 6).text, undefined);
  assert.deepEqual(waveStarts(5, 8), [null, null, 5, 5], 'the cells of the rectangle only');
  assert.equal(cellAt('Back Row', 0).color, '#000000', 'column 0 keeps its initialisation');
  assert.equal(cellAt('Ring 3 -> A', 0).color, '#7A7A7A');
  assert.equal(historyEntries().length, 1);
  assert.match(descriptions()[0], /^Clear \d+ cell\(s\)$/);

  undo(1);
  assert.equal(cellAt('Ring 3 -> A', 5).water, 2);
  assert.equal(cellAt('Dove Left', 6).color, '#FF0000');
  assert.equal(cellAt('Module 1', 6).text, 'A');
  assert.deepEqual(waveStarts(5, 8), [5, 5, 5, 5]);

  // A module child cleared alone: its group's A goes with it.
  clearRectangle({ r0: row('Module 1 - Left Side'), r1: row('Module 1 - Left Side'), c0: 6, c1: 6 }, { reset: true });
  assert.equal(cellAt('Module 1', 6).text, undefined);
  assert.equal(descriptions().at(-1), 'Clear & Reset 1 cell(s)');
  assert.equal(clearRectangle({ r0: row('Back Row'), r1: row('Back Row'), c0: 30, c1: 31 }).changed, false, 'nothing to clear');
});

test('the right-click clear of one cell, and of wave ranges and imported steps, can be undone', () => {
  paintCell('Dove Left', 80, '#FF0000');
  paintCell('Dove Right', 80, '#0000FF');
  Object.assign(cellAt('Dove', 80), { text: 'A', fill: '#009051' });
  assert.equal(clearCellByRightClick(cellAt('Dove', 80)), true);
  assert.deepEqual(['Dove', 'Dove Left', 'Dove Right'].map((label) => cellAt(label, 80).color ?? cellAt(label, 80).text ?? null), [null, null, null]);
  assert.deepEqual(descriptions(), ['Clear • Dove']);
  assert.deepEqual(seen.renderedColumns, [80]);

  assert.equal(clearCellByRightClick(cellAt('Reset Fountain', 0)), false, 'the reset mark of column 0 stays');
  assert.equal(cellAt('Reset Fountain', 0).text, 'X');
  Object.assign(cellAt('Back Row', 30), { visualColor: '#102030', gradientData: { startCol: 30, count: 3, startColor: '#000000', endColor: '#FFFFFF' } });
  addMark(cellAt('Back Row', 30), CELL_MARK.GRADIENT_START);
  clearCellByRightClick(cellAt('Back Row', 30));
  assert.equal(cellAt('Back Row', 30).gradientData, undefined);
  assert.equal(hasMark(cellAt('Back Row', 30), CELL_MARK.GRADIENT_START), false);

  waveRange(40, 44);
  assert.equal(clearWaveRangeWithUndo(42), true);
  assert.deepEqual(waveStarts(40, 44), [null, null, null, null, null]);
  importStep(50, 2, '700-001 745-000 089-001');
  assert.equal(clearImportedStepWithUndo(50), true);
  assert.equal(cellAt('Wave', 50).waveCtl, undefined);
  const closed = posted.filter(({ type }) => type === 'apply_ctl_command').map(({ data }) => data);
  assert.deepEqual(closed, [{ address: '700', value: '0' }, { address: '745', value: '0' }]);
  assert.deepEqual(descriptions().slice(-2), ['Clear • Wave', 'Clear • Wave']);
  assert.equal(State.hasUnsavedChanges, true);
  undo(2);
  assert.deepEqual(waveStarts(40, 44), [40, 40, 40, 40, 40]);
  assert.equal(cellAt('Wave', 50).waveCtl, '700-001 745-000 089-001');
});

test('water, sweep, import and lighting moves: targets, one undo step each', () => {
  const ring = cellAt('Ring 3 -> A', 20);
  Object.assign(ring, { water: 3, text: '3' });
  assert.equal(moveTarget(MOVE_KIND.WATER, ring, { row: row('Ring 3 -> B'), col: 25 }), null, 'another row');
  assert.equal(moveTarget(MOVE_KIND.WATER, ring, { row: row('Ring 3 -> A'), col: 0 }), null, 'column 0');
  const target = moveTarget(MOVE_KIND.WATER, ring, { row: row('Ring 3 -> A'), col: 25 });
  assert.equal(moveWater(ring, target), true);
  assert.deepEqual([cellAt('Ring 3 -> A', 20).water, cellAt('Ring 3 -> A', 25).water], [undefined, 3]);
  assert.deepEqual(descriptions(), ['Move water • Ring 3 -> A']);

  // A Spout level cannot move onto a cell that Helix blocks; nothing changes.
  Object.assign(cellAt('Helix', 40), { water: 2, text: '2' });
  Object.assign(cellAt('Spout', 30), { water: 4, text: '4' });
  SpoutHelixExclusion.updateRowStates();
  assert.equal(moveWater(cellAt('Spout', 30), cellAt('Spout', 45)), false);
  assert.deepEqual(seen.alerts, [SPOUT_BLOCKED_MESSAGE]);
  assert.equal(cellAt('Spout', 30).water, 4);

  Object.assign(cellAt('Speed', 10), { scSpeed: '4', text: '4', title: 'Moderato' });
  Object.assign(cellAt('Distance', 10), { scDist: 'L', text: 'L', title: 'Long' });
  Object.assign(cellAt('Direction', 12), { scDir: 'O', text: 'O', title: 'Opposed' });
  refreshSweepDerived({ cells: [], minCol: 0, maxCol: 0, wholeGrid: true });
  assert.equal(cellAt('Sweep Controls', 10).text, 'S');
  resetSeen();
  moveSweep(10, 12);
  assert.deepEqual(['Speed', 'Direction', 'Distance'].map((label) => cellAt(label, 12).text ?? null), ['4', null, 'L']);
  assert.equal(cellAt('Speed', 12).title, 'Moderato');
  assert.equal(cellAt('Sweep Controls', 10).text, undefined);
  assert.equal(cellAt('Sweep Controls', 12).text, 'S');
  assert.deepEqual(seen.renderedColumns, [10, 12]);
  assert.equal(descriptions().at(-1), 'Move Sweep Controls • col 10 → 12');
  assert.equal(historyEntries().at(-1).changes.length, 6);

  importStep(30, 4, '700-001');
  const step = cellAt('Wave', 30);
  waveRange(34, 36);
  assert.equal(moveTarget(MOVE_KIND.IMPORT, step, { row: WAVE_ROW, col: 35 }), null, 'a wave range cell');
  moveImport(step, cellAt('Wave', 32));
  assert.deepEqual([cellAt('Wave', 32).text, cellAt('Wave', 32).importStep, cellAt('Wave', 32).waveCtl], ['I', 4, '700-001']);
  assert.equal(cellAt('Wave', 30).waveCtl, undefined);
  assert.equal(descriptions().at(-1), 'Move import • Wave');

  paintCell('Module 5 - Right Side', 50, '#FF8800');
  Object.assign(cellAt('Module 5', 50), { text: 'A', fill: '#009051' });
  paintCell('Module 5 - Right Side', 52, '#FFFFFF');
  const light = cellAt('Module 5 - Right Side', 50);
  assert.equal(moveTarget(MOVE_KIND.LIGHTING, light, { row: light.row, col: 52 }), null, 'a cell with a colour');
  moveLighting(light, moveTarget(MOVE_KIND.LIGHTING, light, { row: light.row, col: 51 }));
  assert.deepEqual([cellAt('Module 5 - Right Side', 51).color, cellAt('Module 5 - Right Side', 51).title], ['#FF8800', '#FF8800']);
  assert.equal(cellAt('Module 5 - Right Side', 50).color, undefined);
  assert.equal(cellAt('Module 5', 50).text, undefined, 'the source column loses its A');
  assert.equal(cellAt('Module 5', 51).text, 'A', 'the target column gains one');
  undo(1);
  assert.deepEqual([cellAt('Module 5 - Right Side', 50).color, cellAt('Module 5', 50).text, cellAt('Module 5', 51).text], ['#FF8800', 'A', undefined]);
});

test('a note moves onto a free header cell only, without an undo step', () => {
  setNote(10, 'chorus');
  setNote(20, 'bridge');
  const header = cellAt('WATER | Notes', 10);
  assert.equal(moveTarget(MOVE_KIND.NOTE, header, { row: header.row, col: 20 }), null);
  assert.equal(moveNote(10, 20), false);
  assert.equal(moveNote(10, 15), true);
  assert.deepEqual([noteAt(10), noteAt(15), noteAt(20)], [null, 'chorus', 'bridge']);
  assert.equal(historyEntries().length, 0);
});

test('a wave range moves whole, as long as its timer, cut at the grid end, and can be undone', () => {
  const last = State.gridEls[0].length - 1;
  waveRange(100, 104);
  waveRange(200, 209);
  const source = cellAt('Wave', 100);
  assert.equal(moveTarget(MOVE_KIND.WAVE, source, { row: row('Ring 1 -> A'), col: 150 }), null, 'another row');
  resetSeen();
  assert.equal(moveWave(100, last - 2), true);
  assert.deepEqual(waveStarts(last - 2, last), [last - 2, last - 2, last - 2]);
  assert.equal(cellAt('Wave', last - 2).text, 'W');
  assert.equal(JSON.parse(cellAt('Wave', last).waveConfig).startCol, last - 2);
  assert.deepEqual(waveStarts(100, 104), [null, null, null, null, null]);
  assert.deepEqual(seen.renderedColumns, [100, last - 2]);
  assert.deepEqual(descriptions(), [`Move wave • Row ${WAVE_ROW}`]);

  // Onto another range: that range is removed whole.
  moveWave(last - 2, 205);
  assert.deepEqual(waveStarts(199, 211), [null, null, null, null, null, null, 205, 205, 205, 205, 205, null, null]);
  undo(2);
  assert.deepEqual(waveStarts(100, 104), [100, 100, 100, 100, 100]);
  assert.deepEqual(waveStarts(200, 209), Array(10).fill(200));
  assert.equal(cellAt('Wave', last - 2).waveStart, undefined);
});
