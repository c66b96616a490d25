// The rectangle of the cell selection (`State.selection`) as row and column bounds. A row
// below the "Back Row" counts as the "Back Row", as the selection never reaches further down.
import { State } from './state.js';
import { ownCellIn } from './cell-record.js';

/**
 * @typedef {{ r0: number, r1: number, c0: number, c1: number }} Bounds
 */

/**
 * The bounds of an active selection, or null when none is active.
 * @param {{ active: boolean, start: { row: number, col: number } | null, end: { row: number, col: number } | null }} [selection]
 * @param {number} [maxRow]
 * @returns {Bounds | null}
 */
export function selectionBounds(selection = State.selection, maxRow = State.maxRowIndex) {
  if (!selection?.active || !selection.start || !selection.end) return null;
  const clampRow = (row) => (maxRow >= 0 ? Math.min(row, maxRow) : row);
  const rows = [clampRow(selection.start.row), clampRow(selection.end.row)];
  const cols = [selection.start.col, selection.end.col];
  return { r0: Math.min(...rows), r1: Math.max(...rows), c0: Math.min(...cols), c1: Math.max(...cols) };
}

/**
 * The cells of the grid inside the bounds that `keep` accepts, in row then column order (cells
 * beyond the grid are left out), each as a record of its own ready for an edit.
 * @param {Bounds} bounds
 * @param {(cell: import('./cell-record.js').Cell) => boolean} keep
 * @returns {import('./cell-record.js').Cell[]}
 */
export function cellsInBounds({ r0, r1, c0, c1 }, keep) {
  const cells = [];
  for (let row = Math.max(0, r0); row <= r1; row += 1) {
    const rowCells = State.gridEls[row];
    if (rowCells === undefined) continue;
    for (let col = Math.max(0, c0); col <= Math.min(c1, rowCells.length - 1); col += 1) {
      if (keep(rowCells[col])) cells.push(ownCellIn(rowCells, col));
    }
  }
  return cells;
}
