// The move drags: while the button is held the cell under the pointer is the target when the
// move allows it (drawn `drag-target`, a wave's target as long as the range), and the release
// moves the content there. A release without a target, or off the grid, changes nothing.
import { State } from '../../document/state.js';
import { SPEED_ROW } from '../../document/sweep-controls.js';
import { parseWaveConfig } from '../../document/command-cache.js';
import {
  MOVE_KIND, moveTarget, movedWaveEnd, moveWater, moveSweep, moveImport, moveLighting, moveNote, moveWave,
  waveRangeColumns,
} from '../../document/cell-moves.js';
import { markDragSource, markDragTarget, clearDragMarks } from './drag-marks.js';
import { setSelection } from './cell-selection.js';

/** @typedef {import('../../document/cell-record.js').Cell} Cell */

const columnsFrom = (first, last) => Array.from({ length: Math.max(0, last - first + 1) }, (_, i) => first + i);

// The cells a target would fill: one, or a wave's whole span.
function targetCells(kind, source, target) {
  if (kind !== MOVE_KIND.WAVE) return { row: target.row, cols: [target.col] };
  return { row: target.row, cols: columnsFrom(target.col, movedWaveEnd(parseWaveConfig(source.waveConfig), target.col)) };
}

const selectCell = (row, col) => setSelection({ row, col }, { row, col });

// Each move's effect on release, and where the selection goes after it.
const MOVES = {
  [MOVE_KIND.WATER]: (source, target) => moveWater(source, target) && selectCell(target.row, target.col),
  [MOVE_KIND.SWEEP]: (source, target) => moveSweep(source.col, target.col) && selectCell(SPEED_ROW, target.col),
  [MOVE_KIND.IMPORT]: (source, target) => moveImport(source, target) && selectCell(target.row, target.col),
  [MOVE_KIND.LIGHTING]: (source, target) => moveLighting(source, target) && selectCell(target.row, target.col),
  [MOVE_KIND.NOTE]: (source, target) => moveNote(source.col, target.col),
  [MOVE_KIND.WAVE]: (source, target) => moveWave(source.col, target.col),
};

/**
 * Starts a move of what `source` holds; answers the drag for the grid's pointer input.
 * @param {string} kind a MOVE_KIND value
 * @param {Cell} source
 * @returns {import('../grid/grid-pointer.js').CellDrag}
 */
export function startMoveDrag(kind, source) {
  const sourceCols = kind === MOVE_KIND.WAVE ? waveRangeColumns(source.col) : [source.col];
  markDragSource({ row: source.row, cols: sourceCols });
  let current = null;
  return {
    move(position) {
      const target = moveTarget(kind, source, position);
      if (target === current) return;
      current = target;
      markDragTarget(target === null ? null : targetCells(kind, source, target));
    },
    release(position) {
      clearDragMarks();
      const target = moveTarget(kind, source, position);
      if (target === null || State.isPlaying) return;
      try {
        MOVES[kind](source, target);
      } catch (error) {
        console.error(`❌ moving cells failed: ${error?.message ?? error}`);
      }
    },
  };
}
