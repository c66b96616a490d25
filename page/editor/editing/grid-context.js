// Right-clicks and the clearing keys: a right-click clears the selection when there is one,
// else the cell under it (sweep values and water levels by the water handlers, wave ranges and
// imported steps by the wave handlers, which run first); Delete and Backspace act as a
// right-click; numpad minus clears and resets the selection. Every right-click on a cell shows
// its column in the simulator.
import { State } from '../../document/state.js';
import { selectionBounds } from '../../document/selection-bounds.js';
import { clearCellByRightClick, clearRectangle } from '../../document/cell-clearing.js';
import { useService } from '../../core/services.js';
import { cellForEdit } from '../../document/cell-edit.js';
import { dispatchCellContext, hoveredPosition } from '../grid/grid-pointer.js';
import { hideLevelMenu } from '../water/level-menu.js';
import { clearWaveSelection } from '../waves/wave-selection.js';
import { clearSelection as clearCellSelection } from './cell-selection.js';

// A clear of more columns than this shows only its last column in the simulator: every column
// is a full render, and only the last one stays on screen.
export const MAX_RENDERED_CLEAR_COLUMNS = 100;

const render = (col) => useService('columnRenderer').renderToColumn(col);

function afterRectangleClear({ waveCleared, c0, c1 }) {
  if (waveCleared) {
    useService('WaveAnimationAPI').stopWaveAnimation();
    clearWaveSelection();
  }
  const first = c1 - c0 + 1 > MAX_RENDERED_CLEAR_COLUMNS ? c1 : c0;
  for (let col = first; col <= c1; col += 1) render(col);
}

/**
 * Clears every cell of a rectangle (the active selection when none is given) in one undo step,
 * shows its columns left to right in the simulator and clears the selection.
 * @param {import('../../document/selection-bounds.js').Bounds | null} [bounds]
 * @returns {boolean} whether anything was cleared
 */
export function clearSelection(bounds = selectionBounds()) {
  if (bounds === null) return false;
  const result = clearRectangle(bounds);
  afterRectangleClear(result);
  clearCellSelection();
  return result.changed;
}

/**
 * Numpad minus: clears the selection's cells and resets their look, in one undo step.
 * @returns {boolean}
 */
export function clearSelectionAndReset() {
  const bounds = selectionBounds();
  if (bounds === null) return false;
  const result = clearRectangle(bounds, { reset: true });
  if (result.waveCleared) afterRectangleClear({ ...result, c0: result.c1 });
  clearCellSelection();
  return result.changed;
}

/**
 * The grid's general right-click handler (after the water and wave handlers).
 * @param {import('../grid/grid-pointer.js').CellPointer} pointer
 * @returns {boolean}
 */
export function onGridContext({ col, cell, event }) {
  if (State.sequenceReadyToPaste) return true;
  let rendered = false;
  if (col === 0 && !(event.ctrlKey || event.metaKey)) {
    // Column 0 is cleared only with Ctrl (Cmd) held.
  } else if (State.selection.active) {
    clearSelection();
    hideLevelMenu();
  } else {
    hideLevelMenu();
    rendered = clearCellByRightClick(cell);
  }
  if (!rendered) render(col);
  return true;
}

/**
 * Delete or Backspace: a right-click, with the same modifier keys, on the cell under the pointer,
 * else on the first selected cell.
 * @param {KeyboardEvent} [event]
 */
export function clearCellUnderPointer(event) {
  const hovered = hoveredPosition();
  const position = hovered !== null && hovered.col !== null ? hovered : State.selection.active ? State.selection.start : null;
  const cell = position === null ? undefined : cellForEdit(position.row, position.col);
  if (cell === undefined) return;
  const modifiers = { ctrlKey: Boolean(event?.ctrlKey), metaKey: Boolean(event?.metaKey), altKey: Boolean(event?.altKey), shiftKey: Boolean(event?.shiftKey) };
  dispatchCellContext({ row: position.row, col: position.col, cell, event: /** @type {any} */ (modifiers) });
}
