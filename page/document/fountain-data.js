// The fountain file's document: generating it from the grid, and loading one into the grid.
// A document is checked completely before anything is cleared, so a malformed file is refused
// with the grid as it was; loading is one pass over the file and one over the grid.
// Pure: no DOM, importable in Node. The message dialog, the tick band, the row-name marks and
// the marker band are services of the page.
import { ROWS, findRowByLabel, WATER_HEADER_LABEL, SWEEP_CONTROLS } from './grid-rows.js';
import { CELL_MARK, addMark, createCell, createWaterCell, removeMark } from './cell-record.js';
import { State } from './state.js';
import { initializeColumn0 } from './grid.js';
import { invalidateCaches } from './command-cache.js';
import { beginFountainLoad, endFountainLoad } from './cell-edit.js';
import { runCellChangeRefreshers, renderAtColumn } from './edit-effects.js';
import { BLACK_HEX, SPEED_NAMES } from './ctl-code-tables.js';
import {
  applyCellObject, cellObjectOf, cellObjectProblem, holdsContent, migratedCellObject, DIRECTION_NAMES, DISTANCE_NAMES,
} from './fountain-cells.js';
import { getCurrentFileName, setSongName } from './current-song.js';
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

const WATER_HEADER_ROW = findRowByLabel(WATER_HEADER_LABEL);
const SWEEP_GROUP_ROW = findRowByLabel(SWEEP_CONTROLS.label);
const SPEED_ROW = findRowByLabel('Speed');
const DIRECTION_ROW = findRowByLabel('Direction');
const DISTANCE_ROW = findRowByLabel('Distance');

// The timeline markers live in the marker band; until it is installed, the markers of a loaded
// file are kept here, in time order, and saved again with the show.
let keptMarkers = [];
const keptMarkerList = {
  list: () => keptMarkers.map(({ time, type }) => ({ time, type })),
  replace: (markers) => { keptMarkers = [...markers].sort((a, b) => a.time - b.time); },
};
const markerList = () => useService('markers') ?? keptMarkerList;

const report = (message) => useService('dialog').alert(message);

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// ---- generating ----------------------------------------------------------------------------

function gridObject() {
  const grid = {};
  for (const row of ROWS) {
    const members = {};
    const cells = State.gridEls[row.index] ?? [];
    for (let col = 0; col < cells.length; col += 1) {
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
  if (!isObject(members)) throw new FileProblem(`row "${label}" is not an object`);
  const cells = [];
  for (const key in members) {
    const col = Number(key);
    if (!COLUMN_KEY.test(key) || !Number.isSafeInteger(col)) throw new FileProblem(`row "${label}" has an invalid column "${key}"`);
    const problem = cellObjectProblem(members[key]);
    if (problem !== null) throw new FileProblem(`row "${label}" column ${key} ${problem}`);
    if (col < columnCount) cells.push([col, migratedCellObject(members[key])]);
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
    if (!COLUMN_KEY.test(key) || !Number.isSafeInteger(Number(key))) throw new FileProblem(`note column "${key}" is invalid`);
    if (typeof notes[key] !== 'string') throw new FileProblem(`note at column ${key} is not text`);
    return [Number(key), notes[key]];
  });
}

/**
 * The checked content of a document: { audioFile, rows: [[rowIndex, [[col, cellObject] …]] …],
 * notes, markers, skippedLabels }. Throws an Error naming the first problem. Unknown row labels
 * and columns beyond the grid are left out; `history`, `version`, `timestamp`, `settings` are
 * not looked at.
 * @param {any} document
 * @param {number} [columnCount]
 * @returns {{ audioFile: string | null, rows: [number, [number, object][]][], notes: [number, string][],
 *   markers: { time: number, type: string }[], skippedLabels: string[] }}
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

// Every record with content is replaced by a fresh empty one: quicker than deleting its fields
// one by one, and the new records keep the compact shape of a freshly built grid.
function clearGrid() {
  for (const row of ROWS) {
    const cells = State.gridEls[row.index] ?? [];
    const fresh = row.waterCell ? createWaterCell : createCell;
    for (let col = 0; col < cells.length; col += 1) {
      if (holdsContent(cells[col])) cells[col] = fresh(row.index, col);
    }
  }
  markerList().replace([]);
  useService('rowNameMarks').clear();
}

// Marks the span of every gradient of a row: start, middle …, end. A later gradient start ends
// the span of the one before, so each cell is marked at most once.
function markGradientSpans(cells, starts) {
  starts.sort((a, b) => a - b);
  for (let i = 0; i < starts.length; i += 1) {
    const col = starts[i];
    const { count } = cells[col].gradientData;
    const end = Math.min(col + Math.max(count, 1) - 1, cells.length - 1, (starts[i + 1] ?? Infinity) - 1);
    for (let c = col; c <= end; c += 1) {
      const mark = c === col ? CELL_MARK.GRADIENT_START : c === col + count - 1 ? CELL_MARK.GRADIENT_END : CELL_MARK.GRADIENT_MIDDLE;
      addMark(cells[c], mark);
    }
  }
}

function applyRows(rows) {
  for (const [rowIndex, members] of rows) {
    const cells = State.gridEls[rowIndex];
    const gradientStarts = [];
    for (const [col, object] of members) {
      applyCellObject(cells[col], object);
      if (object.gradientData !== undefined) gradientStarts.push(col);
    }
    markGradientSpans(cells, gradientStarts);
  }
}

function applyNotes(notes) {
  const cells = State.gridEls[WATER_HEADER_ROW];
  for (const [col, text] of notes) {
    cells[col].text = NOTE_MARK;
    cells[col].title = text;
  }
  useService('ticks').redraw();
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

/**
 * The "Sweep Controls" row: "S" and a title where a column has settings, and the running-speed
 * mark `sweep-speed-active` wherever the latest speed so far is above 0.
 */
export function rebuildSweepSummary() {
  const summary = State.gridEls[SWEEP_GROUP_ROW];
  if (summary === undefined) return;
  let runningSpeed = 0;
  for (let col = 0; col < summary.length; col += 1) {
    const speed = State.gridEls[SPEED_ROW][col].scSpeed;
    const direction = State.gridEls[DIRECTION_ROW][col].scDir;
    const distance = State.gridEls[DISTANCE_ROW][col].scDist;
    const cell = summary[col];
    if (speed !== undefined || direction !== undefined || distance !== undefined) {
      cell.text = 'S';
      cell.title = sweepSummaryTitle(speed, direction, distance);
      addMark(cell, CELL_MARK.WATER_FILLED);
    } else if (cell.text === 'S') {
      delete cell.text;
      delete cell.title;
      removeMark(cell, CELL_MARK.WATER_FILLED);
    }
    if (speed !== undefined) runningSpeed = Number(speed);
    if (runningSpeed > 0) addMark(cell, CELL_MARK.SWEEP_SPEED_ACTIVE);
    else removeMark(cell, CELL_MARK.SWEEP_SPEED_ACTIVE);
  }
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
 * the text shown to the user, `settled` a Promise of the delayed finishing steps. A document
 * that fails the check is refused before anything changes (no finishing steps run then).
 * @param {unknown} document
 * @returns {{ ok: boolean, error: string | null, settled: Promise<void> }}
 */
export function loadFountainData(document) {
  let checked;
  try {
    checked = checkFountainData(document);
  } catch (problem) {
    const error = `${LOAD_ERROR_PREFIX}${problem.message}`;
    report(error);
    return { ok: false, error, settled: Promise.resolve() };
  }
  for (const label of checked.skippedLabels) console.warn(`⚠️ Fountain file row "${label}" is unknown; skipped`);
  beginFountainLoad();
  let error = null;
  try {
    if (checked.audioFile !== null) setSongName(checked.audioFile);
    clearGrid();
    applyRows(checked.rows);
    applyNotes(checked.notes);
    markerList().replace(checked.markers);
    // Every cell given a command colour above also states it as `hex` (painting sets both), and
    // the grid was cleared first, so no other cell carries a command colour.
    rebuildSweepSummary();
  } catch (failure) {
    error = `${LOAD_ERROR_PREFIX}${failure?.message ?? failure}`;
    report(error);
  }
  const settled = finishLoad();
  return { ok: error === null, error, settled };
}
