// Clearing cells: one cell by its kind (what a right-click, a selection clear and an empty
// clipboard item remove), a selection rectangle in one undoable step, and "Clear & Reset".
// Derived marks (blocked cells, sweep summaries, `A` marks, the Peacock Lights mark) are left to
// their refreshers, which run after every edit.
//
// Column 0 holds the show's initialisation and its reset mark: a selection clear leaves it as it
// is; only a single right-click with Ctrl/Cmd clears a column 0 cell (never the reset mark).
import { State } from './state.js';
import { ROWS, getRowLabel } from './grid-rows.js';
import { CELL_MARK, hasMark, removeMark } from './cell-record.js';
import { cellForEdit, editManyCells } from './cell-edit.js';
import { removeLevel } from './water-levels.js';
import { clearImportedStep, clearWaveCell, isImportedStep, isWaveRangeCell } from './wave-range.js';
import { LIGHT_GROUPS, groupOfChildRow, updateGroupRow } from './light-painting.js';
import { SWEEP_GROUP_ROW, isChildCell } from './sweep-controls.js';
import { WATER_HEADER_ROW } from './water-notes.js';
import { holdsContent } from './fountain-cells.js';
import { invalidateCaches } from './command-cache.js';
import { useService } from '../core/services.js';

/** @typedef {import('./cell-record.js').Cell} Cell */
/** @typedef {import('./selection-bounds.js').Bounds} Bounds */

const GRADIENT_MARKS = [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END, CELL_MARK.GRADIENT_UNDERLINE];
const SWEEP_FIELDS = ['scSpeed', 'scDir', 'scDist'];
const LIGHT_FIELDS = ['fill', 'textColor', 'color', 'hex', 'visualColor', 'text', 'title', 'gradientData', 'fireworksValue'];
// Group rows whose right-click clears their children's cells of the column too.
const WITH_CHILDREN = new Set(['Peacock Lights', 'Spout/Helix', 'Dove']);
const PAIR_GROUPS = new Set(['Spout/Helix', 'Dove']);

/**
 * Removes a light or other plain cell's content: fill, colours, text, tooltip, gradient marks
 * and record, a "Fireworks Sync" value.
 * @param {Cell} cell
 */
export function clearLightContent(cell) {
  for (const field of LIGHT_FIELDS) delete cell[field];
  for (const mark of GRADIENT_MARKS) removeMark(cell, mark);
}

function clearSweepCell(cell) {
  for (const field of SWEEP_FIELDS) delete cell[field];
  delete cell.text;
  delete cell.title;
  delete cell.fill;
  delete cell.textColor;
  removeMark(cell, CELL_MARK.WATER_FILLED);
}

/**
 * Empties one cell by its kind: a sweep value, a water level (it stays a water cell), an
 * imported step, a wave cell, or a plain cell's colours and text. Answers the wave valve
 * addresses an imported step switched (for the caller to close), else an empty list.
 * @param {Cell} cell
 * @returns {number[]}
 */
export function clearCellByKind(cell) {
  if (isChildCell(cell) || cell.row === SWEEP_GROUP_ROW) {
    clearSweepCell(cell);
  } else if (cell.waterData) {
    removeLevel(cell);
  } else if (isImportedStep(cell)) {
    return clearImportedStep(cell);
  } else if (isWaveRangeCell(cell)) {
    clearWaveCell(cell);
  } else {
    clearLightContent(cell);
  }
  return [];
}

/**
 * The cells and the group cells whose `A` marks may change with them: for every light group
 * whose own cell or a child's cell of a column is among `cells`, the group's cell of that column.
 * Answers the cells (each once, `cells` first) and those group cells, which the caller
 * recomputes (updateGroupRow) after changing the cells.
 * @param {Cell[]} cells
 * @returns {{ cells: Cell[], groupCells: Cell[] }}
 */
export function withGroupCells(cells) {
  const columnCount = State.gridEls[0]?.length ?? 0;
  // Per light group and column: 1 = its cell is among `cells`, 2 = added as a group cell.
  const flags = new Map(LIGHT_GROUPS.map((group) => [group.row, null]));
  const flagsOf = (row) => {
    let columns = flags.get(row);
    if (columns === null) flags.set(row, (columns = new Uint8Array(columnCount)));
    return columns;
  };
  for (const cell of cells) if (flags.has(cell.row)) flagsOf(cell.row)[cell.col] = 1;
  const all = cells.slice();
  const groupCells = [];
  for (const cell of cells) {
    const groupRow = flags.has(cell.row) ? cell.row : groupOfChildRow(cell.row)?.row;
    if (groupRow === undefined) continue;
    const columns = flagsOf(groupRow);
    const groupCell = cellForEdit(groupRow, cell.col);
    if (columns[cell.col] !== 2) groupCells.push(groupCell);
    if (columns[cell.col] === 0) all.push(groupCell);
    columns[cell.col] = 2;
  }
  return { cells: all, groupCells };
}

/**
 * The cells a selection clear covers: the rectangle's cells outside column 0 and, when the
 * rectangle holds the "Spout/Helix" or "Dove" group row, that group's child cells of its columns;
 * only those `keep` accepts are listed, `count` tells how many were covered.
 * @param {Bounds} bounds
 * @param {(cell: Cell) => boolean} [keep]
 * @returns {Cell[] & { count: number }}
 */
export function rectangleClearCells({ r0, r1, c0, c1 }, keep = () => true) {
  const cells = [];
  const rows = new Set();
  for (let row = Math.max(0, r0); row <= r1 && row < State.gridEls.length; row += 1) rows.add(row);
  for (const row of [...rows]) {
    if (!PAIR_GROUPS.has(ROWS[row].label)) continue;
    for (const child of ROWS[row].children) rows.add(child);
  }
  let count = 0;
  for (const row of [...rows].sort((a, b) => a - b)) {
    const rowCells = State.gridEls[row];
    const last = Math.min(c1, rowCells.length - 1);
    for (let col = Math.max(1, c0); col <= last; col += 1) {
      count += 1;
      if (keep(rowCells[col])) cells.push(rowCells[col]);
    }
  }
  return Object.assign(cells, { count });
}

/**
 * @typedef {{ changed: boolean, count: number, waveCleared: boolean, c0: number, c1: number }} ClearResult
 */

// Clears `cells` as one step; the caller decides the history entry and where to render.
function clearAsOneStep(holding, type, description, renderColumn) {
  const waveCleared = holding.some((cell) => isImportedStep(cell) || isWaveRangeCell(cell));
  if (holding.length === 0) return { changed: false, waveCleared: false };
  const { cells: touched, groupCells } = withGroupCells(holding);
  const changed = editManyCells(type, description, touched, () => {
    for (const cell of holding) clearCellByKind(cell);
    for (const cell of groupCells) updateGroupRow(cell.row, cell.col);
  }, { renderColumn });
  if (changed && holding.some((cell) => cell.row === WATER_HEADER_ROW)) useService('ticks').redraw();
  // A wave range shapes the columns after it, and one that starts before the rectangle too.
  if (changed && waveCleared) invalidateCaches();
  return { changed, waveCleared };
}

/**
 * Clears every cell of a rectangle in one undoable step "Clear <n> cell(s)" (`reset`: "Clear &
 * Reset <n> cell(s)"), n the number of cells the clear covers. The simulator is rendered at
 * the rectangle's last column; the caller renders the others as it needs.
 * @param {Bounds} bounds
 * @param {{ reset?: boolean }} [options]
 * @returns {ClearResult}
 */
export function clearRectangle(bounds, { reset = false } = {}) {
  const holding = rectangleClearCells(bounds, holdsContent);
  const { count } = holding;
  const description = reset ? `Clear & Reset ${count} cell(s)` : `Clear ${count} cell(s)`;
  const c1 = Math.min(bounds.c1, (State.gridEls[0]?.length ?? 1) - 1);
  const { changed, waveCleared } = clearAsOneStep(holding, reset ? 'clear-reset' : 'clear', description, c1);
  return { changed, count, waveCleared, c0: Math.max(0, bounds.c0), c1 };
}

/**
 * Whether a right-click may clear the cell: anything but the reset mark of column 0.
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isRightClickClearable = (cell) => !(cell.col === 0 && hasMark(cell, CELL_MARK.COLUMN0_RESET));

/**
 * The right-click clear of one cell ("Clear • <label>"): on the "Peacock Lights",
 * "Spout/Helix" and "Dove" group rows the group's child cells of the column too. Answers
 * whether anything was cleared.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function clearCellByRightClick(cell) {
  if (!isRightClickClearable(cell)) return false;
  const label = getRowLabel(cell.row);
  const cells = [cell];
  if (WITH_CHILDREN.has(label)) {
    for (const child of ROWS[cell.row].children) {
      const childCell = State.gridEls[child]?.[cell.col];
      if (childCell !== undefined) cells.push(childCell);
    }
  }
  return clearAsOneStep(cells.filter(holdsContent), 'clear', `Clear • ${label}`, cell.col).changed;
}
