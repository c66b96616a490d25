// The sweep drive settings: speed ("0"–"7") on "Speed", direction ("T"/"O") on "Direction",
// distance ("S"/"L") on "Distance". A setting holds from its column until the next one of the
// same row. The "Sweep Controls" cell of a column with any setting shows "S" and a title that
// lists them; `sweep-speed-active` marks every column where the running speed is above 0.
// The summary and the marks are derived: refreshSweepDerived keeps them after every change.
import { State } from './state.js';
import { findRowByLabel, SWEEP_CONTROLS } from './grid-rows.js';
import { CELL_MARK, addMark, cellForEdit, hasMark, ownCellIn, removeMark } from './cell-record.js';
import { editCell, editCells } from './cell-edit.js';
import { SPEED_NAMES } from './ctl-code-tables.js';
import { DIRECTION_NAMES, DISTANCE_NAMES } from './fountain-cells.js';
import { sweepSummaryTitle } from './fountain-data.js';

/** @typedef {import('./cell-record.js').Cell} Cell */
/** @typedef {{ value: string, name: string, label: string }} SweepEntry */

export const SWEEP_GROUP_ROW = findRowByLabel(SWEEP_CONTROLS.label);
export const SPEED_ROW = findRowByLabel('Speed');
export const DIRECTION_ROW = findRowByLabel('Direction');
export const DISTANCE_ROW = findRowByLabel('Distance');

const SUMMARY_TEXT = 'S';
export const CLEAR_ONE_DESCRIPTION = 'Clear Sweep Control';
export const CLEAR_ALL_DESCRIPTION = 'Clear Sweep Controls';

/** @type {readonly SweepEntry[]} */
export const SPEED_ENTRIES = Object.freeze(SPEED_NAMES.map((name, value) => Object.freeze({
  value: String(value), name, label: `${value} - ${name}`,
})));
/** @type {readonly SweepEntry[]} */
export const DIRECTION_ENTRIES = Object.freeze(['T', 'O'].map((value) => Object.freeze({
  value, name: DIRECTION_NAMES[value], label: DIRECTION_NAMES[value],
})));
/** @type {readonly SweepEntry[]} */
export const DISTANCE_ENTRIES = Object.freeze(['L', 'S'].map((value) => Object.freeze({
  value, name: DISTANCE_NAMES[value], label: DISTANCE_NAMES[value],
})));

// Each child row: the record field it sets, its history label and its menu entries.
const CHILDREN = new Map([
  [SPEED_ROW, { field: 'scSpeed', historyLabel: 'Sweep Speed', entries: SPEED_ENTRIES }],
  [DIRECTION_ROW, { field: 'scDir', historyLabel: 'Sweep Direction', entries: DIRECTION_ENTRIES }],
  [DISTANCE_ROW, { field: 'scDist', historyLabel: 'Sweep Distance', entries: DISTANCE_ENTRIES }],
]);

/**
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isChildCell = (cell) => CHILDREN.has(cell?.row);

/**
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isParentCell = (cell) => cell?.row === SWEEP_GROUP_ROW;

/**
 * The menu entries of a child cell's row, or null for any other cell.
 * @param {Cell} cell
 * @returns {readonly SweepEntry[] | null}
 */
export const entriesFor = (cell) => CHILDREN.get(cell?.row)?.entries ?? null;

/**
 * The value a child cell holds, or undefined.
 * @param {Cell} cell
 * @returns {string | undefined}
 */
export function childValue(cell) {
  const child = CHILDREN.get(cell?.row);
  return child === undefined ? undefined : cell[child.field];
}

function putValue(cell, field, value, title) {
  cell[field] = value;
  cell.text = value;
  cell.title = title;
  addMark(cell, CELL_MARK.WATER_FILLED);
}

function removeValue(cell, field) {
  delete cell[field];
  delete cell.text;
  delete cell.title;
  delete cell.fill;
  removeMark(cell, CELL_MARK.WATER_FILLED);
}

/**
 * Sets a child cell to one of its row's values as an undoable "sweep" step. The title is the
 * entry's name and the history says "<Sweep Speed|Direction|Distance> • <name>" unless given.
 * Answers whether it was set.
 * @param {Cell} cell
 * @param {string} value
 * @param {{ title?: string, description?: string }} [options]
 * @returns {boolean}
 */
export function setSweepValue(cell, value, { title, description } = {}) {
  const child = CHILDREN.get(cell?.row);
  const entry = child?.entries.find((candidate) => candidate.value === String(value));
  if (entry === undefined) return false;
  return editCell(cell, 'sweep', description ?? `${child.historyLabel} • ${entry.name}`,
    () => putValue(cell, child.field, entry.value, title ?? entry.name));
}

/**
 * Speeds for several columns of the "Speed" row as ONE undoable step: writes = [{ col, value,
 * title }]. The simulator is rendered at the last written column. Answers whether it ran.
 * @param {{ col: number, value: number, title: string }[]} writes
 * @param {string} description
 * @returns {boolean}
 */
export function setSpeeds(writes, description) {
  const cells = State.gridEls[SPEED_ROW];
  const pairs = writes.filter(({ col }) => cells?.[col] !== undefined).map(({ col, value, title }) => {
    const cell = cellForEdit(SPEED_ROW, col);
    return { cell, mutator: () => putValue(cell, 'scSpeed', String(value), title) };
  });
  if (pairs.length === 0) return false;
  return editCells('sweep', description, pairs, { renderColumn: pairs[pairs.length - 1].cell.col });
}

/**
 * Clears a child cell's setting ("Clear Sweep Control"). Answers whether there was one.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function clearChildCell(cell) {
  const child = CHILDREN.get(cell?.row);
  if (child === undefined || cell[child.field] === undefined) return false;
  return editCell(cell, 'sweep', CLEAR_ONE_DESCRIPTION, () => removeValue(cell, child.field));
}

/**
 * Clears all three settings of a column and its summary in one step ("Clear Sweep Controls").
 * Answers whether the column had any.
 * @param {number} col
 * @returns {boolean}
 */
export function clearAtCol(col) {
  const pairs = [];
  for (const [row, { field }] of CHILDREN) {
    const cell = State.gridEls[row]?.[col];
    if (cell?.[field] !== undefined) pairs.push({ cell, mutator: () => removeValue(cell, field) });
  }
  if (pairs.length === 0) return false;
  const summary = cellForEdit(SWEEP_GROUP_ROW, col);
  if (summary !== undefined) pairs.push({ cell: summary, mutator: () => { removeSummary(summary); } });
  return editCells('sweep', CLEAR_ALL_DESCRIPTION, pairs, { renderColumn: col });
}

function removeSummary(cell) {
  if (cell.text !== SUMMARY_TEXT) return false;
  delete cell.text;
  delete cell.title;
  removeMark(cell, CELL_MARK.WATER_FILLED);
  return true;
}

/**
 * Shows or empties the "Sweep Controls" summary of one column. Answers whether it changed.
 * @param {number} col
 * @returns {boolean}
 */
export function updateSummaryAt(col) {
  const shown = State.gridEls[SWEEP_GROUP_ROW]?.[col];
  if (shown === undefined) return false;
  const speed = State.gridEls[SPEED_ROW][col].scSpeed;
  const direction = State.gridEls[DIRECTION_ROW][col].scDir;
  const distance = State.gridEls[DISTANCE_ROW][col].scDist;
  if (speed === undefined && direction === undefined && distance === undefined) return removeSummary(shown);
  const title = sweepSummaryTitle(speed, direction, distance);
  if (shown.text === SUMMARY_TEXT && shown.title === title && hasMark(shown, CELL_MARK.WATER_FILLED)) return false;
  const cell = cellForEdit(SWEEP_GROUP_ROW, col);
  cell.text = SUMMARY_TEXT;
  cell.title = title;
  addMark(cell, CELL_MARK.WATER_FILLED);
  return true;
}

/**
 * Recomputes `sweep-speed-active` over all columns: the running speed starts at 0 and takes
 * every set speed. Answers the span of changed columns, or null.
 * @returns {{ minCol: number, maxCol: number } | null}
 */
export function updateSpeedActive() {
  const speeds = State.gridEls[SPEED_ROW];
  const summaries = State.gridEls[SWEEP_GROUP_ROW];
  if (speeds === undefined || summaries === undefined) return null;
  let minCol = Infinity;
  let maxCol = -Infinity;
  let running = 0;
  for (let col = 0; col < summaries.length; col += 1) {
    const speed = speeds[col].scSpeed;
    if (speed !== undefined) running = Number(speed);
    const active = running > 0;
    if (hasMark(summaries[col], CELL_MARK.SWEEP_SPEED_ACTIVE) === active) continue;
    if (active) addMark(ownCellIn(summaries, col), CELL_MARK.SWEEP_SPEED_ACTIVE);
    else removeMark(summaries[col], CELL_MARK.SWEEP_SPEED_ACTIVE);
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
  }
  return minCol <= maxCol ? { minCol, maxCol } : null;
}

const widen = (span, col) => (span === null ? { minCol: col, maxCol: col }
  : { minCol: Math.min(span.minCol, col), maxCol: Math.max(span.maxCol, col) });
const join = (a, b) => (b === null ? a : widen(widen(a, b.minCol), b.maxCol));

/**
 * The summary of a column, then the speed marks of all columns. Answers the changed span.
 * @param {number} col
 * @returns {{ minCol: number, maxCol: number } | null}
 */
export function updateParent(col) {
  const span = updateSummaryAt(col) ? widen(null, col) : null;
  return join(span, updateSpeedActive());
}

const SWEEP_ROWS = new Set([SWEEP_GROUP_ROW, SPEED_ROW, DIRECTION_ROW, DISTANCE_ROW]);

/**
 * The cell-change refresher of the sweep summary and speed marks: the summaries of the touched
 * sweep columns (every column after a whole load) and, when a speed or summary cell was
 * touched, the speed marks. Answers the span of cells it changed, or null.
 * @param {import('./edit-effects.js').CellChange} change
 * @returns {{ minCol: number, maxCol: number } | null}
 */
export function refreshSweepDerived({ cells, wholeGrid }) {
  let span = null;
  if (wholeGrid) {
    const count = State.gridEls[SWEEP_GROUP_ROW]?.length ?? 0;
    for (let col = 0; col < count; col += 1) if (updateSummaryAt(col)) span = widen(span, col);
    return join(span, updateSpeedActive());
  }
  let speedTouched = false;
  const columns = new Set();
  for (const cell of cells) {
    if (!SWEEP_ROWS.has(cell.row)) continue;
    columns.add(cell.col);
    if (cell.row === SPEED_ROW || cell.row === SWEEP_GROUP_ROW) speedTouched = true;
  }
  for (const col of columns) if (updateSummaryAt(col)) span = widen(span, col);
  return speedTouched ? join(span, updateSpeedActive()) : span;
}

export const SweepControlsModel = {
  clearChildCell,
  clearAtCol,
  updateParent,
  isChildCell,
  isParentCell,
};
