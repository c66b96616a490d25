// The menu that places a picked sequence: while one waits to be placed, a press on a grid cell
// shows it 8 px right of the cell instead of the cell's own action. "Set Sequence" pastes the
// clipboard with its top-left at that cell; "Clear Clipboard" gives the sequence up. A press
// outside the menu closes it; that watch starts 10 ms after the menu opens, so the press that
// opened it does not close it again. While the menu is open the grid takes no pointer input.
import { State } from '../../document/state.js';
import { pasteClipboard } from '../../document/clipboard-paste.js';
import { setGridPointerBlocked } from '../grid/grid-pointer.js';
import { cellElement } from '../grid/grid-view.js';
import { setSelection } from '../editing/cell-selection.js';

export const PLACING_MENU_ID = 'sequencePlacingMenu';
export const OUTSIDE_WATCH_DELAY_MS = 10;
const GAP_PX = 8;
const BLOCK_REASON = 'sequence placing menu';

let closeOpenMenu = null;

/** Whether a picked sequence waits for a press on the grid. */
export const isSequenceWaiting = () => State.sequenceReadyToPaste && State.clip !== null;

/** Closes the menu when it is open; the sequence keeps waiting. */
export function closePlacingMenu() {
  closeOpenMenu?.();
}

function menuButton(label, onClick) {
  const button = Object.assign(document.createElement('button'), { type: 'button', textContent: label });
  button.addEventListener('click', onClick);
  return button;
}

function place(menu, { left, top }) {
  menu.style.left = `${left}px`;
  menu.style.top = `${top}px`;
  document.body.appendChild(menu);
  const box = menu.getBoundingClientRect();
  menu.style.left = `${Math.max(0, Math.min(left, window.innerWidth - box.width))}px`;
  menu.style.top = `${Math.max(0, Math.min(top, window.innerHeight - box.height))}px`;
}

/**
 * Shows the menu for a cell of the grid.
 * @param {{ row: number, col: number, event: MouseEvent }} pointer
 */
export function showPlacingMenu({ row, col, event }) {
  closePlacingMenu();
  const menu = document.createElement('div');
  menu.id = PLACING_MENU_ID;
  menu.className = 'sequence-placing-menu';
  const onOutsidePress = (press) => {
    if (!menu.contains(/** @type {Node} */ (press.target))) close();
  };
  const watchTimer = setTimeout(() => window.addEventListener('pointerdown', onOutsidePress, true), OUTSIDE_WATCH_DELAY_MS);
  const close = () => {
    clearTimeout(watchTimer);
    window.removeEventListener('pointerdown', onOutsidePress, true);
    menu.remove();
    setGridPointerBlocked(BLOCK_REASON, false);
    closeOpenMenu = null;
  };
  const done = () => {
    State.sequenceReadyToPaste = false;
    close();
  };
  menu.append(
    menuButton('Set Sequence', () => {
      setSelection({ row, col }, { row, col });
      pasteClipboard();
      done();
    }),
    menuButton('Clear Clipboard', () => {
      State.clip = null;
      done();
    }),
  );
  const rect = cellElement(row, col)?.getBoundingClientRect();
  place(menu, rect ? { left: rect.right + GAP_PX, top: rect.top } : { left: event.clientX + GAP_PX, top: event.clientY });
  setGridPointerBlocked(BLOCK_REASON, true);
  closeOpenMenu = close;
}
