// The two brightness settings of the simulator: the water brightness, a multiplier on every
// particle colour, and the background brightness, a multiplier on the background gradient.
// Both are kept as percentages 0–200 (100 = normal) in the settings store.

export const WATER_BRIGHTNESS_KEY = 'waterBrightness';
export const BACKGROUND_BRIGHTNESS_KEY = 'backgroundBrightness';
export const BRIGHTNESS_MAX_PERCENT = 200;
export const BRIGHTNESS_DEFAULT_PERCENT = 100;

/**
 * The stored percentage when it is a number in 0–200, otherwise 100.
 * @param {unknown} storedText
 * @returns {number}
 */
export function storedBrightnessPercent(storedText) {
  if (storedText === null || storedText === undefined || String(storedText).trim() === '') return BRIGHTNESS_DEFAULT_PERCENT;
  const percent = Number(storedText);
  return Number.isFinite(percent) && percent >= 0 && percent <= BRIGHTNESS_MAX_PERCENT ? percent : BRIGHTNESS_DEFAULT_PERCENT;
}

/**
 * The read-out of a percentage.
 * @param {number} percent
 * @returns {string}
 */
export function brightnessText(percent) {
  return `${Math.round(percent)}%`;
}

/**
 * The multipliers the renderer reads every frame, both at normal brightness.
 * @returns {{ water: number, background: number }}
 */
export function createBrightness() {
  return { water: 1, background: 1 };
}
