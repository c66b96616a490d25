// Small show builders for the command generation tests: edits go through the cell fields the
// editor sets and drop the cached commands from the edited column on, as every edit does.
import {
  State, Grid, CELL_MARK, addMark, cellForEdit, findRowByLabel, invalidateCaches, setSongDuration,
} from '../../page/document/grid-model.js';

export function newShow(durationSec = 20) {
  State.hasColumn0Data = false;
  setSongDuration(durationSec);
  Grid.build();
}

// The cell's own record, as an edit takes it.
export const cellAt = (label, col) => cellForEdit(findRowByLabel(label), col);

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

// Every kind of content a fountain file carries, in the first 100 columns of the show.
export function fillEveryKindOfCell() {
  setLevel('Helix', 25, 3);
  setLevel('Ring 5 -> B', 0, 2);
  paint('Module 2', 30, 'FF0000');
  edit('Module 4', 31, { color: '#000000', hex: '000000', text: 'A' });
  edit('Dove Left', 32, { visualColor: '#00FF00' });
  edit('Reset Fountain', 50, { text: 'X', fill: '#CB4154' });
  edit('Fireworks Sync', 51, { fireworksValue: 17, text: '17', fill: '#7B1FA2' });
  edit('Wave', 60, { text: 'I', fill: '#8B8B8B', importStep: 1, waveCtl: '700-001' });
  markWaveRange(70, 72, { timer: 0.3, action1: waveAction({ individual: ['2'], direction: 'ltr', action: 'wave' }), action2: waveAction() });
  edit('Speed', 80, { scSpeed: '5' });
  edit('Direction', 80, { scDir: 'O' });
  edit('Distance', 81, { scDist: 'L' });
  edit('WATER | Notes', 90, { text: '✏️', title: 'chorus' });
}
