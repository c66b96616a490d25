// Timed lyrics (LRC) for the lyrics method of the beat detection: reading the file's lines,
// and planning where each lyric lands on the grid (its column, and the note text it leaves
// there). Pure: no DOM.
import { columnOfTime } from './time-text.js';

// Every lyric is placed this much later than its timestamp.
export const LYRIC_DELAY_SEC = 1.0;

// The first timestamp of a line, "[" minutes ":" seconds "." fraction "]", and what follows it.
const TIMESTAMP = /\[(\d+):(\d+)\.(\d+)\](.*)/;

/**
 * The lyrics of an LRC text, sorted by time: [{ time, text }]. In each line the first
 * timestamp is read (time = minutes × 60 + seconds + the fraction as a decimal fraction of a
 * second + 1.0 s); lines without one (metadata such as [ar:…], plain text) and lines whose
 * text is blank are skipped. Lines with equal times keep their order.
 * @param {string} text
 * @returns {{ time: number, text: string }[]}
 */
export function parseLrc(text) {
  const entries = [];
  for (const line of String(text ?? '').split(/\r\n|\r|\n/)) {
    const match = TIMESTAMP.exec(line);
    if (match === null) continue;
    const lyric = match[4].trim();
    if (lyric === '') continue;
    const time = Number(match[1]) * 60 + Number(match[2]) + Number(`0.${match[3]}`) + LYRIC_DELAY_SEC;
    entries.push({ time, text: lyric });
  }
  return entries.map((entry, at) => ({ entry, at }))
    .sort((a, b) => a.entry.time - b.entry.time || a.at - b.at)
    .map(({ entry }) => entry);
}

// Lyrics that land in the same column, or on a note already there, are joined with this.
export const NOTE_JOINER = ' / ';

/**
 * The note a lyric leaves on a column that already holds `existing` (its text as typed, or
 * null): the lyric alone on an empty column; otherwise the existing note with the lyric added
 * after it, so a hand-written note is never lost. A lyric the note already holds (an import
 * run twice) leaves it as it is.
 * @param {string | null} existing
 * @param {string} lyric
 * @returns {string}
 */
export function noteWithLyric(existing, lyric) {
  if (existing === null || existing.trim() === '') return lyric;
  if (existing.split(NOTE_JOINER).includes(lyric)) return existing;
  return `${existing}${NOTE_JOINER}${lyric}`;
}

/**
 * Where the lyrics land on a grid of `columnCount` columns: each at column floor(time × 10).
 * Lyrics past the last column are left out whole (neither marker nor note) and listed apart.
 * @param {{ time: number, text: string }[]} entries
 * @param {number} columnCount
 * @returns {{ placed: { time: number, text: string, col: number }[], skipped: { time: number, text: string }[] }}
 */
export function planLyrics(entries, columnCount) {
  const placed = [];
  const skipped = [];
  for (const entry of entries) {
    const col = columnOfTime(entry.time);
    if (col < columnCount) placed.push({ ...entry, col });
    else skipped.push(entry);
  }
  return { placed, skipped };
}
