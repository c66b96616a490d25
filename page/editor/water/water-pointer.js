// What the pointer does on water, sweep and WATER header cells: a click on a water cell opens
// the level menu beside it (a blocked cell refuses it; a cell holding a level belongs to the
// water move drag), on a "Speed", "Direction" or "Distance" cell the sweep controls, on a
// WATER header cell the note (or the selected lyric words). A right-click clears a sweep
// value, all sweep values of a column on "Sweep Controls", or a water level.
import { State } from '../../document/state.js';
import { getRowLabel } from '../../document/grid-rows.js';
import { Water, clearWaterCell } from '../../document/water-levels.js';
import { isCellBlocked } from '../../document/spout-helix-exclusion.js';
import { isChildCell, isParentCell, clearChildCell, clearAtCol, SPEED_ROW } from '../../document/sweep-controls.js';
import { setNote, WATER_HEADER_ROW } from '../../document/water-notes.js';
import { useService } from '../../core/services.js';
import { addCellClickHandler, addCellContextHandler, CLICK_STAGE } from '../grid/grid-pointer.js';
import { anchorOfEvent } from './popup-menu.js';
import { openLevelMenu, hideLevelMenu } from './level-menu.js';
import { openSweepMenu } from './sweep-menu.js';
import { openNoteDialog } from './note-dialog.js';

// Playback and a sequence waiting to be placed take the grid's pointer input.
const isIdle = () => !State.isPlaying && !State.sequenceReadyToPaste;

function onHeaderClick(col) {
  if (State.rangeSelection?.active) return false;
  const lyrics = useService('lyricsHelper');
  if (lyrics?.hasSelectedLyrics()) {
    const placed = lyrics.placeSelectedLyrics();
    if (placed) setNote(col, placed);
    return true;
  }
  openNoteDialog(col);
  return true;
}

/**
 * @param {import('../grid/grid-pointer.js').CellPointer} pointer
 * @returns {boolean}
 */
export function onWaterCellClick({ row, col, cell, event }) {
  if (!isIdle()) return false;
  if (row === WATER_HEADER_ROW) return onHeaderClick(col);
  if (isChildCell(cell)) {
    // Shift+click selects on the "Speed" row and does nothing on "Direction" and "Distance".
    if (event.shiftKey && cell.row !== SPEED_ROW) return true;
    return openSweepMenu(cell, anchorOfEvent(event));
  }
  if (!Water.allow(cell)) return false;
  if (isCellBlocked(cell)) return true;
  if (cell.water !== undefined) return false;
  openLevelMenu(cell, anchorOfEvent(event));
  return true;
}

// Clears what a right-click clears; answers whether the event was this module's.
function clearByRightClick(cell, col) {
  if (isChildCell(cell)) {
    clearChildCell(cell);
    return true;
  }
  if (isParentCell(cell)) {
    clearAtCol(col);
    return true;
  }
  if (Water.allow(cell)) {
    hideLevelMenu();
    clearWaterCell(cell, 'clear', `Clear • ${getRowLabel(cell.row)}`);
    return true;
  }
  return false;
}

/**
 * @param {import('../grid/grid-pointer.js').CellPointer} pointer
 * @returns {boolean}
 */
export function onWaterCellContext({ col, cell, event }) {
  if (!isIdle() || State.selection.active) return false;
  if (!isChildCell(cell) && !isParentCell(cell) && !Water.allow(cell)) return false;
  const editCount = State.editCount;
  // Column 0 is cleared only with Ctrl (Cmd) held.
  const used = col === 0 && !(event.ctrlKey || event.metaKey) ? true : clearByRightClick(cell, col);
  // Every right-click on a cell shows its column; an edit has done so already.
  if (State.editCount === editCount) useService('columnRenderer').renderToColumn(col);
  return used;
}

/** Registers the handlers with the grid's pointer input; once. */
export function installWaterPointer() {
  addCellClickHandler(CLICK_STAGE.EDIT, onWaterCellClick);
  addCellContextHandler(onWaterCellContext);
}
