// Small show builders for the command generation tests: edits go through the cell fields the
// editor sets and drop the cached commands from the edited column on, as every edit does.
import {
  State, Grid, CELL_MARK, addMark, findRowByLabel, invalidateCaches, setSongDuration,
} from '../../page/document/grid-model.js';

export function newShow(durationSec = 20) {
  State.hasColumn0Data = false;
  setSongDuration(durationSec);
  Grid.build();
}

export const cellAt = (label, col) => State.gridEls[findRowByLabel(label)][col];

export function edit(label, col, fields) {
  Object.assign(cellAt(label, col), fields);
  invalidateCaches(col);
}

export const paint = (label, col, hex) => edit(label, col, { color: `#${hex}`, hex });
export const setLevel = (label, col, water) => edit(label, col, { water });

export function markChildrenActive(label, col) {
  edit(label, col, { text: 'A', fill: '#009051', textColor: '#FFFFFF' });
}

export function markGradientCell(label, col, mark) {
  addMark(cellAt(label, col), mark);
  invalidateCaches(col);
}

// A wave range over [startCol, endCol] carrying `config` (startCol added) on every cell.
export function markWaveRange(startCol, endCol, config) {
  const text = JSON.stringify({ ...config, startCol });
  for (let col = startCol; col <= endCol; col += 1) {
    const cell = cellAt('Wave', col);
    Object.assign(cell, { waveConfig: text, waveStart: startCol, waveEnd: endCol });
    addMark(cell, CELL_MARK.WAVE_MARKED);
  }
  const first = cellAt('Wave', startCol);
  first.text = 'W';
  first.fill = '#005493';
  addMark(first, CELL_MARK.WAVE_START_MARKER);
  invalidateCaches(startCol);
}

// A wave action as the wave dialog stores it; fields not given are "not chosen".
export const waveAction = (fields = {}) => ({
  individual: [], group: null, direction: 'none', action: null, pulsate: 0, ...fields,
});

// Runs `body` with console[kind] captured; returns the captured lines.
export function captureConsole(kind, body) {
  const original = console[kind];
  const lines = [];
  console[kind] = (...args) => lines.push(args.join(' '));
  try {
    body();
  } finally {
    console[kind] = original;
  }
  return lines;
}
