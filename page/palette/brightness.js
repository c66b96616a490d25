// The brightness control's arithmetic: the current colour is the base colour with every channel
// scaled by brightness ÷ 100 and rounded half up. Pure.
import { ColorLib } from '../lib/color.js';

export const FULL_BRIGHTNESS = 100;

/**
 * A brightness from user input, held to 0…100; null when the input is not a number.
 * @param {unknown} value
 * @returns {number | null}
 */
export function clampBrightness(value) {
  if (value === '' || value === null || value === undefined) return null;
  const number = Number(value);
  if (!Number.isFinite(number)) return null;
  return Math.min(FULL_BRIGHTNESS, Math.max(0, number));
}

/**
 * The base colour at the given brightness, in canonical form; null when `base` is not a colour.
 * @param {unknown} base
 * @param {number} brightness 0…100
 * @returns {string | null}
 */
export function applyBrightness(base, brightness) {
  const rgb = ColorLib.hexToRgb(base);
  if (rgb === null) return null;
  // The product is an integer, so a half (…50 ÷ 100) is exact and Math.round takes it upwards.
  const scale = (channel) => Math.round((channel * brightness) / FULL_BRIGHTNESS);
  return ColorLib.rgbToHex(scale(rgb.r), scale(rgb.g), scale(rgb.b));
}
