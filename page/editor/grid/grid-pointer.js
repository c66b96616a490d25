// What a pointer does on a cell of the show grid. Each feature that reacts to the grid (painting,
// waves, water levels, sweeps, notes, grid editing) registers a handler here, and this module
// alone listens to the grid's elements and passes the handlers the cell's grid position.
//
// A click runs four stages in order: PAINT (palette painting, before any editing), PICK (taking
// a cell's colour: the eyedropper), EDIT (the editing of the clicked cell: wave steps, level
// menus, notes …) and AFTER (painting with the current colour, which follows every click). A
// handler answers true when it used the click: the handlers after it are skipped up to the
// AFTER stage, which always runs; CLICK_SWALLOWED skips everything after it, AFTER included.
// Presses and context clicks go to their own handlers, the first that answers true using the
// event; a press handler may answer a drag { move(position), release(position) } that follows
// the pointer until the button is released.
import { State } from '../../document/state.js';
import { cellPosition } from './grid-view.js';

export const CLICK_STAGE = Object.freeze({ PAINT: 'paint', PICK: 'pick', EDIT: 'edit', AFTER: 'after' });
const STAGE_ORDER = [CLICK_STAGE.PAINT, CLICK_STAGE.PICK, CLICK_STAGE.EDIT, CLICK_STAGE.AFTER];
export const CLICK_SWALLOWED = 'swallowed';

/**
 * What a handler receives: the cell's grid position, its record and the pointer event.
 * @typedef {{ row: number, col: number, cell: import('../../document/cell-record.js').Cell, event: MouseEvent }} CellPointer
 * @typedef {{ move?: (position: { row: number, col: number } | null) => void, release?: (position: { row: number, col: number } | null) => void }} CellDrag
 */

const clickHandlers = new Map(STAGE_ORDER.map((stage) => [stage, []]));
const pressHandlers = [];
const contextHandlers = [];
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

function pointerOf(event) {
  const position = cellPosition(event.target);
  if (position === null) return null;
  const cell = State.gridEls[position.row]?.[position.col];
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
  for (const stage of STAGE_ORDER.slice(0, -1)) {
    const answer = runUntilUsed(clickHandlers.get(stage), pointer);
    if (answer === CLICK_SWALLOWED) return;
    if (answer) break;
  }
  runUntilUsed(clickHandlers.get(CLICK_STAGE.AFTER), pointer);
}

function followDrag(drag) {
  const positionAt = (event) => cellPosition(document.elementFromPoint(event.clientX, event.clientY));
  const onMove = (event) => drag.move?.(positionAt(event));
  const onUp = (event) => {
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    drag.release?.(positionAt(event));
  };
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
}

function onPress(event) {
  if (event.button !== 0 || isGridPointerBlocked()) return;
  const pointer = pointerOf(event);
  if (pointer === null) return;
  const answer = runUntilUsed(pressHandlers, pointer);
  if (answer && typeof answer === 'object') followDrag(answer);
}

function onClick(event) {
  if (isGridPointerBlocked()) return;
  const pointer = pointerOf(event);
  if (pointer !== null) dispatchCellClick(pointer);
}

function onContextMenu(event) {
  const pointer = pointerOf(event);
  if (pointer === null) return;
  event.preventDefault();
  if (!isGridPointerBlocked()) runUntilUsed(contextHandlers, pointer);
}

/**
 * Listens to pointer input on the element holding the grid's rows; once.
 * @param {HTMLElement} rowsElement
 */
export function attachGridPointer(rowsElement) {
  rowsElement.addEventListener('pointerdown', onPress);
  rowsElement.addEventListener('click', onClick);
  rowsElement.addEventListener('contextmenu', onContextMenu);
}
