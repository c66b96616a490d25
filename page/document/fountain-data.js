// The fountain file's document: generating it from the grid, and loading one into the grid.
// A document is checked and the show it holds built aside before the open show is touched, so
// a file that fails anywhere is refused with the show, its undo history and its unsaved state
// as they were; loading is one pass over the file and one over the grid.
// Pure: no DOM, importable in Node. The message dialog, the tick band, the row-name marks and
// the marker band are services of the page.
import { ROWS, findRowByLabel, WATER_HEADER_LABEL, SWEEP_CONTROLS } from './grid-rows.js';
import { CELL_MARK, addMark, createCell, createWaterCell, isSharedEmpty, sharedEmptyCell } from './cell-record.js';
import { State } from './state.js';
import { initializeColumn0 } from './grid.js';
import { invalidateCaches } from './command-cache.js';
import { beginFountainLoad, endFountainLoad } from './cell-edit.js';
import { runCellChangeRefreshers, renderAtColumn } from './edit-effects.js';
import { BLACK_HEX, SPEED_NAMES } from './ctl-code-tables.js';
import {
  applyCellObject, cellObjectOf, loadableCellObject, shownValue, DIRECTION_NAMES, DISTANCE_NAMES,
} from './fountain-cells.js';
import { getCurrentFileName, nameSongFromFile } from './current-song.js';
import { getAppVersion } from '../core/app-version.js';
import { postToPage } from '../core/message-bus.js';
import { useService } from '../core/services.js';

export const VERSION_PREFIX = 'ZARN Spraydeck v';
export const NULL_DOCUMENT_MESSAGE = 'Fountain data is null or undefined';
export const LOAD_ERROR_PREFIX = 'Error loading fountain file: ';
export const FINISH_DELAY_MS = 100;
const NOTE_MARK = '✏️';
const GROUPS_WITH_UNDERLINE = ['Spout/Helix', 'Dove'];

/**
 * A fountain document; `grid` holds row label → column → cell object.
 * @typedef {{
 *   version: string, timestamp: string, audioFile: string | null, grid: Record<string, Record<string, object>>,
 *   markers: { time: number, type: string }[], notes: Record<string, string>,
 *   settings: { totalCols: number, durationSec: number },
 * }} FountainDocument
 */

/**
 * @typedef {import('./fountain-cells.js').LoadableCellObject} LoadableCellObject
 * @typedef {import('./cell-record.js').Cell} Cell
 * @typedef {{ audioFile: string | null, rows: [number, [number, LoadableCellObject][]][], notes: [number, string][],
 *   markers: { time: number, type: string }[], skippedLabels: string[] }} CheckedDocument
 */

const WATER_HEADER_ROW = findRowByLabel(WATER_HEADER_LABEL);
const SWEEP_GROUP_ROW = findRowByLabel(SWEEP_CONTROLS.label);
const SPEED_ROW = findRowByLabel('Speed');
const DIRECTION_ROW = findRowByLabel('Direction');
const DISTANCE_ROW = findRowByLabel('Distance');

// The timeline markers belong to the marker band (the `markers` service): it answers the list
// that is saved and takes the list of a loaded file.
const markerList = () => useService('markers');

const report = (message) => useService('dialog').alert(message);

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// ---- generating ----------------------------------------------------------------------------

function gridObject() {
  const grid = {};
  for (const row of ROWS) {
    const members = {};
    const cells = State.gridEls[row.index] ?? [];
    for (let col = 0; col < cells.length; col += 1) {
      if (isSharedEmpty(cells[col])) continue;
      const object = cellObjectOf(cells[col]);
      if (object !== null) members[col] = object;
    }
    grid[row.label] = members;
  }
  return grid;
}

// Notes of the WATER header, by column: the title of every header cell that holds one.
function notesObject() {
  const notes = {};
  const cells = State.gridEls[WATER_HEADER_ROW] ?? [];
  for (let col = 0; col < cells.length; col += 1) {
    const note = cells[col].title;
    if (typeof note === 'string' && note !== '') notes[col] = note;
  }
  return notes;
}

/**
 * The fountain document of the current grid.
 * @param {{ now?: Date }} [options]
 * @returns {FountainDocument}
 */
export function generateFountainData({ now = new Date() } = {}) {
  return {
    version: `${VERSION_PREFIX}${getAppVersion()}`,
    timestamp: now.toISOString(),
    audioFile: getCurrentFileName() ?? null,
    grid: gridObject(),
    markers: markerList().list().map(({ time, type }) => ({ time, type })),
    notes: notesObject(),
    settings: { totalCols: State.totalCols, durationSec: State.durationSec },
  };
}

/**
 * The document as the file's text: JSON with two-space indentation.
 * @param {object} document
 * @returns {string}
 */
export const fountainText = (document) => JSON.stringify(document, null, 2);

// ---- checking ------------------------------------------------------------------------------

const COLUMN_KEY = /^(0|[1-9]\d*)$/;

class FileProblem extends Error {}

function checkedRow(label, members, columnCount) {
  const row = `row ${shownValue(label)}`;
  if (!isObject(members)) throw new FileProblem(`${row} is not an object`);
  const cells = [];
  for (const key in members) {
    const col = Number(key);
    if (!COLUMN_KEY.test(key) || !Number.isSafeInteger(col)) throw new FileProblem(`${row} has an invalid column ${shownValue(key)}`);
    let loadable;
    try {
      loadable = loadableCellObject(members[key]);
    } catch (problem) {
      throw new FileProblem(`${row} column ${key} ${problem.message}`);
    }
    if (col < columnCount) cells.push([col, loadable]);
  }
  return cells;
}

function checkedMarkers(markers) {
  if (markers === undefined || markers === null) return [];
  if (!Array.isArray(markers)) throw new FileProblem('"markers" is not a list');
  return markers.map((entry, at) => {
    if (typeof entry === 'number' && Number.isFinite(entry)) return { time: entry, type: 'green' };
    if (isObject(entry) && typeof entry.time === 'number' && Number.isFinite(entry.time)
        && (entry.type === undefined || typeof entry.type === 'string')) {
      return { time: entry.time, type: entry.type ?? 'green' };
    }
    throw new FileProblem(`marker ${at + 1} is not a time or {time, type}`);
  });
}

/**
 * @param {unknown} notes
 * @returns {[number, string][]}
 */
function checkedNotes(notes) {
  if (notes === undefined || notes === null) return [];
  if (!isObject(notes)) throw new FileProblem('"notes" is not an object');
  return Object.keys(notes).map((key) => {
    if (!COLUMN_KEY.test(key) || !Number.isSafeInteger(Number(key))) throw new FileProblem(`note column ${shownValue(key)} is invalid`);
    if (typeof notes[key] !== 'string') throw new FileProblem(`note at column ${key} is not text`);
    return [Number(key), notes[key]];
  });
}

/**
 * The checked content of a document: { audioFile, rows: [[rowIndex, [[col, loadable cell
 * object] …]] …], notes, markers, skippedLabels }. Throws an Error naming the first problem.
 * Unknown row labels and columns beyond the grid are left out; `history`, `version`,
 * `timestamp`, `settings` are not looked at.
 * @param {any} document
 * @param {number} [columnCount]
 * @returns {CheckedDocument}
 */
export function checkFountainData(document, columnCount = State.gridEls[0]?.length ?? 0) {
  if (document === null || document === undefined) throw new Error(NULL_DOCUMENT_MESSAGE);
  if (!isObject(document)) throw new FileProblem('the file is not a fountain document');
  const { audioFile, grid } = document;
  if (audioFile !== undefined && audioFile !== null && typeof audioFile !== 'string') {
    throw new FileProblem('"audioFile" is not text');
  }
  if (grid !== undefined && grid !== null && !isObject(grid)) throw new FileProblem('"grid" is not an object');
  const rows = [];
  const skippedLabels = [];
  for (const label in grid ?? {}) {
    const rowIndex = findRowByLabel(label);
    const cells = checkedRow(label, grid[label], columnCount);
    if (rowIndex < 0) skippedLabels.push(label);
    else rows.push([rowIndex, cells]);
  }
  return {
    audioFile: typeof audioFile === 'string' ? audioFile : null,
    rows,
    notes: checkedNotes(document.notes).filter(([col]) => col < columnCount),
    markers: checkedMarkers(document.markers),
    skippedLabels,
  };
}

// ---- loading -------------------------------------------------------------------------------

// The loaded show is built aside: for each row, the records that hold content afterwards as
// two lists (columns and records, in the order they were built), and for the few rows reached
// by column (gradient spans, notes, the sweep rows) an index by column, made when first asked.
// The open show is not touched until it is complete.
function newContent(columnCount) {
  /** @type {{ cols: number[], records: Cell[], byCol: Cell[] | null }[]} */
  const rows = new Array(ROWS.length);
  const indexOf = (row) => {
    if (row.byCol === null) {
      row.byCol = new Array(columnCount);
      for (let i = 0; i < row.cols.length; i += 1) row.byCol[row.cols[i]] = row.records[i];
    }
    return row.byCol;
  };
  const content = {
    rows,
    columnCount,
    /**
     * Adds the record of a cell not built before.
     * @param {number} rowIndex
     * @param {number} col
     * @param {Cell} record
     */
    add(rowIndex, col, record) {
      const row = rows[rowIndex] ?? (rows[rowIndex] = { cols: [], records: [], byCol: null });
      row.cols.push(col);
      row.records.push(record);
      if (row.byCol !== null) row.byCol[col] = record;
    },
    /** @type {(rowIndex: number, col: number) => Cell | undefined} */
    get: (rowIndex, col) => (rows[rowIndex] === undefined ? undefined : indexOf(rows[rowIndex])[col]),
    /**
     * The record being built at a cell, an empty one the first time.
     * @param {number} rowIndex
     * @param {number} col
     * @returns {Cell}
     */
    at(rowIndex, col) {
      let record = content.get(rowIndex, col);
      if (record === undefined) {
        record = ROWS[rowIndex].waterCell ? createWaterCell(rowIndex, col) : createCell(rowIndex, col);
        content.add(rowIndex, col, record);
      }
      return record;
    },
  };
  return content;
}

// Marks the span of every gradient of a row: start, middle …, end. A later gradient start ends
// the span of the one before, so each cell is marked at most once.
function markGradientSpans(content, rowIndex, starts) {
  starts.sort((a, b) => a - b);
  for (let i = 0; i < starts.length; i += 1) {
    const col = starts[i];
    const { count } = content.at(rowIndex, col).gradientData;
    const end = Math.min(col + Math.max(count, 1) - 1, content.columnCount - 1, (starts[i + 1] ?? Infinity) - 1);
    for (let c = col; c <= end; c += 1) {
      const mark = c === col ? CELL_MARK.GRADIENT_START : c === col + count - 1 ? CELL_MARK.GRADIENT_END : CELL_MARK.GRADIENT_MIDDLE;
      addMark(content.at(rowIndex, c), mark);
    }
  }
}

// A row's columns are distinct, so each file cell gets a record of its own.
function buildRows(content, rows) {
  for (const [rowIndex, members] of rows) {
    const fresh = ROWS[rowIndex].waterCell ? createWaterCell : createCell;
    const gradientStarts = [];
    for (const [col, object] of members) {
      const record = fresh(rowIndex, col);
      applyCellObject(record, object);
      content.add(rowIndex, col, record);
      if (object.gradientData !== undefined) gradientStarts.push(col);
    }
    markGradientSpans(content, rowIndex, gradientStarts);
  }
}

function buildNotes(content, notes) {
  for (const [col, text] of notes) Object.assign(content.at(WATER_HEADER_ROW, col), { text: NOTE_MARK, title: text });
}

/**
 * The title of a column's sweep summary: the settings present, joined by ", ".
 * @param {string | undefined} speed
 * @param {string | undefined} direction
 * @param {string | undefined} distance
 * @returns {string}
 */
export function sweepSummaryTitle(speed, direction, distance) {
  const parts = [];
  if (speed !== undefined) parts.push(`Speed=${speed} (${SPEED_NAMES[Number(speed)]})`);
  if (direction !== undefined) parts.push(`Direction=${direction} (${direction === 'T' ? DIRECTION_NAMES.T : DIRECTION_NAMES.O})`);
  if (distance !== undefined) parts.push(`Distance=${distance} (${distance === 'L' ? DISTANCE_NAMES.L : DISTANCE_NAMES.S})`);
  return parts.join(', ');
}

// The "Sweep Controls" row of the loaded show: "S" and a title where a column has settings,
// and the running-speed mark `sweep-speed-active` wherever the latest speed so far is above 0.
function buildSweepSummary(content) {
  let runningSpeed = 0;
  for (let col = 0; col < content.columnCount; col += 1) {
    const speed = content.get(SPEED_ROW, col)?.scSpeed;
    const direction = content.get(DIRECTION_ROW, col)?.scDir;
    const distance = content.get(DISTANCE_ROW, col)?.scDist;
    if (speed !== undefined || direction !== undefined || distance !== undefined) {
      const cell = content.at(SWEEP_GROUP_ROW, col);
      cell.text = 'S';
      cell.title = sweepSummaryTitle(speed, direction, distance);
      addMark(cell, CELL_MARK.WATER_FILLED);
    }
    if (speed !== undefined) runningSpeed = Number(speed);
    if (runningSpeed > 0) addMark(content.at(SWEEP_GROUP_ROW, col), CELL_MARK.SWEEP_SPEED_ACTIVE);
  }
}

// The checked document built aside. Only this step and the check can fail.
function buildContent(checked, columnCount) {
  const content = newContent(columnCount);
  buildRows(content, checked.rows);
  buildNotes(content, checked.notes);
  buildSweepSummary(content);
  return content;
}

// Puts the built show in place of the open one: every record of a cell's own gives way to the
// row's shared empty record (the grid is as compact as a freshly built one), then the built
// records take their cells. Nothing here can fail.
function swapIn(content, checked) {
  markerList().replace(checked.markers);
  for (const row of ROWS) {
    const cells = State.gridEls[row.index] ?? [];
    const empty = sharedEmptyCell(row.index, row.waterCell);
    for (let col = 0; col < cells.length; col += 1) {
      if (cells[col] !== empty) cells[col] = empty;
    }
    const built = content.rows[row.index];
    if (built !== undefined) for (let i = 0; i < built.cols.length; i += 1) cells[built.cols[i]] = built.records[i];
  }
  nameSongFromFile(checked.audioFile);
}

const isLitColour = (cell) => {
  const colour = cell.hex ?? cell.color ?? cell.visualColor;
  if (typeof colour !== 'string') return false;
  return (colour.charCodeAt(0) === 0x23 ? colour.slice(1) : colour) !== BLACK_HEX;
};

// "Spout/Helix" and "Dove": the gradient underline wherever the group and all its children are lit.
function markGroupUnderlines() {
  for (const label of GROUPS_WITH_UNDERLINE) {
    const group = ROWS[findRowByLabel(label)];
    const cells = State.gridEls[group.index];
    for (let col = 0; col < cells.length; col += 1) {
      if (isLitColour(cells[col]) && group.children.every((child) => isLitColour(State.gridEls[child][col]))) {
        addMark(cells[col], CELL_MARK.GRADIENT_UNDERLINE);
      }
    }
  }
}

const column0HasWater = () => State.gridEls.some((cells) => cells[0]?.water !== undefined);

/** @returns {Promise<void>} */
function finishLoad() {
  endFountainLoad();
  useService('rowNameMarks').clear();
  useService('ticks').redraw();
  State.hasColumn0Data = column0HasWater();
  State.hasUnsavedChanges = false;
  invalidateCaches();
  markGroupUnderlines();
  const lastCol = (State.gridEls[0]?.length ?? 1) - 1;
  // The derived marks (Peacock Lights indicator, `A` marks, Spout/Helix blocking) and the grid
  // view are refreshed by their owners' refreshers, once for the whole grid.
  runCellChangeRefreshers({ cells: [], minCol: 0, maxCol: lastCol, wholeGrid: true });
  postToPage({ type: 'reset_animation', source: 'audio', target: 'water' });
  return new Promise((settled) => {
    setTimeout(() => {
      initializeColumn0();
      // Anything generated meanwhile (the background indexer) saw column 0 without its set-up.
      invalidateCaches();
      runCellChangeRefreshers({ cells: [], minCol: 0, maxCol: 0, wholeGrid: false });
      renderAtColumn(0);
      settled();
    }, FINISH_DELAY_MS);
  });
}

/**
 * Loads a parsed fountain document into the grid. Answers { ok, error, settled }: `error` is
 * the text shown to the user, `settled` a Promise of the delayed finishing steps. The document
 * is checked and built aside first; one that fails is refused with the open show, its undo
 * history and its unsaved state exactly as they were (no finishing steps run then).
 * @param {unknown} document
 * @returns {{ ok: boolean, error: string | null, settled: Promise<void> }}
 */
export function loadFountainData(document) {
  const columnCount = State.gridEls[0]?.length ?? 0;
  let checked;
  let content;
  try {
    checked = checkFountainData(document, columnCount);
    content = buildContent(checked, columnCount);
  } catch (problem) {
    const error = `${LOAD_ERROR_PREFIX}${problem?.message ?? problem}`;
    report(error);
    return { ok: false, error, settled: Promise.resolve() };
  }
  for (const label of checked.skippedLabels) console.warn(`⚠️ Fountain file row ${shownValue(label)} is unknown; skipped`);
  beginFountainLoad();
  swapIn(content, checked);
  return { ok: true, error: null, settled: finishLoad() };
}
