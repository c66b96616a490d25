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
import { editManyCells } from './cell-edit.js';
import { removeLevel } from './water-levels.js';
import { clearImportedStep, clearWaveCell, isImportedStep, isWaveRangeCell } from './wave-range.js';
import { LIGHT_GROUPS, isLightRow, updateGroupRows } from './light-painting.js';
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
 * The cells and the group cells whose `A` marks may change with them: for every column where a
 * light row's cell is among `cells`, the light group cells of that column. Answers the cells
 * (each once, `cells` first) and those columns.
 * @param {Cell[]} cells
 * @returns {{ cells: Cell[], lightColumns: number[] }}
 */
export function withGroupCells(cells) {
  const columns = new Set();
  for (const cell of cells) if (isLightRow(cell.row)) columns.add(cell.col);
  if (columns.size === 0) return { cells, lightColumns: [] };
  const all = new Set(cells);
  for (const col of columns) {
    for (const group of LIGHT_GROUPS) {
      const cell = State.gridEls[group.row]?.[col];
      if (cell !== undefined) all.add(cell);
    }
  }
  return { cells: [...all], lightColumns: [...columns] };
}

/**
 * The cells a selection clear covers: the rectangle's cells outside column 0 and, when the
 * rectangle holds the "Spout/Helix" or "Dove" group row, that group's child cells of its columns.
 * @param {Bounds} bounds
 * @returns {Cell[]}
 */
export function rectangleClearCells({ r0, r1, c0, c1 }) {
  const cells = [];
  const add = (row) => {
    const rowCells = State.gridEls[row];
    if (rowCells === undefined) return;
    for (let col = Math.max(1, c0); col <= Math.min(c1, rowCells.length - 1); col += 1) cells.push(rowCells[col]);
  };
  const rows = new Set();
  for (let row = Math.max(0, r0); row <= r1 && row < State.gridEls.length; row += 1) rows.add(row);
  for (const row of [...rows]) {
    if (!PAIR_GROUPS.has(ROWS[row].label)) continue;
    for (const child of ROWS[row].children) rows.add(child);
  }
  for (const row of [...rows].sort((a, b) => a - b)) add(row);
  return cells;
}

/**
 * @typedef {{ changed: boolean, count: number, waveCleared: boolean, c0: number, c1: number }} ClearResult
 */

// Clears `cells` as one step; the caller decides the history entry and where to render.
function clearAsOneStep(cells, type, description, renderColumn) {
  const holding = cells.filter(holdsContent);
  const waveCleared = holding.some((cell) => isImportedStep(cell) || isWaveRangeCell(cell));
  if (holding.length === 0) return { changed: false, waveCleared: false };
  const { cells: touched, lightColumns } = withGroupCells(holding);
  const changed = editManyCells(type, description, touched, () => {
    for (const cell of holding) clearCellByKind(cell);
    for (const col of lightColumns) updateGroupRows(col);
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
  const cells = rectangleClearCells(bounds);
  const count = cells.length;
  const description = reset ? `Clear & Reset ${count} cell(s)` : `Clear ${count} cell(s)`;
  const c1 = Math.min(bounds.c1, (State.gridEls[0]?.length ?? 1) - 1);
  const { changed, waveCleared } = clearAsOneStep(cells, reset ? 'clear-reset' : 'clear', description, c1);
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
  return clearAsOneStep(cells, 'clear', `Clear • ${label}`, cell.col).changed;
}
