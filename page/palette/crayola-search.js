// The Crayola tab's list: the built-in crayon colours, or the user's own list kept under
// "crayola.swatches", and the search that narrows it by name or colour text. Pure.
import { ColorLib } from '../lib/color.js';
import { CRAYOLA_COLORS } from '../lib/crayola.js';

/** @typedef {{ name: string, hex: string }} NamedColour */

/**
 * The list the Crayola tab shows: the stored list when it is an array whose first element has a
 * `hex` (its entries without a readable colour left out), else the built-in list.
 * @param {unknown} stored the parsed "crayola.swatches" value, or null
 * @returns {ReadonlyArray<NamedColour>}
 */
export function crayolaListFrom(stored) {
  const first = Array.isArray(stored) ? stored[0] : null;
  if (first === null || typeof first !== 'object' || first.hex === undefined || first.hex === null) return CRAYOLA_COLORS;
  return /** @type {any[]} */ (stored).flatMap((entry) => {
    const hex = entry !== null && typeof entry === 'object' ? ColorLib.norm(entry.hex) : null;
    if (hex === null) return [];
    const name = typeof entry.name === 'string' && entry.name.trim() !== '' ? entry.name.trim() : hex;
    return [{ name, hex }];
  });
}

/**
 * The entries whose name or colour text contains the search text, ignoring case; all of them for
 * an empty search.
 * @param {ReadonlyArray<NamedColour>} entries
 * @param {string} search
 * @returns {NamedColour[]}
 */
export function filterCrayola(entries, search) {
  const wanted = String(search ?? '').trim().toLowerCase();
  if (wanted === '') return [...entries];
  return entries.filter(({ name, hex }) => name.toLowerCase().includes(wanted) || hex.toLowerCase().includes(wanted));
}
