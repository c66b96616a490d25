// The light outputs of the show grid in row order, and how their cells are read when
// commands are generated: command colours, the "children active" `A` mark, gradient spans.
import { ROWS, ROW_KIND } from './grid-rows.js';
import { CELL_MARK } from './cell-record.js';
import { BLACK_HEX, LIGHTING_CODES, tableEntry } from './ctl-code-tables.js';

export { BLACK_HEX };

export const OUTPUT_KIND = Object.freeze({
  MODULE: 'module',
  MODULE_CHILD: 'module-child',
  PEACOCK_LIGHTS: 'peacock-lights',
  PEACOCK_CHILD: 'peacock-child',
  GREEN: 'green',
});

const HASH = 0x23;

/** @typedef {import('./cell-record.js').Cell} Cell */

// Colour texts already converted, and each output's commands by colour text: a show uses few
// distinct colours, so generation reuses the same strings instead of building new ones for
// every cell. Bounded, in case a show holds very many colours.
const MEMO_LIMIT = 4096;
const hexByColour = new Map();

function remember(memo, key, value) {
  if (memo.size >= MEMO_LIMIT) memo.clear();
  memo.set(key, value);
  return value;
}

/**
 * A colour as six upper-case digits without "#"; null unless it is exactly six characters
 * long once the "#" is removed.
 * @param {unknown} colour
 * @returns {string | null}
 */
export function sixDigitHex(colour) {
  if (typeof colour !== 'string') return null;
  const known = hexByColour.get(colour);
  if (known !== undefined) return known;
  const digits = colour.charCodeAt(0) === HASH ? colour.slice(1) : colour;
  return remember(hexByColour, colour, digits.length === 6 ? digits.toUpperCase() : null);
}

/**
 * The cell's command colour text ("#RRGGBB", else the bare `hex`), or undefined. A drawn
 * visual colour or a mark's fill is not a command colour.
 * @param {Cell | undefined} cell
 * @returns {string | undefined}
 */
export const commandColour = (cell) => (cell === undefined ? undefined : cell.color ?? cell.hex);

/**
 * The cell's command colour as six digits, or null when it has none.
 * @param {Cell | undefined} cell
 * @returns {string | null}
 */
export const commandHex = (cell) => sixDigitHex(commandColour(cell));

/**
 * The output's lighting command for a colour text, or null when the colour is not six digits.
 * @param {LightOutput} output
 * @param {string} colour
 * @returns {string | null}
 */
export function lightingCommandOf(output, colour) {
  const known = output.commandByColour.get(colour);
  if (known !== undefined) return known;
  const hex = sixDigitHex(colour);
  return remember(output.commandByColour, colour, hex === null ? null : output.prefix + hex);
}

/**
 * The group row shows "children active" instead of a colour of its own.
 * @param {Cell | undefined} cell
 * @returns {boolean}
 */
export function showsChildrenActive(cell) {
  return cell !== undefined && cell.text === 'A';
}

/**
 * The cell continues a gradient that its first cell already states.
 * @param {Cell} cell
 * @returns {boolean}
 */
export function continuesGradient(cell) {
  const { marks } = cell;
  return marks !== undefined && (marks.has(CELL_MARK.GRADIENT_MIDDLE) || marks.has(CELL_MARK.GRADIENT_END));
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

/**
 * Every row with a lighting code, in row order:
 * {row, label, key, kind, prefix ("017-"), parent (row index or −1), children (row indices),
 * commandByColour (memo of lightingCommandOf)}.
 * @typedef {Readonly<{
 *   row: number, label: string, key: string, kind: string, prefix: string, parent: number,
 *   children: readonly number[], commandByColour: Map<string, string | null>,
 * }>} LightOutput
 * @type {readonly LightOutput[]}
 */
export const LIGHT_OUTPUTS = Object.freeze(ROWS.flatMap((row) => {
  const code = tableEntry(LIGHTING_CODES, row.label);
  if (code === undefined) return [];
  const kind = outputKind(row);
  return [Object.freeze({
    row: row.index, label: row.label, key: outputKey(row, kind), kind, prefix: `${code}-`,
    parent: row.parent, children: row.children, commandByColour: new Map(),
  })];
}));

export const OUTPUT_BY_ROW = new Map(LIGHT_OUTPUTS.map((output) => [output.row, output]));

/**
 * The outputs of one OUTPUT_KIND, in row order.
 * @param {string} kind
 * @returns {LightOutput[]}
 */
export const outputsOfKind = (kind) => LIGHT_OUTPUTS.filter((output) => output.kind === kind);
