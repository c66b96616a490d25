// The complementary colours shown under the swatches: the hue turned by fixed angles, saturation
// and lightness kept. Pure.
import { ColorLib } from '../lib/color.js';

/** @type {ReadonlyArray<Readonly<{ offset: number, name: string }>>} */
export const HARMONY_OFFSETS = Object.freeze([
  { offset: 180, name: 'Complementary' },
  { offset: 150, name: 'Split Comp 1' },
  { offset: 210, name: 'Split Comp 2' },
  { offset: 120, name: 'Triadic 1' },
  { offset: 240, name: 'Triadic 2' },
  { offset: 30, name: 'Analogous' },
].map(Object.freeze));

/**
 * The six harmony colours of a colour, each { name, hex } with hex canonical; none when the
 * value is not a colour.
 * @param {unknown} colour
 * @returns {{ name: string, hex: string }[]}
 */
export function harmonyColours(colour) {
  const hex = ColorLib.norm(colour);
  if (hex === null) return [];
  const { h, s, l } = ColorLib.hexToHSL(hex);
  return HARMONY_OFFSETS.map(({ offset, name }) => ({
    name,
    hex: ColorLib.norm(ColorLib.hslToHex((h + offset) % 360, s, l)),
  }));
}

/**
 * The tooltip of a harmony swatch: "<name> (#RRGGBB)".
 * @param {{ name: string, hex: string }} entry
 */
export const harmonyTooltip = ({ name, hex }) => `${name} (${hex})`;
