// The water level menu beside a water cell: "5" … "0" top to bottom and, while the cell
// clipboard holds something, "📋" to paste it at this cell. A level goes to every water cell of
// an active selection, else to the menu's cell. Closing the menu clears the selection.
import { State } from '../../document/state.js';
import { selectionBounds } from '../../document/selection-bounds.js';
import { isCellBlocked, blockedTitleOf } from '../../document/spout-helix-exclusion.js';
import {
  Water, setLevelOnBounds, CONFLICT_MESSAGE, LEVEL_BLOCKED_TITLE, MAX_WATER_LEVEL,
} from '../../document/water-levels.js';
import { useService } from '../../core/services.js';
import { openPopupMenu, closePopupMenu, openPopupMenuId } from './popup-menu.js';

export const LEVEL_MENU_ID = 'waterLevelMenu';
const PASTE_TITLE = 'Paste from clipboard';
const LEVELS_TOP_DOWN = Array.from({ length: MAX_WATER_LEVEL + 1 }, (_, i) => MAX_WATER_LEVEL - i);

/** @typedef {import('../../document/cell-record.js').Cell} Cell */

let menuCell = null;

const alert = (message) => useService('dialog').alert(message);
const clipboardHasData = () => Array.isArray(State.clip?.data) && State.clip.data.length > 0;

/**
 * The cell the open level menu belongs to, or null.
 * @returns {Cell | null}
 */
export const levelMenuCell = () => (openPopupMenuId() === LEVEL_MENU_ID ? menuCell : null);

/** Hides the level menu (and with it the selection). */
export function hideLevelMenu() {
  if (openPopupMenuId() === LEVEL_MENU_ID) closePopupMenu();
}

function onClosed() {
  menuCell = null;
  useService('showGrid').clearSelection();
}

// What pressing a level does: refused while the menu's cell is blocked (with the row's own
// message), else the selection or the menu's cell takes it; the menu closes either way.
function pickLevel(cell, level) {
  if (level > 0 && isCellBlocked(cell)) {
    hideLevelMenu();
    alert(blockedTitleOf(cell.row) ?? CONFLICT_MESSAGE);
    return;
  }
  const bounds = selectionBounds();
  if (bounds !== null) {
    setLevelOnBounds(bounds, level);
  } else if (!Water.set(cell, level) && level > 0 && isCellBlocked(cell)) {
    alert(CONFLICT_MESSAGE);
  }
  hideLevelMenu();
}

// The paste button selects its cell and pastes the cell clipboard there.
function pasteAt(cell) {
  const clipboard = useService('clipboard');
  hideLevelMenu();
  if (clipboard === null) return;
  State.selection = { active: true, start: { row: cell.row, col: cell.col }, end: { row: cell.row, col: cell.col } };
  clipboard.paste();
  useService('showGrid').clearSelection();
}

/**
 * Opens the level menu beside a water cell.
 * @param {Cell} cell
 * @param {import('./popup-menu.js').Anchor} anchor
 */
export function openLevelMenu(cell, anchor) {
  const blocked = isCellBlocked(cell);
  const items = LEVELS_TOP_DOWN.map((level) => {
    const dimmed = blocked && level > 0;
    return {
      label: String(level), value: String(level), dimmed, title: dimmed ? LEVEL_BLOCKED_TITLE : undefined,
      onPick: () => pickLevel(cell, level),
    };
  });
  if (clipboardHasData() && useService('clipboard') !== null) {
    items.push({ label: '📋', value: 'paste', title: PASTE_TITLE, className: 'water-menu-paste', onPick: () => pasteAt(cell) });
  }
  openPopupMenu({ id: LEVEL_MENU_ID, anchor, items, onClose: onClosed });
  menuCell = cell;
}

/**
 * Keys 0 to 5: the level goes to every water cell of the selection, or, without a selection,
 * to the cell of the open level menu. The key is used either way.
 * @param {number} level
 */
export function applyLevelKey(level) {
  const bounds = selectionBounds();
  if (bounds !== null) {
    setLevelOnBounds(bounds, level);
    hideLevelMenu();
    return;
  }
  const cell = levelMenuCell();
  if (cell !== null) pickLevel(cell, level);
}
