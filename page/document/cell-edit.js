// The one entry point for changing show-grid cells from the editor. Every edit path calls
// editCells (or editCell), so none can forget a step: the change is recorded for undo, the
// show is marked unsaved, the cached commands are dropped from the edited column on, derived
// marks are refreshed and the simulator is re-rendered at the column. While a fountain file
// loads the mutators just run, with none of this.
//
// The cells an edit writes are records of their own, taken from cellForEdit: an empty cell's
// shared record is replaced by one of its own before anything writes to it.
import { State } from './state.js';
import { recordMulti, recordCells, clearHistory } from './undo-history.js';
import { afterCellsChanged } from './edit-effects.js';

/** @typedef {import('./cell-record.js').Cell} Cell */

export { cellForEdit } from './cell-record.js';

/**
 * Runs an edit of several cells, `pairs` = [{ cell, mutator }], as one undoable step. A
 * mutator that refuses (returns false) cancels the whole edit. `renderColumn` is where the
 * simulator is re-rendered, by default the first cell's column. Answers whether the edit ran.
 * @param {string} type
 * @param {string} description
 * @param {Array<{ cell: Cell, mutator: () => unknown }>} pairs
 * @param {{ renderColumn?: number }} [options]
 * @returns {boolean}
 */
export function editCells(type, description, pairs, { renderColumn } = {}) {
  if (!Array.isArray(pairs) || pairs.length === 0) return false;
  if (!recordMulti(type, description, pairs)) return false;
  if (State.isImportingFountain) return true;
  const column = renderColumn ?? pairs[0].cell.col;
  State.lastEditedColumn = column;
  afterCellsChanged(pairs.map(({ cell }) => cell), column);
  return true;
}

/**
 * An edit whose changes one operation makes, `apply()`, over many cells: every cell it may
 * change is listed in `cells` (their before images are taken first), and the whole is one
 * undoable step. `apply` answering false cancels it. Answers whether the edit ran.
 * @param {string} type
 * @param {string} description
 * @param {Cell[]} cells
 * @param {() => unknown} apply
 * @param {{ renderColumn?: number }} [options]
 * @returns {boolean}
 */
export function editManyCells(type, description, cells, apply, { renderColumn } = {}) {
  if (cells.length === 0) return false;
  if (!recordCells(type, description, cells, apply)) return false;
  if (State.isImportingFountain) return true;
  const column = renderColumn ?? cells[0].col;
  State.lastEditedColumn = column;
  afterCellsChanged(cells, column);
  return true;
}

/**
 * @param {Cell} cell
 * @param {string} type
 * @param {string} description
 * @param {() => unknown} mutator
 * @param {{ renderColumn?: number }} [options]
 * @returns {boolean}
 */
export function editCell(cell, type, description, mutator, options) {
  return editCells(type, description, [{ cell, mutator }], options);
}

/**
 * For the changes that are not undoable (wave ranges, imported steps, reset marks, notes):
 * the same effects without a history entry.
 * @param {Cell[]} cells
 * @param {number} [renderColumn]
 * @returns {boolean}
 */
export function markCellsChanged(cells, renderColumn = cells[0]?.col) {
  return afterCellsChanged(cells, renderColumn);
}

/**
 * The bracket around loading a fountain file or a recovery file into the grid: the history of
 * the show before it is dropped, and edits made by the load are neither recorded nor followed
 * by effects until endFountainLoad.
 * @returns {void}
 */
export function beginFountainLoad() {
  State.isImportingFountain = true;
  clearHistory();
}

/** @returns {void} */
export function endFountainLoad() {
  State.isImportingFountain = false;
}
