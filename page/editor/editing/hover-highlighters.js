// The hover highlighters: the row under the pointer (at most one change every ROW_EVERY_MS) and
// its column (a band over the grid moved at most once per display frame, and the WATER header
// cell of that column marked `col-highlight` for COLUMN_MARK_MS). Leaving the rows clears both
// after LEAVE_MS. While playback runs the grid reports no hover, and the marks are not drawn.
import { ROWS, ROW_KIND, CATEGORY_HEADER_ROWS } from '../../document/grid-rows.js';
import { addCellLookOverlay, nameCellElement, refreshCell } from '../grid/grid-view.js';
import { addGridHoverHandler } from '../grid/grid-pointer.js';
import { createColumnBand } from './column-bands.js';

export const ROW_EVERY_MS = 16;
export const LEAVE_MS = 100;
export const STRONG_NAME_MS = 3000;
export const COLUMN_MARK_MS = 3000;

const HEADER_ROW = CATEGORY_HEADER_ROWS.water;
const HIGHLIGHT = 'row-highlight';
const STRONG = 'row-highlight-strong';
// Rows whose name cell alone is highlighted: green rows, group rows and module children.
const NAME_ONLY = new Set(['greenRow', 'groupHead', 'moduleChild']);

/**
 * How a row is highlighted: 'none' (category headers), 'name' (its name cell only) or 'row'.
 * @param {number} row
 * @returns {'none' | 'name' | 'row'}
 */
export function rowHighlightKind(row) {
  const { kind, marks } = ROWS[row];
  if (kind === ROW_KIND.CATEGORY_HEADER) return 'none';
  return marks.some((mark) => NAME_ONLY.has(mark)) ? 'name' : 'row';
}

const nameRowOf = (row) => nameCellElement(row)?.parentElement ?? null;
const gridRowOf = (row) => document.querySelector(`#rows .grid-row[data-row="${row}"]`);

// ---- rows ----------------------------------------------------------------------------------

let shownRow = null;
let wantedRow = null;
let lastRowChange = -Infinity;
let rowTimer = null;
const strongTimers = new Map();

function showRow(row) {
  if (row === shownRow) return;
  if (shownRow !== null) {
    nameRowOf(shownRow)?.classList.remove(HIGHLIGHT);
    gridRowOf(shownRow)?.classList.remove(HIGHLIGHT);
  }
  shownRow = row;
  lastRowChange = performance.now();
  if (row === null) return;
  const kind = rowHighlightKind(row);
  if (kind === 'none') return;
  const name = nameRowOf(row);
  name?.classList.add(HIGHLIGHT, STRONG);
  if (kind === 'row') gridRowOf(row)?.classList.add(HIGHLIGHT);
  clearTimeout(strongTimers.get(row));
  strongTimers.set(row, setTimeout(() => {
    strongTimers.delete(row);
    nameRowOf(row)?.classList.remove(STRONG);
  }, STRONG_NAME_MS));
}

function wantRow(row, delay) {
  wantedRow = row;
  clearTimeout(rowTimer);
  rowTimer = setTimeout(() => {
    rowTimer = null;
    showRow(wantedRow);
  }, delay);
}

function hoverRow(position) {
  if (position === null) {
    wantRow(null, LEAVE_MS);
    return;
  }
  const wait = lastRowChange + ROW_EVERY_MS - performance.now();
  if (wait <= 0 && rowTimer === null) showRow(position.row);
  else wantRow(position.row, Math.max(0, wait));
}

// ---- columns -------------------------------------------------------------------------------

const band = createColumnBand('col-hover');
const markedColumns = new Map(); // col → timer of its `col-highlight` on the WATER header
let frame = null;
let wantedCol = null;
let hideTimer = null;

function markHeader(col) {
  clearTimeout(markedColumns.get(col));
  const wasMarked = markedColumns.has(col);
  markedColumns.set(col, setTimeout(() => {
    markedColumns.delete(col);
    refreshCell(HEADER_ROW, col);
  }, COLUMN_MARK_MS));
  if (!wasMarked) refreshCell(HEADER_ROW, col);
}

function headerLook(row, col, _record, look) {
  if (row !== HEADER_ROW || !markedColumns.has(col)) return look;
  return { ...look, className: `${look.className} col-highlight` };
}

function hoverColumn(position) {
  if (position === null || position.col === null) {
    if (position === null) {
      clearTimeout(hideTimer);
      hideTimer = setTimeout(() => band.hide(), LEAVE_MS);
    }
    return;
  }
  clearTimeout(hideTimer);
  wantedCol = position.col;
  markHeader(position.col);
  if (frame !== null) return;
  frame = requestAnimationFrame(() => {
    frame = null;
    band.show(wantedCol, wantedCol);
  });
}

/** Installs both highlighters with the grid's pointer input and view; once. */
export function installHoverHighlighters() {
  addCellLookOverlay(headerLook);
  addGridHoverHandler((position) => {
    hoverRow(position);
    hoverColumn(position);
  });
}
