// The wave cell selection: the wave-row columns the "Wave Builder" works on, shown with the mark
// `wave-selected` (gold outline). It persists until it is cleared (Escape, a new press on the
// wave row, marking or removing a range).
import { State } from '../../document/state.js';
import { WAVE_ROW } from '../../document/grid-rows.js';
import { CELL_MARK, addMark, removeMark } from '../../document/cell-record.js';
import { cellForEdit } from '../../document/cell-edit.js';
import { refreshCell } from '../grid/grid-view.js';

let selected = [];

const waveCell = (col) => State.gridEls[WAVE_ROW]?.[col];

function setMarks(columns, on) {
  for (const col of columns) {
    if (waveCell(col) === undefined) continue;
    if (on) addMark(cellForEdit(WAVE_ROW, col), CELL_MARK.WAVE_SELECTED);
    else removeMark(waveCell(col), CELL_MARK.WAVE_SELECTED);
    refreshCell(WAVE_ROW, col);
  }
}

// The selected columns, ascending.
export function waveSelection() {
  return [...selected];
}

// Replaces the selection; only the columns whose mark changes are redrawn.
export function setWaveSelection(columns) {
  const next = [...new Set(columns)].filter((col) => waveCell(col) !== undefined).sort((a, b) => a - b);
  const keep = new Set(next);
  const before = new Set(selected);
  setMarks(selected.filter((col) => !keep.has(col)), false);
  setMarks(next.filter((col) => !before.has(col)), true);
  selected = next;
}

// Clears the selection (Escape and after wave edits).
export function clearWaveSelection() {
  if (selected.length > 0) setWaveSelection([]);
}

// Forgets the selection without touching cells: the grid was rebuilt or a show loaded over it.
export function forgetWaveSelection() {
  selected = [];
}
