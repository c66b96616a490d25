import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cellLook, isInSelection } from '../../page/editor/grid/cell-look.js';
import { State, Grid, setSongDuration, findRowByLabel } from '../../page/document/grid-model.js';

const marks = (...names) => new Set(names);

test('a cell record is drawn with its marks, text, tooltip and colours', () => {
  setSongDuration(1);
  Grid.build();
  const cases = [
    // [description, record, selected, expected look]
    ['empty cell', { row: 5, col: 9 }, false,
      { className: 'cell', text: '', title: '', background: '', color: '' }],
    ['column 0 of a water row is hatched, not filled', State.gridEls[findRowByLabel('Ring 3 -> A')][0], false,
      { className: 'cell column0-init', text: '', title: 'Gray (#7A7A7A) - Initialization', background: '', color: '' }],
    ['column 0 of the reset row holds the fixed X', State.gridEls[findRowByLabel('Reset Fountain')][0], false,
      { className: 'cell column0-reset', text: 'X', title: '', background: '#CB4154', color: '#FFFFFF' }],
    ['water level', { row: 2, col: 4, waterData: true, water: 3, text: '3', marks: marks('water-filled') }, false,
      { className: 'cell water-filled', text: '3', title: '', background: '', color: '' }],
    ['explicit level 0 still shows its digit', { row: 2, col: 4, waterData: true, water: 0, text: 0, marks: marks('water-filled') }, false,
      { className: 'cell water-filled', text: '0', title: '', background: '', color: '' }],
    ['command colour', { row: 59, col: 7, color: '#FF0000', hex: 'FF0000', title: 'Red (#FF0000)' }, false,
      { className: 'cell', text: '', title: 'Red (#FF0000)', background: '#FF0000', color: '' }],
    ['visual colour only', { row: 59, col: 8, visualColor: '#00FF00' }, false,
      { className: 'cell', text: '', title: '', background: '#00FF00', color: '' }],
    ['a mark fill wins over the colours', { row: 25, col: 3, text: 'A', fill: '#009051', textColor: '#FFFFFF', visualColor: '#123456' }, false,
      { className: 'cell', text: 'A', title: '', background: '#009051', color: '#FFFFFF' }],
    ['gradient start with its underline', { row: 59, col: 3, color: '#112233', marks: marks('gradient-start', 'gradient-underline') }, false,
      { className: 'cell gradient-start gradient-underline', text: '', title: '', background: '#112233', color: '' }],
    ['fireworks value below 100', { row: 62, col: 3, fireworksValue: 42, text: '42', fill: '#7B1FA2' }, false,
      { className: 'cell fireworks-value', text: '42', title: '', background: '#7B1FA2', color: '' }],
    ['fireworks value of three digits uses the small font', { row: 62, col: 3, fireworksValue: 255, text: '255', fill: '#7B1FA2' }, false,
      { className: 'cell fireworks-value wide', text: '255', title: '', background: '#7B1FA2', color: '' }],
    ['note in the WATER header', { row: 0, col: 12, text: '✏️', title: 'chorus' }, false,
      { className: 'cell', text: '✏️', title: 'chorus', background: '', color: '' }],
    ['blocked Spout cell, selected', { row: 20, col: 30, waterData: true, marks: marks('blocked-cell') }, true,
      { className: 'cell blocked-cell selected', text: '', title: '', background: '', color: '' }],
  ];
  for (const [description, record, selected, expected] of cases) {
    assert.deepEqual(cellLook(record, selected), expected, description);
  }
});

test('selection membership follows the rectangle and stops at the Back Row', () => {
  const selection = { active: true, start: { row: 40, col: 12 }, end: { row: 30, col: 10 } };
  const below = { active: true, start: { row: 55, col: 0 }, end: { row: 62, col: 2 } };
  const cases = [
    // [selection, row, col, expected]
    [selection, 30, 10, true],
    [selection, 40, 12, true],
    [selection, 35, 11, true],
    [selection, 29, 11, false],
    [selection, 41, 11, false],
    [selection, 35, 13, false],
    [selection, 35, 9, false],
    [{ ...selection, active: false }, 35, 11, false],
    [{ active: true, start: null, end: null }, 0, 0, false],
    [below, 59, 1, true],
    [below, 61, 1, false],
  ];
  for (const [given, row, col, expected] of cases) {
    assert.equal(isInSelection(given, row, col, 59), expected, `${JSON.stringify(given)} at ${row}/${col}`);
  }
});
