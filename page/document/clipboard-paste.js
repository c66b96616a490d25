// Pasting clipboard items into the grid: the cell clipboard at the selection's top-left cell
// and a range record at another column. Both run through one planner and one applier:
//
// 1. the plan walks the items in order and decides what each does on its target cell, with the
//    Spout/Helix exclusion checked against the grid as it will stand after the items before it;
// 2. the applier makes all of it one undoable step through the edit entry point, with the
//    before images of every cell the plan may change.
//
// Column 0 is never written. A paste that touches a wave range (an item or an empty item on one
// of its cells, or a pasted wave's span over it) removes that range whole, so that no range is
// left with part of its cells. The cells a pasted wave covers are the ones the wave's timer
// gives (waveTimerColumns), as for marking a range.
import { ColorLib } from '../lib/color.js';
import { State } from './state.js';
import { ROWS, WAVE_ROW, getRowLabel } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, addMark, cellForEdit, ownCellIn, removeMark } from './cell-record.js';
import { editManyCells } from './cell-edit.js';
import { applyLevel } from './water-levels.js';
import { blockingRowOf, runningActivity } from './spout-helix-exclusion.js';
import { clearImportedStep, clearWaveCell, isImportedStep, isWaveRangeCell, markWaveRange, waveRangeCells } from './wave-range.js';
import { waveTimerColumns } from './wave-config.js';
import { isStepCommand } from './fountain-cells.js';
import { colourTooltip, isLightRow, isLitColour, updateGroupRow } from './light-painting.js';
import { clearCellByKind, withGroupCells } from './cell-clearing.js';
import { invalidateCaches } from './command-cache.js';
import { ITEM_TYPE, PEACOCK_COLOR_KEYS, PEACOCK_LIGHTS_LABEL } from './clipboard-items.js';
import { selectionBounds } from './selection-bounds.js';
import { useService } from '../core/services.js';

/** @typedef {import('./cell-record.js').Cell} Cell */
/** @typedef {import('./clipboard-items.js').ClipItem} ClipItem */
/** @typedef {import('./clipboard-items.js').CellClipboard} CellClipboard */
/** @typedef {import('./clipboard-items.js').RangeRecord} RangeRecord */
/** @typedef {{ item: ClipItem | null, cell: Cell }} Placement */
/**
 * @typedef {{ changed: boolean, count: number, skipped: Cell[], refused?: string }} PasteResult
 */

export const WAVE_ROW_ONLY_MESSAGE = 'Wave cells can only be pasted into the Wave row.';
// How many refused cells the message lists before "...".
export const SKIPPED_LISTED = 6;

const GRADIENT_MARKS = [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END];

/**
 * The message about water levels refused for the Spout/Helix conflict: the count, then at most
 * six cells as "<label> @ col <col>", one per line, and "..." when there were more.
 * @param {{ row: number, col?: number }[]} skipped cells of their own (with their column)
 * @returns {string}
 */
export function pasteSkippedMessage(skipped) {
  const lines = skipped.slice(0, SKIPPED_LISTED).map(({ row, col }) => `${getRowLabel(row)} @ col ${col}`);
  if (skipped.length > SKIPPED_LISTED) lines.push('...');
  return `Cannot paste water level on ${skipped.length} cell(s) due to Spout/Helix conflict:\n${lines.join('\n')}`;
}

// ---- what a cell takes ----------------------------------------------------------------------

const isLightTarget = (cell) => cell.col > 0 && !cell.waterData && isLightRow(cell.row);

/**
 * Gives a light cell a pasted colour: command colour, hex and the colour's name as tooltip; a
 * mark's look, a drawn colour and the gradient marks give way to it.
 * @param {Cell} cell
 * @param {string} colour canonical "#RRGGBB"
 */
export function putLightColour(cell, colour) {
  if (cell.text === MARK_LOOK.A.text) {
    delete cell.text;
    delete cell.textColor;
  }
  delete cell.fill;
  delete cell.visualColor;
  delete cell.gradientData;
  for (const mark of GRADIENT_MARKS) removeMark(cell, mark);
  removeMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
  cell.color = colour;
  cell.hex = colour.slice(1);
  cell.title = colourTooltip(colour);
}

function showAMark(cell) {
  delete cell.color;
  delete cell.hex;
  delete cell.visualColor;
  Object.assign(cell, MARK_LOOK.A);
}

/**
 * The colour of step k of a gradient of `count` steps: each channel round(start + (end − start) × t),
 * t = k / (count − 1) (0 for a single step).
 * @param {string} startColor
 * @param {string} endColor
 * @param {number} count
 * @param {number} k
 * @returns {string}
 */
export function gradientStepColour(startColor, endColor, count, k) {
  const t = count > 1 ? k / (count - 1) : 0;
  const start = ColorLib.hexToRgb(startColor);
  const end = ColorLib.hexToRgb(endColor);
  const channel = (a, b) => Math.round(a + (b - a) * t);
  return ColorLib.rgbToHex(channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b));
}

const litOrNull = (colour) => (isLitColour(colour) ? ColorLib.norm(colour) : null);
const childCellsOf = (parent) => ROWS[parent.row].children.map((child) => cellForEdit(child, parent.col));

// The parent items: the group row they belong on, and the lit colour of each child.
function parentChildColours(item, parent) {
  const label = ROWS[parent.row].label;
  if (item.type === ITEM_TYPE.MODULE_PARENT) {
    return label === `Module ${item.moduleNum}` ? [litOrNull(item.leftColor), litOrNull(item.rightColor)] : null;
  }
  if (item.type === ITEM_TYPE.LIGHTING_PARENT) {
    return label === item.parentLabel ? [litOrNull(item.leftColor), litOrNull(item.rightColor)] : null;
  }
  if (label !== PEACOCK_LIGHTS_LABEL || item.colors === null || typeof item.colors !== 'object') return null;
  return PEACOCK_COLOR_KEYS.map((key) => litOrNull(Object.hasOwn(item.colors, key) ? item.colors[key] : null));
}

// ---- the Spout/Helix exclusion as the paste goes along ---------------------------------------

// Levels the plan has set (or cleared: null) so far on the rows the exclusion watches, and the
// running activity of each of those rows, recomputed when one of its levels changed.
function exclusionTracker() {
  const overrides = new Map(); // row → Map(col → level | null)
  const activity = new Map(); // row → Uint8Array
  const levelAt = (row, col) => {
    const set = overrides.get(row);
    if (set !== undefined && set.has(col)) return set.get(col) ?? undefined;
    const level = State.gridEls[row][col].water;
    return Number.isInteger(level) ? level : undefined;
  };
  return {
    blocked(cell, level) {
      const blocker = blockingRowOf(cell.row);
      if (blocker < 0 || level <= 0) return false;
      if (!activity.has(blocker)) {
        activity.set(blocker, runningActivity((col) => levelAt(blocker, col), State.gridEls[blocker].length));
      }
      return activity.get(blocker)[cell.col] === 1;
    },
    set(cell, level) {
      if (blockingRowOf(cell.row) < 0) return;
      if (!overrides.has(cell.row)) overrides.set(cell.row, new Map());
      overrides.get(cell.row).set(cell.col, level);
      activity.delete(cell.row);
    },
  };
}

// ---- planning ---------------------------------------------------------------------------------

/**
 * What the paste does, step by step: `ops` in order ({ kind, cell, … }), every cell they may
 * change (`cells`, wave ranges they touch included), the ranges removed first, the refused
 * water levels.
 * @typedef {{ kind: string, cell: Cell, endCol?: number, [field: string]: any }} PasteOp
 * @typedef {{ ops: PasteOp[], cells: Cell[], groupCells: Cell[], removedRanges: Cell[], skipped: Cell[],
 *   wavesChanged: boolean }} PastePlan
 */

/**
 * Plans the placements; see the module comment.
 * @param {Placement[]} placements
 * @returns {PastePlan}
 */
export function planPaste(placements) {
  const ops = [];
  const skipped = [];
  const touched = new Set();
  const created = new Set(); // wave row cells of ranges this paste makes
  const exclusion = exclusionTracker();
  const waveRow = State.gridEls[WAVE_ROW] ?? [];
  const touch = (cell) => touched.add(cell);

  for (const { item, cell } of placements) {
    if (cell === undefined || cell.col === 0) continue;
    if (item === null) {
      if (created.has(cell)) continue;
      if (cell.waterData) exclusion.set(cell, null);
      ops.push({ kind: 'clear', cell });
      touch(cell);
      continue;
    }
    switch (item.type) {
      case ITEM_TYPE.WATER: {
        if (!cell.waterData) break;
        if (exclusion.blocked(cell, item.value)) {
          skipped.push(cell);
          break;
        }
        exclusion.set(cell, item.value);
        ops.push({ kind: 'water', cell, level: item.value });
        touch(cell);
        break;
      }
      case ITEM_TYPE.LIGHT: {
        const colour = ColorLib.norm(item.color);
        if (colour === null || !isLightTarget(cell)) break;
        ops.push({ kind: 'light', cell, colour });
        touch(cell);
        break;
      }
      case ITEM_TYPE.WAVE: {
        if (cell.row !== WAVE_ROW || item.waveConfig === null || typeof item.waveConfig !== 'object') break;
        const endCol = Math.min(cell.col + waveTimerColumns(item.waveConfig.timer ?? 0) - 1, waveRow.length - 1);
        for (let col = cell.col; col <= endCol; col += 1) {
          const waveCell = ownCellIn(waveRow, col);
          touch(waveCell);
          created.add(waveCell);
        }
        ops.push({ kind: 'wave', cell, endCol, config: { ...item.waveConfig, startCol: cell.col } });
        break;
      }
      case ITEM_TYPE.IMPORT: {
        if (cell.row !== WAVE_ROW || created.has(cell)) break;
        const commands = String(item.waveCtl ?? '').split(' ').filter(isStepCommand).join(' ');
        ops.push({ kind: 'import', cell, commands });
        touch(cell);
        break;
      }
      case ITEM_TYPE.MODULE_PARENT:
      case ITEM_TYPE.LIGHTING_PARENT:
      case ITEM_TYPE.PEACOCK_PARENT: {
        const colours = parentChildColours(item, cell);
        if (colours === null || colours.every((colour) => colour === null)) break;
        const children = childCellsOf(cell);
        ops.push({ kind: 'parent', cell, children, colours });
        touch(cell);
        for (const child of children) if (child !== undefined) touch(child);
        break;
      }
      case ITEM_TYPE.GRADIENT: {
        const count = Number(item.count);
        const start = ColorLib.norm(item.startColor);
        const end = ColorLib.norm(item.endColor);
        if (!Number.isInteger(count) || count < 1 || start === null || end === null) break;
        const rowCells = State.gridEls[cell.row];
        const steps = [];
        for (let k = 0; k < count && cell.col + k < rowCells.length; k += 1) {
          const target = ownCellIn(rowCells, cell.col + k);
          if (!isLightTarget(target)) continue;
          steps.push({ cell: target, colour: gradientStepColour(start, end, count, k) });
          touch(target);
        }
        if (steps.length > 0) ops.push({ kind: 'gradient', cell, steps });
        break;
      }
      default:
        break;
    }
  }

  // Every range a pasted cell lies on is removed whole before the items are applied.
  const removedRanges = [];
  const seenRanges = new Set();
  for (const cell of touched) {
    if (cell.row !== WAVE_ROW || !isWaveRangeCell(cell)) continue;
    const key = Number.isInteger(cell.waveStart) ? cell.waveStart : `cell ${cell.col}`;
    if (seenRanges.has(key)) continue;
    seenRanges.add(key);
    removedRanges.push(...waveRangeCells(waveRow, cell.col));
  }
  for (const cell of removedRanges) touched.add(cell);
  const wavesChanged = removedRanges.length > 0 || ops.some((op) => op.kind === 'wave' || op.kind === 'import'
    || (op.kind === 'clear' && op.cell.row === WAVE_ROW));
  const { cells, groupCells } = withGroupCells([...touched]);
  return { ops, cells, groupCells, removedRanges, skipped, wavesChanged };
}

// ---- applying ---------------------------------------------------------------------------------

function applyOp(op, waveRow) {
  switch (op.kind) {
    case 'clear':
      clearCellByKind(op.cell);
      break;
    case 'water':
      applyLevel(op.cell, op.level);
      break;
    case 'light':
      putLightColour(op.cell, op.colour);
      break;
    case 'wave':
      for (let col = op.cell.col; col <= op.endCol; col += 1) {
        if (isImportedStep(waveRow[col])) clearImportedStep(waveRow[col]);
      }
      markWaveRange(waveRow, op.cell.col, op.endCol, op.config);
      break;
    case 'import':
      clearCellByKind(op.cell);
      if (op.commands !== '') op.cell.waveCtl = op.commands;
      op.cell.text = MARK_LOOK.IMPORT.text;
      op.cell.textColor = '#FFFFFF';
      addMark(op.cell, CELL_MARK.IMPORT_MARKED);
      break;
    case 'parent':
      showAMark(op.cell);
      op.children.forEach((child, k) => {
        if (child !== undefined && op.colours[k] !== null) putLightColour(child, op.colours[k]);
      });
      break;
    case 'gradient':
      for (const { cell, colour } of op.steps) {
        putLightColour(cell, colour);
        addMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
      }
      break;
    default:
      break;
  }
}

/**
 * Applies a plan as one undoable step. Answers whether anything was applied.
 * @param {PastePlan} plan
 * @param {string} type
 * @param {string} description
 * @returns {boolean}
 */
export function applyPastePlan(plan, type, description) {
  if (plan.ops.length === 0 && plan.removedRanges.length === 0) return false;
  const waveRow = State.gridEls[WAVE_ROW] ?? [];
  let rightmost = 0;
  for (const op of plan.ops) rightmost = Math.max(rightmost, op.endCol ?? op.cell.col);
  if (plan.removedRanges.length > 0) useService('WaveAnimationAPI').stopWaveAnimation();
  const changed = editManyCells(type, description, plan.cells, () => {
    for (const cell of plan.removedRanges) clearWaveCell(cell);
    for (const op of plan.ops) applyOp(op, waveRow);
    for (const cell of plan.groupCells) updateGroupRow(cell.row, cell.col);
  }, { renderColumn: rightmost });
  if (changed && plan.wavesChanged) invalidateCaches();
  return changed;
}

// ---- the cell clipboard -------------------------------------------------------------------------

/**
 * The placements of a cell clipboard anchored at (r0, c0): item (i, j) on cell (r0 + i, c0 + j).
 * Targets beyond the grid, and below the "Back Row", are left out; after a gradient item the
 * next count − 1 items of its row are skipped. Answers null when a wave item would land outside
 * the wave row.
 * @param {CellClipboard} clip
 * @param {number} r0
 * @param {number} c0
 * @returns {Placement[] | null}
 */
export function cellPastePlacements(clip, r0, c0) {
  const placements = [];
  const lastRow = State.maxRowIndex >= 0 ? State.maxRowIndex : State.gridEls.length - 1;
  for (let i = 0; i < clip.data.length; i += 1) {
    const items = Array.isArray(clip.data[i]) ? clip.data[i] : [];
    for (const item of items) {
      if (item?.type === ITEM_TYPE.WAVE && r0 + i !== WAVE_ROW) return null;
    }
    const rowCells = r0 + i <= lastRow ? State.gridEls[r0 + i] : undefined;
    for (let j = 0; j < items.length; j += 1) {
      const item = items[j] ?? null;
      const cell = rowCells === undefined ? undefined : ownCellIn(rowCells, c0 + j);
      if (cell !== undefined) placements.push({ item, cell });
      if (item?.type === ITEM_TYPE.GRADIENT && Number.isInteger(item.count) && item.count > 1) j += item.count - 1;
    }
  }
  return placements;
}

/**
 * Pastes the cell clipboard at the active selection's top-left cell: one undoable step "Paste
 * <n> cell(s)", then the refused water levels are told. Without a selection or a clipboard
 * nothing happens.
 * @returns {PasteResult}
 */
export function pasteClipboard() {
  const bounds = selectionBounds();
  const clip = State.clip;
  if (bounds === null || clip === null || !Array.isArray(clip?.data)) return { changed: false, count: 0, skipped: [] };
  const placements = cellPastePlacements(clip, bounds.r0, bounds.c0);
  const dialog = useService('dialog');
  if (placements === null) {
    dialog.alert(WAVE_ROW_ONLY_MESSAGE);
    return { changed: false, count: 0, skipped: [], refused: WAVE_ROW_ONLY_MESSAGE };
  }
  const plan = planPaste(placements);
  const count = plan.ops.length;
  const changed = applyPastePlan(plan, 'paste', `Paste ${count} cell(s)`);
  if (plan.skipped.length > 0) dialog.alert(pasteSkippedMessage(plan.skipped));
  return { changed, count, skipped: plan.skipped };
}

// ---- the range copy -----------------------------------------------------------------------------

/**
 * The range's width in columns.
 * @param {RangeRecord} record
 * @returns {number}
 */
export const rangeWidth = (record) => record.endCol - record.startCol + 1;

/**
 * The placements of a range record pasted at `targetCol`: each item on its row, its column moved
 * by targetCol − startCol; items landing beyond the grid are left out.
 * @param {RangeRecord} record
 * @param {number} targetCol
 * @returns {Placement[]}
 */
export function rangePlacements(record, targetCol) {
  const offset = targetCol - record.startCol;
  const placements = [];
  for (const item of record.cells) {
    const cell = cellForEdit(item.row, item.col + offset);
    if (cell !== undefined) placements.push({ item, cell });
  }
  return placements;
}

/**
 * What a range paste at `targetCol` would do: refused when it would reach past column
 * totalCols − 1, else how many items it holds and how many target cells hold a level, a fill or
 * a command colour already.
 * @param {RangeRecord} record
 * @param {number} targetCol
 * @returns {{ fits: boolean, lastColumn: number, width: number, items: number, overwrites: number }}
 */
export function rangePastePreview(record, targetCol) {
  const width = rangeWidth(record);
  const lastColumn = State.totalCols - 1;
  if (targetCol + width - 1 > lastColumn) return { fits: false, lastColumn, width, items: record.cells.length, overwrites: 0 };
  let overwrites = 0;
  for (const { cell } of rangePlacements(record, targetCol)) {
    if (cell.water !== undefined || cell.fill !== undefined || cell.visualColor !== undefined || cell.color !== undefined) {
      overwrites += 1;
    }
  }
  return { fits: true, lastColumn, width, items: record.cells.length, overwrites };
}

/**
 * The question before a range paste.
 * @param {{ width: number, items: number, overwrites: number }} preview
 * @returns {string}
 */
export function rangePasteQuestion({ width, items, overwrites }) {
  return overwrites > 0
    ? `This will overwrite ${overwrites} existing cell(s). Continue?`
    : `Paste ${items} cell(s) across ${width} column(s)?`;
}

/**
 * Lays a range record's items over the grid at `targetCol` (nothing else is cleared): one
 * undoable step "Paste Range <n> cell(s)", then the refused water levels are told.
 * @param {RangeRecord} record
 * @param {number} targetCol
 * @returns {PasteResult}
 */
export function pasteRange(record, targetCol) {
  const plan = planPaste(rangePlacements(record, targetCol).filter(({ item }) => item !== null));
  const count = plan.ops.length;
  const changed = applyPastePlan(plan, 'paste-range', `Paste Range ${count} cell(s)`);
  if (plan.skipped.length > 0) useService('dialog').alert(pasteSkippedMessage(plan.skipped));
  return { changed, count, skipped: plan.skipped };
}
