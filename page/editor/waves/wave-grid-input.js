// What the pointer does on the wave row: pressing and dragging selects wave cells, a click on a
// range's "W" opens the "Wave Builder" for it, Alt+click removes one cell of a range, a right
// click removes a whole range or an imported step, and while an imported sequence has steps
// left a click places the next one. Other rows, and the moves of Ctrl/Cmd+drag, are left to the
// grid's other handlers.
import { State } from '../../document/state.js';
import { WAVE_ROW } from '../../document/grid-rows.js';
import { CELL_MARK, hasMark } from '../../document/cell-record.js';
import {
  isImportedStep, isSelectableWaveCell, isWaveRangeCell, selectableColumnsBetween, waveRangeCells,
} from '../../document/wave-range.js';
import { clearImportedStepWithUndo, clearWaveRangeWithUndo, removeWaveCellAt } from '../../document/wave-edits.js';
import {
  CLICK_STAGE, addCellClickHandler, addCellContextHandler, addCellPressHandler,
} from '../grid/grid-pointer.js';
import { clearWaveSelection, setWaveSelection } from './wave-selection.js';
import { placeNextStep, waitingSequence } from './wave-import.js';
import { openWaveBuilder } from './wave-builder-dialog.js';

const waveRow = () => State.gridEls[WAVE_ROW] ?? [];
const isMod = (event) => event.ctrlKey || event.metaKey;

// A left press: on a free wave cell it starts a selection (Shift keeps the current one until the
// pointer moves), and dragging along the row selects every free cell between.
function onPress({ row, col, cell, event }) {
  if (row !== WAVE_ROW || State.sequenceReadyToPaste) return false;
  if (State.isPlaying || waitingSequence() !== null) return true;
  if (isWaveRangeCell(cell) || isImportedStep(cell)) return !isMod(event);
  if (!isSelectableWaveCell(cell, col)) return true;
  if (!event.shiftKey) setWaveSelection([col]);
  let lastCol = col;
  return {
    move(position) {
      if (position === null || position.row !== WAVE_ROW || position.col === lastCol) return;
      lastCol = position.col;
      setWaveSelection(selectableColumnsBetween(waveRow(), col, position.col));
    },
  };
}

function openRange(col) {
  setWaveSelection(waveRangeCells(waveRow(), col).map((cell) => cell.col));
  openWaveBuilder();
}

function onClick({ row, col, cell, event }) {
  if (row !== WAVE_ROW || State.isPlaying) return false;
  if (waitingSequence() !== null) {
    // Steps go on free cells only; a click on a step or a range cell does nothing meanwhile.
    if (!isImportedStep(cell) && !isWaveRangeCell(cell)) placeNextStep(col);
    return true;
  }
  if (event.altKey && !event.shiftKey && isWaveRangeCell(cell)) {
    removeWaveCellAt(col);
    clearWaveSelection();
    return true;
  }
  if (!isMod(event) && hasMark(cell, CELL_MARK.WAVE_START_MARKER)) {
    openRange(col);
    return true;
  }
  return false;
}

// A right click on a range cell removes the range; on an imported step it removes the step.
// Both can be undone. With a grid selection active the selection is cleared instead, by the
// grid's own handler.
function onContext({ row, col, cell, event }) {
  if (row !== WAVE_ROW || State.isPlaying || State.sequenceReadyToPaste || State.selection.active) return false;
  if (col === 0 && !isMod(event)) return false;
  if (isImportedStep(cell)) return clearImportedStepWithUndo(col);
  if (!isWaveRangeCell(cell)) return false;
  clearWaveRangeWithUndo(col);
  clearWaveSelection();
  return true;
}

export function installWaveGridInput() {
  addCellPressHandler(onPress);
  addCellClickHandler(CLICK_STAGE.EDIT, onClick);
  addCellContextHandler(onContext);
}
