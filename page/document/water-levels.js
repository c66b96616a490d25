// Water levels of the 18 water formation rows: setting and clearing one cell, and one level on
// many cells (a selection) as a single undoable step. A level shows its digit with the mark
// `water-filled`. Column 0 is reserved unless the loaded show has column 0 levels, and a level
// above 0 is refused on a cell the Spout/Helix exclusion blocks.
import { State } from './state.js';
import { getRowLabel } from './grid-rows.js';
import { CELL_MARK, addMark, removeMark } from './cell-record.js';
import { editCell, editCells } from './cell-edit.js';
import { isColumn0Reserved, refuseColumn0Edit } from './grid.js';
import { blockingRowOf, isCellBlocked, runningActivity } from './spout-helix-exclusion.js';
import { cellsInBounds } from './selection-bounds.js';
import { useService } from '../core/services.js';

/** @typedef {import('./cell-record.js').Cell} Cell */

export const MAX_WATER_LEVEL = 5;
export const CONFLICT_MESSAGE = 'Cannot set water level: conflicting Spout/Helix fixture is active';
export const LEVEL_BLOCKED_TITLE = 'Cannot set - conflicting Spout/Helix fixture is active';
// How many refused cells the message lists before "...".
export const SKIPPED_LISTED = 5;

/**
 * Whether the cell is a water cell (a cell of a water formation row).
 * @param {Cell} cell
 * @returns {boolean}
 */
export function allow(cell) {
  return cell?.waterData === true;
}

const isLevel = (level) => Number.isInteger(level) && level >= 0 && level <= MAX_WATER_LEVEL;

/**
 * Puts a level on a water cell without any check or history: its digit and `water-filled`.
 * For edits that record the change themselves (paste, moves).
 * @param {Cell} cell
 * @param {number} level
 */
export function applyLevel(cell, level) {
  cell.water = level;
  cell.text = String(level);
  addMark(cell, CELL_MARK.WATER_FILLED);
}

/**
 * Removes the level of a water cell with its digit, mark, title and fill; it stays a water cell.
 * @param {Cell} cell
 */
export function removeLevel(cell) {
  delete cell.water;
  delete cell.text;
  delete cell.title;
  delete cell.fill;
  removeMark(cell, CELL_MARK.WATER_FILLED);
}

/**
 * The history description of one level: "Water • <label> @ Level <v>".
 * @param {Cell} cell
 * @param {number} level
 * @returns {string}
 */
export const levelDescription = (cell, level) => `Water • ${getRowLabel(cell.row)} @ Level ${level}`;

/**
 * Sets a water cell's level (null or undefined clears it). Answers whether it was set: the
 * column 0 rule (with its message) and a blocked cell (for a level above 0) refuse. While a
 * fountain file loads the level is applied directly.
 * @param {Cell} cell
 * @param {number | null} [level]
 * @returns {boolean}
 */
export function setWaterLevel(cell, level) {
  if (!allow(cell)) return false;
  const clearing = level === null || level === undefined;
  if (!clearing && !isLevel(level)) return false;
  if (!clearing && refuseColumn0Edit(cell.col)) return false;
  if (State.isImportingFountain) {
    if (clearing) removeLevel(cell);
    else applyLevel(cell, level);
    return true;
  }
  if (!clearing && level > 0 && isCellBlocked(cell)) return false;
  if (clearing) return editCell(cell, 'water', `Water clear • ${getRowLabel(cell.row)}`, () => removeLevel(cell));
  return editCell(cell, 'water', levelDescription(cell, level), () => applyLevel(cell, level));
}

/**
 * Clears a water cell's level as its own undoable step with the given history entry (the
 * right-click clear records "Clear • <label>"). Answers whether anything was cleared.
 * @param {Cell} cell
 * @param {string} type
 * @param {string} description
 * @returns {boolean}
 */
export function clearWaterCell(cell, type, description) {
  if (!allow(cell)) return false;
  const holds = cell.water !== undefined || cell.text !== undefined || cell.title !== undefined || cell.fill !== undefined;
  if (!holds) return false;
  return editCell(cell, type, description, () => removeLevel(cell));
}

// Which of `cells` (water cells in row then column order) take `level` when they are set one
// after the other: a "Spout" or "Helix" cell is blocked by the other row's state at its column
// as the cells set before it left that row. Column 0 cells are refused while it is reserved.
function planLevels(cells, level) {
  const taken = [];
  const skipped = [];
  const column0 = [];
  const overrides = new Map(); // row → Map(col → level) of the cells set so far
  let activity = null;
  let activityRow = -1;
  for (const cell of cells) {
    if (isColumn0Reserved(cell.col)) {
      column0.push(cell);
      continue;
    }
    const blocker = blockingRowOf(cell.row);
    if (blocker >= 0 && level > 0) {
      // Cells come row by row, so the blocking row does not change while this row is walked.
      if (activityRow !== cell.row) {
        const rowCells = State.gridEls[blocker];
        const set = overrides.get(blocker);
        activity = runningActivity((col) => (set?.has(col) ? set.get(col) : rowCells[col].water), rowCells.length);
        activityRow = cell.row;
      }
      if (activity[cell.col]) {
        skipped.push(cell);
        continue;
      }
    }
    taken.push(cell);
    if (blocker >= 0) {
      if (!overrides.has(cell.row)) overrides.set(cell.row, new Map());
      overrides.get(cell.row).set(cell.col, level);
    }
  }
  return { taken, skipped, column0 };
}

/**
 * The message about cells refused for the Spout/Helix conflict: the count and the first five
 * as "<label> at column <col>", one per line, and "..." when there were more.
 * @param {{ row: number, col: number }[]} skipped
 * @returns {string}
 */
export function skippedCellsMessage(skipped) {
  const lines = skipped.slice(0, SKIPPED_LISTED).map(({ row, col }) => `${getRowLabel(row)} at column ${col}`);
  if (skipped.length > SKIPPED_LISTED) lines.push('...');
  return `Cannot set water level on ${skipped.length} cell(s) due to Spout/Helix conflict:\n${lines.join('\n')}`;
}

/**
 * Sets one level on every water cell of `cells` as ONE undoable step, skipping the cells the
 * Spout/Helix exclusion blocks and, while it is reserved, column 0. The simulator is rendered
 * at the rightmost set column. Tells the user about refused cells (column 0 once, the blocked
 * ones listed) and answers what happened.
 * @param {Cell[]} cells in row then column order; cells that are not water cells are ignored
 * @param {number} level
 * @returns {{ changed: boolean, set: Cell[], skipped: Cell[], column0: Cell[] }}
 */
export function setLevelOnCells(cells, level) {
  if (!isLevel(level)) return { changed: false, set: [], skipped: [], column0: [] };
  const { taken, skipped, column0 } = planLevels(cells.filter(allow), level);
  if (column0.length > 0) refuseColumn0Edit(0);
  let changed = false;
  if (taken.length > 0) {
    const description = taken.length === 1 ? levelDescription(taken[0], level) : `Water • ${taken.length} cell(s) @ Level ${level}`;
    const renderColumn = Math.max(...taken.map(({ col }) => col));
    changed = editCells('water', description, taken.map((cell) => ({ cell, mutator: () => applyLevel(cell, level) })), { renderColumn });
  }
  if (skipped.length > 0) useService('dialog').alert(skippedCellsMessage(skipped));
  return { changed, set: changed ? taken : [], skipped, column0 };
}

/**
 * One level on every water cell of a selection rectangle (keys 0 to 5 and the level menu).
 * @param {import('./selection-bounds.js').Bounds} bounds
 * @param {number} level
 * @returns {{ changed: boolean, set: Cell[], skipped: Cell[], column0: Cell[] }}
 */
export function setLevelOnBounds(bounds, level) {
  return setLevelOnCells(cellsInBounds(bounds, allow), level);
}

export const Water = {
  set: setWaterLevel,
  /** @param {Cell} cell */
  clear: (cell) => setWaterLevel(cell, null),
  allow,
};
