// Scrolling the grid area while a selection is dragged near its edges: within EDGE_PX of an
// edge the area scrolls STEP_PX towards it every EVERY_MS, up or down and left or right
// independently. Pure.

export const EDGE_PX = 50;
export const STEP_PX = 20;
export const EVERY_MS = 50;

/**
 * How far one auto-scroll step moves the area for a pointer at (x, y): { dx, dy } of −STEP_PX,
 * 0 or STEP_PX each.
 * @param {{ x: number, y: number }} pointer
 * @param {{ left: number, right: number, top: number, bottom: number }} area the area's rectangle on screen
 * @returns {{ dx: number, dy: number }}
 */
export function edgeScrollStep({ x, y }, { left, right, top, bottom }) {
  const along = (at, low, high) => {
    if (at < low + EDGE_PX) return -STEP_PX;
    if (at > high - EDGE_PX) return STEP_PX;
    return 0;
  };
  return { dx: along(x, left, right), dy: along(y, top, bottom) };
}
