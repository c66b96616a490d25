// The range export file: a range record written as JSON, and reading one back. A range file
// comes from outside (another show, another machine, any editor), so every item is checked
// before anything changes: its type, its row and column, its colours, its level and its wave
// fields. A file that fails any check is refused whole.
import { ROW_COUNT } from './grid-rows.js';
import { ITEM_TYPE, PEACOCK_COLOR_KEYS, LIGHTING_PARENT_LABELS } from './clipboard-items.js';
import { loadableCellObject } from './fountain-cells.js';

/** @typedef {import('./clipboard-items.js').RangeRecord} RangeRecord */

export const RANGE_FILE_SUFFIX = '-RangeExport.json';
export const NO_SONG_RANGE_NAME = 'RangeExport';
export const RANGE_FILE_FILTERS = Object.freeze([{ name: 'JSON Files', extensions: ['json'] }]);
export const INVALID_FILE_MESSAGE = 'Invalid Range Export file.';
export const MISSING_CELLS_MESSAGE = 'Invalid Range Export file: missing cells data.';
export const NO_EXPORT_DATA_MESSAGE = 'No range data to export.';
export const EXPORTED_PREFIX = 'Range exported to:\n';
export const EXPORT_ERROR_PREFIX = 'Export error: ';
export const IMPORT_ERROR_PREFIX = 'Import error: ';
// No grid column lies beyond this (a show of 24 hours); it keeps every number of a file finite
// and small enough for the arithmetic of a paste.
export const MAX_COLUMN = 24 * 3600 * 10;

/**
 * The default file name: the song's name without its extension, or "RangeExport" without a
 * song, followed by "-RangeExport.json".
 * @param {string | null | undefined} songName
 * @returns {string}
 */
export function rangeFileName(songName) {
  return `${songName || NO_SONG_RANGE_NAME}${RANGE_FILE_SUFFIX}`;
}

/**
 * The file's text: the range record pretty-printed with two spaces.
 * @param {RangeRecord} record
 * @returns {string}
 */
export function rangeFileText(record) {
  return JSON.stringify({ startCol: record.startCol, endCol: record.endCol, cells: record.cells }, null, 2);
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isColumn = (value) => Number.isInteger(value) && value >= 0 && value <= MAX_COLUMN;
const HEX_COLOUR = /^#[0-9A-Fa-f]{6}$/;
const isColour = (value) => typeof value === 'string' && HEX_COLOUR.test(value);
const isColourOrNothing = (value) => value === undefined || value === null || isColour(value);
const isModuleNumber = (value) => typeof value === 'string' && /^[1-7]$/.test(value);

function checkWaveFields(item) {
  if (!isObject(item.waveConfig)) return 'has no wave configuration';
  try {
    loadableCellObject({ waveConfig: item.waveConfig });
  } catch (error) {
    return error.message;
  }
  for (const field of ['waveStart', 'waveEnd']) {
    if (item[field] !== undefined && !isColumn(item[field])) return `has an invalid "${field}"`;
  }
  return null;
}

function checkPeacockColours(colors) {
  if (!isObject(colors)) return 'has no colours';
  for (const key of Object.keys(colors)) {
    if (!PEACOCK_COLOR_KEYS.includes(key) || !isColour(colors[key])) return `has an invalid colour "${key}"`;
  }
  return null;
}

// Each item type's check of its own fields: null when they are right, else what is wrong.
const ITEM_CHECKS = new Map([
  [ITEM_TYPE.WATER, (item) => (Number.isInteger(item.value) && item.value >= 0 && item.value <= 5 ? null : 'has an invalid level')],
  [ITEM_TYPE.LIGHT, (item) => (isColour(item.color) ? null : 'has an invalid colour')],
  [ITEM_TYPE.WAVE, checkWaveFields],
  [ITEM_TYPE.MODULE_PARENT, (item) => (isModuleNumber(item.moduleNum) && isColourOrNothing(item.leftColor)
    && isColourOrNothing(item.rightColor) ? null : 'has an invalid module or colour')],
  [ITEM_TYPE.LIGHTING_PARENT, (item) => (LIGHTING_PARENT_LABELS.includes(item.parentLabel) && isColourOrNothing(item.leftColor)
    && isColourOrNothing(item.rightColor) ? null : 'has an invalid group or colour')],
  [ITEM_TYPE.PEACOCK_PARENT, (item) => checkPeacockColours(item.colors)],
]);

/**
 * What is wrong with a range record, or null when it is a valid one: whole columns
 * startCol ≤ endCol, and every item a known type on a row of the grid, in a column of the
 * range, with valid fields.
 * @param {any} record
 * @returns {string | null}
 */
export function rangeRecordProblem(record) {
  if (!isColumn(record.startCol) || !isColumn(record.endCol) || record.startCol > record.endCol) {
    return 'the start and end columns are not a range of columns';
  }
  for (let i = 0; i < record.cells.length; i += 1) {
    const item = record.cells[i];
    const where = `cell ${i + 1}`;
    if (!isObject(item)) return `${where} is not an object`;
    const check = typeof item.type === 'string' ? ITEM_CHECKS.get(item.type) : undefined;
    if (check === undefined) return `${where} has an unknown type`;
    if (!Number.isInteger(item.row) || item.row < 0 || item.row >= ROW_COUNT) return `${where} has an invalid row`;
    if (!isColumn(item.col) || item.col < record.startCol || item.col > record.endCol) return `${where} has a column outside the range`;
    const problem = check(item);
    if (problem !== null) return `${where} ${problem}`;
  }
  return null;
}

/**
 * Reads a range file's text. Answers { record } (a fresh record holding only the checked
 * fields) or { error } with the message to show; a detail of what is wrong, for the console,
 * comes as `detail`.
 * @param {string} text
 * @returns {{ record?: RangeRecord, error?: string, detail?: string }}
 */
export function readRangeFile(text) {
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { error: INVALID_FILE_MESSAGE, detail: 'not JSON' };
  }
  if (!isObject(parsed) || !Array.isArray(parsed.cells)) return { error: MISSING_CELLS_MESSAGE };
  const problem = rangeRecordProblem(parsed);
  if (problem !== null) return { error: INVALID_FILE_MESSAGE, detail: problem };
  return { record: { startCol: parsed.startCol, endCol: parsed.endCol, cells: parsed.cells.map(checkedCopy) } };
}

const ITEM_FIELDS = {
  [ITEM_TYPE.WATER]: ['value'],
  [ITEM_TYPE.LIGHT]: ['color'],
  [ITEM_TYPE.WAVE]: ['waveConfig', 'waveStart', 'waveEnd'],
  [ITEM_TYPE.MODULE_PARENT]: ['moduleNum', 'leftColor', 'rightColor'],
  [ITEM_TYPE.LIGHTING_PARENT]: ['parentLabel', 'leftColor', 'rightColor'],
  [ITEM_TYPE.PEACOCK_PARENT]: ['colors'],
};

// The item with only the fields its type has; colours in upper case.
function checkedCopy(item) {
  const copy = { type: item.type, row: item.row, col: item.col };
  for (const field of ITEM_FIELDS[item.type]) {
    if (item[field] === undefined) continue;
    copy[field] = typeof item[field] === 'string' && item[field].startsWith('#') ? item[field].toUpperCase() : item[field];
  }
  if (item.type === ITEM_TYPE.PEACOCK_PARENT) {
    copy.colors = Object.fromEntries(Object.entries(item.colors).map(([key, colour]) => [key, colour.toUpperCase()]));
  }
  return copy;
}
