// Where the extended palette appears and how wide it may be. Pure arithmetic in window pixels.

export const POINTER_OFFSET = 10;
export const EDGE_MARGIN = 8;
export const MIN_WIDTH = 300;
export const MAX_WIDTH = 1200;

/**
 * @typedef {{ x: number, y: number }} Point
 * @typedef {{ width: number, height: number }} Size
 * @typedef {{ left: number, top: number }} Position
 */

const isNumber = (value) => typeof value === 'number' && Number.isFinite(value);

/**
 * A stored position when it holds two numbers, else null.
 * @param {unknown} stored
 * @returns {Position | null}
 */
export function readablePosition(stored) {
  if (stored === null || typeof stored !== 'object') return null;
  const { left, top } = /** @type {any} */ (stored);
  return isNumber(left) && isNumber(top) ? { left, top } : null;
}

/**
 * A stored width when it is a positive number (held to the allowed widths), else null.
 * @param {unknown} stored the "extendedPalette.dimensions" value
 * @returns {number | null}
 */
export function readableWidth(stored) {
  const width = stored !== null && typeof stored === 'object' ? /** @type {any} */ (stored).width : undefined;
  return isNumber(width) && width > 0 ? clampWidth(width) : null;
}

/**
 * A width held to 300–1200 px.
 * @param {number} width
 * @returns {number}
 */
export function clampWidth(width) {
  return Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, Math.round(width)));
}

/**
 * A position moved so that the whole popup lies inside the window; a popup larger than the
 * window keeps its left or top edge at 0.
 * @param {Position} position
 * @param {Size} size
 * @param {Size} view
 * @returns {Position}
 */
export function clampIntoView({ left, top }, size, view) {
  return {
    left: Math.max(0, Math.min(left, view.width - size.width)),
    top: Math.max(0, Math.min(top, view.height - size.height)),
  };
}

/**
 * Where the popup appears: at the stored position when there is one, else 10 px right of and
 * below the pointer, on the pointer's left or above it when it would come within 8 px of the
 * right or bottom edge, and at least 8 px from the left and top edges. Either way it is then
 * kept inside the window.
 * @param {{ pointer: Point, size: Size, view: Size, stored?: Position | null }} placement
 * @returns {Position}
 */
export function popupPosition({ pointer, size, view, stored = null }) {
  if (stored !== null) return clampIntoView(stored, size, view);
  let left = pointer.x + POINTER_OFFSET;
  if (left + size.width > view.width - EDGE_MARGIN) left = pointer.x - POINTER_OFFSET - size.width;
  let top = pointer.y + POINTER_OFFSET;
  if (top + size.height > view.height - EDGE_MARGIN) top = pointer.y - POINTER_OFFSET - size.height;
  return clampIntoView({ left: Math.max(EDGE_MARGIN, left), top: Math.max(EDGE_MARGIN, top) }, size, view);
}
