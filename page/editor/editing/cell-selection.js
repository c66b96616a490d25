// The cell selection (`State.selection`): a rectangle from an anchor cell to another, never
// below the "Back Row" (a row further down counts as the Back Row). Its cells are drawn with
// the mark `selected`; a change redraws only the columns the old and the new rectangle cover.
import { State } from '../../document/state.js';
import { selectionBounds } from '../../document/selection-bounds.js';
import { refreshColumns } from '../grid/grid-view.js';

/** @typedef {{ row: number, col: number }} CellPosition */

const clampRow = (row) => (State.maxRowIndex >= 0 ? Math.min(row, State.maxRowIndex) : row);

function redraw(before, after) {
  const spans = [before, after].filter(Boolean);
  if (spans.length === 0) return;
  refreshColumns(Math.min(...spans.map(({ c0 }) => c0)), Math.max(...spans.map(({ c1 }) => c1)));
}

/**
 * Makes the selection the rectangle between two cells.
 * @param {CellPosition} a
 * @param {CellPosition} b
 */
export function setSelection(a, b) {
  const before = selectionBounds();
  State.selection = {
    active: true,
    start: { row: clampRow(a.row), col: a.col },
    end: { row: clampRow(b.row), col: b.col },
  };
  redraw(before, selectionBounds());
}

/** Clears the selection (no cell stays marked). */
export function clearSelection() {
  const before = selectionBounds();
  State.selection = { active: false, start: null, end: null };
  redraw(before, null);
}

export const Selection = Object.freeze({ set: setSelection, bounds: () => selectionBounds(), clear: clearSelection });
