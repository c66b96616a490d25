// Loop regions as numbers, free of the DOM: a region is dragged from a start time, reaches at
// most 30 s to the right (any distance to the left), and plays from its smaller time to its
// larger one. A region narrower than one column is no region.
import { COLS_PER_SEC } from '../../document/grid-constants.js';

export const LOOP_MAX_SEC = 30;
export const LOOP_MIN_SEC = 1 / COLS_PER_SEC;

export function createLoopState() {
  return { active: false, selecting: false, startTime: null, endTime: null, selection: null };
}

// The end time of a drag from `startTime` with the pointer at `pointerTime`.
export function dragEndTime(startTime, pointerTime) {
  return Math.max(0, Math.min(pointerTime, startTime + LOOP_MAX_SEC));
}

// { start, end } of a region with start ≤ end, or null when the region is absent or shorter
// than one column.
export function loopBounds(loop) {
  if (!Number.isFinite(loop?.startTime) || !Number.isFinite(loop?.endTime)) return null;
  const start = Math.min(loop.startTime, loop.endTime);
  const end = Math.max(loop.startTime, loop.endTime);
  // A thousandth of a column of slack, so that 10.0–10.1 counts as one column.
  return end - start < LOOP_MIN_SEC - 1e-6 ? null : { start, end };
}

// The last column that starts inside the region [start, end): the region 10.0–12.5 s ends
// with column 124.
export function lastColumnOfRegion(bounds) {
  return Math.ceil(Math.round(bounds.end * COLS_PER_SEC * 1e9) / 1e9) - 1;
}

// Where the player belongs at time t: the region's start once looping is on and t has reached
// its end, otherwise t itself.
export function loopedTime(loop, t) {
  const bounds = loop?.active ? loopBounds(loop) : null;
  if (bounds === null || t < bounds.end) return { time: t, jumped: false };
  return { time: bounds.start, jumped: true, lastColumn: lastColumnOfRegion(bounds) };
}
