// Selecting by dragging: the press makes the anchor cell the selection, moving over a cell makes
// the selection the rectangle from the anchor to it, and near an edge of the grid area the area
// scrolls by itself and the selection follows the cell that comes under the pointer.
import { updateVisibleColumns } from '../grid/grid-view.js';
import { cellPositionAt } from '../grid/grid-pointer.js';
import { setSelection } from './cell-selection.js';
import { edgeScrollStep, EVERY_MS } from './edge-scroll.js';

/** @typedef {{ row: number, col: number }} CellPosition */
/** @typedef {{ anchor: CellPosition, last: CellPosition, moved: boolean }} SelectionDragEnd */

const gridArea = () => document.getElementById('gridArea');

/**
 * Starts a selection at `anchor`; answers the drag for the grid's pointer input. `onRelease`
 * hears where it ended and whether the pointer reached another cell.
 * @param {CellPosition} anchor
 * @param {(end: SelectionDragEnd) => void} [onRelease]
 * @returns {import('../grid/grid-pointer.js').CellDrag}
 */
export function startSelectionDrag(anchor, onRelease) {
  let last = anchor;
  let moved = false;
  let pointer = null;
  let timer = null;

  const extendTo = (position) => {
    if (position === null || (position.row === last.row && position.col === last.col)) return;
    last = position;
    moved = true;
    setSelection(anchor, position);
  };
  const stopScrolling = () => {
    clearInterval(timer);
    timer = null;
  };
  const scrollStep = () => {
    const area = gridArea();
    if (area === null || pointer === null) return stopScrolling();
    const { dx, dy } = edgeScrollStep(pointer, area.getBoundingClientRect());
    if (dx === 0 && dy === 0) return stopScrolling();
    area.scrollLeft = Math.max(0, area.scrollLeft + dx);
    area.scrollTop = Math.max(0, area.scrollTop + dy);
    updateVisibleColumns();
    extendTo(cellPositionAt(pointer.x, pointer.y));
    return undefined;
  };

  setSelection(anchor, anchor);
  return {
    move(position, event) {
      pointer = { x: event.clientX, y: event.clientY };
      extendTo(position);
      const area = gridArea();
      if (area === null) return;
      const { dx, dy } = edgeScrollStep(pointer, area.getBoundingClientRect());
      if ((dx !== 0 || dy !== 0) && timer === null) timer = setInterval(scrollStep, EVERY_MS);
      else if (dx === 0 && dy === 0) stopScrolling();
    },
    release() {
      stopScrolling();
      onRelease?.({ anchor, last, moved });
    },
  };
}
