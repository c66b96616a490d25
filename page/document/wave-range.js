// What waves do to the cells of the wave row: marking a range with its configuration, clearing
// a range or one of its cells, placing and clearing imported wave steps, and which cells a wave
// selection may take. Pure cell mutations on the wave row's records; the caller applies the
// effects of the change (cell-edit.js markCellsChanged).
import { CELL_MARK, addMark, hasMark, ownCellIn, removeMark } from './cell-record.js';
import { waveTimerColumns } from './wave-config.js';
import { functionCodeOf } from './ctl-code-tables.js';

/** @typedef {import('./cell-record.js').Cell} Cell */

export const WAVE_START_TEXT = 'W';
export const WAVE_START_FILL = '#005493';
export const WAVE_TEXT_COLOUR = '#FFFFFF';
export const IMPORT_TEXT = 'I';
export const FIRST_VALVE_ADDRESS = 700;
export const LAST_VALVE_ADDRESS = 749;

const WAVE_FIELDS = ['waveStart', 'waveEnd', 'waveConfig'];
const RANGE_MARKS = [CELL_MARK.WAVE_MARKED, CELL_MARK.WAVE_START_MARKER, CELL_MARK.WAVE_SELECTED];

/**
 * Whether a cell belongs to a wave range (or at least shows a start marker's "W").
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isWaveRangeCell(cell) {
  return cell.waveStart !== undefined || hasMark(cell, CELL_MARK.WAVE_MARKED)
    || hasMark(cell, CELL_MARK.WAVE_START_MARKER) || cell.text === WAVE_START_TEXT;
}

/**
 * Whether a cell is an imported wave step.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isImportedStep(cell) {
  return hasMark(cell, CELL_MARK.IMPORT_MARKED) || cell.text === IMPORT_TEXT;
}

/**
 * Whether the wave cell at `col` can join a wave selection: not column 0 (reserved for the
 * reset), not part of a range and not an imported step.
 * @param {Cell | undefined} cell
 * @param {number} col
 * @returns {boolean}
 */
export function isSelectableWaveCell(cell, col) {
  return cell !== undefined && col > 0 && !hasMark(cell, CELL_MARK.COLUMN0_INIT)
    && !isWaveRangeCell(cell) && !isImportedStep(cell);
}

/**
 * The selectable columns between two columns (either order), ascending.
 * @param {Cell[]} rowCells the wave row
 * @param {number} fromCol
 * @param {number} toCol
 * @returns {number[]}
 */
export function selectableColumnsBetween(rowCells, fromCol, toCol) {
  const columns = [];
  const last = Math.min(Math.max(fromCol, toCol), rowCells.length - 1);
  for (let col = Math.max(0, Math.min(fromCol, toCol)); col <= last; col += 1) {
    if (isSelectableWaveCell(rowCells[col], col)) columns.push(col);
  }
  return columns;
}

// A cell another range or an imported step holds, seen from a range that starts at `startCol`.
const takenByOther = (cell, startCol) => isImportedStep(cell)
  || (isWaveRangeCell(cell) && cell.waveStart !== startCol);

/**
 * The last column of a range of `timer` seconds from `startCol`: as many columns as the timer
 * gives, cut at the row's end and before the first cell that another range or an imported step
 * holds, so that a new or longer range never overwrites what follows it.
 * @param {Cell[]} rowCells
 * @param {number} startCol
 * @param {number} timer
 * @returns {number}
 */
export function waveRangeEnd(rowCells, startCol, timer) {
  const wanted = Math.min(startCol + waveTimerColumns(timer) - 1, rowCells.length - 1);
  for (let col = startCol + 1; col <= wanted; col += 1) {
    if (takenByOther(rowCells[col], startCol)) return col - 1;
  }
  return wanted;
}

/**
 * Removes a cell's wave range content: fill, text colour, the wave marks, the three wave fields
 * and a start marker's "W".
 * @param {Cell} cell
 */
export function clearWaveCell(cell) {
  for (const field of WAVE_FIELDS) delete cell[field];
  for (const mark of RANGE_MARKS) removeMark(cell, mark);
  delete cell.fill;
  delete cell.textColor;
  if (cell.text === WAVE_START_TEXT) delete cell.text;
}

/**
 * Marks the range [startCol, endCol] with a configuration record: every cell gets the
 * configuration as JSON text, its start and end, white text and `wave-marked`; the first cell
 * shows "W" on the start marker's blue. Cells of the same range (same start) outside the new
 * span are cleared. Answers every touched cell.
 * @param {Cell[]} rowCells
 * @param {number} startCol
 * @param {number} endCol
 * @param {object} config the configuration record (its `startCol` is startCol)
 * @returns {Cell[]}
 */
export function markWaveRange(rowCells, startCol, endCol, config) {
  const text = JSON.stringify(config);
  const touched = [];
  for (let col = 0; col < rowCells.length; col += 1) {
    const cell = rowCells[col];
    if (cell.waveStart === startCol && (col < startCol || col > endCol)) {
      clearWaveCell(cell);
      touched.push(cell);
    }
  }
  for (let col = startCol; col <= endCol; col += 1) {
    const cell = ownCellIn(rowCells, col);
    clearWaveCell(cell);
    Object.assign(cell, { waveConfig: text, waveStart: startCol, waveEnd: endCol, textColor: WAVE_TEXT_COLOUR });
    addMark(cell, CELL_MARK.WAVE_MARKED);
    if (col === startCol) {
      cell.text = WAVE_START_TEXT;
      cell.fill = WAVE_START_FILL;
      addMark(cell, CELL_MARK.WAVE_START_MARKER);
    }
    touched.push(cell);
  }
  return touched;
}

/**
 * The cells of the range that the cell at `col` belongs to: from its start to its end, only
 * those that carry that same start (a cell showing "W" without a range is its own range).
 * @param {Cell[]} rowCells
 * @param {number} col
 * @returns {Cell[]}
 */
export function waveRangeCells(rowCells, col) {
  const cell = rowCells[col];
  if (cell === undefined || !isWaveRangeCell(cell)) return [];
  const { waveStart, waveEnd } = cell;
  if (!Number.isInteger(waveStart)) return [cell];
  const end = Number.isInteger(waveEnd) ? Math.min(waveEnd, rowCells.length - 1) : col;
  const cells = [];
  for (let at = Math.max(0, Math.min(waveStart, col)); at <= Math.max(end, col); at += 1) {
    if (rowCells[at].waveStart === waveStart) cells.push(rowCells[at]);
  }
  return cells;
}

/**
 * Clears the whole range at `col`; answers the cleared cells (none outside a range).
 * @param {Cell[]} rowCells
 * @param {number} col
 * @returns {Cell[]}
 */
export function removeWaveRange(rowCells, col) {
  const cells = waveRangeCells(rowCells, col);
  for (const cell of cells) clearWaveCell(cell);
  return cells;
}

/**
 * One step of an imported wave sequence.
 * @typedef {{ address: number, value: number, display: string }} StepCommand
 * @typedef {{ stepNumber: number, commands: StepCommand[] }} WaveStep
 */

/**
 * Makes a cell an imported wave step: its commands, "I" and the import mark.
 * @param {Cell} cell
 * @param {WaveStep} step
 */
export function placeImportedStep(cell, step) {
  cell.waveCtl = step.commands.map((command) => command.display).join(' ');
  cell.importStep = step.stepNumber;
  cell.text = IMPORT_TEXT;
  cell.textColor = WAVE_TEXT_COLOUR;
  addMark(cell, CELL_MARK.IMPORT_MARKED);
}

/**
 * Removes an imported step from a cell; answers the valve addresses (700–749) its commands
 * switched, which the caller closes in the simulator.
 * @param {Cell} cell
 * @returns {number[]}
 */
export function clearImportedStep(cell) {
  const addresses = String(cell.waveCtl ?? '').split(' ').map(functionCodeOf)
    .filter((code) => code >= FIRST_VALVE_ADDRESS && code <= LAST_VALVE_ADDRESS);
  delete cell.waveCtl;
  delete cell.importStep;
  delete cell.fill;
  delete cell.textColor;
  if (cell.text === IMPORT_TEXT) delete cell.text;
  removeMark(cell, CELL_MARK.IMPORT_MARKED);
  return addresses;
}
