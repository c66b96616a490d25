// The grid view: draws the show grid of `State.gridEls` into the grid area. It is virtualised:
// only the columns in sight plus a margin are drawn, into a small pool of elements per row that
// is reused as the grid scrolls. The model never holds elements; editing code changes a record
// and then calls refreshCell / refreshColumns.
//
// A row's pool is made of chunks of CHUNK_COLUMNS cells. A chunk shows one run of columns and
// is placed by its left offset; chunk k always lives in pool chunk k modulo the pool size,
// so a scroll moves (and restyles) only the chunks that came into the window, and writes to a
// cell only what differs from what it shows. Neither chunks nor cells carry a transform or a
// clip of their own: each would split the row's painting into a piece of its own, and the
// browser would sort thousands of pieces into layers on every scrolled frame.
//
// Row visibility (collapsed categories, closed groups) is view state and lives here too.
import { COL_W, NAME_W, TIME_W } from '../../document/grid-constants.js';
import { ROWS, CATEGORY_HEADER_ROWS, ROW_KIND } from '../../document/grid-rows.js';
import { State } from '../../document/state.js';
import { cellLook, isInSelection } from './cell-look.js';
import { visibleColumnWindow, chunkPoolSize } from './visible-columns.js';

const LEAD_WIDTH = NAME_W + TIME_W;
const COLUMN_MARGIN = 30;
const CHUNK_COLUMNS = 10;
const MODULE_GROUP_LABEL = /^Module [1-7]$/;

// Which row categories are open, and which groups (by row index) show their children.
const categoryOpen = new Map();
const groupOpen = new Set();

// One entry per row: { element, chunks (pool of chunk elements), cells (their cell elements,
// CHUNK_COLUMNS per chunk), shown (look of each cell element), chunkShown (the chunk of columns
// each pool chunk shows, −1 for none) }.
let rowViews = [];
let poolChunks = 0;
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

const chunkOf = (col) => Math.floor(col / CHUNK_COLUMNS);
const inWindow = (col) => col >= columnWindow.first && col <= columnWindow.last;

// ---- drawing cells ----------------------------------------------------------------------

const EMPTY_LOOK = Object.freeze({ className: 'cell', text: '', title: '', background: '', color: '' });
const BEYOND_LOOK = Object.freeze({ ...EMPTY_LOOK, className: 'cell beyond-grid' });

// Features that change how some cells are drawn without changing their records (the icons of a
// collapsed WATER header): overlay(rowIndex, col, record, look) answers the look to draw.
const lookOverlays = [];

export function addCellLookOverlay(overlay) {
  lookOverlays.push(overlay);
  return () => {
    const at = lookOverlays.indexOf(overlay);
    if (at >= 0) lookOverlays.splice(at, 1);
  };
}

function drawCell(view, rowIndex, cellSlot, col) {
  const element = view.cells[cellSlot];
  const shown = view.shown[cellSlot];
  const record = State.gridEls[rowIndex][col];
  let look = record === undefined
    ? BEYOND_LOOK
    : cellLook(record, isInSelection(State.selection, rowIndex, col, State.maxRowIndex));
  if (record !== undefined) for (const overlay of lookOverlays) look = overlay(rowIndex, col, record, look);
  if (shown.className !== look.className) element.className = look.className;
  if (shown.text !== look.text) element.textContent = look.text;
  if (shown.title !== look.title) element.title = look.title;
  if (shown.background !== look.background) element.style.backgroundColor = look.background;
  if (shown.color !== look.color) element.style.color = look.color;
  view.shown[cellSlot] = look;
}

// Places pool chunk `slot` at chunk `chunk` and draws all its cells.
function drawChunk(view, rowIndex, slot, chunk) {
  const firstCol = chunk * CHUNK_COLUMNS;
  view.chunkShown[slot] = chunk;
  view.chunks[slot].style.left = `${LEAD_WIDTH + firstCol * COL_W}px`;
  for (let offset = 0; offset < CHUNK_COLUMNS; offset += 1) {
    const cellSlot = slot * CHUNK_COLUMNS + offset;
    view.cells[cellSlot].dataset.col = firstCol + offset;
    drawCell(view, rowIndex, cellSlot, firstCol + offset);
  }
}

function ensurePool(view) {
  if (view.chunks.length === poolChunks) return;
  for (const chunk of view.chunks) chunk.remove();
  view.chunks = [];
  view.cells = [];
  view.shown = [];
  view.chunkShown = new Int32Array(poolChunks).fill(-1);
  const fragment = document.createDocumentFragment();
  for (let slot = 0; slot < poolChunks; slot += 1) {
    const chunk = document.createElement('div');
    chunk.className = 'cell-chunk';
    for (let offset = 0; offset < CHUNK_COLUMNS; offset += 1) {
      const cell = document.createElement('div');
      cell.className = 'cell';
      cell.style.left = `${offset * COL_W}px`;
      chunk.appendChild(cell);
      view.cells.push(cell);
      view.shown.push(EMPTY_LOOK);
    }
    view.chunks.push(chunk);
    fragment.appendChild(chunk);
  }
  view.element.appendChild(fragment);
}

// Draws every chunk of the current window that the row's pool does not show yet.
function drawRowWindow(rowIndex) {
  const view = rowViews[rowIndex];
  ensurePool(view);
  if (columnWindow.last < columnWindow.first) return;
  for (let chunk = chunkOf(columnWindow.first); chunk <= chunkOf(columnWindow.last); chunk += 1) {
    const slot = chunk % poolChunks;
    if (view.chunkShown[slot] !== chunk) drawChunk(view, rowIndex, slot, chunk);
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
  const wantedChunks = chunkPoolSize({ viewportWidth, columnWidth: COL_W, margin: COLUMN_MARGIN, chunkColumns: CHUNK_COLUMNS });
  if (wantedChunks > poolChunks) poolChunks = wantedChunks;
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

// Redraws columns fromCol … toCol (inclusive) of every row. Pool chunks holding one of those
// columns outside the window, or in a hidden row, are marked stale and drawn afresh when they
// are needed again.
export function refreshColumns(fromCol, toCol = fromCol) {
  for (let rowIndex = 0; rowIndex < rowViews.length; rowIndex += 1) {
    const view = rowViews[rowIndex];
    const displayed = isRowDisplayed(rowIndex);
    const { chunkShown } = view;
    for (let slot = 0; slot < chunkShown.length; slot += 1) {
      const firstCol = chunkShown[slot] * CHUNK_COLUMNS;
      if (chunkShown[slot] < 0 || firstCol > toCol || firstCol + CHUNK_COLUMNS - 1 < fromCol) continue;
      if (!displayed) {
        chunkShown[slot] = -1;
        continue;
      }
      for (let col = Math.max(fromCol, firstCol); col <= Math.min(toCol, firstCol + CHUNK_COLUMNS - 1); col += 1) {
        drawCell(view, rowIndex, slot * CHUNK_COLUMNS + (col - firstCol), col);
      }
    }
  }
}

// Redraws one cell when its chunk is in the pool, or marks the chunk stale in a hidden row.
export function refreshCell(rowIndex, col) {
  const view = rowViews[rowIndex];
  if (!view || poolChunks === 0 || view.chunks.length === 0) return;
  const slot = chunkOf(col) % poolChunks;
  if (view.chunkShown[slot] !== chunkOf(col)) return;
  if (isRowDisplayed(rowIndex)) drawCell(view, rowIndex, slot * CHUNK_COLUMNS + (col % CHUNK_COLUMNS), col);
  else view.chunkShown[slot] = -1;
}

export function refreshAll() {
  for (const view of rowViews) view.chunkShown.fill(-1);
  drawWindow();
}

// The grid position of a drawn cell element, or null for anything else.
export function cellPosition(element) {
  const cell = element?.closest?.('.cell');
  const row = cell?.closest('.grid-row');
  if (!cell || !row || cell.classList.contains('beyond-grid')) return null;
  return { row: Number(row.dataset.row), col: Number(cell.dataset.col) };
}

// The element of a cell when it is drawn in sight at the moment, else null.
export function cellElement(rowIndex, col) {
  const view = rowViews[rowIndex];
  if (!view || poolChunks === 0 || view.chunks.length === 0 || !inWindow(col) || !isRowDisplayed(rowIndex)) return null;
  const slot = chunkOf(col) % poolChunks;
  return view.chunkShown[slot] === chunkOf(col) ? view.cells[slot * CHUNK_COLUMNS + (col % CHUNK_COLUMNS)] : null;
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
    view.name.classList.toggle('hidden', !displayed);
    const row = ROWS[rowIndex];
    if (row.kind === ROW_KIND.CATEGORY_HEADER) view.name.classList.toggle('open', Boolean(categoryOpen.get(row.category)));
    else if (row.children.length > 0) view.name.classList.toggle('open', groupOpen.has(rowIndex));
    if (displayed) drawRowWindow(rowIndex);
  }
}

// Who hears that a category was opened or closed: listener(headerRow, open).
const categoryListeners = [];

export function onCategoryToggle(listener) {
  categoryListeners.push(listener);
  return () => {
    const at = categoryListeners.indexOf(listener);
    if (at >= 0) categoryListeners.splice(at, 1);
  };
}

// Opens (true), closes (false) or flips (no `open`) the category whose header is `headerRow`.
export function toggleCategory(headerRow, open) {
  const { category } = ROWS[headerRow];
  categoryOpen.set(category, open === undefined ? !categoryOpen.get(category) : Boolean(open));
  applyRowVisibility();
  for (const listener of [...categoryListeners]) listener(headerRow, Boolean(categoryOpen.get(category)));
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

// The row's entry in the names column: its name cell and its grey time cell.
function buildNameEntry(row) {
  const entry = document.createElement('div');
  entry.className = ['name-row', ...row.marks].join(' ');
  entry.dataset.row = row.index;
  const time = document.createElement('div');
  time.className = 'time-cell';
  entry.append(buildNameCell(row), time);
  return entry;
}

function buildRowElement(row) {
  const element = document.createElement('div');
  element.className = ['grid-row', ...row.marks].join(' ');
  element.dataset.row = row.index;
  return element;
}

function onNameCellClick(event) {
  const entry = event.target.closest('.name-cell')?.parentElement;
  if (!entry) return;
  const row = ROWS[Number(entry.dataset.row)];
  if (row.kind === ROW_KIND.CATEGORY_HEADER) toggleCategory(row.index);
  else if (row.children.length > 0) toggleGroup(row.index);
}

// The name cell of a row (for highlighting and colouring by other editor code).
export function nameCellElement(rowIndex) {
  return rowViews[rowIndex]?.name.querySelector('.name-cell') ?? null;
}

// Creates the 63 row elements and the names column; the rows never change, so later builds
// reuse them and their pools. The names of all rows stand in one column that stays at the left
// edge while the grid scrolls: a single fixed element scrolls far more cheaply than one per row.
function createRowElements() {
  rowsElement.replaceChildren();
  const namesColumn = document.createElement('div');
  namesColumn.className = 'names-column';
  const fragment = document.createDocumentFragment();
  rowViews = ROWS.map((row) => {
    const element = buildRowElement(row);
    const name = buildNameEntry(row);
    namesColumn.appendChild(name);
    fragment.appendChild(element);
    return { element, name, chunks: [], cells: [], shown: [], chunkShown: new Int32Array(0) };
  });
  rowsElement.append(namesColumn, fragment);
}

// Shows the grid now in `State.gridEls`: every category open, every group closed, scrolled to
// the start, every drawn cell drawn afresh.
export function buildGridView() {
  if (rowViews.length !== ROWS.length) createRowElements();
  categoryOpen.clear();
  groupOpen.clear();
  for (const row of ROWS) {
    if (row.kind === ROW_KIND.CATEGORY_HEADER) categoryOpen.set(row.category, true);
  }
  const stripWidth = `${LEAD_WIDTH + columnCount() * COL_W}px`;
  rowsElement.style.width = stripWidth;
  for (const view of rowViews) {
    view.element.style.width = stripWidth;
    view.chunkShown.fill(-1);
  }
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
