// Gradients, fades and fills over a selection: the colour arithmetic, the marks and rows they
// touch, the cut gradient runs they re-mark, their messages and their undo entries.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, findRowByLabel, CELL_MARK, hasMark } from '../../page/document/grid-model.js';
import {
  mixColour, spanColours, fadeColourFrom, applyGradient, applyFade, fillSelection, FADE, GRADIENT_MESSAGES,
} from '../../page/document/gradient-fill.js';
import { refreshGroupRows } from '../../page/document/light-painting.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { UndoHistory, historyEntries } from '../../page/document/undo-history.js';
import { snapshotCell } from '../../page/document/undo-history.js';
import { newShow, cellAt } from './ctl-fixture.mjs';
import './page-services.mjs';

addCellChangeRefresher(refreshGroupRows);

beforeEach(() => newShow(20));

const rowOf = findRowByLabel;
const rect = (fromLabel, toLabel, c0, c1) => ({ r0: rowOf(fromLabel), r1: rowOf(toLabel), c0, c1 });
const marksOf = (cell) => [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END]
  .filter((mark) => hasMark(cell, mark)).map((mark) => mark.replace('gradient-', '')).join(',');
const rowColours = (label, c0, c1, field = 'color') => Array.from({ length: c1 - c0 + 1 }, (_, i) => cellAt(label, c0 + i)[field]);
const imagesOf = (labels, c0, c1) => labels.flatMap((label) => rowColours(label, c0, c1, 'row').map((_, i) => snapshotCell(cellAt(label, c0 + i))));

test('colour arithmetic: channels rounded half up, one column takes the start', () => {
  assert.deepEqual(spanColours('#000000', '#FF0000', 3), ['#000000', '#800000', '#FF0000']);
  assert.deepEqual(spanColours('#123456', '#FFFFFF', 1), ['#123456']);
  assert.deepEqual(spanColours('#000000', '#FF8800', 5), ['#000000', '#402200', '#804400', '#BF6600', '#FF8800']);
  assert.equal(mixColour('#FF0000', '#0000FF', 0.5), '#800080');
  assert.throws(() => mixColour('nope', '#000000', 0));
});

test('the fade colour: the hex entry through the colour rules, else the current colour; bad text refused', () => {
  const cases = [
    ['ff8800', null, { colour: '#FF8800' }],
    ['#ff8800', null, { colour: '#FF8800' }],
    ['', '#00ff00', { colour: '#00FF00' }],
    ['', null, { message: GRADIENT_MESSAGES.noColour }],
    ['zz8800', '#00FF00', { message: GRADIENT_MESSAGES.invalidHex('zz8800') }],
    ['abc', '#00FF00', { message: GRADIENT_MESSAGES.invalidHex('abc') }],
    ['ff88', '#00FF00', { message: GRADIENT_MESSAGES.invalidHex('ff88') }],
  ];
  for (const [text, active, expected] of cases) assert.deepEqual(fadeColourFrom(text, active), expected, `${text} / ${active}`);
});

test('a gradient over Back Row: colours, hex, marks, gradientData, border, one undo entry that restores all', () => {
  const before = imagesOf(['Back Row'], 10, 12);
  const result = applyGradient(rect('Back Row', 'Back Row', 10, 12), '#000000', '#ff0000');
  assert.deepEqual(result, { ok: true, count: 3 });
  assert.deepEqual(rowColours('Back Row', 10, 12), ['#000000', '#800000', '#FF0000']);
  assert.deepEqual(rowColours('Back Row', 10, 12, 'hex'), ['000000', '800000', 'FF0000']);
  assert.deepEqual([10, 11, 12].map((col) => marksOf(cellAt('Back Row', col))), ['start', 'middle', 'end']);
  assert.deepEqual(cellAt('Back Row', 10).gradientData, { startCol: 10, count: 3, startColor: '#000000', endColor: '#FF0000' });
  assert.ok([10, 11, 12].every((col) => hasMark(cellAt('Back Row', col), CELL_MARK.GRADIENT_UNDERLINE)));
  const entry = historyEntries().at(-1);
  assert.equal(entry.type, 'gradient');
  assert.equal(entry.description, 'Gradient on 3 cell(s)');
  UndoHistory.undo(1);
  assert.deepEqual(imagesOf(['Back Row'], 10, 12), before);
});

test('gradient refusals: column 0 has a message, missing ends or no selection do nothing', () => {
  const entries = historyEntries().length;
  assert.deepEqual(applyGradient(rect('Back Row', 'Back Row', 0, 3), '#000000', '#FF0000'),
    { ok: false, message: GRADIENT_MESSAGES.column0Gradient });
  assert.deepEqual(applyGradient(rect('Back Row', 'Back Row', 2, 3), null, '#FF0000'), { ok: false, message: null });
  assert.deepEqual(applyGradient(null, '#000000', '#FF0000'), { ok: false, message: null });
  assert.equal(historyEntries().length, entries);
});

test('group rows: a module with its children colours only the module; children alone colour both; Dove colours its children', () => {
  applyGradient(rect('Module 2', 'Module 2 - Right Side', 5, 6), '#FF0000', '#0000FF');
  assert.deepEqual(rowColours('Module 2', 5, 6), ['#FF0000', '#0000FF']);
  assert.deepEqual(rowColours('Module 2 - Left Side', 5, 6), [undefined, undefined]);
  applyGradient(rect('Module 3 - Left Side', 'Module 3 - Right Side', 5, 6), '#FF0000', '#0000FF');
  assert.deepEqual(rowColours('Module 3 - Left Side', 5, 6), ['#FF0000', '#0000FF']);
  assert.deepEqual(rowColours('Module 3 - Right Side', 5, 6), ['#FF0000', '#0000FF']);
  assert.equal(cellAt('Module 3', 5).text, 'A', 'the module shows its children are lit');
  applyGradient(rect('Dove', 'Dove', 8, 9), '#00FF00', '#FFFFFF');
  for (const label of ['Dove', 'Dove Left', 'Dove Right']) {
    assert.deepEqual(rowColours(label, 8, 9), ['#00FF00', '#FFFFFF'], label);
    assert.equal(marksOf(cellAt(label, 8)), 'start', label);
  }
});

test('a rectangle cutting an existing gradient re-marks the pieces left outside it', () => {
  applyGradient(rect('Back Row', 'Back Row', 10, 19), '#000000', '#FFFFFF');
  const before = imagesOf(['Back Row'], 10, 19);
  applyGradient(rect('Back Row', 'Back Row', 13, 15), '#FF0000', '#FF0000');
  assert.deepEqual(Array.from({ length: 10 }, (_, i) => marksOf(cellAt('Back Row', 10 + i))),
    ['start', 'middle', 'end', 'start', 'middle', 'end', 'start', 'middle', 'middle', 'end']);
  assert.equal(cellAt('Back Row', 10).gradientData.count, 3);
  assert.deepEqual(cellAt('Back Row', 16).gradientData,
    { startCol: 16, count: 4, startColor: cellAt('Back Row', 16).color, endColor: '#FFFFFF' });
  const changed = historyEntries().at(-1).changes.map(({ row, col }) => `${row}:${col}`);
  assert.equal(new Set(changed).size, changed.length, 'each cell has one undo image');
  UndoHistory.undo(1);
  assert.deepEqual(imagesOf(['Back Row'], 10, 19), before, 'undo restores the whole run, marks included');
});

test('fade up and down: lower-case colour, upper-case hex, border, no mark, one undoable entry each', () => {
  const before = imagesOf(['Back Row'], 3, 7);
  const up = applyFade(rect('Back Row', 'Back Row', 3, 7), { colour: '#FF8800' }, FADE.UP);
  assert.equal(up.ok, true);
  assert.deepEqual(rowColours('Back Row', 3, 7), ['#000000', '#402200', '#804400', '#bf6600', '#ff8800']);
  assert.deepEqual(rowColours('Back Row', 3, 7, 'hex'), ['000000', '402200', '804400', 'BF6600', 'FF8800']);
  assert.equal(marksOf(cellAt('Back Row', 3)), '');
  assert.ok(hasMark(cellAt('Back Row', 4), CELL_MARK.GRADIENT_UNDERLINE));
  assert.equal(historyEntries().at(-1).description, 'Fade Up');
  applyFade(rect('Back Row', 'Back Row', 3, 4), { colour: '#FF8800' }, FADE.DOWN);
  assert.deepEqual(rowColours('Back Row', 3, 4), ['#ff8800', '#000000']);
  assert.equal(historyEntries().at(-1).description, 'Fade Down');
  UndoHistory.undo(2);
  assert.deepEqual(imagesOf(['Back Row'], 3, 7), before);
});

test('fade refusals in order: colour, selection, column 0, water rows', () => {
  const cases = [
    [{ message: GRADIENT_MESSAGES.noColour }, rect('Back Row', 'Back Row', 3, 4), GRADIENT_MESSAGES.noColour],
    [{ colour: '#FF0000' }, null, GRADIENT_MESSAGES.noSelection],
    [{ colour: '#FF0000' }, rect('Back Row', 'Back Row', 0, 4), GRADIENT_MESSAGES.column0Fade],
    [{ colour: '#FF0000' }, rect('Helix', 'Back Row', 3, 4), GRADIENT_MESSAGES.waterRows],
  ];
  const entries = historyEntries().length;
  for (const [choice, bounds, message] of cases) assert.deepEqual(applyFade(bounds, choice, FADE.UP), { ok: false, message });
  assert.equal(historyEntries().length, entries);
});

test('fill: painted span commanded at its start, the next colour re-commanded, gradients and column 0 kept, undoable', () => {
  Object.assign(cellAt('Back Row', 15), { color: '#00FF00', hex: '00FF00' });
  Object.assign(cellAt('Back Row', 16), { color: '#00FF00' });
  Object.assign(cellAt('Back Row', 15), { color: '#00FF00' });
  delete cellAt('Back Row', 15).hex;
  const before = imagesOf(['Back Row'], 10, 16);
  const result = fillSelection(rect('Back Row', 'Back Row', 10, 14), '#ff0000');
  assert.deepEqual(result, { ok: true, count: 5 });
  assert.deepEqual(rowColours('Back Row', 10, 14), Array(5).fill('#FF0000'));
  assert.deepEqual(rowColours('Back Row', 10, 14, 'hex'), ['FF0000', undefined, undefined, undefined, undefined]);
  assert.equal(cellAt('Back Row', 15).hex, '00FF00', 'the colour after the fill is commanded again');
  assert.equal(historyEntries().at(-1).description, 'Fill 5 cell(s)');
  UndoHistory.undo(1);
  assert.deepEqual(imagesOf(['Back Row'], 10, 16), before);

  applyGradient(rect('Back Row', 'Back Row', 3, 4), '#000000', '#FFFFFF');
  const column0 = snapshotCell(cellAt('Back Row', 0));
  fillSelection(rect('Back Row', 'Back Row', 0, 5), '#0000FF');
  assert.deepEqual(snapshotCell(cellAt('Back Row', 0)), column0);
  assert.deepEqual(rowColours('Back Row', 1, 5), ['#0000FF', '#0000FF', '#000000', '#FFFFFF', '#0000FF']);
  assert.equal(cellAt('Back Row', 1).hex, '0000FF', 'column 0 kept, the span commanded from column 1');
  assert.deepEqual(fillSelection(rect('Back Row', 'Back Row', 3, 4), '#0000FF'), { ok: false, message: null });
  assert.deepEqual(fillSelection(null, '#0000FF'), { ok: false, message: null });
});

test('fill with a module group selected skips its children; water rows are never painted', () => {
  fillSelection(rect('Module 1', 'Module 1 - Right Side', 4, 5), '#FF0000');
  assert.deepEqual(rowColours('Module 1', 4, 5), ['#FF0000', '#FF0000']);
  assert.deepEqual(rowColours('Module 1 - Left Side', 4, 5), [undefined, undefined]);
  assert.equal(State.gridEls[rowOf('Helix')][4].color, undefined);
});

test('where a gradient on module children ends, the module\'s own colour is commanded again', () => {
  Object.assign(cellAt('Module 4', 7), { color: '#0000FF' });
  applyGradient(rect('Module 4 - Left Side', 'Module 4 - Left Side', 5, 6), '#FF0000', '#00FF00');
  assert.equal(cellAt('Module 4', 7).hex, '0000FF');
  assert.equal(cellAt('Module 4', 5).text, 'A', 'the module shows its lit children where it has no colour of its own');
  UndoHistory.undo(1);
  assert.equal(cellAt('Module 4', 7).hex, undefined, 'undo takes the command point back');
});
