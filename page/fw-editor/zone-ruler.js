// The fireworks zone editor's time ruler: which ticks it shows for a song fitted to a width.
// Pure.
import { tickLabel } from '../document/time-text.js';

export const MAJOR_STEPS_SEC = Object.freeze([10, 30, 60, 120, 300, 600]);
// Labels stand at least this far apart.
export const MIN_LABEL_GAP_PX = 120;
export const MINOR_PER_MAJOR = 5;

/**
 * Seconds between labelled ticks: the first step at least 120 px wide, else the largest.
 * @param {number} pixelsPerSecond
 * @returns {number}
 */
export function majorStep(pixelsPerSecond) {
  const needed = MIN_LABEL_GAP_PX / pixelsPerSecond;
  return MAJOR_STEPS_SEC.find((step) => step >= needed) ?? MAJOR_STEPS_SEC[MAJOR_STEPS_SEC.length - 1];
}

/**
 * Every tick from 0 to the duration rounded up to the second, one every fifth of the major
 * step; the major ones carry their m:ss label.
 * @param {number} durationSec
 * @param {number} pixelsPerSecond
 * @returns {{ x: number, label: string | null }[]}
 */
export function rulerTicks(durationSec, pixelsPerSecond) {
  const major = majorStep(pixelsPerSecond);
  const minor = major / MINOR_PER_MAJOR;
  const last = Math.ceil(durationSec);
  const ticks = [];
  for (let k = 0; k * minor <= last; k += 1) {
    const second = k * minor;
    ticks.push({ x: second * pixelsPerSecond, label: k % MINOR_PER_MAJOR === 0 ? tickLabel(second) : null });
  }
  return ticks;
}
