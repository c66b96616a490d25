// The marks of a move drag, drawn over the cells' own look without touching their records:
// `drag-source` on the cells being moved, `drag-target` on the cells that would take them.
import { addCellLookOverlay, refreshColumns } from '../grid/grid-view.js';

/** @typedef {{ row: number, cols: number[] }} MarkedCells */

let source = null;
let target = null;

const covers = (marked, row, col) => marked !== null && marked.row === row && marked.cols.includes(col);
const span = (marked) => (marked === null || marked.cols.length === 0 ? null
  : { min: Math.min(...marked.cols), max: Math.max(...marked.cols) });

function redraw(...marks) {
  for (const range of marks.map(span)) if (range !== null) refreshColumns(range.min, range.max);
}

/**
 * The look overlay the grid view applies to every drawn cell.
 * @param {number} row
 * @param {number} col
 * @param {object} _record
 * @param {{ className: string }} look
 */
function dragLook(row, col, _record, look) {
  if (source === null && target === null) return look;
  let className = look.className;
  if (covers(source, row, col)) className += ' drag-source';
  if (covers(target, row, col)) className += ' drag-target';
  return className === look.className ? look : { ...look, className };
}

/**
 * Marks the cells being dragged.
 * @param {MarkedCells | null} cells
 */
export function markDragSource(cells) {
  const before = source;
  source = cells;
  redraw(before, source);
}

/**
 * Marks the cells that would take the drag (null: no target).
 * @param {MarkedCells | null} cells
 */
export function markDragTarget(cells) {
  const before = target;
  target = cells;
  redraw(before, target);
}

/** Removes both marks. */
export function clearDragMarks() {
  markDragSource(null);
  markDragTarget(null);
}

/** Installs the overlay with the grid view; once. */
export function installDragMarks() {
  addCellLookOverlay(dragLook);
}
