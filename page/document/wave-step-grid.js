// The grid of the wave sequence builder: 50 valve columns (CTL addresses 700–749) by 100 step
// rows, each cell "1" (turn on), "0" (turn off) or "" (no change); its rectangular selection,
// its own clipboard, and its CSV text, which the wave dialog's sequence import reads.
import { FIRST_VALVE_ADDRESS } from './wave-range.js';

/** @typedef {string[][]} StepGrid rows of values */
/** @typedef {{ r0: number, r1: number, c0: number, c1: number }} StepBounds */
/** @typedef {{ data: string[][], rows: number, cols: number }} StepClipboard */

export const VALVE_COUNT = 50;
export const STEP_COUNT = 100;
const HEADER_LINES = 2;

export const STEP_GRID_MESSAGES = Object.freeze({
  tooFewLines: 'CSV file must have at least 2 header rows and 1 data row.',
});

// The valve columns of each wave module as the header draws them, with its colour group.
/** @type {ReadonlyArray<{ first: number, last: number, group: string }>} */
export const VALVE_GROUPS = Object.freeze([
  [0, 6, 'cyan'], [7, 13, 'green'], [14, 20, 'cyan'], [21, 28, 'green'], [29, 35, 'cyan'], [36, 42, 'green'],
  [43, 49, 'cyan'],
].map(([first, last, group]) => ({ first: Number(first), last: Number(last), group: String(group) })));

/**
 * The colour group ("cyan" or "green") of a valve column.
 * @param {number} col
 * @returns {string}
 */
export function valveGroupOf(col) {
  return VALVE_GROUPS.find(({ first, last }) => col >= first && col <= last)?.group ?? 'cyan';
}

/**
 * Whether a text is a value a cell may hold.
 * @param {unknown} value
 * @returns {value is string}
 */
export const isStepValue = (value) => value === '' || value === '0' || value === '1';

/** @returns {StepGrid} an empty grid */
export function emptyStepGrid() {
  return Array.from({ length: STEP_COUNT }, () => new Array(VALVE_COUNT).fill(''));
}

/**
 * Whether any cell holds a value.
 * @param {StepGrid} grid
 * @returns {boolean}
 */
export const hasSteps = (grid) => grid.some((row) => row.some((value) => value !== ''));

/**
 * The next value of a double-click: nothing → "1" → "0" → nothing.
 * @param {string} value
 * @returns {string}
 */
export function cycledValue(value) {
  if (value === '') return '1';
  return value === '1' ? '0' : '';
}

/**
 * The rectangle between two cells.
 * @param {{ row: number, col: number }} a
 * @param {{ row: number, col: number }} b
 * @returns {StepBounds}
 */
export function stepBounds(a, b) {
  return {
    r0: Math.min(a.row, b.row), r1: Math.max(a.row, b.row), c0: Math.min(a.col, b.col), c1: Math.max(a.col, b.col),
  };
}

/**
 * Copies the cells of a rectangle.
 * @param {StepGrid} grid
 * @param {StepBounds} bounds
 * @returns {StepClipboard}
 */
export function copySteps(grid, { r0, r1, c0, c1 }) {
  const data = grid.slice(r0, r1 + 1).map((row) => row.slice(c0, c1 + 1));
  return { data, rows: r1 - r0 + 1, cols: c1 - c0 + 1 };
}

/**
 * Empties the cells of a rectangle.
 * @param {StepGrid} grid
 * @param {StepBounds} bounds
 */
export function clearSteps(grid, { r0, r1, c0, c1 }) {
  for (let row = r0; row <= r1; row += 1) grid[row].fill('', c0, c1 + 1);
}

/**
 * Writes a clipboard with its top-left at (row, col), cut at the grid's edges; only "0", "1"
 * and empty values are taken.
 * @param {StepGrid} grid
 * @param {StepClipboard} clip
 * @param {number} top
 * @param {number} left
 */
export function pasteSteps(grid, clip, top, left) {
  clip.data.forEach((values, i) => {
    const row = grid[top + i];
    if (row === undefined) return;
    values.forEach((value, j) => {
      if (left + j < VALVE_COUNT && isStepValue(value)) row[left + j] = value;
    });
  });
}

/**
 * The CSV text: the valve numbers, the addresses, then every step row holding a "0" or "1" as
 * its 50 values; lines joined by line feeds.
 * @param {StepGrid} grid
 * @returns {string}
 */
export function stepGridCsv(grid) {
  const columns = Array.from({ length: VALVE_COUNT }, (_, col) => col);
  const lines = [columns.join(','), columns.map((col) => FIRST_VALVE_ADDRESS + col).join(',')];
  for (const row of grid) {
    if (row.some((value) => value === '0' || value === '1')) lines.push(row.join(','));
  }
  return lines.join('\n');
}

/**
 * Reads a CSV into a new grid: blank lines are dropped, the lines after the two headers fill
 * the step rows in order (at most 100 rows of at most 50 trimmed values; anything but "0", "1"
 * and empty is left empty). Answers { grid } or { error } when there are fewer than three lines.
 * @param {string} text
 * @returns {{ grid: StepGrid } | { error: string }}
 */
export function parseStepGridCsv(text) {
  const lines = String(text).split('\n').filter((line) => line.trim() !== '');
  if (lines.length < HEADER_LINES + 1) return { error: STEP_GRID_MESSAGES.tooFewLines };
  const grid = emptyStepGrid();
  lines.slice(HEADER_LINES, HEADER_LINES + STEP_COUNT).forEach((line, row) => {
    line.split(',').slice(0, VALVE_COUNT).forEach((raw, col) => {
      const value = raw.trim();
      if (isStepValue(value)) grid[row][col] = value;
    });
  });
  return { grid };
}

/**
 * The file name the save dialog proposes.
 * @param {number} now milliseconds since 1970
 * @returns {string}
 */
export const stepGridFileName = (now) => `Wave_Sequence_${now}.csv`;
