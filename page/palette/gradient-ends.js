// The two gradient ends of the palette window as a small model: each end is never set (null),
// emptied by a right click, or a colour. An emptied end reads as black wherever it is used
// (applying, saving a swatch), so one emptied end never means two colours.
import { ColorLib } from '../lib/color.js';

export const EMPTIED = 'emptied';
export const EMPTIED_COLOUR = '#000000';
export const END = Object.freeze({ START: 'start', END: 'end' });
// What the drops and the preview draw for an end without a colour.
export const EMPTY_DROP_DRAWN = '#2f2f2f';
export const PREVIEW_EMPTY = Object.freeze({ [END.START]: '#777777', [END.END]: '#BBBBBB' });
export const END_KEYS = Object.freeze({ [END.START]: 'palette.startHex.v1', [END.END]: 'palette.endHex.v1' });

/**
 * @typedef {string | null} EndValue a canonical colour, EMPTIED, or null (never set)
 */

/**
 * The colour an end stands for: its colour, black when emptied, null when never set.
 * @param {EndValue} value
 * @returns {string | null}
 */
export function endColour(value) {
  if (value === EMPTIED) return EMPTIED_COLOUR;
  return ColorLib.norm(value);
}

/**
 * The colour an end is drawn with in the preview.
 * @param {EndValue} value
 * @param {string} which END.START or END.END
 * @returns {string}
 */
export function previewColour(value, which) {
  return ColorLib.norm(value) ?? PREVIEW_EMPTY[which];
}

/**
 * The ends exchanged; when neither holds anything, null (nothing to swap).
 * @param {{ start: EndValue, end: EndValue }} ends
 * @returns {{ start: EndValue, end: EndValue } | null}
 */
export function swapEnds({ start, end }) {
  if (start === null && end === null) return null;
  return { start: end, end: start };
}
