import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, Grid, setSongDuration, findRowByLabel, CELL_MARK, hasMark } from '../../page/document/grid-model.js';
import { historyEntries, undo, clearHistory } from '../../page/document/undo-history.js';
import { cellForEdit, editCell } from '../../page/document/cell-edit.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import {
  SpoutHelixExclusion, SPOUT_BLOCKED_MESSAGE, HELIX_BLOCKED_MESSAGE,
} from '../../page/document/spout-helix-exclusion.js';
import { Water, setLevelOnBounds, setLevelOnCells, clearWaterCell } from '../../page/document/water-levels.js';
import {
  setSweepValue, clearChildCell, clearAtCol, refreshSweepDerived, setSpeeds, SPEED_ENTRIES,
} from '../../page/document/sweep-controls.js';
import { noteText, editableNoteText, setNote, noteAt } from '../../page/document/water-notes.js';
import { updatePeacockLightsIndicators } from '../../page/document/peacock-lights-indicator.js';
import { loadFountainData, generateFountainData } from '../../page/document/fountain-data.js';
import { seen, resetSeen } from './page-services.mjs';

const SPOUT = findRowByLabel('Spout');
const HELIX = findRowByLabel('Helix');
const RING = findRowByLabel('Ring 3 -> A');
const SPEED = findRowByLabel('Speed');
const DIRECTION = findRowByLabel('Direction');
const DISTANCE = findRowByLabel('Distance');
const GROUP = findRowByLabel('Sweep Controls');
const PEACOCK = findRowByLabel('Peacock Lights');
const LIGHT_3 = findRowByLabel('Light 3');
const HEADER = findRowByLabel('WATER | Notes');

const cellAt = (row, col) => cellForEdit(row, col);
const descriptions = () => historyEntries().map(({ description }) => description);

// The refreshers the page installs for these derived marks.
addCellChangeRefresher(() => SpoutHelixExclusion.updateRowStates());
addCellChangeRefresher((change) => refreshSweepDerived(change));

beforeEach(() => {
  State.isImportingFountain = false;
  State.hasColumn0Data = false;
  State.hasUnsavedChanges = false;
  setSongDuration(60);
  Grid.build();
  clearHistory();
  resetSeen();
});

test('Spout/Helix exclusion: Helix 3 at 100 and 0 at 150 blocks Spout 100–149 only', () => {
  assert.equal(Water.set(cellAt(HELIX, 100), 3), true);
  assert.equal(Water.set(cellAt(HELIX, 150), 0), true);
  const blocked = State.gridEls[SPOUT].filter((cell) => hasMark(cell, CELL_MARK.BLOCKED)).map(({ col }) => col);
  assert.deepEqual(blocked, Array.from({ length: 50 }, (_, i) => 100 + i));
  assert.equal(cellAt(SPOUT, 120).title, SPOUT_BLOCKED_MESSAGE);
  assert.equal(cellAt(SPOUT, 150).title, undefined);
  assert.deepEqual(SpoutHelixExclusion.getCurrentStateAtColumn(149), { spoutActive: false, helixActive: true });
  assert.deepEqual(SpoutHelixExclusion.getCurrentStateAtColumn(150), { spoutActive: false, helixActive: false });
  assert.equal(SpoutHelixExclusion.isCellBlocked(cellAt(SPOUT, 99)), false);
  assert.equal(SpoutHelixExclusion.isCellBlocked(cellAt(SPOUT, 149)), true);

  // A level above 0 is refused without a history entry; level 0 is allowed.
  const entries = historyEntries().length;
  assert.equal(Water.set(cellAt(SPOUT, 120), 2), false);
  assert.equal(cellAt(SPOUT, 120).water, undefined);
  assert.equal(historyEntries().length, entries);
  assert.equal(Water.set(cellAt(SPOUT, 120), 0), true);
  assert.equal(cellAt(SPOUT, 120).water, 0);
  assert.equal(Water.set(cellAt(SPOUT, 160), 4), true);

  // Spout active from 160 blocks Helix from there; undoing removes the blocking again.
  assert.equal(cellAt(HELIX, 170).title, HELIX_BLOCKED_MESSAGE);
  undo(1);
  assert.equal(hasMark(cellAt(HELIX, 170), CELL_MARK.BLOCKED), false);
});

test('Water.set: history descriptions, digit and mark, clearing, column 0 rule', () => {
  const cell = cellAt(RING, 40);
  assert.equal(Water.allow(cell), true);
  assert.equal(Water.allow(cellAt(SPEED, 40)), false);
  assert.equal(Water.set(cell, 4), true);
  assert.deepEqual({ water: cell.water, text: cell.text, filled: hasMark(cell, CELL_MARK.WATER_FILLED) },
    { water: 4, text: '4', filled: true });
  assert.equal(Water.clear(cell), true);
  assert.deepEqual([cell.water, cell.text, cell.marks], [undefined, undefined, undefined]);
  assert.deepEqual(descriptions(), ['Water • Ring 3 -> A @ Level 4', 'Water clear • Ring 3 -> A']);
  assert.equal(historyEntries()[0].type, 'water');
  assert.equal(State.hasUnsavedChanges, true);
  assert.deepEqual(seen.renderedColumns, [40, 40]);

  assert.equal(Water.set(cellAt(RING, 0), 2), false);
  assert.deepEqual(seen.alerts, ['Time marker 00:00.0 is reserved for Function commands only.']);
  State.hasColumn0Data = true;
  assert.equal(Water.set(cellAt(RING, 0), 2), true);

  // Right-click clear records its own entry; an empty water cell has nothing to clear.
  assert.equal(clearWaterCell(cellAt(RING, 0), 'clear', 'Clear • Ring 3 -> A'), true);
  assert.equal(clearWaterCell(cellAt(RING, 5), 'clear', 'Clear • Ring 3 -> A'), false);
  assert.equal(historyEntries().at(-1).description, 'Clear • Ring 3 -> A');
});

test('a level on a selection is one history entry; blocked cells are skipped and listed', () => {
  Water.set(cellAt(HELIX, 100), 3);
  resetSeen();
  const before = historyEntries().length;
  // Rows Helix and Spout (Helix first), columns 118–125: Helix cells take the level, and
  // every Spout cell is then blocked by the Helix state those sets leave.
  const result = setLevelOnBounds({ r0: HELIX, r1: SPOUT, c0: 118, c1: 125 }, 2);
  assert.equal(result.changed, true);
  assert.equal(historyEntries().length, before + 1);
  assert.equal(historyEntries().at(-1).description, 'Water • 8 cell(s) @ Level 2');
  assert.equal(historyEntries().at(-1).changes.length, 8);
  assert.deepEqual(result.skipped.map(({ col }) => col), [118, 119, 120, 121, 122, 123, 124, 125]);
  assert.deepEqual(seen.alerts, [
    'Cannot set water level on 8 cell(s) due to Spout/Helix conflict:\n'
      + 'Spout at column 118\nSpout at column 119\nSpout at column 120\nSpout at column 121\nSpout at column 122\n...',
  ]);
  assert.deepEqual(seen.renderedColumns, [125]);

  // One undo step restores every cell.
  undo(1);
  assert.ok(State.gridEls[HELIX].slice(118, 126).every((cell) => cell.water === undefined));

  // Helix set to 0 over the span first frees the Spout cells of that span.
  resetSeen();
  const freed = setLevelOnCells([cellAt(HELIX, 130), cellAt(SPOUT, 130), cellAt(SPOUT, 131)], 0);
  assert.equal(freed.skipped.length, 0);
  const later = setLevelOnCells([cellAt(SPOUT, 125), cellAt(SPOUT, 130), cellAt(RING, 140)], 5);
  assert.deepEqual(later.skipped.map(({ col }) => col), [125]);
  assert.deepEqual(seen.alerts, ['Cannot set water level on 1 cell(s) due to Spout/Helix conflict:\nSpout at column 125']);
  assert.equal(historyEntries().at(-1).description, 'Water • 2 cell(s) @ Level 5');

  // Column 0 cells are refused once, the rest set; non-water cells are ignored.
  resetSeen();
  const column0 = setLevelOnBounds({ r0: RING, r1: RING + 1, c0: 0, c1: 1 }, 1);
  assert.deepEqual(seen.alerts, ['Time marker 00:00.0 is reserved for Function commands only.']);
  assert.deepEqual(column0.set.map(({ row, col }) => [row, col]), [[RING, 1], [RING + 1, 1]]);
  const single = setLevelOnBounds({ r0: findRowByLabel('Sweeps -> B'), r1: SPEED, c0: 3, c1: 3 }, 1);
  assert.equal(single.set.length, 1);
  assert.equal(historyEntries().at(-1).description, 'Water • Sweeps -> B @ Level 1');
});

test('sweep settings: summary title, speed marks, clearing, one entry for many speeds', () => {
  assert.equal(setSweepValue(cellAt(SPEED, 10), '0'), true);
  const summary = cellAt(GROUP, 10);
  assert.equal(summary.text, 'S');
  assert.equal(summary.title, 'Speed=0 (Stop)');
  assert.equal(State.gridEls[GROUP].some((cell) => hasMark(cell, CELL_MARK.SWEEP_SPEED_ACTIVE)), false);

  setSweepValue(cellAt(DIRECTION, 20), 'O');
  setSweepValue(cellAt(DISTANCE, 20), 'L');
  setSweepValue(cellAt(SPEED, 20), '3');
  assert.equal(cellAt(GROUP, 20).title, 'Speed=3 (Andante), Direction=O (Opposed), Distance=L (Long)');
  assert.deepEqual([cellAt(SPEED, 20).text, cellAt(SPEED, 20).title], ['3', 'Andante']);
  assert.equal(hasMark(cellAt(SPEED, 20), CELL_MARK.WATER_FILLED), true);
  assert.equal(hasMark(cellAt(GROUP, 19), CELL_MARK.SWEEP_SPEED_ACTIVE), false);
  assert.equal(hasMark(cellAt(GROUP, 599), CELL_MARK.SWEEP_SPEED_ACTIVE), true);
  assert.deepEqual(descriptions(), ['Sweep Speed • Stop', 'Sweep Direction • Opposed', 'Sweep Distance • Long', 'Sweep Speed • Andante']);
  assert.equal(setSweepValue(cellAt(SPEED, 30), '9'), false);
  assert.equal(SPEED_ENTRIES[3].label, '3 - Andante');

  assert.equal(clearChildCell(cellAt(DIRECTION, 20)), true);
  assert.equal(cellAt(GROUP, 20).title, 'Speed=3 (Andante), Distance=L (Long)');
  assert.equal(clearAtCol(20), true);
  assert.deepEqual([cellAt(GROUP, 20).text, cellAt(SPEED, 20).scSpeed, cellAt(DISTANCE, 20).scDist], [undefined, undefined, undefined]);
  assert.equal(hasMark(cellAt(GROUP, 599), CELL_MARK.SWEEP_SPEED_ACTIVE), false);
  assert.deepEqual(descriptions().slice(-2), ['Clear Sweep Control', 'Clear Sweep Controls']);
  assert.equal(clearAtCol(20), false);

  // Undo brings the cleared column back with its summary and marks.
  undo(1);
  assert.equal(cellAt(GROUP, 20).title, 'Speed=3 (Andante), Distance=L (Long)');
  assert.equal(hasMark(cellAt(GROUP, 599), CELL_MARK.SWEEP_SPEED_ACTIVE), true);

  const count = historyEntries().length;
  assert.equal(setSpeeds([{ col: 40, value: 3, title: 'Medium' }, { col: 47, value: 5, title: 'Fast' }], 'Sweep Speed • RMS Energy'), true);
  assert.equal(historyEntries().length, count + 1);
  assert.deepEqual([cellAt(SPEED, 47).scSpeed, cellAt(SPEED, 47).title], ['5', 'Fast']);
  assert.deepEqual(seen.renderedColumns.at(-1), 47);
});

test('a loaded show gets its blocked marks and sweep summaries from the refreshers', async () => {
  Water.set(cellAt(HELIX, 10), 2);
  setSweepValue(cellAt(SPEED, 12), '4');
  const document = generateFountainData();
  Grid.build();
  const { ok, settled } = loadFountainData(document);
  assert.equal(ok, true);
  await settled;
  assert.equal(hasMark(cellAt(SPOUT, 11), CELL_MARK.BLOCKED), true);
  assert.equal(cellAt(GROUP, 12).title, 'Speed=4 (Moderato)');
  assert.equal(hasMark(cellAt(GROUP, 300), CELL_MARK.SWEEP_SPEED_ACTIVE), true);
});

test('notes: 50 characters at most, a line break after the 30th; not undoable; ticks redrawn', () => {
  const text45 = 'abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHI';
  assert.equal(noteText(text45), `${text45.slice(0, 30)}\n${text45.slice(30)}`);
  assert.equal(noteText('x'.repeat(60)), `${'x'.repeat(30)}\n${'x'.repeat(20)}`);
  assert.equal(noteText('short'), 'short');
  assert.equal(noteText('🎵'.repeat(31)), `${'🎵'.repeat(30)}\n🎵`);
  assert.equal(editableNoteText(noteText(text45)), text45);

  assert.equal(setNote(70, text45), true);
  assert.deepEqual([cellAt(HEADER, 70).text, cellAt(HEADER, 70).title], ['✏️', noteText(text45)]);
  assert.equal(seen.tickRedraws, 1);
  assert.equal(State.hasUnsavedChanges, true);
  assert.equal(historyEntries().length, 0);
  assert.equal(generateFountainData().notes[70], noteText(text45));
  assert.equal(setNote(70, '   '), true);
  assert.equal(noteAt(70), null);
  assert.equal(cellAt(HEADER, 70).title, undefined);
  assert.equal(setNote(70, ''), false);
  assert.equal(seen.tickRedraws, 2);
});

test('Peacock Lights indicator follows the group and its lights', () => {
  const paint = (row, col, colour, text) => editCell(cellAt(row, col), 'paint', 'Paint', () => {
    Object.assign(cellAt(row, col), { color: colour, hex: colour.slice(1) }, text ? { text } : {});
  });
  const active = () => State.gridEls[PEACOCK].flatMap((cell) => (hasMark(cell, CELL_MARK.PEACOCK_LIGHTS_ACTIVE) ? [cell.col] : []));
  paint(PEACOCK, 10, '#FF0000');
  paint(PEACOCK, 14, '#000000');
  paint(LIGHT_3, 12, '#00FF00');
  paint(LIGHT_3, 16, '#000000');
  // An "A" cell keeps the group's state: lit from 20 on although the cell's colour is black.
  paint(PEACOCK, 18, '#0000FF');
  paint(PEACOCK, 20, '#000000', 'A');
  paint(PEACOCK, 22, '#000000');
  assert.deepEqual(updatePeacockLightsIndicators(), { minCol: 10, maxCol: 21 });
  assert.deepEqual(active(), [10, 11, 12, 13, 14, 15, 18, 19, 20, 21]);
  assert.equal(updatePeacockLightsIndicators(), null);
});
