// Wave edits of the show: marking a range from the "Wave Builder", removing a range or one of
// its cells, placing and removing imported wave steps. None of them is undoable; each goes
// through markCellsChanged, so the show becomes unsaved, the cached commands are dropped from
// the changed column on, derived marks and the grid view are refreshed and the simulator is
// re-rendered.
import { State } from './state.js';
import { WAVE_ROW } from './grid-rows.js';
import { cellForEdit, editManyCells, markCellsChanged } from './cell-edit.js';
import { invalidateCaches } from './command-cache.js';
import { COLS_PER_SEC } from './grid-constants.js';
import { waveTimerColumns } from './wave-config.js';
import {
  clearImportedStep, isImportedStep, isWaveRangeCell, markWaveRange, placeImportedStep, removeWaveRange, waveRangeEnd,
  clearWaveCell, waveRangeCells,
} from './wave-range.js';
import { sendValveCommand, stopWaveAnimation } from './wave-messages.js';
import { useService } from '../core/services.js';

/** @typedef {import('./wave-config.js').WaveConfigRecord} WaveConfigRecord */
/** @typedef {import('./wave-sequence-csv.js').WaveSequence} WaveSequence */

const waveRow = () => State.gridEls[WAVE_ROW] ?? [];

/**
 * Marks a range from `startCol` for a configuration. The range covers the configuration's
 * timer in columns, cut at the row's end; it stops before a cell that another range or an
 * imported step holds, and then its timer is shortened to the columns it got, so that the
 * range shows exactly the time the wave runs. Answers what was marked, or null when the column
 * does not exist.
 * @param {number} startCol
 * @param {WaveConfigRecord} config
 * @returns {{ startCol: number, endCol: number, timer: number, cutShort: boolean } | null}
 */
export function addWaveRange(startCol, config) {
  const row = waveRow();
  if (row[startCol] === undefined) return null;
  const wanted = waveTimerColumns(config.timer);
  const endCol = waveRangeEnd(row, startCol, config.timer);
  const columns = endCol - startCol + 1;
  const cutShort = columns < wanted && endCol < row.length - 1;
  const timer = cutShort ? columns / COLS_PER_SEC : config.timer;
  const touched = markWaveRange(row, startCol, endCol, { ...config, timer, startCol });
  markCellsChanged(touched, startCol);
  return { startCol, endCol, timer, cutShort };
}

// What follows removing wave range cells: the wave animation stops before, the whole cache
// is dropped after (a range shapes the columns after it), an open CTL review closes.
function afterWaveRemoval(cells, col) {
  markCellsChanged(cells, col);
  invalidateCaches();
  useService('ctlReview').close();
}

/**
 * Removes the whole range that the cell at `col` belongs to. Answers whether there was one.
 * @param {number} col
 * @returns {boolean}
 */
export function removeWaveRangeAt(col) {
  const row = waveRow();
  if (row[col] === undefined || !isWaveRangeCell(row[col])) return false;
  stopWaveAnimation();
  afterWaveRemoval(removeWaveRange(row, col), col);
  return true;
}

/**
 * Removes one cell from its range, leaving the rest of the range as it is.
 * @param {number} col
 * @returns {boolean}
 */
export function removeWaveCellAt(col) {
  const cell = waveRow()[col];
  if (cell === undefined || !isWaveRangeCell(cell)) return false;
  stopWaveAnimation();
  clearWaveCell(cell);
  afterWaveRemoval([cell], col);
  return true;
}

/**
 * Places the next step of an imported sequence on the wave cell at `col`: the cell takes the
 * step's commands, the simulator switches the step's valves at once, and the sequence moves
 * on. Cells that already are a step or belong to a range are left alone. Answers whether a
 * step was placed.
 * @param {number} col
 * @param {WaveSequence} sequence
 * @returns {boolean}
 */
export function placeImportedStepAt(col, sequence) {
  const shown = waveRow()[col];
  const step = sequence.steps[sequence.currentStep];
  if (shown === undefined || step === undefined || isImportedStep(shown) || isWaveRangeCell(shown)) return false;
  const cell = cellForEdit(WAVE_ROW, col);
  placeImportedStep(cell, step);
  for (const { address, value } of step.commands) sendValveCommand(address, value);
  sequence.currentStep += 1;
  markCellsChanged([cell], col);
  return true;
}

/**
 * Removes the imported step at `col`, closing the valves its commands switched.
 * @param {number} col
 * @returns {boolean}
 */
export function removeImportedStepAt(col) {
  const cell = waveRow()[col];
  if (cell === undefined || !isImportedStep(cell)) return false;
  for (const address of clearImportedStep(cell)) sendValveCommand(address, 0);
  markCellsChanged([cell], col);
  return true;
}

// The history entry of clearing a wave row cell by a right-click.
const CLEAR_WAVE_DESCRIPTION = 'Clear • Wave';

/**
 * The right-click removal of the whole range at `col`, as an undoable step "Clear • Wave"
 * (marking a range stays outside the history; removing one by hand can be undone). Answers
 * whether there was a range.
 * @param {number} col
 * @returns {boolean}
 */
export function clearWaveRangeWithUndo(col) {
  const row = waveRow();
  if (row[col] === undefined || !isWaveRangeCell(row[col])) return false;
  const cells = waveRangeCells(row, col);
  stopWaveAnimation();
  const cleared = editManyCells('clear', CLEAR_WAVE_DESCRIPTION, cells, () => {
    for (const cell of cells) clearWaveCell(cell);
  }, { renderColumn: col });
  if (!cleared) return false;
  invalidateCaches();
  useService('ctlReview').close();
  return true;
}

/**
 * The right-click removal of the imported step at `col`, as an undoable step "Clear • Wave";
 * the valves its commands switched are closed in the simulator.
 * @param {number} col
 * @returns {boolean}
 */
export function clearImportedStepWithUndo(col) {
  const cell = waveRow()[col];
  if (cell === undefined || !isImportedStep(cell)) return false;
  let closed = [];
  const cleared = editManyCells('clear', CLEAR_WAVE_DESCRIPTION, [cell], () => {
    closed = clearImportedStep(cell);
  }, { renderColumn: col });
  for (const address of closed) sendValveCommand(address, 0);
  return cleared;
}
