// Fixed numbers of the show grid and its timeline; set once, never changed at run time.

export const COLS_PER_SEC = 10;
export const PLAY_START_COL = 2;
export const COL_W = 20;
export const ROW_H = 20;
export const NAME_W = 120;
export const TIME_W = 20;
export const PX_PER_SEC = COLS_PER_SEC * COL_W;
export const DEFAULT_START_TIME_SEC = 0.0;
export const PLAYHEAD_LOCK_TIME_SEC = 2.0;

// Song length assumed before any song is loaded: 600 columns.
export const DEFAULT_DURATION_SEC = 60;

/**
 * The time in seconds at which a column starts.
 * @param {number} col
 * @returns {number}
 */
export function columnTime(col) {
  return col / COLS_PER_SEC;
}

/**
 * `totalCols` of a song: one column per started tenth of a second plus PLAY_START_COL.
 * The product is rounded to nine decimals first so that binary fractions such as
 * 0.7 × 10 = 7.000000000000001 do not gain a column.
 * @param {number} durationSec
 * @returns {number}
 */
export function totalColsForDuration(durationSec) {
  const tenths = Math.round(durationSec * COLS_PER_SEC * 1e9) / 1e9;
  return Math.max(0, Math.ceil(tenths)) + PLAY_START_COL;
}

/**
 * Number of grid columns (cells per row) for a `totalCols` value.
 * @param {number} totalCols
 * @returns {number}
 */
export function gridColumnCount(totalCols) {
  return Math.max(0, totalCols - PLAY_START_COL);
}
