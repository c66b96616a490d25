// Painting light cells and the rules the command generator depends on: a painted cell becomes a
// command point, overwriting a colour re-commands the colour that follows, a light group shows
// the `A` mark while any of its children is lit, and a module's own colour is re-commanded where
// its children's colours end. Pure: the editor wraps these mutations in the edit entry point.
import { ColorLib } from '../lib/color.js';
import { getColorNameFromHex } from '../lib/crayola.js';
import { ROWS, ROW_KIND, CATEGORY } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, cellForEdit, hasMark, isSharedEmpty, removeMark } from './cell-record.js';
import { OUTPUT_BY_ROW, OUTPUT_KIND } from './light-outputs.js';
import { State } from './state.js';

/** @typedef {import('./cell-record.js').Cell} Cell */

const BLACK = '#000000';
const WARNING_MARK = '⚠️';
const GRADIENT_BORDER_MARKS = [CELL_MARK.GRADIENT_START, CELL_MARK.GRADIENT_MIDDLE, CELL_MARK.GRADIENT_END];
// The `A` mark is recomputed over these columns after a show is loaded.
export const LOADED_A_MARK_COLUMNS = 36;

// How each light group decides its `A` mark: modules and Peacock Lights keep a colour of their
// own over lit children; "Spout/Helix" and "Dove" always give way to them.
const GROUP_RULE = Object.freeze({ KEEPS_OWN_COLOUR: 'keeps-own-colour', PAIR: 'pair' });
const PAIR_GROUPS = new Set(['Spout/Helix', 'Dove']);

/**
 * The light groups: { row, children, rule, isModule }.
 * @type {ReadonlyArray<Readonly<{ row: number, children: readonly number[], rule: string, isModule: boolean }>>}
 */
export const LIGHT_GROUPS = Object.freeze(ROWS
  .filter((row) => row.kind === ROW_KIND.LIGHT_GROUP)
  .map((row) => Object.freeze({
    row: row.index,
    children: row.children,
    rule: PAIR_GROUPS.has(row.label) ? GROUP_RULE.PAIR : GROUP_RULE.KEEPS_OWN_COLOUR,
    isModule: OUTPUT_BY_ROW.get(row.index)?.kind === OUTPUT_KIND.MODULE,
  })));

const GROUP_OF_CHILD = new Map(LIGHT_GROUPS.flatMap((group) => group.children.map((child) => [child, group])));
const GROUP_BY_ROW = new Map(LIGHT_GROUPS.map((group) => [group.row, group]));

/**
 * The light group whose child row `row` is, or null.
 * @param {number} row
 */
export const groupOfChildRow = (row) => GROUP_OF_CHILD.get(row) ?? null;

/**
 * Whether the row's cells hold light colours: a group, a child of one, or a green row.
 * @param {number} row
 * @returns {boolean}
 */
export const isLightRow = (row) => OUTPUT_BY_ROW.has(row);

const showsA = (cell) => cell.text === MARK_LOOK.A.text;
const hasGradientBorder = (cell) => GRADIENT_BORDER_MARKS.some((mark) => hasMark(cell, mark));

/**
 * The colour a cell shows, canonical, or null: its command colour, else what is drawn on it.
 * A cell showing the `A` mark has no colour of its own.
 * @param {Cell | undefined} cell
 * @returns {string | null}
 */
export function shownColour(cell) {
  if (cell === undefined || showsA(cell)) return null;
  return ColorLib.norm(cell.color) ?? ColorLib.norm(cell.fill) ?? ColorLib.norm(cell.visualColor);
}

/**
 * A colour counts as lit when it is present and not black.
 * @param {unknown} colour
 * @returns {boolean}
 */
export function isLitColour(colour) {
  const canonical = ColorLib.norm(colour);
  return canonical !== null && canonical !== BLACK;
}

const isLitCell = (cell) => isLitColour(shownColour(cell));

/**
 * The tooltip of a painted cell: its Crayola name and the colour, or the colour alone.
 * @param {string} colour canonical
 * @param {string | null} [name]
 * @returns {string}
 */
export function colourTooltip(colour, name = null) {
  const known = name ?? getColorNameFromHex(colour);
  return known === null ? colour : `${known} (${colour})`;
}

// Makes the cell a command point for `colour` (canonical).
function commandColour(cell, colour) {
  cell.color = colour;
  cell.hex = colour.slice(1);
}

// The colour replaces a mark's fill, so that what is drawn is the painted colour.
function drawColour(cell, colour) {
  if (cell.fill !== undefined) cell.fill = colour;
}

/**
 * Whether paint() accepts the cell: a light cell outside column 0.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function isPaintable(cell) {
  return cell.col !== 0 && !cell.waterData && ROWS[cell.row].category !== CATEGORY.WATER && isLightRow(cell.row);
}

// The cell and, for a child row, the group cells of its column that its colour may change.
const withGroupCells = (cell) => (groupOfChildRow(cell.row) === null
  ? [cell]
  : [cell, ...LIGHT_GROUPS.map((group) => cellForEdit(group.row, cell.col))]);

/**
 * Every cell paint(cell, …) may change, for the undo record: the cell, the group cells of its
 * column and the next cell of its row.
 * @param {Cell} cell
 * @returns {Cell[]}
 */
export function cellsTouchedByPaint(cell) {
  const next = cellForEdit(cell.row, cell.col + 1);
  return next === undefined ? withGroupCells(cell) : [...withGroupCells(cell), next];
}

/**
 * Every cell setCommandPoint(cell, …) may change, for the undo record.
 * @param {Cell} cell
 * @returns {Cell[]}
 */
export const cellsTouchedByCommandPoint = withGroupCells;

/**
 * Makes a light cell a command point for a colour, without the rest of paint(): the group rows
 * of its column follow a child.
 * @param {Cell} cell
 * @param {string} colour
 * @returns {boolean}
 */
export function setCommandPoint(cell, colour) {
  const canonical = ColorLib.norm(colour);
  if (canonical === null || cell.waterData) return false;
  commandColour(cell, canonical);
  drawColour(cell, canonical);
  if (groupOfChildRow(cell.row) !== null) updateGroupRows(cell.col);
  return true;
}

/**
 * Paints a light cell with a colour. Answers false, changing nothing, for a cell that cannot be
 * painted or a value that is not a colour.
 * @param {Cell} cell
 * @param {string} colour
 * @returns {boolean}
 */
export function paint(cell, colour) {
  const canonical = ColorLib.norm(colour);
  if (canonical === null || !isPaintable(cell)) return false;
  // A group painted directly shows its own colour: its `A` mark gives way like the warning mark.
  removeAMark(cell);
  if (typeof cell.text === 'string' && cell.text.includes(WARNING_MARK)) {
    cell.text = cell.text.replace(WARNING_MARK, '');
    if (cell.text === '') delete cell.text;
  }
  const before = shownColour(cell);
  const next = State.gridEls[cell.row][cell.col + 1];
  if (before !== null && before !== canonical && next !== undefined) {
    // The colour that followed the overwritten one must still be commanded where it starts.
    const following = shownColour(next);
    if (following !== null) commandColour(next, following);
  }
  commandColour(cell, canonical);
  drawColour(cell, canonical);
  for (const mark of GRADIENT_BORDER_MARKS) removeMark(cell, mark);
  delete cell.gradientData;
  cell.title = colourTooltip(canonical);
  if (groupOfChildRow(cell.row) !== null) updateGroupRows(cell.col);
  return true;
}

/**
 * Gives a cell a colour and the tooltip of its name: `name`, else its Crayola name.
 * @param {Cell} cell
 * @param {string} colour
 * @param {string | null} [name]
 * @returns {boolean}
 */
export function setCellColorWithTooltip(cell, colour, name = null) {
  const canonical = ColorLib.norm(colour);
  if (canonical === null) return false;
  cell.color = canonical;
  drawColour(cell, canonical);
  cell.title = colourTooltip(canonical, name);
  return true;
}

/**
 * Paints a "Spout/Helix" or "Dove" group cell and its children's cells of the same column; the
 * children carry the colour without being command points of their own.
 * @param {Cell} groupCell
 * @param {string} colour
 * @param {string | null} [name]
 * @returns {boolean}
 */
export function paintPairGroup(groupCell, colour, name = null) {
  if (!setCellColorWithTooltip(groupCell, colour, name)) return false;
  for (const child of ROWS[groupCell.row].children) {
    const cell = cellForEdit(child, groupCell.col);
    setCellColorWithTooltip(cell, colour, name);
    if (cell.col !== 0) delete cell.hex;
  }
  return true;
}

/**
 * Whether the group row is "Spout/Helix" or "Dove", painted with its children.
 * @param {number} row
 * @returns {boolean}
 */
export const isPairGroupRow = (row) => LIGHT_GROUPS.some((group) => group.row === row && group.rule === GROUP_RULE.PAIR);

function showAMark(cell) {
  Object.assign(cell, MARK_LOOK.A);
  delete cell.color;
  delete cell.hex;
}

function removeAMark(cell) {
  if (!showsA(cell)) return;
  delete cell.text;
  delete cell.fill;
  delete cell.textColor;
  if (cell.visualColor === MARK_LOOK.A.fill) delete cell.visualColor;
}

/**
 * Recomputes one group's cell at column `col` from its children.
 * @param {{ row: number, children: readonly number[], rule: string }} group
 * @param {number} col
 */
function updateGroupCell(group, col) {
  const shown = State.gridEls[group.row][col];
  if (shown === undefined) return;
  const childLit = group.children.some((child) => isLitCell(State.gridEls[child][col]));
  // An empty cell stays shared unless it takes the mark.
  if (!childLit && isSharedEmpty(shown)) return;
  const cell = cellForEdit(group.row, col);
  if (group.rule === GROUP_RULE.PAIR) {
    if (childLit) {
      if (!hasGradientBorder(cell)) showAMark(cell);
    } else {
      delete cell.text;
      delete cell.fill;
      delete cell.textColor;
    }
    return;
  }
  if (childLit) {
    if (!isLitColour(cell.color) && !hasGradientBorder(cell)) showAMark(cell);
  } else {
    removeAMark(cell);
  }
}

/**
 * Recomputes the `A` mark of one light group (by its row) at column `col`.
 * @param {number} groupRow
 * @param {number} col
 */
export function updateGroupRow(groupRow, col) {
  const group = GROUP_BY_ROW.get(groupRow);
  if (group !== undefined) updateGroupCell(group, col);
}

/**
 * Recomputes the `A` marks of every light group at column `col`.
 * @param {number} col
 */
export function updateGroupRows(col) {
  for (const group of LIGHT_GROUPS) updateGroupCell(group, col);
}

/**
 * After a change of cells, recomputes the groups whose children changed in a column where the
 * group cell itself was not part of the change (a change that sets the group cell decides it).
 * After a whole load, the columns at the show's start are recomputed.
 * @param {{ cells: Cell[], wholeGrid?: boolean }} change
 */
export function refreshGroupRows({ cells, wholeGrid = false }) {
  if (wholeGrid) {
    const columns = Math.min(LOADED_A_MARK_COLUMNS, State.gridEls[0]?.length ?? 0);
    for (let col = 0; col < columns; col += 1) updateGroupRows(col);
    return;
  }
  // Per group and column: 1 when the change set the group cell itself, 2 once recomputed. Flags
  // in typed arrays, as a change may hold millions of cells.
  const columnCount = State.gridEls[0]?.length ?? 0;
  const flags = new Map();
  const flagsOf = (group) => {
    let columns = flags.get(group);
    if (columns === undefined) flags.set(group, (columns = new Uint8Array(columnCount)));
    return columns;
  };
  for (const cell of cells) {
    const group = GROUP_BY_ROW.get(cell.row);
    if (group !== undefined) flagsOf(group)[cell.col] = 1;
  }
  for (const cell of cells) {
    const group = groupOfChildRow(cell.row);
    if (group === null) continue;
    const columns = flagsOf(group);
    if (columns[cell.col] !== 0) continue;
    columns[cell.col] = 2;
    updateGroupCell(group, cell.col);
  }
}

/**
 * Where the children's colours of a module end within first … last, its own colour is
 * re-commanded in the next column, unless that column shows the `A` mark.
 * @param {number} first
 * @param {number} last
 * @returns {Cell[]} the group cells made command points
 */
export function moduleTransitionRule(first, last) {
  const changed = [];
  for (const group of LIGHT_GROUPS) {
    if (!group.isModule) continue;
    let lastLit = -1;
    for (let col = last; col >= first && lastLit < 0; col -= 1) {
      if (group.children.some((child) => isLitCell(State.gridEls[child][col]))) lastLit = col;
    }
    const after = lastLit < 0 ? undefined : State.gridEls[group.row][lastLit + 1];
    if (after === undefined || showsA(after)) continue;
    const own = ColorLib.norm(after.color) ?? ColorLib.norm(after.fill) ?? ColorLib.norm(after.visualColor);
    if (own === null) continue;
    commandColour(after, own);
    changed.push(after);
  }
  return changed;
}
