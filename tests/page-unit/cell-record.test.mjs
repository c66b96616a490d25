import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  CELL_MARK, createCell, createWaterCell, addMark, removeMark, hasMark, clearCellContent, isCellEmpty,
} from '../../page/document/grid-model.js';

test('a new cell knows its place and nothing else; a water cell is marked as one', () => {
  assert.deepEqual(createCell(24, 7), { row: 24, col: 7 });
  assert.deepEqual(createWaterCell(3, 0), { row: 3, col: 0, waterData: true });
  assert.ok(isCellEmpty(createCell(1, 1)));
  assert.ok(isCellEmpty(createWaterCell(2, 1)));
});

test('a level of 0 is content, different from no level', () => {
  const cell = createWaterCell(5, 10);
  cell.water = 0;
  assert.equal(isCellEmpty(cell), false);
  assert.ok('water' in cell);
  clearCellContent(cell);
  assert.equal('water' in cell, false);
});

test('marks are added, tested and removed; the mark set goes away when empty', () => {
  const cell = createCell(46, 3);
  assert.equal(hasMark(cell, CELL_MARK.WATER_FILLED), false);
  addMark(cell, CELL_MARK.GRADIENT_START);
  addMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
  addMark(cell, CELL_MARK.GRADIENT_START);
  assert.deepEqual([...cell.marks], ['gradient-start', 'gradient-underline']);
  assert.ok(hasMark(cell, 'gradient-start'));
  removeMark(cell, CELL_MARK.GRADIENT_START);
  removeMark(cell, CELL_MARK.WAVE_MARKED);
  assert.deepEqual([...cell.marks], ['gradient-underline']);
  removeMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
  assert.equal('marks' in cell, false);
  assert.ok(isCellEmpty(cell));
});

test('clearing a cell removes every content field and mark but keeps its place and water role', () => {
  const cases = [
    [createWaterCell(19, 25), { water: 3, text: '3', title: 'Helix' }, { row: 19, col: 25, waterData: true }],
    [createCell(1, 40), { waveConfig: '{}', waveStart: 40, waveEnd: 60, text: 'W', fill: '#005493' }, { row: 1, col: 40 }],
    [createCell(30, 2), { color: '#FF0000', hex: 'FF0000', gradientData: { startCol: 2, count: 4 } }, { row: 30, col: 2 }],
    [createCell(15, 9), { scSpeed: '3' }, { row: 15, col: 9 }],
  ];
  for (const [cell, content, left] of cases) {
    Object.assign(cell, content);
    addMark(cell, CELL_MARK.WATER_FILLED);
    clearCellContent(cell);
    assert.deepEqual(cell, left);
    assert.ok(isCellEmpty(cell));
  }
});
