// The undo history: every edit of show-grid cells is one entry holding a before and an after
// image of each cell it touched. The last MAX entries are kept, oldest first. There is no
// redo: undoing restores the before images of the newest entries and forgets them.
//
// The history belongs to one grid: it is cleared on every grid build and, through the load
// bracket of cell-edit.js, on every fountain file or recovery load, so an undo never writes
// an earlier show's cells into the current one.
import { State } from './state.js';
import { Grid } from './grid.js';
import { cellForEdit, clearCellContent } from './cell-record.js';
import { afterCellsChanged } from './edit-effects.js';
import { useService } from '../core/services.js';

/**
 * @typedef {import('./cell-record.js').Cell} Cell
 * @typedef {{ row: number, col: number, before: Cell, after: Cell }} CellChangeImage
 * @typedef {{ id: string, ts: number, type: string, description: string, changes: CellChangeImage[] }} HistoryEntry
 */

export const MAX = 50;

const entries = [];
let restoring = false;

function copyValue(value) {
  if (value instanceof Set) return new Set(value);
  if (Array.isArray(value)) return value.map(copyValue);
  if (value !== null && typeof value === 'object') {
    const copy = {};
    for (const key of Object.keys(value)) copy[key] = copyValue(value[key]);
    return copy;
  }
  return value;
}

/**
 * A complete copy of a cell record (with its row and column): every field, mark and record
 * field. Later changes of the cell do not reach the image.
 * @param {Cell} cell
 * @returns {Cell}
 */
export function snapshotCell(cell) {
  // A record is flat but for its marks and gradient record; a grid holds millions of records.
  const copy = /** @type {Cell} */ ({ row: cell.row, col: cell.col });
  for (const key in cell) {
    const value = cell[key];
    copy[key] = value !== null && typeof value === 'object' ? copyValue(value) : value;
  }
  return copy;
}

/**
 * Puts the cell at the image's row and column back exactly as the image describes it: fields
 * the image lacks are removed (absent differs from zero), a water cell stays a water cell.
 * Records nothing. Answers the restored record, or null when the grid has no such cell.
 * @param {Cell} image
 * @returns {Cell | null}
 */
export function applySnapshot(image) {
  const cell = cellForEdit(image.row, image.col);
  if (cell === undefined) return null;
  const wasRestoring = restoring;
  restoring = true;
  try {
    clearCellContent(cell);
    for (const key of Object.keys(image)) {
      if (key !== 'row' && key !== 'col') cell[key] = copyValue(image[key]);
    }
  } finally {
    restoring = wasRestoring;
  }
  return cell;
}

function randomBase36(length) {
  let text = '';
  while (text.length < length) text += Math.random().toString(36).slice(2);
  return text.slice(0, length);
}

/**
 * Appends an entry; ignored while a restore runs, while a fountain file loads, and when
 * `changes` is empty. Answers the entry, or null.
 * @param {string} type
 * @param {string} description
 * @param {CellChangeImage[]} changes
 * @returns {HistoryEntry | null}
 */
export function record(type, description, changes) {
  if (restoring || State.isImportingFountain || !Array.isArray(changes) || changes.length === 0) return null;
  const ts = Date.now();
  const entry = { id: `${ts}-${randomBase36(5)}`, ts, type, description, changes };
  entries.push(entry);
  if (entries.length > MAX) entries.splice(0, entries.length - MAX);
  return entry;
}

/**
 * Runs the mutators of `pairs` ({cell, mutator}) in order and records one entry with a change
 * per cell. A mutator that refuses (returns false) stops the run: the cells already changed
 * are put back as they were, nothing is recorded, and the answer is false. While a fountain
 * file loads the mutators just run.
 * @param {string} type
 * @param {string} description
 * @param {Array<{ cell: Cell, mutator: () => unknown }>} pairs
 * @returns {boolean}
 */
export function recordMulti(type, description, pairs) {
  if (State.isImportingFountain) {
    for (const { mutator } of pairs) {
      if (mutator() === false) return false;
    }
    return true;
  }
  const befores = pairs.map(({ cell }) => snapshotCell(cell));
  for (let i = 0; i < pairs.length; i += 1) {
    if (pairs[i].mutator() === false) {
      for (let j = i; j >= 0; j -= 1) applySnapshot(befores[j]);
      return false;
    }
  }
  record(type, description, pairs.map(({ cell }, i) => ({
    row: cell.row, col: cell.col, before: befores[i], after: snapshotCell(cell),
  })));
  return true;
}

/**
 * Like recordMulti for one operation over many cells: takes the images of `cells`, runs
 * `apply()` (which may change only those cells) and records one entry with a change per cell.
 * `apply` answering false puts the cells back and records nothing.
 * @param {string} type
 * @param {string} description
 * @param {Cell[]} cells
 * @param {() => unknown} apply
 * @returns {boolean}
 */
export function recordCells(type, description, cells, apply) {
  if (State.isImportingFountain) return apply() !== false;
  const befores = new Array(cells.length);
  for (let i = 0; i < cells.length; i += 1) befores[i] = snapshotCell(cells[i]);
  if (apply() === false) {
    for (let i = befores.length - 1; i >= 0; i -= 1) applySnapshot(befores[i]);
    return false;
  }
  const changes = new Array(cells.length);
  for (let i = 0; i < cells.length; i += 1) {
    const cell = cells[i];
    changes[i] = { row: cell.row, col: cell.col, before: befores[i], after: snapshotCell(cell) };
  }
  record(type, description, changes);
  return true;
}

/**
 * @param {Cell} cell
 * @param {string} type
 * @param {string} description
 * @param {() => unknown} mutator
 * @returns {boolean}
 */
export function recordAroundCell(cell, type, description, mutator) {
  return recordMulti(type, description, [{ cell, mutator }]);
}

/**
 * Undoes the newest `count` entries (at least 1, at most all): restores the before image of
 * every change, newest entry and last change first, then runs the effects of a cell change
 * (unsaved flag, cache from the smallest touched column, derived marks and indicators, the
 * simulator at the largest touched column). Answers how many entries were undone.
 * @param {number} [count]
 * @returns {number}
 */
export function undo(count = 1) {
  if (entries.length === 0) return 0;
  const wanted = Math.floor(Number(count));
  const n = Math.min(entries.length, Math.max(1, Number.isFinite(wanted) ? wanted : 1));
  const undone = entries.splice(entries.length - n, n);
  const touched = new Set();
  let maxCol = -Infinity;
  for (let e = undone.length - 1; e >= 0; e -= 1) {
    const { changes } = undone[e];
    for (let c = changes.length - 1; c >= 0; c -= 1) {
      const cell = applySnapshot(changes[c].before);
      if (cell === null) continue;
      touched.add(cell);
      if (cell.col > maxCol) maxCol = cell.col;
    }
  }
  afterCellsChanged([...touched], maxCol);
  return n;
}

/** @returns {void} */
export function clearHistory() {
  entries.length = 0;
}

/**
 * Ties the history to the grid: every build of a new grid clears it. Returns the remover.
 * @returns {() => void}
 */
export function clearHistoryOnGridBuild() {
  return Grid.addBuildStep(clearHistory);
}

/**
 * The entries, oldest first (a copy of the list; the entries themselves are shared).
 * @returns {HistoryEntry[]}
 */
export function historyEntries() {
  return entries.slice();
}

/**
 * Distinct columns of all changes in the history, ascending.
 * @returns {number[]}
 */
export function getEditedColumnsSorted() {
  const columns = new Set();
  for (const { changes } of entries) {
    for (const { col } of changes) columns.add(col);
  }
  return [...columns].sort((a, b) => a - b);
}

/**
 * The greatest edited column below `col` (dir −1) or the smallest above it (dir +1), or null.
 * @param {number} col
 * @param {number} dir
 * @returns {number | null}
 */
export function nearestPrevNextEditedColumn(col, dir) {
  const columns = getEditedColumnsSorted();
  if (dir < 0) {
    for (let i = columns.length - 1; i >= 0; i -= 1) if (columns[i] < col) return columns[i];
  } else {
    for (const edited of columns) if (edited > col) return edited;
  }
  return null;
}

export const UndoHistory = {
  MAX,
  record,
  recordAroundCell,
  recordMulti,
  snapshotCell,
  applySnapshot,
  undo,
  clear: clearHistory,
  entries: historyEntries,
  getEditedColumnsSorted,
  nearestPrevNextEditedColumn,
  // The "Undo History" dialog belongs to the editor's view.
  openDialog() {
    useService('undoDialog').open();
  },
};

// ---- how the dialog lists an entry -----------------------------------------------------------

const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * 12-hour clock with seconds in local time: 3:07:45 PM.
 * @param {number} ts
 * @returns {string}
 */
export function formatClockTime(ts) {
  const date = new Date(ts);
  const hours = date.getHours();
  return `${hours % 12 || 12}:${twoDigits(date.getMinutes())}:${twoDigits(date.getSeconds())} ${hours < 12 ? 'AM' : 'PM'}`;
}

/**
 * The list line of an entry: its description, "time • type", and for a "paint" entry the
 * colour of its last change's after image (command colour, else fill).
 * @param {HistoryEntry} entry
 * @returns {{ description: string, meta: string, swatch: string | null }}
 */
export function entryListItem(entry) {
  const lastAfter = entry.changes[entry.changes.length - 1]?.after;
  const swatch = entry.type === 'paint' ? (lastAfter?.color ?? lastAfter?.visualColor ?? lastAfter?.fill ?? null) : null;
  return { description: entry.description, meta: `${formatClockTime(entry.ts)} • ${entry.type}`, swatch };
}
