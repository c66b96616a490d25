// Colouring whole spans of light rows at once: a gradient between two colours across the
// selected columns, a fade up from black to a colour or down from it, and a fill with one colour.
// Each is one undoable edit through the edit entry point; the before images are taken before
// anything (a gradient mark included) is cleared. A rectangle that cuts an existing gradient run
// re-marks the pieces left outside it, so no run is left with a middle or end but no start.
import { ColorLib } from '../lib/color.js';
import { ROWS, CATEGORY } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, hasMark, addMark, ownCellIn, removeMark } from './cell-record.js';
import { State } from './state.js';
import { editManyCells } from './cell-edit.js';
import {
  LIGHT_GROUPS, colourTooltip, groupOfChildRow, isLightRow, isPairGroupRow, paint, shownColour,
  updateGroupRows, moduleTransitionRule,
} from './light-painting.js';

/** @typedef {import('./cell-record.js').Cell} Cell */
/** @typedef {import('./selection-bounds.js').Bounds} Bounds */
/** @typedef {{ ok: true, count: number } | { ok: false, message: string | null }} SpanResult */

const BLACK = '#000000';
const RUN_MARKS = [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END];
const ALL_GRADIENT_MARKS = [...RUN_MARKS, CELL_MARK.GRADIENT_UNDERLINE];

export const GRADIENT_MESSAGES = Object.freeze({
  column0Gradient: 'Column 0 (00:00.0) is the initialization column and cannot be modified with gradients.',
  noColour: 'Please select a color first.\n\nClick a color swatch in the palette or enter a hex color.',
  noSelection: 'Please select cells first.\n\nClick and drag to select cells in the grid.',
  column0Fade: 'Column 0 (00:00.0) is the initialization column and cannot be modified.',
  waterRows: 'Fade can only be applied to lights.\n\nPlease select only light rows (not water).',
  invalidHex: (text) => `"${text}" is not a valid hex color.\n\nEnter six hexadecimal digits, for example FF8800.`,
});

export const FADE = Object.freeze({ UP: 'up', DOWN: 'down' });
const FADE_DESCRIPTION = Object.freeze({ [FADE.UP]: 'Fade Up', [FADE.DOWN]: 'Fade Down' });

/**
 * The colour at `t` (0…1) between two colours, each channel rounded (half up), "#RRGGBB".
 * @param {string} start
 * @param {string} end
 * @param {number} t
 * @returns {string}
 */
export function mixColour(start, end, t) {
  const from = ColorLib.hexToRgb(start);
  const to = ColorLib.hexToRgb(end);
  if (from === null || to === null) throw new Error(`not a colour: ${start} → ${end}`);
  const channel = (a, b) => Math.round(a + (b - a) * t).toString(16).padStart(2, '0');
  return `#${channel(from.r, to.r)}${channel(from.g, to.g)}${channel(from.b, to.b)}`.toUpperCase();
}

/**
 * The colours of a span of `count` columns from start to end (t = i ÷ (count − 1); one column
 * takes the start colour).
 * @param {string} start
 * @param {string} end
 * @param {number} count
 * @returns {string[]}
 */
export function spanColours(start, end, count) {
  return Array.from({ length: count }, (_, i) => mixColour(start, end, count === 1 ? 0 : i / (count - 1)));
}

/**
 * The fade's colour from the hex entry's text (a missing "#" added), else the current colour.
 * Answers { colour } or { message } for invalid text or no colour at all.
 * @param {string} entryText
 * @param {unknown} activeColour
 * @returns {{ colour: string } | { message: string }}
 */
export function fadeColourFrom(entryText, activeColour) {
  const text = String(entryText ?? '').trim();
  if (text !== '') {
    const colour = ColorLib.norm(text.startsWith('#') ? text : `#${text}`);
    return colour === null || text.replace('#', '').length !== 6 ? { message: GRADIENT_MESSAGES.invalidHex(text) } : { colour };
  }
  const colour = ColorLib.norm(activeColour);
  return colour === null ? { message: GRADIENT_MESSAGES.noColour } : { colour };
}

const rowCells = (row) => State.gridEls[row] ?? [];
const isWaterCategoryRow = (row) => ROWS[row]?.category === CATEGORY.WATER;
// Rows whose cells hold light colours: every light group ("Spout/Helix" and "Dove" have no output
// of their own), its children and the green rows.
const GROUP_ROWS = new Set(LIGHT_GROUPS.map((group) => group.row));
const isColourRow = (row) => isLightRow(row) || GROUP_ROWS.has(row);
const pairChildren = (row) => (isPairGroupRow(row) ? ROWS[row].children : []);

function clearRunMarks(cell) {
  for (const mark of ALL_GRADIENT_MARKS) removeMark(cell, mark);
  delete cell.gradientData;
}

// The cells of a row outside c0…c1 that belong to a gradient run the span cuts: the run's cells
// before c0 and after c1.
function cutRunPieces(row, c0, c1) {
  const cells = rowCells(row);
  const before = [];
  const after = [];
  const first = cells[c0];
  if (first !== undefined && (hasMark(first, CELL_MARK.GRADIENT_MIDDLE) || hasMark(first, CELL_MARK.GRADIENT_END))) {
    for (let col = c0 - 1; col >= 0; col -= 1) {
      const cell = cells[col];
      if (!RUN_MARKS.some((mark) => hasMark(cell, mark))) break;
      before.unshift(cell);
      if (hasMark(cell, CELL_MARK.GRADIENT_START)) break;
    }
  }
  const last = cells[c1];
  if (last !== undefined && (hasMark(last, CELL_MARK.GRADIENT_START) || hasMark(last, CELL_MARK.GRADIENT_MIDDLE))
    && !hasMark(last, CELL_MARK.GRADIENT_END)) {
    for (let col = c1 + 1; col < cells.length; col += 1) {
      const cell = cells[col];
      if (!hasMark(cell, CELL_MARK.GRADIENT_MIDDLE) && !hasMark(cell, CELL_MARK.GRADIENT_END)) break;
      after.push(cell);
      if (hasMark(cell, CELL_MARK.GRADIENT_END)) break;
    }
  }
  return { before, after };
}

// Marks `cells` (consecutive, one row) as a gradient run of their own.
function markRun(cells) {
  if (cells.length === 0) return;
  for (const cell of cells) for (const mark of RUN_MARKS) removeMark(cell, mark);
  const [first] = cells;
  const last = cells[cells.length - 1];
  const startColor = shownColour(first) ?? BLACK;
  const endColor = shownColour(last) ?? BLACK;
  addMark(first, CELL_MARK.GRADIENT_START);
  first.gradientData = { startCol: first.col, count: cells.length, startColor, endColor };
  for (const cell of cells.slice(1, -1)) addMark(cell, CELL_MARK.GRADIENT_MIDDLE);
  if (cells.length > 1) {
    delete last.gradientData;
    addMark(last, CELL_MARK.GRADIENT_END);
  }
}

// Every cell an operation over rows × c0…c1 may change, for the undo images: the rectangle, the
// children of "Spout/Helix" and "Dove", the cut pieces of gradient runs, the column after the
// span and the group cells of c0 … c1 + 1, each a record of its own from here on.
function touchedCells(rows, c0, c1) {
  // The rectangle's cells are distinct; only the group cells may repeat them.
  const cells = [];
  const inRows = new Set(rows);
  const pieces = new Map();
  for (const row of rows) {
    const rowOfCells = rowCells(row);
    const last = Math.min(c1 + 1, rowOfCells.length - 1);
    for (let col = c0; col <= last; col += 1) cells.push(ownCellIn(rowOfCells, col));
    const cut = cutRunPieces(row, c0, c1);
    pieces.set(row, cut);
    cells.push(...cut.before, ...cut.after.filter((cell) => cell.col > last));
  }
  for (const group of LIGHT_GROUPS) {
    if (inRows.has(group.row)) continue;
    const rowOfCells = rowCells(group.row);
    const last = Math.min(c1 + 1, rowOfCells.length - 1);
    for (let col = c0; col <= last; col += 1) cells.push(ownCellIn(rowOfCells, col));
  }
  return { cells, pieces };
}

// The rows of the span with the children of "Spout/Helix" and "Dove" that follow them.
function spanRows(r0, r1) {
  const rows = [];
  for (let row = r0; row <= r1; row += 1) rows.push(row);
  for (let row = r0; row <= r1; row += 1) for (const child of pairChildren(row)) if (child > r1) rows.push(child);
  return rows;
}

function clearSpan(rows, c0, c1, pieces) {
  for (const row of rows) {
    for (let col = c0; col <= c1; col += 1) {
      const cell = rowCells(row)[col];
      if (cell !== undefined) clearRunMarks(cell);
    }
    const cut = pieces.get(row);
    markRun(cut.before);
    markRun(cut.after);
  }
}

// A group cell coloured directly shows its colour: its `A` mark gives way.
function dropAMark(cell) {
  if (cell.text !== MARK_LOOK.A.text) return;
  delete cell.text;
  delete cell.fill;
  delete cell.textColor;
}

const hasGroupRow = (r0, r1) => LIGHT_GROUPS.some((group) => group.row >= r0 && group.row <= r1);

// Colours one cell of a span: `colour` as command and drawn colour, its tooltip, `hex`, the
// gradient border. `colour` is the stored form ("#RRGGBB"; lower case for a fade).
function colourSpanCell(cell, colour, title) {
  dropAMark(cell);
  cell.color = colour;
  if (cell.fill !== undefined) cell.fill = colour;
  cell.title = title;
  cell.hex = colour.slice(1).toUpperCase();
  addMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
}

/**
 * Applies a gradient from `startColor` to `endColor` over the selection, as one undo entry
 * "Gradient on <n> cell(s)". Without both ends nothing happens (no message).
 * @param {Bounds | null} bounds
 * @param {unknown} startColor
 * @param {unknown} endColor
 * @returns {SpanResult}
 */
export function applyGradient(bounds, startColor, endColor) {
  const start = ColorLib.norm(startColor);
  const end = ColorLib.norm(endColor);
  if (bounds === null || start === null || end === null) return { ok: false, message: null };
  const { r0, r1, c0, c1 } = bounds;
  if (c0 === 0 || c1 === 0) return { ok: false, message: GRADIENT_MESSAGES.column0Gradient };
  const n = c1 - c0 + 1;
  const colours = spanColours(start, end, n);
  const titles = colours.map((colour) => colourTooltip(colour));
  const rows = spanRows(r0, r1);
  const { cells, pieces } = touchedCells(rows, c0, c1);
  const withGroup = hasGroupRow(r0, r1);
  let count = 0;
  const targets = [];
  for (let row = r0; row <= r1; row += 1) {
    const group = groupOfChildRow(row);
    if (group !== null && group.row >= r0 && group.row <= r1) continue;
    if (!isColourRow(row) || isWaterCategoryRow(row)) continue;
    targets.push(row);
    count += n * (1 + pairChildren(row).length);
  }
  const apply = () => {
    clearSpan(rows, c0, c1, pieces);
    for (const row of targets) {
      for (const target of [row, ...pairChildren(row)]) {
        for (let i = 0; i < n; i += 1) {
          const cell = rowCells(target)[c0 + i];
          if (cell === undefined) continue;
          colourSpanCell(cell, colours[i], titles[i]);
          if (i === 0) {
            addMark(cell, CELL_MARK.GRADIENT_START);
            cell.gradientData = { startCol: c0, count: n, startColor: start, endColor: end };
          } else {
            addMark(cell, i === n - 1 ? CELL_MARK.GRADIENT_END : CELL_MARK.GRADIENT_MIDDLE);
          }
        }
      }
    }
    if (!withGroup) for (let col = c0; col <= c1; col += 1) updateGroupRows(col);
    moduleTransitionRule(c0, c1);
    return true;
  };
  if (targets.length === 0) return { ok: false, message: null };
  const ran = editManyCells('gradient', `Gradient on ${count} cell(s)`, cells, apply, { renderColumn: c1 });
  return ran ? { ok: true, count } : { ok: false, message: null };
}

/**
 * Fades the light rows of the selection up from black to `colour` or down from it to black, as
 * one undo entry "Fade Up" / "Fade Down". The selection stays.
 * @param {Bounds | null} bounds
 * @param {{ colour: string } | { message: string }} colourChoice from fadeColourFrom
 * @param {string} direction FADE.UP or FADE.DOWN
 * @returns {SpanResult}
 */
export function applyFade(bounds, colourChoice, direction) {
  if ('message' in colourChoice) return { ok: false, message: colourChoice.message };
  if (bounds === null) return { ok: false, message: GRADIENT_MESSAGES.noSelection };
  const { r0, r1, c0, c1 } = bounds;
  if (c0 === 0 || c1 === 0) return { ok: false, message: GRADIENT_MESSAGES.column0Fade };
  for (let row = r0; row <= r1; row += 1) {
    if (isWaterCategoryRow(row)) return { ok: false, message: GRADIENT_MESSAGES.waterRows };
  }
  const n = c1 - c0 + 1;
  const colours = direction === FADE.UP ? spanColours(BLACK, colourChoice.colour, n) : spanColours(colourChoice.colour, BLACK, n);
  const lowerColours = colours.map((colour) => colour.toLowerCase());
  const titles = colours.map((colour) => colourTooltip(colour));
  const rows = [];
  for (let row = r0; row <= r1; row += 1) rows.push(row);
  const { cells, pieces } = touchedCells(rows, c0, c1);
  const targets = rows.filter(isColourRow);
  if (targets.length === 0) return { ok: false, message: null };
  const withGroup = hasGroupRow(r0, r1);
  const apply = () => {
    clearSpan(rows, c0, c1, pieces);
    for (const row of targets) {
      for (let i = 0; i < n; i += 1) {
        const cell = rowCells(row)[c0 + i];
        if (cell === undefined) continue;
        colourSpanCell(cell, lowerColours[i], titles[i]);
      }
    }
    if (!withGroup) for (let col = c0; col <= c1; col += 1) updateGroupRows(col);
    moduleTransitionRule(c0, c1);
    return true;
  };
  const ran = editManyCells('gradient', FADE_DESCRIPTION[direction], cells, apply, { renderColumn: c1 });
  return ran ? { ok: true, count: targets.length * n } : { ok: false, message: null };
}

/**
 * Fills the light cells of the selection with `colour` by painting: only the first column stays
 * a command point, and where the fill ends the colour that follows is commanded again. One undo
 * entry "Fill <n> cell(s)". Without a colour or a selection nothing happens.
 * @param {Bounds | null} bounds
 * @param {unknown} colour
 * @returns {SpanResult}
 */
export function fillSelection(bounds, colour) {
  const canonical = ColorLib.norm(colour);
  if (bounds === null || canonical === null) return { ok: false, message: null };
  const { r0, r1, c0, c1 } = bounds;
  const skipChildren = hasGroupRow(r0, r1);
  const first = Math.max(c0, 1);
  const rows = [];
  for (let row = r0; row <= r1; row += 1) {
    if (skipChildren && groupOfChildRow(row) !== null) continue;
    if (isWaterCategoryRow(row) || !isColourRow(row)) continue;
    rows.push(row);
  }
  if (rows.length === 0) return { ok: false, message: null };
  const { cells } = touchedCells(rows, c0, c1);
  let count = 0;
  for (const row of rows) {
    for (let col = first; col <= c1; col += 1) {
      const cell = rowCells(row)[col];
      if (cell !== undefined && !RUN_MARKS.some((mark) => hasMark(cell, mark))) count += 1;
    }
  }
  if (count === 0) return { ok: false, message: null };
  const apply = () => {
    // The colour right of the span, read before painting (painting may change that cell).
    const following = new Map();
    for (const row of rows) {
      const right = rowCells(row)[c1 + 1];
      const shown = shownColour(right);
      if (right !== undefined && shown !== null && shown !== canonical) following.set(right, shown);
    }
    for (const row of rows) {
      for (let col = first; col <= c1; col += 1) {
        const cell = rowCells(row)[col];
        if (cell === undefined || RUN_MARKS.some((mark) => hasMark(cell, mark))) continue;
        if (!paint(cell, canonical)) continue;
        removeMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
        if (col !== first) delete cell.hex;
      }
    }
    for (const [right, shown] of following) {
      right.hex = shown.slice(1);
      right.color = shown;
    }
    for (let col = c0; col <= c1; col += 1) updateGroupRows(col);
    moduleTransitionRule(c0, c1);
    return true;
  };
  const ran = editManyCells('paint', `Fill ${count} cell(s)`, cells, apply, { renderColumn: c0 });
  return ran ? { ok: true, count } : { ok: false, message: null };
}
