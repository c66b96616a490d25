// How the show writes times: m:ss.t for a moment, m:ss for a whole second. Shared by the editor's
// timeline and the fireworks zone editor. Pure.
import { COLS_PER_SEC } from './grid-constants.js';

/**
 * A time in tenths of a second (columns). Products of a decimal time and 10 such as
 * 2.3 × 10 = 22.999999999999996 are rounded to nine decimals first, so a time exactly on a
 * column boundary lands in that column.
 * @param {number} t
 * @returns {number}
 */
export const tenthsOf = (t) => Math.round(t * COLS_PER_SEC * 1e9) / 1e9;

/**
 * The grid column a time falls in: floor(t × 10), with the rounding of tenthsOf, so 63.5 s is
 * column 635 (63.5 / 0.1 would give 634.99…).
 * @param {number} t
 * @returns {number}
 */
export const columnOfTime = (t) => Math.floor(tenthsOf(t));

const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * m:ss.t after rounding to the nearest tenth (0:00.0, 1:05.3, 12:07.0). Times below zero and
 * non-numbers are written as 0:00.0.
 * @param {number} t
 * @returns {string}
 */
export function fmt(t) {
  const tenths = Number.isFinite(t) ? Math.max(0, Math.round(tenthsOf(t))) : 0;
  const minutes = Math.floor(tenths / 600);
  const seconds = Math.floor(tenths / 10) % 60;
  return `${minutes}:${twoDigits(seconds)}.${tenths % 10}`;
}

/**
 * Tick label of a whole second: m:ss.
 * @param {number} second
 * @returns {string}
 */
export function tickLabel(second) {
  return `${Math.floor(second / 60)}:${twoDigits(second % 60)}`;
}
