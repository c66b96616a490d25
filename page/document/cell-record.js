// Cell records: the content of one grid cell as a plain object. Every record has `row`; the 18
// water formation rows also carry `waterData`. Any other field is present only while it is set
// (an absent field means "not set", which differs from 0):
//
//   water            integer 0–5          water level of a water cell
//   color, hex       "#RRGGBB", "RRGGBB"  command colour (takes part in command generation)
//   visualColor      "#RRGGBB"            drawn background of a cell without command colour
//   gradientData     {startCol, count, startColor, endColor} on the first cell of a gradient
//   waveConfig       JSON text            wave configuration, on every cell of a wave range
//   waveStart, waveEnd  column numbers    first and last column of the wave range
//   waveCtl          text                 imported wave step: commands separated by spaces
//   importStep       integer              imported wave step number
//   scSpeed          "0"–"7"              sweep speed ("Speed" row)
//   scDir            "T" | "O"            sweep direction ("Direction" row)
//   scDist           "S" | "L"            sweep distance ("Distance" row)
//   fireworksValue   integer 0–255        "Fireworks Sync" value
//   text             text shown in the cell: a level digit, "A", "X", "W", "I", "S", "✏️" …
//   title            tooltip; on WATER header cells the note itself
//   fill, textColor  colours of a mark drawn on the cell (A #009051, X #CB4154, W #005493 …)
//   marks            Set of mark names (CELL_MARK values), present only while non-empty
//
// Almost every cell of a show is empty, so all empty cells of a row share one frozen record
// (`{ row, waterData? }`, no `col`) until the first write: `cellForEdit` then puts a record of
// the cell's own in place (copy on write), which also has `col`. Readers may treat both alike;
// a reader that needs the column takes it from its loop. A stray write to the shared record
// throws (page modules are strict), so it can never paint every empty cell of the row.

/**
 * @typedef {{
 *   row: number, col?: number, waterData?: boolean, water?: number, color?: string, hex?: string,
 *   visualColor?: string, gradientData?: { startCol: number, count: number, startColor: string, endColor: string },
 *   waveConfig?: string, waveStart?: number, waveEnd?: number, waveCtl?: string, importStep?: number,
 *   scSpeed?: string, scDir?: string, scDist?: string, fireworksValue?: number, text?: string, title?: string,
 *   fill?: string, textColor?: string, marks?: Set<string>,
 * }} Cell
 */

import { State } from './state.js';

export const CELL_MARK = Object.freeze({
  WATER_FILLED: 'water-filled',
  GRADIENT_START: 'gradient-start',
  GRADIENT_MIDDLE: 'gradient-middle',
  GRADIENT_END: 'gradient-end',
  GRADIENT_UNDERLINE: 'gradient-underline',
  WAVE_MARKED: 'wave-marked',
  WAVE_START_MARKER: 'wave-start-marker',
  WAVE_SELECTED: 'wave-selected',
  IMPORT_MARKED: 'import-marked',
  SWEEP_SPEED_ACTIVE: 'sweep-speed-active',
  BLOCKED: 'blocked-cell',
  PEACOCK_LIGHTS_ACTIVE: 'peacock-lights-active',
  // Column 0: the initialisation colours drawn hatched, and the fixed reset mark.
  COLUMN0_INIT: 'column0-init',
  COLUMN0_RESET: 'column0-reset',
});

// How the marks drawn with a text and a fill look: the `A` of a light group whose children are
// lit, the reset mark, an imported wave step, a wave range's start marker, a "Fireworks Sync" value.
export const MARK_LOOK = Object.freeze({
  A: Object.freeze({ text: 'A', fill: '#009051', textColor: '#FFFFFF' }),
  RESET: Object.freeze({ text: 'X', fill: '#CB4154', textColor: '#FFFFFF' }),
  IMPORT: Object.freeze({ text: 'I', fill: '#8B8B8B', textColor: '#FFFFFF' }),
  WAVE_START: Object.freeze({ text: 'W', fill: '#005493' }),
  FIREWORKS_FILL: '#7B1FA2',
});

// The fixed fields of a record; everything else is content.
const FIXED_FIELDS = new Set(['row', 'col', 'waterData']);

/**
 * @param {number} row
 * @param {number} col
 * @returns {Cell}
 */
export function createCell(row, col) {
  return { row, col };
}

/**
 * @param {number} row
 * @param {number} col
 * @returns {Cell}
 */
export function createWaterCell(row, col) {
  return { row, col, waterData: true };
}

// The shared empty record of each row, made once: row indices never change.
/** @type {Cell[]} */
const sharedEmpty = [];

/**
 * The frozen empty record all empty cells of the row share.
 * @param {number} row
 * @param {boolean} waterData
 * @returns {Cell}
 */
export function sharedEmptyCell(row, waterData) {
  sharedEmpty[row] ??= Object.freeze(waterData ? { row, waterData: true } : { row });
  return sharedEmpty[row];
}

/**
 * True for a row's shared empty record (cheap: one comparison).
 * @param {Cell | undefined} cell
 * @returns {boolean}
 */
export const isSharedEmpty = (cell) => cell !== undefined && sharedEmpty[cell.row] === cell;

/**
 * The record at `col` of a row's cells that may be written: a shared empty record is first
 * replaced by a fresh record of the cell's own. Answers undefined beyond the row.
 * @param {Cell[]} cells
 * @param {number} col
 * @returns {Cell | undefined}
 */
export function ownCellIn(cells, col) {
  const cell = cells[col];
  if (cell === undefined || !isSharedEmpty(cell)) return cell;
  const own = cell.waterData === true ? createWaterCell(cell.row, col) : createCell(cell.row, col);
  cells[col] = own;
  return own;
}

/**
 * The record at a cell of the grid that may be written (see ownCellIn). Every write to a grid
 * cell takes its record from here. Answers undefined outside the grid.
 * @param {number} row
 * @param {number} col
 * @returns {Cell | undefined}
 */
export function cellForEdit(row, col) {
  const cells = State.gridEls[row];
  return cells === undefined ? undefined : ownCellIn(cells, col);
}

/**
 * @param {Cell} cell
 * @param {string} mark a CELL_MARK value
 * @returns {boolean}
 */
export function hasMark(cell, mark) {
  return cell.marks !== undefined && cell.marks.has(mark);
}

/**
 * @param {Cell} cell
 * @param {string} mark a CELL_MARK value
 */
export function addMark(cell, mark) {
  if (cell.marks === undefined) cell.marks = new Set();
  cell.marks.add(mark);
}

/**
 * @param {Cell} cell
 * @param {string} mark a CELL_MARK value
 */
export function removeMark(cell, mark) {
  if (cell.marks === undefined) return;
  cell.marks.delete(mark);
  if (cell.marks.size === 0) delete cell.marks;
}

/**
 * Removes every content field and mark, leaving the cell empty (a water cell stays one).
 * @param {Cell} cell
 */
export function clearCellContent(cell) {
  for (const field of Object.keys(cell)) {
    if (!FIXED_FIELDS.has(field)) delete cell[field];
  }
}

/**
 * True when the cell holds no content field and no mark.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isCellEmpty(cell) {
  return Object.keys(cell).every((field) => FIXED_FIELDS.has(field));
}
