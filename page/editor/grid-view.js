// The grid view: draws the show grid of `State.gridEls` into the grid area. It is virtualised:
// each row owns a small pool of cell elements, and only the columns in sight plus a margin are
// drawn. Column c always lives in element c modulo the pool size, so a scroll redraws just the
// columns that came into the window. The model never holds elements; editing code changes a
// record and then calls refreshCell / refreshColumns.
//
// Row visibility (collapsed categories, closed groups) is view state and lives here too.
import { COL_W, NAME_W, TIME_W } from '../document/grid-constants.js';
import { ROWS, CATEGORY_HEADER_ROWS, ROW_KIND } from '../document/grid-rows.js';
import { State } from '../document/state.js';
import { cellLook, isInSelection } from './cell-look.js';
import { visibleColumnWindow, cellPoolSize } from './visible-columns.js';

const LEAD_WIDTH = NAME_W + TIME_W;
const COLUMN_MARGIN = 30;
const MODULE_GROUP_LABEL = /^Module [1-7]$/;

// Which row categories are open, and which groups (by row index) show their children.
const categoryOpen = new Map();
const groupOpen = new Set();

// One entry per row: { element, cells (pool), shown (look of each pool element), cellColumns
// (column drawn in each pool element, −1 for none) }.
let rowViews = [];
let poolSize = 0;
let columnWindow = { first: 0, last: -1 };
let gridArea = null;
let rowsElement = null;

// Header rows of the three categories (row indices), for playback views and Shift+Space.
export const categoryHeaders = CATEGORY_HEADER_ROWS;

function columnCount() {
  return State.gridEls[0]?.length ?? 0;
}

export function isRowDisplayed(rowIndex) {
  const row = ROWS[rowIndex];
  if (row.kind === ROW_KIND.CATEGORY_HEADER) return true;
  if (!categoryOpen.get(row.category)) return false;
  return row.parent < 0 || groupOpen.has(row.parent);
}

// ---- drawing cells ----------------------------------------------------------------------

// What each pool element shows now, so a redraw writes only what changed.
function emptyShown() {
  return { className: 'cell', text: '', title: '', background: '', color: '' };
}

function drawCell(view, rowIndex, slot, col) {
  const element = view.cells[slot];
  const shown = view.shown[slot];
  const look = cellLook(State.gridEls[rowIndex][col], isInSelection(State.selection, rowIndex, col, State.maxRowIndex));
  view.cellColumns[slot] = col;
  element.style.transform = `translateX(${LEAD_WIDTH + col * COL_W}px)`;
  element.dataset.col = col;
  if (shown.className !== look.className) element.className = look.className;
  if (shown.text !== look.text) element.textContent = look.text;
  if (shown.title !== look.title) element.title = look.title;
  if (shown.background !== look.background) element.style.background = look.background;
  if (shown.color !== look.color) element.style.color = look.color;
  view.shown[slot] = look;
}

function ensurePool(view) {
  if (view.cells.length === poolSize) return;
  for (const element of view.cells) element.remove();
  view.cells = [];
  view.shown = [];
  view.cellColumns = new Int32Array(poolSize).fill(-1);
  const fragment = document.createDocumentFragment();
  for (let slot = 0; slot < poolSize; slot += 1) {
    const element = document.createElement('div');
    element.className = 'cell';
    view.cells.push(element);
    view.shown.push(emptyShown());
    fragment.appendChild(element);
  }
  view.element.appendChild(fragment);
}

// Draws every column of the current window that the row's pool does not show yet.
function drawRowWindow(rowIndex) {
  const view = rowViews[rowIndex];
  ensurePool(view);
  const { cellColumns } = view;
  for (let col = columnWindow.first; col <= columnWindow.last; col += 1) {
    const slot = col % poolSize;
    if (cellColumns[slot] !== col) drawCell(view, rowIndex, slot, col);
  }
}

function drawWindow() {
  for (let rowIndex = 0; rowIndex < rowViews.length; rowIndex += 1) {
    if (isRowDisplayed(rowIndex)) drawRowWindow(rowIndex);
  }
}

// Works out the columns in sight and draws those not drawn yet. Runs on every scroll and
// resize of the grid area; callers that move the grid area themselves may call it at once.
export function updateVisibleColumns() {
  if (!gridArea) return;
  const viewportWidth = gridArea.clientWidth;
  const wantedPool = cellPoolSize({ viewportWidth, columnWidth: COL_W, margin: COLUMN_MARGIN });
  if (wantedPool > poolSize) poolSize = wantedPool;
  columnWindow = visibleColumnWindow({
    scrollLeft: gridArea.scrollLeft,
    viewportWidth,
    columnCount: columnCount(),
    leadWidth: LEAD_WIDTH,
    columnWidth: COL_W,
    margin: COLUMN_MARGIN,
  });
  drawWindow();
}

// Redraws columns fromCol … toCol (inclusive) of every row. Pool elements holding one of those
// columns outside the window are marked stale, so they are drawn afresh when they return.
export function refreshColumns(fromCol, toCol = fromCol) {
  for (let rowIndex = 0; rowIndex < rowViews.length; rowIndex += 1) {
    const view = rowViews[rowIndex];
    const displayed = isRowDisplayed(rowIndex);
    const { cellColumns } = view;
    for (let slot = 0; slot < cellColumns.length; slot += 1) {
      const col = cellColumns[slot];
      if (col < fromCol || col > toCol) continue;
      if (displayed && col >= columnWindow.first && col <= columnWindow.last) drawCell(view, rowIndex, slot, col);
      else cellColumns[slot] = -1;
    }
  }
}

// Redraws one cell when it is drawn, or marks it stale.
export function refreshCell(rowIndex, col) {
  const view = rowViews[rowIndex];
  if (!view || poolSize === 0) return;
  const slot = col % poolSize;
  if (view.cellColumns[slot] !== col) return;
  if (isRowDisplayed(rowIndex) && col >= columnWindow.first && col <= columnWindow.last) drawCell(view, rowIndex, slot, col);
  else view.cellColumns[slot] = -1;
}

export function refreshAll() {
  for (const view of rowViews) view.cellColumns.fill(-1);
  drawWindow();
}

// The grid position of a drawn cell element, or null for anything else.
export function cellPosition(element) {
  const cell = element?.closest?.('.cell');
  const row = cell?.parentElement;
  if (!cell || !row?.classList.contains('grid-row')) return null;
  return { row: Number(row.dataset.row), col: Number(cell.dataset.col) };
}

// The element of a cell when it is drawn at the moment, else null.
export function cellElement(rowIndex, col) {
  const view = rowViews[rowIndex];
  if (!view || poolSize === 0) return null;
  const slot = col % poolSize;
  return view.cellColumns[slot] === col ? view.cells[slot] : null;
}

export function visibleColumns() {
  return { ...columnWindow };
}

// ---- rows, categories and groups ---------------------------------------------------------

function applyRowVisibility() {
  for (let rowIndex = 0; rowIndex < rowViews.length; rowIndex += 1) {
    const view = rowViews[rowIndex];
    const displayed = isRowDisplayed(rowIndex);
    view.element.classList.toggle('hidden', !displayed);
    const row = ROWS[rowIndex];
    if (row.kind === ROW_KIND.CATEGORY_HEADER) view.element.classList.toggle('open', Boolean(categoryOpen.get(row.category)));
    else if (row.children.length > 0) view.element.classList.toggle('open', groupOpen.has(rowIndex));
    if (displayed) drawRowWindow(rowIndex);
  }
}

// Opens (true), closes (false) or flips (no `open`) the category whose header is `headerRow`.
export function toggleCategory(headerRow, open) {
  const { category } = ROWS[headerRow];
  categoryOpen.set(category, open === undefined ? !categoryOpen.get(category) : Boolean(open));
  applyRowVisibility();
}

export function isCategoryOpen(headerRow) {
  return Boolean(categoryOpen.get(ROWS[headerRow].category));
}

// A group row shows all its children when any is hidden, else hides them all.
export function toggleGroup(groupRow, open) {
  const show = open === undefined ? !groupOpen.has(groupRow) : Boolean(open);
  if (show) groupOpen.add(groupRow);
  else groupOpen.delete(groupRow);
  applyRowVisibility();
}

// Shift+Up / Shift+Down: the children of "Module 1" … "Module 7".
export function setModuleGroupsOpen(open) {
  for (const row of ROWS) {
    if (!MODULE_GROUP_LABEL.test(row.label)) continue;
    if (open) groupOpen.add(row.index);
    else groupOpen.delete(row.index);
  }
  applyRowVisibility();
}

function buildNameCell(row) {
  const name = document.createElement('div');
  name.className = 'name-cell';
  if (row.kind === ROW_KIND.CATEGORY_HEADER || row.children.length > 0) {
    const caret = document.createElement('span');
    caret.className = 'caret';
    caret.textContent = '▸';
    name.appendChild(caret);
  }
  name.appendChild(document.createTextNode(row.label));
  name.title = row.label;
  return name;
}

function buildRowElement(row, stripWidth) {
  const element = document.createElement('div');
  element.className = ['grid-row', ...row.marks].join(' ');
  element.dataset.row = row.index;
  element.style.width = `${stripWidth}px`;
  const time = document.createElement('div');
  time.className = 'time-cell';
  element.append(buildNameCell(row), time);
  return element;
}

function onNameCellClick(event) {
  const name = event.target.closest('.name-cell');
  const rowElement = name?.parentElement;
  if (!rowElement) return;
  const row = ROWS[Number(rowElement.dataset.row)];
  if (row.kind === ROW_KIND.CATEGORY_HEADER) toggleCategory(row.index);
  else if (row.children.length > 0) toggleGroup(row.index);
}

// Builds the rows for the grid now in `State.gridEls`: every category open, every group
// closed, scrolled to the start.
export function buildGridView() {
  rowsElement.replaceChildren();
  categoryOpen.clear();
  groupOpen.clear();
  for (const row of ROWS) {
    if (row.kind === ROW_KIND.CATEGORY_HEADER) categoryOpen.set(row.category, true);
  }
  const stripWidth = LEAD_WIDTH + columnCount() * COL_W;
  rowsElement.style.width = `${stripWidth}px`;
  const fragment = document.createDocumentFragment();
  rowViews = ROWS.map((row) => {
    const element = buildRowElement(row, stripWidth);
    fragment.appendChild(element);
    return { element, cells: [], shown: [], cellColumns: new Int32Array(0) };
  });
  rowsElement.appendChild(fragment);
  gridArea.scrollLeft = 0;
  columnWindow = { first: 0, last: -1 };
  applyRowVisibility();
  updateVisibleColumns();
}

let attached = false;

// Connects the view to its elements once: scrolling and resizing redraw the window.
export function attachGridView(area, rows) {
  gridArea = area;
  rowsElement = rows;
  if (attached) return;
  attached = true;
  gridArea.addEventListener('scroll', updateVisibleColumns, { passive: true });
  new ResizeObserver(updateVisibleColumns).observe(gridArea);
  rowsElement.addEventListener('click', onNameCellClick);
}
