// The items the two clipboards carry: the cell clipboard (`State.clip`, a rectangle of items or
// nothing) and the range copy (every row's items of a run of columns, each with its row and
// column). Building them from the grid is pure; pasting them is clipboard-paste.js.
//
// A cell whose fill is only the look of a mark (the `A` of a light group, a reset "X", an
// imported step, a wave range, a "Fireworks Sync" value) gives no colour item: that fill is not
// a colour choice, and pasting it would make it a command colour.
import { ColorLib } from '../lib/color.js';
import { State } from './state.js';
import { ROWS, findRowByLabel } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, hasMark } from './cell-record.js';
import { isImportedStep, isWaveRangeCell, WAVE_START_TEXT } from './wave-range.js';
import { parseWaveConfig } from './command-cache.js';
import { selectionBounds } from './selection-bounds.js';

/** @typedef {import('./cell-record.js').Cell} Cell */
/**
 * One copied cell. `row` and `col` are present on range copy items only.
 * @typedef {{ type: string, row?: number, col?: number, value?: number, color?: string, waveConfig?: any,
 *   waveStart?: number, waveEnd?: number, waveCtl?: string, moduleNum?: string, parentLabel?: string,
 *   leftColor?: string | null, rightColor?: string | null, colors?: Record<string, string>, count?: number,
 *   startColor?: string, endColor?: string }} ClipItem
 * @typedef {{ w: number, h: number, data: (ClipItem | null)[][] }} CellClipboard
 * @typedef {{ startCol: number, endCol: number, cells: ClipItem[] }} RangeRecord
 */

export const ITEM_TYPE = Object.freeze({
  WATER: 'water',
  LIGHT: 'light',
  WAVE: 'wave',
  IMPORT: 'import',
  MODULE_PARENT: 'module-parent-with-children',
  LIGHTING_PARENT: 'lighting-parent-with-children',
  PEACOCK_PARENT: 'peacock-parent-with-children',
  GRADIENT: 'gradient',
});

const MODULE_LABEL = /^Module ([1-7])$/;
export const LIGHTING_PARENT_LABELS = Object.freeze(['Spout/Helix', 'Dove']);
export const PEACOCK_LIGHTS_LABEL = 'Peacock Lights';
export const PEACOCK_COLOR_KEYS = Object.freeze(['light1', 'light2', 'light3', 'light4', 'light5', 'light6']);
const PEACOCK_LIGHTS_ROW = findRowByLabel(PEACOCK_LIGHTS_LABEL);
// The texts of marks whose fill is a look, not a colour.
const MARK_TEXTS = new Set([MARK_LOOK.A.text, MARK_LOOK.RESET.text, MARK_LOOK.IMPORT.text, WAVE_START_TEXT]);

const showsA = (cell) => cell.text === MARK_LOOK.A.text;

/**
 * The module number ("1" … "7") of a module group row, or null.
 * @param {number} row
 * @returns {string | null}
 */
export function moduleNumberOf(row) {
  const found = MODULE_LABEL.exec(ROWS[row]?.label ?? '');
  return found === null ? null : found[1];
}

/**
 * Whether the cell's fill is only a mark's look.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function showsMarkFill(cell) {
  return MARK_TEXTS.has(cell.text) || cell.fireworksValue !== undefined || isImportedStep(cell) || isWaveRangeCell(cell);
}

/**
 * The colour a light item takes from a cell, "#RRGGBB": its drawn fill first, else its command
 * colour; null for a cell showing only a mark, or without a colour.
 * @param {Cell} cell
 * @returns {string | null}
 */
export function lightColourOf(cell) {
  if (showsMarkFill(cell)) return null;
  return ColorLib.norm(cell.fill) ?? ColorLib.norm(cell.visualColor) ?? ColorLib.norm(cell.color) ?? ColorLib.norm(cell.hex);
}

/**
 * A child light's colour for a parent item: its command colour, else its drawn fill; null when
 * it has none.
 * @param {Cell | undefined} cell
 * @returns {string | null}
 */
export function childColourOf(cell) {
  if (cell === undefined) return null;
  return ColorLib.norm(cell.color) ?? ColorLib.norm(cell.hex) ?? ColorLib.norm(cell.fill) ?? ColorLib.norm(cell.visualColor);
}

const childCells = (row, col) => ROWS[row].children.map((child) => State.gridEls[child]?.[col]);

function pairParentItem(type, key, value, cell) {
  const [left, right] = childCells(cell.row, cell.col);
  return { type, [key]: value, leftColor: childColourOf(left), rightColor: childColourOf(right) };
}

function peacockParentItem(cell) {
  const colors = {};
  childCells(cell.row, cell.col).forEach((child, index) => {
    const colour = childColourOf(child);
    if (colour !== null) colors[PEACOCK_COLOR_KEYS[index]] = colour;
  });
  return { type: ITEM_TYPE.PEACOCK_PARENT, colors };
}

// The wave item of a start marker with a configuration, or null. The configuration is parsed
// afresh, so that the item is the clipboard's own.
function waveItem(cell) {
  const isStart = hasMark(cell, CELL_MARK.WAVE_START_MARKER) || cell.text === WAVE_START_TEXT;
  if (!isStart || typeof cell.waveConfig !== 'string') return null;
  const parsed = parseWaveConfig(cell.waveConfig);
  if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) return null;
  const item = { type: ITEM_TYPE.WAVE, waveConfig: JSON.parse(cell.waveConfig) };
  if (Number.isInteger(cell.waveStart)) item.waveStart = cell.waveStart;
  if (Number.isInteger(cell.waveEnd)) item.waveEnd = cell.waveEnd;
  return item;
}

function waterOrLightItem(cell) {
  if (cell.waterData) return Number.isInteger(cell.water) ? { type: ITEM_TYPE.WATER, value: cell.water } : null;
  const colour = lightColourOf(cell);
  return colour === null ? null : { type: ITEM_TYPE.LIGHT, color: colour };
}

/**
 * The cell clipboard's item of one cell, or null.
 * @param {Cell} cell
 * @returns {ClipItem | null}
 */
export function cellClipItem(cell) {
  if (showsA(cell)) {
    const moduleNum = moduleNumberOf(cell.row);
    if (moduleNum !== null) return pairParentItem(ITEM_TYPE.MODULE_PARENT, 'moduleNum', moduleNum, cell);
    const label = ROWS[cell.row].label;
    if (LIGHTING_PARENT_LABELS.includes(label)) return pairParentItem(ITEM_TYPE.LIGHTING_PARENT, 'parentLabel', label, cell);
    return null;
  }
  if (isImportedStep(cell)) return { type: ITEM_TYPE.IMPORT, waveCtl: typeof cell.waveCtl === 'string' ? cell.waveCtl : '' };
  return waveItem(cell) ?? waterOrLightItem(cell);
}

/**
 * The range copy's item of one cell (without its row and column), or null.
 * @param {Cell} cell
 * @returns {ClipItem | null}
 */
export function rangeClipItem(cell) {
  if (showsA(cell)) {
    const moduleNum = moduleNumberOf(cell.row);
    if (moduleNum !== null) return pairParentItem(ITEM_TYPE.MODULE_PARENT, 'moduleNum', moduleNum, cell);
    return cell.row === PEACOCK_LIGHTS_ROW ? peacockParentItem(cell) : null;
  }
  return waveItem(cell) ?? waterOrLightItem(cell);
}

/**
 * The cell clipboard of a rectangle: `h` rows of `w` items, in row order.
 * @param {import('./selection-bounds.js').Bounds} bounds
 * @returns {CellClipboard}
 */
export function copyRectangle({ r0, r1, c0, c1 }) {
  const data = [];
  for (let row = r0; row <= r1; row += 1) {
    const cells = State.gridEls[row];
    const items = [];
    for (let col = c0; col <= c1; col += 1) {
      const cell = cells?.[col];
      items.push(cell === undefined ? null : cellClipItem(cell));
    }
    data.push(items);
  }
  return { w: c1 - c0 + 1, h: r1 - r0 + 1, data };
}

/**
 * Copies the active selection into `State.clip`; answers the clipboard, or null without a
 * selection (the clipboard is then left as it was).
 * @returns {CellClipboard | null}
 */
export function copySelection() {
  const bounds = selectionBounds();
  if (bounds === null) return null;
  State.clip = copyRectangle(bounds);
  return State.clip;
}

/**
 * The range copy of columns a … b (either order): for every row in grid order (but rows whose
 * column 0 cell is an imported step), the items of its cells in column order.
 * @param {number} a
 * @param {number} b
 * @returns {RangeRecord}
 */
export function copyRange(a, b) {
  const columnCount = State.gridEls[0]?.length ?? 0;
  const startCol = Math.max(0, Math.min(a, b));
  const endCol = Math.max(a, b);
  const last = Math.min(endCol, columnCount - 1);
  const cells = [];
  for (let row = 0; row < State.gridEls.length; row += 1) {
    const rowCells = State.gridEls[row];
    if (rowCells[0] !== undefined && isImportedStep(rowCells[0])) continue;
    for (let col = startCol; col <= last; col += 1) {
      const item = rangeClipItem(rowCells[col]);
      if (item === null) continue;
      item.row = row;
      item.col = col;
      cells.push(item);
    }
  }
  return { startCol, endCol, cells };
}
