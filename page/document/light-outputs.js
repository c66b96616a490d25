// The light outputs of the show grid in row order, and how their cells are read when
// commands are generated: command colours, the "children active" `A` mark, gradient spans.
import { ROWS, ROW_KIND } from './grid-rows.js';
import { CELL_MARK, hasMark } from './cell-record.js';
import { LIGHTING_CODES, tableEntry } from './ctl-code-tables.js';

export const BLACK_HEX = '000000';

export const OUTPUT_KIND = Object.freeze({
  MODULE: 'module',
  MODULE_CHILD: 'module-child',
  PEACOCK_LIGHTS: 'peacock-lights',
  PEACOCK_CHILD: 'peacock-child',
  GREEN: 'green',
});

const HASH = 0x23;

// A colour as six upper-case digits without "#"; null unless it is exactly six characters
// long once the "#" is removed.
export function sixDigitHex(colour) {
  if (typeof colour !== 'string') return null;
  const digits = colour.charCodeAt(0) === HASH ? colour.slice(1) : colour;
  return digits.length === 6 ? digits.toUpperCase() : null;
}

// The cell's command colour as six digits, or null when it has none. A drawn visual colour
// or a mark's fill is not a command colour.
export function commandHex(cell) {
  return cell === undefined ? null : sixDigitHex(cell.color ?? cell.hex);
}

// The group row shows "children active" instead of a colour of its own.
export function showsChildrenActive(cell) {
  return cell !== undefined && cell.text === 'A';
}

// The cell continues a gradient that its first cell already states.
export function continuesGradient(cell) {
  return hasMark(cell, CELL_MARK.GRADIENT_MIDDLE) || hasMark(cell, CELL_MARK.GRADIENT_END);
}

function outputKind(row) {
  if (row.marks.includes('moduleChild')) return OUTPUT_KIND.MODULE_CHILD;
  if (row.marks.includes('peacockChild')) return OUTPUT_KIND.PEACOCK_CHILD;
  if (row.kind !== ROW_KIND.LIGHT_GROUP) return OUTPUT_KIND.GREEN;
  return ROWS[row.children[0]].marks.includes('moduleChild') ? OUTPUT_KIND.MODULE : OUTPUT_KIND.PEACOCK_LIGHTS;
}

// The output key of a row: its label, except that Peacock child "Light k" is Peacock Light k.
function outputKey(row, kind) {
  if (kind !== OUTPUT_KIND.PEACOCK_CHILD) return row.label;
  return `Peacock Light ${ROWS[row.parent].children.indexOf(row.index) + 1}`;
}

// Every row with a lighting code, in row order:
// {row, label, key, kind, prefix ("017-"), parent (row index or −1), children (row indices)}.
export const LIGHT_OUTPUTS = Object.freeze(ROWS.flatMap((row) => {
  const code = tableEntry(LIGHTING_CODES, row.label);
  if (code === undefined) return [];
  const kind = outputKind(row);
  return [Object.freeze({
    row: row.index, label: row.label, key: outputKey(row, kind), kind, prefix: `${code}-`,
    parent: row.parent, children: row.children,
  })];
}));

export const OUTPUT_BY_ROW = new Map(LIGHT_OUTPUTS.map((output) => [output.row, output]));

export const outputsOfKind = (kind) => LIGHT_OUTPUTS.filter((output) => output.kind === kind);
