// What a pointer does on a cell of the show grid. Each feature that reacts to the grid (painting,
// waves, water levels, sweeps, notes, grid editing) registers a handler here, and this module
// alone listens to the grid's elements and passes the handlers the cell's grid position.
//
// A click runs five stages in order: PAINT (palette painting, before any editing), PICK (taking
// a cell's colour: the eyedropper), EDIT (the editing of the clicked cell: wave steps, level
// menus, notes …), AFTER (painting with the current colour, which follows every click) and
// LAND (landing on the cell's column: the column render and the seek). A handler answers true
// when it used the click: the handlers after it are skipped up to the AFTER stage, which always
// runs; LAND runs too unless the PICK stage used the click (a colour pick does nothing else);
// CLICK_SWALLOWED skips everything after it.
// Presses and context clicks go to their own handlers, the first that answers true using the
// event; a press handler may answer a drag { move(position, event), release(position, event) }
// that follows the pointer until the button is released (position null off the cells).
// Hover handlers hear the row and column under the pointer (column null on a name cell) each
// time it changes, and null when the pointer leaves the rows.
// While playback runs the cells ignore the pointer entirely.
import { State } from '../../document/state.js';
import { cellForEdit } from '../../document/cell-edit.js';
import { cellPosition } from './grid-view.js';

export const CLICK_STAGE = Object.freeze({ PAINT: 'paint', PICK: 'pick', EDIT: 'edit', AFTER: 'after', LAND: 'land' });
const STAGE_ORDER = [CLICK_STAGE.PAINT, CLICK_STAGE.PICK, CLICK_STAGE.EDIT, CLICK_STAGE.AFTER, CLICK_STAGE.LAND];
export const CLICK_SWALLOWED = 'swallowed';

/**
 * What a handler receives: the cell's grid position, its record and the pointer event.
 * @typedef {{ row: number, col: number, cell: import('../../document/cell-record.js').Cell, event: MouseEvent }} CellPointer
 * @typedef {{ row: number, col: number }} CellPosition
 * @typedef {{ move?: (position: CellPosition | null, event: PointerEvent) => void,
 *   release?: (position: CellPosition | null, event: PointerEvent) => void }} CellDrag
 * @typedef {{ row: number, col: number | null }} HoverPosition
 */

const clickHandlers = new Map(STAGE_ORDER.map((stage) => [stage, []]));
const pressHandlers = [];
const contextHandlers = [];
const hoverHandlers = [];
// Reasons the grid takes no pointer input at the moment (a modal dialog is open …).
const blockers = new Set();

function addTo(list, handler) {
  list.push(handler);
  return () => {
    const at = list.indexOf(handler);
    if (at >= 0) list.splice(at, 1);
  };
}

/**
 * Registers `handler(pointer)` for clicks in a stage; answers the remover.
 * @param {string} stage a CLICK_STAGE value
 * @param {(pointer: CellPointer) => boolean | string | void} handler
 * @returns {() => void}
 */
export function addCellClickHandler(stage, handler) {
  const list = clickHandlers.get(stage);
  if (list === undefined) throw new Error(`Unknown click stage "${stage}"`);
  return addTo(list, handler);
}

/**
 * Registers `handler(pointer)` for left-button presses; it may answer a CellDrag, or true to
 * use the press without a drag.
 * @param {(pointer: CellPointer) => CellDrag | boolean | void} handler
 * @returns {() => void}
 */
export function addCellPressHandler(handler) {
  return addTo(pressHandlers, handler);
}

/**
 * Registers `handler(pointer)` for right clicks; the browser's own menu never shows on the grid.
 * @param {(pointer: CellPointer) => boolean | void} handler
 * @returns {() => void}
 */
export function addCellContextHandler(handler) {
  return addTo(contextHandlers, handler);
}

/**
 * Registers `handler(position, event)` for the pointer moving over the rows: called when the row
 * or column under it changes (column null on a name cell), and with null when it leaves them.
 * @param {(position: HoverPosition | null, event: PointerEvent) => void} handler
 * @returns {() => void}
 */
export function addGridHoverHandler(handler) {
  return addTo(hoverHandlers, handler);
}

/**
 * Stops (true) or resumes (false) pointer input on the grid for one reason; input resumes when
 * no reason is left.
 * @param {string} reason
 * @param {boolean} blocked
 */
export function setGridPointerBlocked(reason, blocked) {
  if (blocked) blockers.add(reason);
  else blockers.delete(reason);
}

export const isGridPointerBlocked = () => blockers.size > 0;
const ignoresPointer = () => State.isPlaying || blockers.size > 0;

// The cell handed to the handlers is a record of its own (with its column), ready for an edit.
function pointerOf(event) {
  const position = cellPosition(event.target);
  if (position === null) return null;
  const cell = cellForEdit(position.row, position.col);
  return cell === undefined ? null : { ...position, cell, event };
}

// Runs handlers in order until one answers something truthy; a failing handler is logged and
// swallows the event, so that no later handler acts on a half-changed cell.
function runUntilUsed(handlers, pointer) {
  for (const handler of [...handlers]) {
    let answer;
    try {
      answer = handler(pointer);
    } catch (error) {
      console.error(`❌ grid pointer handler failed: ${error?.message ?? error}`);
      return CLICK_SWALLOWED;
    }
    if (answer) return answer;
  }
  return false;
}

/**
 * Runs the click stages for a pointer, as a click on its cell does.
 * @param {CellPointer} pointer
 */
export function dispatchCellClick(pointer) {
  let usedBy = null;
  for (const stage of [CLICK_STAGE.PAINT, CLICK_STAGE.PICK, CLICK_STAGE.EDIT]) {
    const answer = runUntilUsed(clickHandlers.get(stage), pointer);
    if (answer === CLICK_SWALLOWED) return;
    if (answer) {
      usedBy = stage;
      break;
    }
  }
  if (runUntilUsed(clickHandlers.get(CLICK_STAGE.AFTER), pointer) === CLICK_SWALLOWED) return;
  if (usedBy !== CLICK_STAGE.PICK) runUntilUsed(clickHandlers.get(CLICK_STAGE.LAND), pointer);
}

/**
 * Runs the context handlers for a pointer, as a right click on its cell does (the Delete key
 * acts as one).
 * @param {CellPointer} pointer
 */
export function dispatchCellContext(pointer) {
  if (!ignoresPointer()) runUntilUsed(contextHandlers, pointer);
}

/**
 * The grid position of the cell at a point of the window, or null.
 * @param {number} x
 * @param {number} y
 * @returns {CellPosition | null}
 */
export const cellPositionAt = (x, y) => cellPosition(document.elementFromPoint(x, y));

function followDrag(drag) {
  const positionAt = (event) => cellPositionAt(event.clientX, event.clientY);
  const onMove = (event) => drag.move?.(positionAt(event), event);
  const onUp = (event) => {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    window.removeEventListener('pointercancel', onUp);
    drag.release?.(event.type === 'pointercancel' ? null : positionAt(event), event);
  };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
  window.addEventListener('pointercancel', onUp);
}

function onPress(event) {
  if (event.button !== 0 || ignoresPointer()) return;
  const pointer = pointerOf(event);
  if (pointer === null) return;
  const answer = runUntilUsed(pressHandlers, pointer);
  if (answer && typeof answer === 'object') followDrag(answer);
}

function onClick(event) {
  if (ignoresPointer()) return;
  const pointer = pointerOf(event);
  if (pointer !== null) dispatchCellClick(pointer);
}

function onContextMenu(event) {
  const pointer = pointerOf(event);
  if (pointer === null) return;
  event.preventDefault();
  dispatchCellContext(pointer);
}

// ---- hover -------------------------------------------------------------------------------------

let hovered = null;

function hoverPositionOf(target) {
  const position = cellPosition(target);
  if (position !== null) return position;
  const entry = target?.closest?.('.name-cell')?.closest('.name-row');
  return entry ? { row: Number(entry.dataset.row), col: null } : null;
}

function tellHover(position, event) {
  if (position?.row === hovered?.row && position?.col === hovered?.col) return;
  hovered = position;
  for (const handler of [...hoverHandlers]) {
    try {
      handler(position, event);
    } catch (error) {
      console.error(`❌ grid hover handler failed: ${error?.message ?? error}`);
    }
  }
}

function onHover(event) {
  tellHover(State.isPlaying ? null : hoverPositionOf(event.target), event);
}

/**
 * The cell position under the pointer at the moment, or null.
 * @returns {HoverPosition | null}
 */
export const hoveredPosition = () => hovered;

/**
 * Listens to pointer input on the element holding the grid's rows; once.
 * @param {HTMLElement} rowsElement
 */
export function attachGridPointer(rowsElement) {
  rowsElement.addEventListener('pointerdown', onPress);
  rowsElement.addEventListener('click', onClick);
  rowsElement.addEventListener('contextmenu', onContextMenu);
  rowsElement.addEventListener('pointermove', onHover, { passive: true });
  rowsElement.addEventListener('pointerleave', (event) => tellHover(null, event));
}
