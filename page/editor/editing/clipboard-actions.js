// The cell clipboard's actions: copy, cut and paste of the selection (Mod+C, Mod+X, Mod+V, the
// Editing dropdown), each of which ends the selection, and the `clipboard` service the water
// level menu's paste button uses.
import { copySelection } from '../../document/clipboard-items.js';
import { pasteClipboard } from '../../document/clipboard-paste.js';
import { clearSelection as clearCellSelection } from './cell-selection.js';
import { clearSelection } from './grid-context.js';

/** Copies the selection, then clears the selection. */
export function copyCells() {
  copySelection();
  clearCellSelection();
}

/** Copies the selection, then clears its cells (one undo step) and the selection. */
export function cutCells() {
  if (copySelection() === null) return;
  clearSelection();
}

/** Pastes at the selection's top-left cell, then clears the selection. */
export function pasteCells() {
  pasteClipboard();
  clearCellSelection();
}

export const clipboardService = Object.freeze({ paste: pasteClipboard });
