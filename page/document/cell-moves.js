// Moving cell contents by dragging: a water level, the sweep settings of a column, an imported
// wave step, a light colour, a WATER header note and a whole wave range. For each: which cell
// may be the source, which cells may take it, and the move itself as one undoable step (notes
// are not undoable). Column 0 is never a source nor, but for notes, a target.
import { State } from './state.js';
import { WAVE_ROW, getRowLabel } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, addMark, hasMark, removeMark } from './cell-record.js';
import { cellForEdit, editCells, editManyCells } from './cell-edit.js';
import { applyLevel, removeLevel, CONFLICT_MESSAGE } from './water-levels.js';
import { isCellBlocked, blockedTitleOf } from './spout-helix-exclusion.js';
import {
  SWEEP_GROUP_ROW, SPEED_ROW, DIRECTION_ROW, DISTANCE_ROW,
} from './sweep-controls.js';
import {
  clearImportedStep, clearWaveCell, isImportedStep, isWaveRangeCell, markWaveRange, waveRangeCells, IMPORT_TEXT,
  WAVE_START_TEXT, WAVE_TEXT_COLOUR,
} from './wave-range.js';
import { waveTimerColumns } from './wave-config.js';
import { parseWaveConfig, invalidateCaches } from './command-cache.js';
import { isLightRow, updateGroupRow } from './light-painting.js';
import { withGroupCells } from './cell-clearing.js';
import { WATER_HEADER_ROW, noteAt, setNote, editableNoteText } from './water-notes.js';
import { renderAtColumn } from './edit-effects.js';
import { useService } from '../core/services.js';

/** @typedef {import('./cell-record.js').Cell} Cell */

export const MOVE_KIND = Object.freeze({
  WATER: 'water', SWEEP: 'sweep', IMPORT: 'import', LIGHTING: 'lighting', NOTE: 'note', WAVE: 'wave',
});

const GRADIENT_MARKS = [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END, CELL_MARK.GRADIENT_UNDERLINE];
/** @type {[number, string][]} */
const SWEEP_CHILD_FIELDS = [[SPEED_ROW, 'scSpeed'], [DIRECTION_ROW, 'scDir'], [DISTANCE_ROW, 'scDist']];
const SWEEP_SUMMARY_TEXT = 'S';

// ---- sources ----------------------------------------------------------------------------------

/**
 * Whether a cell is the start marker of a wave range with a configuration.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isWaveStartWithConfig(cell) {
  const isStart = hasMark(cell, CELL_MARK.WAVE_START_MARKER) || cell.text === WAVE_START_TEXT;
  return isStart && typeof cell.waveConfig === 'string' && parseWaveConfig(cell.waveConfig) !== null;
}

/**
 * Whether a cell holds a light colour that a lighting move carries: both `hex` and `color`, on
 * a light group, child or green row.
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isLightingSource = (cell) => cell.col > 0 && isLightRow(cell.row) && cell.hex !== undefined && cell.color !== undefined;

/**
 * Whether the cell is the "Sweep Controls" summary of a column with settings.
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isSweepSource = (cell) => cell.col > 0 && cell.row === SWEEP_GROUP_ROW && cell.text === SWEEP_SUMMARY_TEXT;

/**
 * Whether the cell holds a water level that a water move carries.
 * @param {Cell} cell
 * @returns {boolean}
 */
export const isWaterSource = (cell) => cell.col > 0 && cell.waterData === true && Number.isInteger(cell.water);

// ---- targets ----------------------------------------------------------------------------------

// A cell free for an imported step or a colour: no level above 0, no colour, no step, not blocked.
const isFreeCell = (cell) => !(cell.water > 0) && cell.hex === undefined && cell.color === undefined
  && !isImportedStep(cell) && !isCellBlocked(cell);

/**
 * The columns a moved wave range covers from `startCol`: its timer's columns, cut at the
 * row's end.
 * @param {{ timer?: number } | null} config
 * @param {number} startCol
 * @returns {number} the last column
 */
export function movedWaveEnd(config, startCol) {
  const row = State.gridEls[WAVE_ROW] ?? [];
  return Math.min(startCol + waveTimerColumns(config?.timer ?? 0) - 1, row.length - 1);
}

/**
 * The cell that may take what the source carries, or null: the cell at `position` when the move
 * allows it.
 * @param {string} kind a MOVE_KIND value
 * @param {Cell} source
 * @param {{ row: number, col: number } | null} position
 * @returns {Cell | null}
 */
export function moveTarget(kind, source, position) {
  if (position === null) return null;
  const { row, col } = position;
  const cell = cellForEdit(row, col);
  if (cell === undefined || cell === source || !takesMove(kind, source, cell, row, col)) return null;
  return cell;
}

function takesMove(kind, source, cell, row, col) {
  if (kind === MOVE_KIND.NOTE) return row === WATER_HEADER_ROW && noteAt(col) === null;
  if (col === 0) return false;
  switch (kind) {
    case MOVE_KIND.WATER:
      return row === source.row;
    case MOVE_KIND.SWEEP:
      return row === SWEEP_GROUP_ROW;
    case MOVE_KIND.IMPORT:
      return row === source.row && !isWaveRangeCell(cell) && isFreeCell(cell);
    case MOVE_KIND.LIGHTING:
      return row === source.row && isLightRow(row) && isFreeCell(cell);
    case MOVE_KIND.WAVE:
      return row === WAVE_ROW && col !== source.waveStart;
    default:
      return false;
  }
}

// ---- the moves ----------------------------------------------------------------------------------

/**
 * Moves a water level: the target takes it first (refused on a blocked cell, with the row's
 * message), then the source is cleared; one step "Move water • <label>".
 * @param {Cell} source
 * @param {Cell} target
 * @returns {boolean}
 */
export function moveWater(source, target) {
  const level = source.water;
  if (!Number.isInteger(level)) return false;
  if (level > 0 && isCellBlocked(target)) {
    useService('dialog').alert(blockedTitleOf(target.row) ?? CONFLICT_MESSAGE);
    return false;
  }
  return editCells('move', `Move water • ${getRowLabel(source.row)}`, [
    { cell: target, mutator: () => applyLevel(target, level) },
    { cell: source, mutator: () => removeLevel(source) },
  ], { renderColumn: target.col });
}

/**
 * Moves the speed, direction and distance of the source column to the target column (a value
 * absent at the source clears the target's); one step "Move Sweep Controls • col <s> → <t>"
 * with the six cells. The simulator is rendered at the source, then at the target.
 * @param {number} fromCol
 * @param {number} toCol
 * @returns {boolean}
 */
export function moveSweep(fromCol, toCol) {
  const pairs = [];
  for (const [row, field] of SWEEP_CHILD_FIELDS) {
    const from = cellForEdit(row, fromCol);
    const to = cellForEdit(row, toCol);
    if (from === undefined || to === undefined) return false;
    pairs.push({ from, to, field });
  }
  const cells = [...pairs.map(({ to }) => to), ...pairs.map(({ from }) => from)];
  const moved = editManyCells('sweep', `Move Sweep Controls • col ${fromCol} → ${toCol}`, cells, () => {
    for (const { from, to, field } of pairs) {
      if (from[field] === undefined) {
        delete to[field];
        delete to.text;
        delete to.title;
        removeMark(to, CELL_MARK.WATER_FILLED);
      } else {
        to[field] = from[field];
        to.text = from.text ?? from[field];
        if (from.title === undefined) delete to.title;
        else to.title = from.title;
        addMark(to, CELL_MARK.WATER_FILLED);
      }
      delete from[field];
      delete from.text;
      delete from.title;
      delete from.fill;
      removeMark(from, CELL_MARK.WATER_FILLED);
    }
  }, { renderColumn: fromCol });
  if (moved) renderAtColumn(toCol);
  return moved;
}

/**
 * Moves an imported wave step (its "I", mark, step number and commands); one step
 * "Move import • <label>", rendered at the source, then at the target.
 * @param {Cell} source
 * @param {Cell} target
 * @returns {boolean}
 */
export function moveImport(source, target) {
  const { waveCtl, importStep } = source;
  const moved = editCells('move', `Move import • ${getRowLabel(source.row)}`, [
    {
      cell: target,
      mutator: () => {
        target.text = IMPORT_TEXT;
        target.textColor = WAVE_TEXT_COLOUR;
        addMark(target, CELL_MARK.IMPORT_MARKED);
        if (importStep !== undefined) target.importStep = importStep;
        if (waveCtl !== undefined) target.waveCtl = waveCtl;
      },
    },
    { cell: source, mutator: () => clearImportedStep(source) },
  ], { renderColumn: source.col });
  if (moved) renderAtColumn(target.col);
  return moved;
}

/**
 * Moves a light colour: the target takes the hex, command colour, drawn colour and the colour
 * as tooltip; the source loses them with its gradient marks; the light groups of both columns
 * follow. One step "Move lighting • <label>", rendered at the source, then at the target.
 * @param {Cell} source
 * @param {Cell} target
 * @returns {boolean}
 */
export function moveLighting(source, target) {
  const { hex, color, visualColor } = source;
  const { cells, groupCells } = withGroupCells([target, source]);
  const moved = editManyCells('move', `Move lighting • ${getRowLabel(source.row)}`, cells, () => {
    if (target.text === MARK_LOOK.A.text) {
      delete target.text;
      delete target.fill;
      delete target.textColor;
    }
    for (const mark of GRADIENT_MARKS) removeMark(target, mark);
    delete target.gradientData;
    target.hex = hex;
    target.color = color;
    if (visualColor === undefined) delete target.visualColor;
    else target.visualColor = visualColor;
    target.title = String(color).toUpperCase();
    for (const field of ['hex', 'color', 'visualColor', 'title', 'gradientData']) delete source[field];
    if (source.text !== MARK_LOOK.A.text) delete source.fill;
    for (const mark of GRADIENT_MARKS) removeMark(source, mark);
    for (const cell of groupCells) updateGroupRow(cell.row, cell.col);
  }, { renderColumn: source.col });
  if (moved) renderAtColumn(target.col);
  return moved;
}

/**
 * Moves a note to another WATER header cell that has none; not undoable.
 * @param {number} fromCol
 * @param {number} toCol
 * @returns {boolean}
 */
export function moveNote(fromCol, toCol) {
  const note = noteAt(fromCol);
  if (note === null || noteAt(toCol) !== null || fromCol === toCol) return false;
  setNote(toCol, editableNoteText(note));
  setNote(fromCol, '');
  return true;
}

/**
 * Moves the wave range that starts at `startCol` so that it starts at `toCol`: its cells are
 * emptied, the new cells (as many as its timer gives, cut at the row's end) take the
 * configuration with the new start; ranges the new span touches are removed whole and imported
 * steps in it cleared. One step "Move wave • Row <index>"; the whole command cache is dropped
 * and the simulator rendered at the old start, then at the new one.
 * @param {number} startCol
 * @param {number} toCol
 * @returns {boolean}
 */
export function moveWave(startCol, toCol) {
  const row = State.gridEls[WAVE_ROW] ?? [];
  const start = row[startCol];
  if (start === undefined || row[toCol] === undefined || toCol === startCol || toCol === 0 || !isWaveStartWithConfig(start)) return false;
  const config = { ...parseWaveConfig(start.waveConfig), startCol: toCol };
  const endCol = movedWaveEnd(config, toCol);
  const own = new Set(waveRangeCells(row, startCol));
  const touched = new Set(own);
  const others = new Set();
  for (let col = toCol; col <= endCol; col += 1) {
    const cell = cellForEdit(WAVE_ROW, col);
    touched.add(cell);
    if (own.has(cell) || others.has(cell) || !isWaveRangeCell(cell)) continue;
    for (const other of waveRangeCells(row, col)) {
      others.add(other);
      touched.add(other);
    }
  }
  useService('WaveAnimationAPI').stopWaveAnimation();
  const moved = editManyCells('move', `Move wave • Row ${WAVE_ROW}`, [...touched], () => {
    for (const cell of own) clearWaveCell(cell);
    for (const cell of others) clearWaveCell(cell);
    for (let col = toCol; col <= endCol; col += 1) if (isImportedStep(row[col])) clearImportedStep(row[col]);
    markWaveRange(row, toCol, endCol, config);
  }, { renderColumn: startCol });
  if (!moved) return false;
  invalidateCaches();
  renderAtColumn(toCol);
  return true;
}

/**
 * The columns of a wave range's cells (for the drag's source marks).
 * @param {number} col
 * @returns {number[]}
 */
export function waveRangeColumns(col) {
  return waveRangeCells(State.gridEls[WAVE_ROW] ?? [], col).map((cell) => cell.col);
}
