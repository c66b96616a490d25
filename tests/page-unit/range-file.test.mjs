// The range export file: its name and text, and reading one back, which refuses any file whose
// items are not exactly what a range copy writes, before anything changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  rangeFileName, rangeFileText, readRangeFile, INVALID_FILE_MESSAGE, MISSING_CELLS_MESSAGE,
} from '../../page/document/range-file.js';

const WAVE_CONFIG = {
  action1: { individual: [], group: 'all', direction: 'none', action: 'all-on', pulsate: 0 },
  action2: { individual: [], group: null, direction: 'none', action: null, pulsate: 0 },
  timer: 1,
  startCol: 12,
};
const RECORD = {
  startCol: 10,
  endCol: 14,
  cells: [
    { type: 'water', value: 0, row: 3, col: 10 },
    { type: 'wave', waveConfig: WAVE_CONFIG, waveStart: 12, waveEnd: 21, row: 1, col: 12 },
    { type: 'module-parent-with-children', moduleNum: '2', leftColor: '#00ff00', rightColor: null, row: 27, col: 13 },
    { type: 'peacock-parent-with-children', colors: { light1: '#FF0000' }, row: 46, col: 14 },
    { type: 'light', color: '#123ABC', row: 58, col: 14 },
  ],
};

test('the file name follows the song; the text is the record with two-space indentation', () => {
  assert.equal(rangeFileName('My Song'), 'My Song-RangeExport.json');
  assert.equal(rangeFileName(null), 'RangeExport-RangeExport.json');
  const text = rangeFileText(RECORD);
  assert.ok(text.startsWith('{\n  "startCol": 10,\n  "endCol": 14,\n  "cells": ['));
  const { record } = readRangeFile(text);
  assert.deepEqual(record.cells[0], RECORD.cells[0]);
  assert.equal(record.cells[2].leftColor, '#00FF00', 'colours come back in upper case');
  assert.deepEqual(record.cells.map(({ type }) => type), RECORD.cells.map(({ type }) => type));
});

test('a file is refused whole, with the message, when anything in it is wrong', () => {
  assert.deepEqual(readRangeFile('not json'), { error: INVALID_FILE_MESSAGE, detail: 'not JSON' });
  assert.equal(readRangeFile('{"startCol": 1, "endCol": 2}').error, MISSING_CELLS_MESSAGE);
  assert.equal(readRangeFile('[1, 2]').error, MISSING_CELLS_MESSAGE);

  const withCell = (change) => JSON.stringify({ ...RECORD, cells: [{ ...RECORD.cells[0], ...change }] });
  const bad = [
    ['an unknown type', withCell({ type: 'import' })],
    ['a type named like an inherited member', withCell({ type: 'constructor' })],
    ['a row beyond the grid', withCell({ row: 63 })],
    ['a row that is not an integer', withCell({ row: '3' })],
    ['a column outside the range', withCell({ col: 15 })],
    ['a level above 5', withCell({ value: 6 })],
    ['a level that is text', withCell({ value: '3' })],
    ['a colour that is not #RRGGBB', withCell({ type: 'light', color: 'red' })],
    ['a short colour', withCell({ type: 'light', color: '#FFF' })],
    ['a module number out of range', withCell({ type: 'module-parent-with-children', moduleNum: '8' })],
    ['a lighting parent of an unknown group', withCell({ type: 'lighting-parent-with-children', parentLabel: 'Module 1' })],
    ['a peacock colour under another key', withCell({ type: 'peacock-parent-with-children', colors: { __proto__: null, light7: '#FF0000' } })],
    ['a wave without a configuration', withCell({ type: 'wave' })],
    ['a wave configuration nested too deep', withCell({ type: 'wave', waveConfig: { a: { b: { c: { d: { e: { f: { g: { h: { i: 1 } } } } } } } } } })],
    ['a wave start that is negative', withCell({ type: 'wave', waveConfig: WAVE_CONFIG, waveStart: -1 })],
    ['an item that is not an object', JSON.stringify({ ...RECORD, cells: [7] })],
    ['columns that are not a range', JSON.stringify({ ...RECORD, startCol: 20 })],
    ['a start column that is text', JSON.stringify({ ...RECORD, startCol: '10' })],
  ];
  for (const [what, text] of bad) {
    const result = readRangeFile(text);
    assert.equal(result.error, INVALID_FILE_MESSAGE, what);
    assert.equal(result.record, undefined, what);
    assert.equal(typeof result.detail, 'string', what);
  }
});

test('only the fields an item type has are kept', () => {
  const text = JSON.stringify({ startCol: 0, endCol: 0, cells: [{ type: 'light', color: '#ABCDEF', row: 58, col: 0, text: '<b>', onclick: 'x' }] });
  assert.deepEqual(readRangeFile(text).record.cells, [{ type: 'light', color: '#ABCDEF', row: 58, col: 0 }]);
});
