// The cell clipboard and the range copy: which item each kind of cell gives, pasting with its
// per-type rules in one undo step, the Spout/Helix check against the grid as the paste leaves
// it, column 0, wave ranges touched by a paste, gradients and parent items, the range paste's
// preview and its laying of items over the grid.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, findRowByLabel, CELL_MARK, hasMark, addMark, WAVE_ROW } from '../../page/document/grid-model.js';
import { historyEntries, undo, clearHistory } from '../../page/document/undo-history.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { refreshGroupRows } from '../../page/document/light-painting.js';
import { SpoutHelixExclusion } from '../../page/document/spout-helix-exclusion.js';
import { markWaveRange } from '../../page/document/wave-range.js';
import {
  ITEM_TYPE, cellClipItem, copyRectangle, copySelection, copyRange,
} from '../../page/document/clipboard-items.js';
import {
  pasteClipboard, pasteRange, rangePastePreview, rangePasteQuestion, WAVE_ROW_ONLY_MESSAGE,
} from '../../page/document/clipboard-paste.js';
import { newShow, cellAt } from './ctl-fixture.mjs';
import { seen, resetSeen } from './page-services.mjs';

addCellChangeRefresher(refreshGroupRows);
addCellChangeRefresher(() => SpoutHelixExclusion.updateRowStates());

const row = (label) => findRowByLabel(label);
const descriptions = () => historyEntries().map(({ description }) => description);
const select = (fromLabel, fromCol, toLabel = fromLabel, toCol = fromCol) => {
  State.selection = { active: true, start: { row: row(fromLabel), col: fromCol }, end: { row: row(toLabel), col: toCol } };
};
const config = (timer, startCol) => ({
  action1: { individual: [], group: 'all', direction: 'none', action: 'all-on', pulsate: 0 },
  action2: { individual: [], group: null, direction: 'none', action: null, pulsate: 0 },
  timer,
  startCol,
});
const waveRange = (start, end, timer = (end - start + 1) / 10) => markWaveRange(State.gridEls[WAVE_ROW], start, end, config(timer, start));
const waveStarts = (from, to) => State.gridEls[WAVE_ROW].slice(from, to + 1).map((cell) => cell.waveStart ?? null);

beforeEach(() => {
  newShow(60);
  State.isImportingFountain = false;
  State.selection = { active: false, start: null, end: null };
  State.clip = null;
  clearHistory();
  resetSeen();
});

test('each kind of cell gives its item; a fill that is only a mark gives none', () => {
  Object.assign(cellAt('Ring 3 -> A', 5), { water: 0, text: '0' });
  Object.assign(cellAt('Back Row', 5), { fill: 'rgb(255, 0, 16)' });
  Object.assign(cellAt('Module 2 - Left Side', 5), { color: '#00FF00', hex: '00FF00' });
  Object.assign(cellAt('Module 2', 5), { text: 'A', fill: '#009051', textColor: '#FFFFFF' });
  Object.assign(cellAt('Peacock Lights', 5), { text: 'A', fill: '#009051' });
  Object.assign(cellAt('Dove Right', 5), { color: '#0000FF', hex: '0000FF' });
  Object.assign(cellAt('Dove', 5), { text: 'A', fill: '#009051' });
  Object.assign(cellAt('Reset Fountain', 5), { text: 'X', fill: '#CB4154' });
  Object.assign(cellAt('Fireworks Sync', 5), { text: '7', fill: '#7B1FA2', fireworksValue: 7 });
  Object.assign(cellAt('Wave', 7), { text: 'I', waveCtl: '700-001 701-000', importStep: 1 });
  addMark(cellAt('Wave', 7), CELL_MARK.IMPORT_MARKED);
  waveRange(5, 6);

  const item = (label, col = 5) => cellClipItem(cellAt(label, col));
  assert.deepEqual(item('Ring 3 -> A'), { type: 'water', value: 0 });
  assert.equal(item('Ring 3 -> B'), null, 'a water cell without a level');
  assert.deepEqual(item('Back Row'), { type: 'light', color: '#FF0010' });
  assert.deepEqual(item('Module 2'), { type: ITEM_TYPE.MODULE_PARENT, moduleNum: '2', leftColor: '#00FF00', rightColor: null });
  assert.deepEqual(item('Dove'), { type: ITEM_TYPE.LIGHTING_PARENT, parentLabel: 'Dove', leftColor: null, rightColor: '#0000FF' });
  for (const label of ['Peacock Lights', 'Reset Fountain', 'Fireworks Sync', 'Speed']) assert.equal(item(label), null, label);
  assert.deepEqual(item('Wave', 7), { type: 'import', waveCtl: '700-001 701-000' });
  assert.deepEqual(item('Wave'), { type: 'wave', waveConfig: config(0.2, 5), waveStart: 5, waveEnd: 6 });
  assert.equal(item('Wave', 6), null, 'a range cell after its start marker');

  select('Ring 3 -> A', 5, 'Ring 3 -> B', 6);
  assert.deepEqual(copySelection(), { w: 2, h: 2, data: [[{ type: 'water', value: 0 }, null], [null, null]] });
  assert.equal(State.clip.w, 2);
  State.selection.active = false;
  assert.equal(copySelection(), null, 'no selection, no copy');
});

test('a paste overwrites the rectangle in one undo step; targets beyond the grid and column 0 are skipped', () => {
  const last = State.gridEls[0].length - 1;
  Object.assign(cellAt('Back Row', last), { color: '#123456', hex: '123456' });
  State.clip = {
    w: 4, h: 3, data: [
      [{ type: 'water', value: 3 }, { type: 'water', value: 4 }, null, null],
      [{ type: 'water', value: 2 }, null, null, null],
      [null, null, null, null],
    ],
  };
  select('Ring 1 -> A', last);
  pasteClipboard();
  assert.equal(cellAt('Ring 1 -> A', last).water, 3);
  assert.equal(cellAt('Ring 1 -> B', last).water, 2);
  assert.deepEqual(descriptions(), ['Paste 3 cell(s)']);

  // A clipboard of light items anchored at column 0: column 0 keeps its initialisation.
  State.clip = { w: 2, h: 1, data: [[{ type: 'light', color: '#ff0000' }, { type: 'light', color: '#1f75fe' }]] };
  select('Back Row', 0);
  pasteClipboard();
  assert.deepEqual([cellAt('Back Row', 0).color, cellAt('Back Row', 1).color], ['#000000', '#1F75FE']);
  assert.equal(cellAt('Back Row', 1).title, 'Blue (#1F75FE)');

  // A null item clears: the Back Row colour at the last column goes, and undo brings it back.
  State.clip = { w: 1, h: 1, data: [[null]] };
  select('Back Row', last);
  pasteClipboard();
  assert.equal(cellAt('Back Row', last).color, undefined);
  undo(1);
  assert.equal(cellAt('Back Row', last).color, '#123456');
  undo(2);
  assert.equal(cellAt('Ring 1 -> A', last).water, undefined);
  assert.equal(cellAt('Ring 1 -> B', last).water, undefined);
});

test('a wave item outside the wave row refuses the whole paste; on the wave row it makes a range of its timer', () => {
  State.clip = { w: 1, h: 2, data: [[{ type: 'water', value: 2 }], [{ type: 'wave', waveConfig: config(2.5, 3) }]] };
  select('Wave', 100);
  assert.equal(pasteClipboard().refused, WAVE_ROW_ONLY_MESSAGE);
  assert.deepEqual(seen.alerts, [WAVE_ROW_ONLY_MESSAGE]);
  assert.equal(historyEntries().length, 0);

  State.clip = { w: 2, h: 1, data: [[{ type: 'wave', waveConfig: config(2.5, 3) }, null]] };
  select('Wave', 100);
  pasteClipboard();
  const start = cellAt('Wave', 100);
  assert.deepEqual([start.waveStart, start.waveEnd, start.text], [100, 124, 'W']);
  assert.equal(JSON.parse(start.waveConfig).startCol, 100);
  assert.ok(hasMark(start, CELL_MARK.WAVE_START_MARKER));
  assert.equal(cellAt('Wave', 101).waveStart, 100, 'the null after the wave item leaves the new range alone');
  assert.equal(cellAt('Wave', 124).waveEnd, 124);
  assert.equal(cellAt('Wave', 125).waveStart, undefined);
});

test('a paste touching an existing wave range removes that range whole', () => {
  waveRange(40, 49);
  waveRange(60, 64);
  // A null item on a middle cell of the first range, and a pasted wave whose span reaches the second.
  State.clip = { w: 1, h: 1, data: [[null]] };
  select('Wave', 45);
  pasteClipboard();
  assert.deepEqual(waveStarts(40, 49), Array(10).fill(null));
  State.clip = { w: 1, h: 1, data: [[{ type: 'wave', waveConfig: config(0.5, 1) }]] };
  select('Wave', 58);
  pasteClipboard();
  assert.deepEqual(waveStarts(58, 65), [58, 58, 58, 58, 58, null, null, null]);
  undo(1);
  assert.deepEqual(waveStarts(58, 65), [null, null, 60, 60, 60, 60, 60, null]);
});

test('the Spout/Helix check sees the levels the paste has set before each item', () => {
  // Helix is on from column 10. The pasted rectangle turns it off at 20 first, so Spout may run there;
  // at 21 the pasted Helix 3 is on again, so the Spout 2 below it is refused.
  Object.assign(cellAt('Helix', 10), { water: 3, text: '3' });
  State.clip = {
    w: 2, h: 2, data: [
      [{ type: 'water', value: 0 }, { type: 'water', value: 3 }],
      [{ type: 'water', value: 4 }, { type: 'water', value: 2 }],
    ],
  };
  select('Helix', 20);
  const { skipped } = pasteClipboard();
  assert.equal(cellAt('Spout', 20).water, 4);
  assert.equal(cellAt('Spout', 21).water, undefined);
  assert.deepEqual(skipped.map(({ col }) => col), [21]);
  assert.deepEqual(seen.alerts, ['Cannot paste water level on 1 cell(s) due to Spout/Helix conflict:\nSpout @ col 21']);
  assert.deepEqual(descriptions(), ['Paste 3 cell(s)']);

  // More than six refusals are listed as six and "...".
  resetSeen();
  State.clip = { w: 8, h: 1, data: [Array.from({ length: 8 }, () => ({ type: 'water', value: 1 }))] };
  select('Spout', 30);
  pasteClipboard();
  const lines = seen.alerts[0].split('\n');
  assert.equal(lines[0], 'Cannot paste water level on 8 cell(s) due to Spout/Helix conflict:');
  assert.deepEqual(lines.slice(1), ['Spout @ col 30', 'Spout @ col 31', 'Spout @ col 32', 'Spout @ col 33', 'Spout @ col 34', 'Spout @ col 35', '...']);
});

test('gradient and parent items', () => {
  State.clip = {
    w: 4, h: 1,
    data: [[{ type: 'gradient', count: 3, startColor: '#000000', endColor: '#FF0000' }, { type: 'light', color: '#FFFFFF' },
      { type: 'light', color: '#FFFFFF' }, { type: 'light', color: '#0000FF' }]],
  };
  select('Back Row', 50);
  pasteClipboard();
  assert.deepEqual([50, 51, 52, 53].map((col) => cellAt('Back Row', col).color), ['#000000', '#800000', '#FF0000', '#0000FF']);
  assert.ok(hasMark(cellAt('Back Row', 51), CELL_MARK.GRADIENT_UNDERLINE));

  const parent = { type: ITEM_TYPE.MODULE_PARENT, moduleNum: '3', leftColor: '#FF0000', rightColor: '#000000' };
  State.clip = { w: 1, h: 1, data: [[parent]] };
  select('Module 3', 60);
  pasteClipboard();
  assert.deepEqual([cellAt('Module 3', 60).text, cellAt('Module 3', 60).color], ['A', undefined]);
  assert.equal(cellAt('Module 3 - Left Side', 60).color, '#FF0000');
  assert.equal(cellAt('Module 3 - Right Side', 60).color, undefined, 'a black child takes nothing');
  // On another module's row nothing happens.
  select('Module 4', 60);
  pasteClipboard();
  assert.equal(cellAt('Module 4 - Left Side', 60).color, undefined);
  assert.equal(cellAt('Module 4', 60).text, undefined);
});

test('the range copy: columns in order, rows in grid order, parent items by row', () => {
  Object.assign(cellAt('Curtain', 12), { water: 5, text: '5' });
  Object.assign(cellAt('Back Row', 40), { color: '#FFAA00', hex: 'FFAA00' });
  Object.assign(cellAt('Light 2', 20), { color: '#00FF00', hex: '00FF00' });
  Object.assign(cellAt('Peacock Lights', 20), { text: 'A', fill: '#009051' });
  Object.assign(cellAt('Spout/Helix Left', 20), { color: '#0000FF', hex: '0000FF' });
  Object.assign(cellAt('Spout/Helix', 20), { text: 'A', fill: '#009051' });
  const record = copyRange(40, 10);
  assert.deepEqual([record.startCol, record.endCol], [10, 40]);
  const brief = record.cells.map(({ type, row: r, col }) => `${type}@${r}:${col}`);
  assert.deepEqual(brief, [
    `water@${row('Curtain')}:12`, `peacock-parent-with-children@${row('Peacock Lights')}:20`, `light@${row('Light 2')}:20`,
    `light@${row('Spout/Helix Left')}:20`, `light@${row('Back Row')}:40`,
  ]);
  assert.deepEqual(record.cells[1].colors, { light2: '#00FF00' });
  assert.deepEqual(copyRectangle({ r0: row('Back Row'), r1: row('Back Row'), c0: 40, c1: 40 }).data, [[{ type: 'light', color: '#FFAA00' }]]);
});

test('the range paste: its preview, the bound of totalCols, and items laid over the grid', () => {
  Object.assign(cellAt('Curtain', 12), { water: 5, text: '5' });
  Object.assign(cellAt('Back Row', 14), { color: '#FFAA00', hex: 'FFAA00' });
  const record = copyRange(10, 14);
  const last = State.gridEls[0].length - 1; // totalCols − 3
  // Ending at totalCols − 2 or totalCols − 1 is accepted, one further is not.
  assert.deepEqual(rangePastePreview(record, last - 3), { fits: true, lastColumn: State.totalCols - 1, width: 5, items: 2, overwrites: 0 });
  assert.equal(rangePastePreview(record, last - 2).fits, true);
  assert.equal(rangePastePreview(record, last - 1).fits, false);

  Object.assign(cellAt('Curtain', 102), { water: 1, text: '1' });
  Object.assign(cellAt('Back Row', 103), { color: '#111111', hex: '111111' });
  const preview = rangePastePreview(record, 100);
  assert.equal(preview.overwrites, 1);
  assert.equal(rangePasteQuestion(preview), 'This will overwrite 1 existing cell(s). Continue?');
  assert.equal(rangePasteQuestion(rangePastePreview(record, 200)), 'Paste 2 cell(s) across 5 column(s)?');

  pasteRange(record, 100);
  assert.equal(cellAt('Curtain', 102).water, 5);
  assert.equal(cellAt('Back Row', 103).color, '#111111', 'cells without an item stay');
  assert.equal(cellAt('Back Row', 104).color, '#FFAA00');
  assert.deepEqual(descriptions(), ['Paste Range 2 cell(s)']);

  // At the grid's end the items beyond its last column are skipped.
  const result = pasteRange(record, last - 3);
  assert.equal(result.count, 1);
  assert.equal(cellAt('Curtain', last - 1).water, 5);
});
