// The palette window's sizes and place. Pure: the size steps and the base dimensions they scale,
// where a stored position shows the window, and the clamp that keeps it inside the page.

// The size button's steps, in cycle order; every start begins at the first.
export const SIZE_STEPS = Object.freeze([
  { factor: 1.1, label: 'Default' },
  { factor: 1.2, label: '+10%' },
  { factor: 1.3, label: '+20%' },
  { factor: 1.4, label: '+30%' },
].map(Object.freeze));

// Dimensions in px at factor 1; the window shows them times the step's factor.
export const BASE_SIZES = Object.freeze({
  windowWidth: 260,
  swatchWidth: 26,
  swatchHeight: 20,
  swatchGap: 6,
  boxPadding: 9,
  dropHeight: 29,
  buttonWidth: 70,
  buttonHeight: 32,
});

/**
 * The index of the step after `index`, back to the first after the last.
 * @param {number} index
 */
export const nextSizeStep = (index) => (index + 1) % SIZE_STEPS.length;

/**
 * Every base dimension times `factor`, to a hundredth of a pixel.
 * @param {number} factor
 * @returns {Record<keyof typeof BASE_SIZES, number>}
 */
export function scaledSizes(factor) {
  const scale = (px) => Math.round(px * factor * 100) / 100;
  return /** @type {any} */ (Object.fromEntries(Object.entries(BASE_SIZES).map(([name, px]) => [name, scale(px)])));
}

export const DEFAULT_POSITION = Object.freeze({ left: 60, top: 680 });

const usable = (value) => Number.isFinite(value) && value !== 0;

/**
 * Where a stored "palettePosition" shows the window: a missing, zero or unreadable coordinate
 * takes its default.
 * @param {unknown} stored
 * @returns {{ left: number, top: number }}
 */
export function shownPosition(stored) {
  const record = stored !== null && typeof stored === 'object' ? /** @type {any} */ (stored) : {};
  return {
    left: usable(record.left) ? record.left : DEFAULT_POSITION.left,
    top: usable(record.top) ? record.top : DEFAULT_POSITION.top,
  };
}

/**
 * A window position moved so that the whole window lies inside the page: the right and bottom
 * edges first, then the left and top at 0 (a window larger than the page keeps its top-left
 * corner in view).
 * @param {{ left: number, top: number }} position
 * @param {{ width: number, height: number }} size the window's
 * @param {{ width: number, height: number }} page
 * @returns {{ left: number, top: number }}
 */
export function clampInsidePage({ left, top }, size, page) {
  return {
    left: Math.max(0, Math.min(left, page.width - size.width)),
    top: Math.max(0, Math.min(top, page.height - size.height)),
  };
}
