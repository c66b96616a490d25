// The swatch grid of the palette window as data: 72 swatches in 6 columns and 12 rows, the
// first 16 locked to fixed colours, the other 56 user slots. A slot is one of
//   { kind: 'locked', hex, name }   a fixed colour (swatches 0–15)
//   { kind: 'blank' }                an empty user slot
//   { kind: 'solid', hex, name }     a user colour; `name` is shown in its tooltip, null when none
//   { kind: 'gradient', start, end } a user gradient swatch
// with every colour in the canonical "#RRGGBB" form. Pure: no DOM, no storage.
import { ColorLib } from '../lib/color.js';
import { getColorNameFromHex } from '../lib/crayola.js';

export const SWATCH_COLUMNS = 6;
export const SWATCH_ROWS = 12;
export const SWATCH_COUNT = SWATCH_COLUMNS * SWATCH_ROWS;

// [hex, name] of the locked swatches, in grid order.
const LOCKED_TABLE = [
  ['000000', 'Off'],
  ['FF0000', 'Red'],
  ['FFA500', 'Orange'],
  ['FFFF00', 'Yellow'],
  ['00FF00', 'Green'],
  ['0000FF', 'Blue'],
  ['8B00FF', 'Indigo'],
  ['EE82EE', 'Light Violet'],
  ['FF00FF', 'Magenta'],
  ['00FFFF', 'Cyan'],
  ['F5276C', 'Hot Pink'],
  ['00FF7F', 'Spring Green'],
  ['90EE90', 'Light Green'],
  ['FFCC99', 'Light Orange'],
  ['FFFFFF', 'White'],
  ['FFE4B5', 'Incandescent'],
];

/** @type {ReadonlyArray<Readonly<{ kind: 'locked', hex: string, name: string }>>} */
export const LOCKED_SWATCHES = Object.freeze(
  LOCKED_TABLE.map(([hex, name]) => Object.freeze({ kind: 'locked', hex: `#${hex}`, name })),
);

// The first user slot; every index below it is locked.
export const FIRST_USER_SLOT = LOCKED_SWATCHES.length;

export const BLANK_SLOT = Object.freeze({ kind: 'blank' });

/**
 * Whether swatch `index` is one of the locked ones.
 * @param {number} index
 * @returns {boolean}
 */
export function isLockedIndex(index) {
  return Number.isInteger(index) && index >= 0 && index < FIRST_USER_SLOT;
}

/**
 * A solid user slot, or null when `colour` is not a colour. Its name is the given one, else the
 * Crayola name of exactly this colour, else none.
 * @param {unknown} colour
 * @param {string | null} [name]
 */
export function solidSlot(colour, name = null) {
  const hex = ColorLib.norm(colour);
  if (hex === null) return null;
  return Object.freeze({ kind: 'solid', hex, name: name || getColorNameFromHex(hex) });
}

/**
 * A gradient swatch, or null when either end is not a colour.
 * @param {unknown} start
 * @param {unknown} end
 */
export function gradientSlot(start, end) {
  const from = ColorLib.norm(start);
  const to = ColorLib.norm(end);
  return from === null || to === null ? null : Object.freeze({ kind: 'gradient', start: from, end: to });
}

/**
 * The 72 swatches of a fresh grid: the locked colours, then blank user slots.
 * @returns {object[]}
 */
export function freshSwatches() {
  return Array.from({ length: SWATCH_COUNT }, (_, index) => (isLockedIndex(index) ? LOCKED_SWATCHES[index] : BLANK_SLOT));
}

/**
 * "<name> (#RRGGBB)" when there is a name, else the colour alone.
 * @param {string} hex
 * @param {string | null} name
 */
export function namedColourText(hex, name) {
  return name ? `${name} (${hex})` : hex;
}

/**
 * The tooltip a swatch shows.
 * @param {any} slot
 * @returns {string}
 */
export function swatchTooltip(slot) {
  switch (slot.kind) {
    case 'locked':
      return `${slot.name} (${slot.hex}) | Locked`;
    case 'solid':
      return namedColourText(slot.hex, slot.name);
    case 'gradient':
      return `Gradient: ${slot.start} → ${slot.end}`;
    default:
      return 'Blank';
  }
}

/**
 * The colour a click on the swatch makes current: a gradient's start colour; none for a blank.
 * @param {any} slot
 * @returns {string | null}
 */
export function swatchColour(slot) {
  if (slot.kind === 'gradient') return slot.start;
  return slot.kind === 'blank' ? null : slot.hex;
}
