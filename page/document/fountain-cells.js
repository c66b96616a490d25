// One grid cell in a fountain file: the cell object written for a cell record, the check of a
// cell object read from a file, and how a checked cell object is applied to an empty record.
// Pure: no DOM, importable in Node.
import { ROWS, CATEGORY, RESET_ROW, findRowByLabel } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, addMark, hasMark } from './cell-record.js';
import { parseWaveConfig } from './command-cache.js';
import { SPEED_NAMES } from './ctl-code-tables.js';

export const FIREWORKS_ROW = findRowByLabel('Fireworks Sync');
const SPEED_ROW = findRowByLabel('Speed');
const DIRECTION_ROW = findRowByLabel('Direction');
const DISTANCE_ROW = findRowByLabel('Distance');

/** @typedef {import('./cell-record.js').Cell} Cell */
/**
 * A cell as a fountain file holds it; members that do not apply are absent.
 * @typedef {{
 *   importMarked?: boolean, importStep?: number, waveCtl?: string, waveConfig?: object, waveStart?: number,
 *   waveEnd?: number, waveStartMarker?: boolean, water?: number,
 *   gradientData?: { startCol: number, count: number, startColor: string, endColor: string }, gradientStart?: boolean,
 *   color?: string, visualColor?: string, moduleIndicator?: string, sweepSpeed?: number, sweepDirection?: string,
 *   sweepDistance?: string, reset?: boolean, fireworksValue?: number,
 * }} CellObject
 */
/**
 * A cell object as it is applied: checked, colours migrated, the wave configuration as JSON text.
 * @typedef {Omit<CellObject, 'waveConfig'> & { waveConfig?: string }} LoadableCellObject
 */

const WAVE_TEXT_COLOUR = '#FFFFFF';

export const DIRECTION_NAMES = Object.freeze({ T: 'Together', O: 'Opposed' });
export const DISTANCE_NAMES = Object.freeze({ L: 'Long', S: 'Short' });
const directionName = (value) => (value === 'T' ? DIRECTION_NAMES.T : DIRECTION_NAMES.O);
const distanceName = (value) => (value === 'L' ? DISTANCE_NAMES.L : DISTANCE_NAMES.S);

// Old palette colours and their replacements (digits only, upper case).
export const COLOUR_MIGRATION = Object.freeze({
  FF9001: 'FFA500', '4B0082': '8B00FF', '9999FF': 'EE82EE', '00EE76': '00FF7F', '4BFF3D': '90EE90',
  FFC200: 'FFCC99', D2FFDB: 'FFE4B5',
});

/**
 * The replacement of an old palette colour ("#RRGGBB" or "RRGGBB"); any other colour as given.
 * @param {string} colour
 * @returns {string}
 */
export function migrateColour(colour) {
  const digits = (colour.startsWith('#') ? colour.slice(1) : colour).toUpperCase();
  return Object.hasOwn(COLOUR_MIGRATION, digits) ? `#${COLOUR_MIGRATION[digits]}` : colour;
}

// A CTL command as an imported wave step may hold it: three digits, a hyphen, three or more
// digits. Anything else could smuggle text into the control file.
const STEP_COMMAND = /^\d{3}-\d{3,}$/;
/**
 * @param {string} text
 * @returns {boolean}
 */
export const isStepCommand = (text) => STEP_COMMAND.test(text);

// ---- writing -------------------------------------------------------------------------------

const isImportedStep = (cell) => hasMark(cell, CELL_MARK.IMPORT_MARKED) || cell.text === 'I';
const showsA = (cell) => cell.text === 'A';
// Fills that are the cell's look and must survive a save: the function rows' marks, an imported
// step, and the `A` mark of a group without a colour of its own.
const FILL_WRITTEN_AS_VISUAL = (cell) => cell.row === RESET_ROW || cell.row === FIREWORKS_ROW || isImportedStep(cell) || showsA(cell);

function visualColourOf(cell) {
  const colour = cell.visualColor ?? (FILL_WRITTEN_AS_VISUAL(cell) ? cell.fill : undefined);
  return typeof colour === 'string' ? colour.toUpperCase() : undefined;
}

/**
 * Whether a record holds anything besides its row, column and water-cell flag, without
 * allocating: it runs for every cell of a grid, and most cells of a show are empty.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function holdsContent(cell) {
  for (const field in cell) {
    if (field !== 'row' && field !== 'col' && field !== 'waterData') return true;
  }
  return false;
}

/**
 * The cell object of a record, members in file order; null when no member applies.
 * @param {Cell} cell
 * @returns {CellObject | null}
 */
export function cellObjectOf(cell) {
  if (!holdsContent(cell)) return null;
  const out = {};
  if (isImportedStep(cell)) {
    out.importMarked = true;
    if (Number.isInteger(cell.importStep)) out.importStep = cell.importStep;
    if (typeof cell.waveCtl === 'string' && cell.waveCtl !== '') out.waveCtl = cell.waveCtl;
  }
  const waveConfig = typeof cell.waveConfig === 'string' ? parseWaveConfig(cell.waveConfig) : null;
  if (waveConfig !== null && typeof waveConfig === 'object') {
    out.waveConfig = waveConfig;
    out.waveStart = cell.waveStart;
    out.waveEnd = cell.waveEnd;
    if (hasMark(cell, CELL_MARK.WAVE_START_MARKER)) out.waveStartMarker = true;
  }
  if (cell.waterData && Number.isInteger(cell.water)) out.water = cell.water;
  if (cell.gradientData) {
    const { startCol, count, startColor, endColor } = cell.gradientData;
    out.gradientData = { startCol, count, startColor, endColor };
    if (hasMark(cell, CELL_MARK.GRADIENT_START)) out.gradientStart = true;
  }
  if (cell.waveConfig === undefined) {
    const visual = cell.color === undefined ? visualColourOf(cell) : undefined;
    if (cell.color !== undefined) out.color = cell.color;
    else if (visual !== undefined) out.visualColor = visual;
    if ((out.color !== undefined || out.visualColor !== undefined) && showsA(cell)) out.moduleIndicator = 'A';
  }
  if (cell.row === SPEED_ROW && cell.scSpeed !== undefined) out.sweepSpeed = Number(cell.scSpeed);
  if (cell.row === DIRECTION_ROW && cell.scDir !== undefined) out.sweepDirection = cell.scDir;
  if (cell.row === DISTANCE_ROW && cell.scDist !== undefined) out.sweepDistance = cell.scDist;
  if (cell.row === RESET_ROW && cell.text === 'X') out.reset = true;
  if (cell.row === FIREWORKS_ROW && Number.isInteger(cell.fireworksValue)) out.fireworksValue = cell.fireworksValue;
  for (const _ in out) return out;
  return null;
}

// ---- checking ------------------------------------------------------------------------------

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isIntegerIn = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
// Colours are kept as written: one that is not six hexadecimal digits ("#FFF", "rgb(…)", from
// older versions or other tools) loads, and command generation passes over it.
const isColourText = (value) => typeof value === 'string';

// Each member's check: answers true when the value has the right type and range. A Map, so
// that a member named like an inherited method ("valueOf", "__proto__" …) finds no check.
const MEMBER_CHECKS = new Map(Object.entries({
  importMarked: (v) => typeof v === 'boolean',
  importStep: (v) => Number.isInteger(v),
  waveCtl: (v) => typeof v === 'string',
  waveConfig: isObject,
  waveStart: (v) => Number.isInteger(v) && v >= 0,
  waveEnd: (v) => Number.isInteger(v) && v >= 0,
  waveStartMarker: (v) => typeof v === 'boolean',
  water: (v) => isIntegerIn(v, 0, 5),
  gradientData: (v) => isObject(v) && Number.isInteger(v.startCol) && Number.isInteger(v.count) && v.count >= 0
    && isColourText(v.startColor) && isColourText(v.endColor),
  gradientStart: (v) => typeof v === 'boolean',
  color: isColourText,
  visualColor: isColourText,
  moduleIndicator: (v) => typeof v === 'string',
  sweepSpeed: (v) => isIntegerIn(v, 0, 7),
  sweepDirection: (v) => v === 'T' || v === 'O',
  sweepDistance: (v) => v === 'S' || v === 'L',
  reset: (v) => typeof v === 'boolean',
  fireworksValue: (v) => isIntegerIn(v, 0, 255),
}));

// A wave configuration is a small record: two actions of a few members each. These bounds
// refuse anything else before it is stored on a record, where the undo history, the command
// generation and every later save walk it.
export const WAVE_CONFIG_MAX_DEPTH = 8;
export const WAVE_CONFIG_MAX_CHARS = 16_384;
const SHOWN_CHARS = 40;

/**
 * A value from a file as a message shows it: text and numbers as written (long text cut short),
 * objects and lists by their kind only, so that no value can make the message huge.
 * @param {unknown} value
 * @returns {string}
 */
export function shownValue(value) {
  if (typeof value === 'string') return JSON.stringify(value.length > SHOWN_CHARS ? `${value.slice(0, SHOWN_CHARS)}…` : value);
  if (value === null || typeof value !== 'object') return String(value);
  return Array.isArray(value) ? 'a list' : 'an object';
}

// Whether a value nests objects and lists at most `levels` deep. The walk goes no deeper than
// that, so it cannot exhaust the stack, and it refuses a value that refers to itself.
function nestsWithin(value, levels) {
  if (value === null || typeof value !== 'object') return true;
  if (levels === 0) return false;
  for (const member of Object.values(value)) {
    if (!nestsWithin(member, levels - 1)) return false;
  }
  return true;
}

// The wave configuration as the JSON text a record keeps; throws why it cannot be kept.
function waveConfigText(config) {
  const problem = (what) => new Error(`has a "waveConfig" ${what}`);
  if (!nestsWithin(config, WAVE_CONFIG_MAX_DEPTH)) throw problem(`nested deeper than ${WAVE_CONFIG_MAX_DEPTH} levels`);
  let text;
  try {
    text = JSON.stringify(config);
  } catch {
    throw problem('that cannot be written as JSON');
  }
  if (text.length > WAVE_CONFIG_MAX_CHARS) throw problem(`longer than ${WAVE_CONFIG_MAX_CHARS} characters`);
  return text;
}

/**
 * A cell object in the form it is applied in: colours migrated, the wave configuration
 * already serialised as a record keeps it (within depth and size limits), the gradient record
 * with its four members only. Throws an Error saying what is wrong ("has an invalid …").
 * Everything that could fail happens here, so applying the result cannot fail half-way.
 * Unknown members are ignored, also those named like the methods every object inherits
 * ("valueOf", "__proto__" …).
 * @param {any} object
 * @returns {LoadableCellObject}
 */
export function loadableCellObject(object) {
  if (!isObject(object)) throw new Error('is not an object');
  for (const member in object) {
    const check = MEMBER_CHECKS.get(member);
    if (check !== undefined && !check(object[member])) throw new Error(`has an invalid "${member}": ${shownValue(object[member])}`);
  }
  let copy = object;
  const replace = (member, value) => {
    if (copy === object) copy = { ...object };
    copy[member] = value;
  };
  for (const member of ['color', 'visualColor']) {
    if (object[member] !== undefined) {
      const migrated = migrateColour(object[member]);
      if (migrated !== object[member]) replace(member, migrated);
    }
  }
  if (object.gradientData !== undefined) {
    const { startCol, count, startColor, endColor } = object.gradientData;
    replace('gradientData', { startCol, count, startColor: migrateColour(startColor), endColor: migrateColour(endColor) });
  }
  if (object.waveConfig !== undefined) replace('waveConfig', waveConfigText(object.waveConfig));
  return copy;
}

// ---- applying ------------------------------------------------------------------------------

/**
 * The command colour of a record: "#RRGGBB" as stored, with `hex` its upper-case digits.
 * @param {Cell} cell
 * @param {string} colour
 */
export function setCommandColour(cell, colour) {
  cell.color = colour;
  cell.hex = (colour.startsWith('#') ? colour.slice(1) : colour).toUpperCase();
}

// Commands of an imported step that pass the command grammar; the rest are reported.
function checkedStepCommands(text, where, warn) {
  const kept = [];
  for (const piece of text.split(' ')) {
    if (piece === '') continue;
    if (isStepCommand(piece)) kept.push(piece);
    else warn(`⚠️ Dropped "${piece}" from the imported wave step at ${where}: not a CTL command`);
  }
  return kept.join(' ');
}

/**
 * Applies a loadable cell object to an empty record, in the load order. Gradient spans are
 * marked by the caller, which sees the whole row.
 * @param {Cell} cell
 * @param {LoadableCellObject} object
 * @param {{ warn?: (message: string) => void }} [options]
 */
export function applyCellObject(cell, object, { warn = console.warn } = {}) {
  const row = ROWS[cell.row];
  const waterCategory = row.category === CATEGORY.WATER;
  const paintable = !cell.waterData && !waterCategory && cell.col !== 0;
  if (object.water !== undefined && cell.waterData) {
    cell.water = object.water;
    cell.text = String(object.water);
    addMark(cell, CELL_MARK.WATER_FILLED);
  }
  if (object.gradientData !== undefined) cell.gradientData = { ...object.gradientData };
  if (object.color !== undefined && paintable) {
    setCommandColour(cell, object.color);
    if (object.moduleIndicator === 'A') Object.assign(cell, MARK_LOOK.A);
  }
  if (object.visualColor !== undefined && !cell.waterData) {
    cell.visualColor = object.visualColor.toUpperCase();
    if (object.moduleIndicator === 'A') Object.assign(cell, MARK_LOOK.A);
    else delete cell.text;
  }
  if (object.importMarked === true) {
    Object.assign(cell, MARK_LOOK.IMPORT);
    addMark(cell, CELL_MARK.IMPORT_MARKED);
    if (object.importStep !== undefined) cell.importStep = object.importStep;
    if (object.waveCtl !== undefined) cell.waveCtl = checkedStepCommands(object.waveCtl, `column ${cell.col}`, warn);
  }
  if (object.waveConfig !== undefined) {
    cell.waveConfig = object.waveConfig;
    if (object.waveStart !== undefined) cell.waveStart = object.waveStart;
    if (object.waveEnd !== undefined) cell.waveEnd = object.waveEnd;
    cell.textColor = WAVE_TEXT_COLOUR;
    addMark(cell, CELL_MARK.WAVE_MARKED);
    if (object.waveStartMarker === true) {
      Object.assign(cell, MARK_LOOK.WAVE_START);
      addMark(cell, CELL_MARK.WAVE_START_MARKER);
    }
  }
  if (object.sweepSpeed !== undefined && cell.row === SPEED_ROW) {
    setSweepCell(cell, 'scSpeed', String(object.sweepSpeed), SPEED_NAMES[object.sweepSpeed]);
  }
  if (object.sweepDirection !== undefined && cell.row === DIRECTION_ROW) {
    setSweepCell(cell, 'scDir', object.sweepDirection, directionName(object.sweepDirection));
  }
  if (object.sweepDistance !== undefined && cell.row === DISTANCE_ROW) {
    setSweepCell(cell, 'scDist', object.sweepDistance, distanceName(object.sweepDistance));
  }
  if (object.reset === true && cell.row === RESET_ROW) Object.assign(cell, MARK_LOOK.RESET);
  if (object.fireworksValue !== undefined && cell.row === FIREWORKS_ROW) {
    cell.fireworksValue = object.fireworksValue;
    cell.text = String(object.fireworksValue);
    cell.fill = MARK_LOOK.FIREWORKS_FILL;
  }
}

function setSweepCell(cell, field, value, name) {
  cell[field] = value;
  cell.text = value;
  cell.title = name;
  addMark(cell, CELL_MARK.WATER_FILLED);
}
