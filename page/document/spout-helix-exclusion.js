// "Spout" and "Helix" never run together. The state of each at a column is set by the latest
// cell of its row at or before that column that holds a level (active when the level is above
// 0). A "Spout" cell is blocked while Helix is active there and a "Helix" cell while Spout is
// active; a blocked cell refuses a level above 0, while level 0 and clearing stay allowed.
// The blocked cells carry the mark `blocked-cell` and a title that says what to do.
import { State } from './state.js';
import { findRowByLabel } from './grid-rows.js';
import { CELL_MARK, addMark, hasMark, ownCellIn, removeMark } from './cell-record.js';

export const SPOUT_ROW = findRowByLabel('Spout');
export const HELIX_ROW = findRowByLabel('Helix');

export const SPOUT_BLOCKED_MESSAGE = 'Cannot set Spout level - Helix is active. Set Helix to level 0 first.';
export const HELIX_BLOCKED_MESSAGE = 'Cannot set Helix level - Spout is active. Set Spout to level 0 first.';

// For each of the two rows: the row that blocks it, and the title of its blocked cells.
const RULES = Object.freeze([
  { row: SPOUT_ROW, blockedBy: HELIX_ROW, title: SPOUT_BLOCKED_MESSAGE },
  { row: HELIX_ROW, blockedBy: SPOUT_ROW, title: HELIX_BLOCKED_MESSAGE },
]);
const RULE_BY_ROW = new Map(RULES.map((rule) => [rule.row, rule]));

/** @typedef {import('./cell-record.js').Cell} Cell */

/**
 * The running on/off state of a row of water levels, column by column: entry c is true when
 * the latest level at or before c is above 0. `levelAt(col)` answers a column's level or
 * undefined.
 * @param {(col: number) => number | undefined} levelAt
 * @param {number} columnCount
 * @returns {Uint8Array}
 */
export function runningActivity(levelAt, columnCount) {
  const active = new Uint8Array(columnCount);
  let on = 0;
  for (let col = 0; col < columnCount; col += 1) {
    const level = levelAt(col);
    if (level !== undefined) on = level > 0 ? 1 : 0;
    active[col] = on;
  }
  return active;
}

const levelOf = (cell) => (Number.isInteger(cell?.water) ? cell.water : undefined);

// Whether a row is active at a column: its latest level at or before it is above 0.
function rowActiveAt(row, col) {
  const cells = State.gridEls[row];
  if (cells === undefined) return false;
  for (let c = Math.min(col, cells.length - 1); c >= 0; c -= 1) {
    const level = levelOf(cells[c]);
    if (level !== undefined) return level > 0;
  }
  return false;
}

/**
 * Whether a cell may not take a level above 0 at the moment (only "Spout" and "Helix" cells
 * can be blocked).
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isCellBlocked(cell) {
  const rule = RULE_BY_ROW.get(cell?.row);
  return rule !== undefined && rowActiveAt(rule.blockedBy, cell.col);
}

/**
 * The row whose activity blocks this row, or −1 for a row that is never blocked.
 * @param {number} row
 * @returns {number}
 */
export function blockingRowOf(row) {
  return RULE_BY_ROW.get(row)?.blockedBy ?? -1;
}

/**
 * The title a blocked cell of this row shows, or null for a row that is never blocked.
 * @param {number} row
 * @returns {string | null}
 */
export function blockedTitleOf(row) {
  return RULE_BY_ROW.get(row)?.title ?? null;
}

/**
 * @param {number} col
 * @returns {{ spoutActive: boolean, helixActive: boolean }}
 */
export function getCurrentStateAtColumn(col) {
  return { spoutActive: rowActiveAt(SPOUT_ROW, col), helixActive: rowActiveAt(HELIX_ROW, col) };
}

/**
 * Recomputes the blocked marks of both rows in one forward pass over the columns. Answers the
 * span of columns whose marks changed ({ minCol, maxCol }), or null when none did, so that a
 * view redraws only those.
 * @returns {{ minCol: number, maxCol: number } | null}
 */
export function updateRowStates() {
  let minCol = Infinity;
  let maxCol = -Infinity;
  for (const { row, blockedBy, title } of RULES) {
    const cells = State.gridEls[row];
    const blockers = State.gridEls[blockedBy];
    if (cells === undefined || blockers === undefined) continue;
    let blocking = false;
    for (let col = 0; col < cells.length; col += 1) {
      const level = levelOf(blockers[col]);
      if (level !== undefined) blocking = level > 0;
      const was = hasMark(cells[col], CELL_MARK.BLOCKED);
      if (was === blocking && (!blocking || cells[col].title === title)) continue;
      const cell = ownCellIn(cells, col);
      if (blocking) {
        addMark(cell, CELL_MARK.BLOCKED);
        cell.title = title;
      } else {
        removeMark(cell, CELL_MARK.BLOCKED);
        delete cell.title;
      }
      if (col < minCol) minCol = col;
      if (col > maxCol) maxCol = col;
    }
  }
  return minCol <= maxCol ? { minCol, maxCol } : null;
}

export const SpoutHelixExclusion = {
  isCellBlocked,
  updateRowStates,
  getCurrentStateAtColumn,
  // After every grid build: the marks of the new grid.
  initialize: updateRowStates,
};
