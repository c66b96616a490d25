// Times of the transport, free of the DOM: the limits of a seek, the nudges, skips and marker
// jumps, and the time typed into the time display.
import { COLS_PER_SEC } from '../../document/grid-constants.js';
import { timeToColumn } from '../timeline/timeline-geometry.js';

export const NUDGE_SEC = 0.1;
export const SKIP_CHOICES = Object.freeze({ back: [-10, -15, -20, -25, -30], forward: [10, 15, 20, 25, 30] });
// The settings that keep the chosen skip amount of each direction.
export const SKIP_AMOUNT_KEYS = Object.freeze({ back: 'jumpBackSec', forward: 'jumpFwdSec' });
export const DEFAULT_SKIP_SEC = 10;

// The latest time a seek may reach: the song's duration, but never past the last column of the
// grid (a song of exactly 180 s has columns 0–1799, so a seek to its end lands on 179.9 s).
export function latestSeekTime(durationSec, gridColumns) {
  const duration = Number.isFinite(durationSec) && durationSec > 0 ? durationSec : 0;
  if (gridColumns <= 0) return 0;
  const lastColumn = gridColumns - 1;
  return timeToColumn(duration) > lastColumn ? lastColumn / COLS_PER_SEC : duration;
}

// A seek target limited to 0 … latestSeekTime; null for a time that is not a finite number.
export function clampSeekTime(t, durationSec, gridColumns) {
  if (typeof t !== 'number' || !Number.isFinite(t)) return null;
  return Math.min(Math.max(0, t), latestSeekTime(durationSec, gridColumns));
}

// The arrow keys: one column on, rounded to the tenth, never below 0.
export function nudgedTime(t, step) {
  return Math.max(0, Math.round((t + step) * COLS_PER_SEC) / COLS_PER_SEC);
}

// The amount written on a skip button ("-15s" → 15, "+20s" → 20), 10 when none can be read.
export function skipAmountOf(label) {
  const match = /(\d+(?:\.\d+)?)/.exec(String(label ?? ''));
  const amount = match ? Number(match[1]) : NaN;
  return Number.isFinite(amount) && amount > 0 ? amount : DEFAULT_SKIP_SEC;
}

// The text of an amount menu entry or skip button: "-15s", "+20s".
export function skipLabel(value) {
  return `${value > 0 ? '+' : ''}${value}s`;
}

const MINUTES_FORM = /^(\d+):([0-5]?\d)(?:\.(\d))?$/;
const SECONDS_FORM = /^(\d+)(?:\.(\d))?$/;

// Seconds of a typed time ("1:05.3", "12:7", "65.3", "65"), or null for any other text.
export function parseTypedTime(text) {
  const trimmed = String(text ?? '').trim();
  const minutes = MINUTES_FORM.exec(trimmed);
  if (minutes) return Number(minutes[1]) * 60 + Number(minutes[2]) + Number(minutes[3] ?? 0) / 10;
  const seconds = SECONDS_FORM.exec(trimmed);
  if (seconds) return Number(seconds[1]) + Number(seconds[2] ?? 0) / 10;
  return null;
}

// The time of a pointer position in a band: (scroll + pointer x − 140) / 200, never below 0.
export function bandPointerTime(scrollLeft, pointerX, leadPx, pxPerSec) {
  return Math.max(0, (scrollLeft + pointerX - leadPx) / pxPerSec);
}
