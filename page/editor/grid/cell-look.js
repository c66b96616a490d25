// How one cell record is drawn: its classes, text, tooltip and colours. Pure, so the visual
// rules can be checked without a page; the grid view applies the result to an element.
//
// Every mark of the record becomes a class of the same name (see grid.css). The background is
// the record's mark fill (A, X, W, I, Fireworks Sync …), else its command colour, else its
// visual colour; the hatched initialisation cells of column 0 take theirs from the stylesheet.
import { CELL_MARK, isSharedEmpty } from '../../document/cell-record.js';

const FIREWORKS_WIDE_FROM = 100; // three-digit values are drawn in the smaller font

export function cellBackground(cell) {
  if (cell.marks?.has(CELL_MARK.COLUMN0_INIT)) return '';
  return cell.fill ?? cell.color ?? cell.visualColor ?? '';
}

export function cellClassName(cell, selected) {
  let className = 'cell';
  if (cell.marks !== undefined) {
    for (const mark of cell.marks) className += ` ${mark}`;
  }
  if (cell.fireworksValue !== undefined) {
    className += cell.fireworksValue >= FIREWORKS_WIDE_FROM ? ' fireworks-value wide' : ' fireworks-value';
  }
  if (selected) className += ' selected';
  return className;
}

// The look of an empty cell, shared like its record: most cells in sight are empty.
const EMPTY_LOOK = Object.freeze({ className: 'cell', text: '', title: '', background: '', color: '' });
const EMPTY_SELECTED_LOOK = Object.freeze({ ...EMPTY_LOOK, className: 'cell selected' });

export function cellLook(cell, selected = false) {
  if (isSharedEmpty(cell)) return selected ? EMPTY_SELECTED_LOOK : EMPTY_LOOK;
  return {
    className: cellClassName(cell, selected),
    text: cell.text !== undefined ? String(cell.text) : '',
    title: cell.title ?? '',
    background: cellBackground(cell),
    color: cell.textColor ?? '',
  };
}

// Whether (row, col) lies in the rectangle of an active `State.selection`. Rows below
// `maxRow` count as `maxRow`, as the selection never extends past the "Back Row".
export function isInSelection(selection, row, col, maxRow = Infinity) {
  if (!selection?.active || !selection.start || !selection.end) return false;
  const clampRow = (r) => Math.min(r, maxRow);
  const r0 = Math.min(clampRow(selection.start.row), clampRow(selection.end.row));
  const r1 = Math.max(clampRow(selection.start.row), clampRow(selection.end.row));
  const c0 = Math.min(selection.start.col, selection.end.col);
  const c1 = Math.max(selection.start.col, selection.end.col);
  return row >= r0 && row <= r1 && col >= c0 && col <= c1;
}
