// Notes in the WATER header row: a cell with a note shows "✏️" and holds the note as its title.
// A note keeps at most 50 characters; a longer one than 30 gets a line break after its 30th
// character and is stored (and saved) with it. Notes are not undoable, but a change marks the
// show unsaved and redraws the tick band, which shows them.
import { State } from './state.js';
import { findRowByLabel, WATER_HEADER_LABEL } from './grid-rows.js';
import { cellForEdit, markCellsChanged } from './cell-edit.js';
import { useService } from '../core/services.js';

export const WATER_HEADER_ROW = findRowByLabel(WATER_HEADER_LABEL);
export const NOTE_MARK = '✏️';
export const NOTE_MAX_CHARS = 50;
export const NOTE_BREAK_AFTER = 30;

/**
 * A typed note as it is stored: cut to 50 characters, a line break after the 30th when longer.
 * Characters are counted whole (an emoji is one), so none is ever split.
 * @param {string} text
 * @returns {string}
 */
export function noteText(text) {
  const characters = Array.from(String(text ?? '')).slice(0, NOTE_MAX_CHARS);
  if (characters.length <= NOTE_BREAK_AFTER) return characters.join('');
  return `${characters.slice(0, NOTE_BREAK_AFTER).join('')}\n${characters.slice(NOTE_BREAK_AFTER).join('')}`;
}

/**
 * A stored note as it is edited again: without the line break noteText inserted.
 * @param {string} stored
 * @returns {string}
 */
export function editableNoteText(stored) {
  const characters = Array.from(String(stored ?? ''));
  if (characters.length > NOTE_BREAK_AFTER && characters[NOTE_BREAK_AFTER] === '\n') characters.splice(NOTE_BREAK_AFTER, 1);
  return characters.join('');
}

/**
 * The note of a header column, or null.
 * @param {number} col
 * @returns {string | null}
 */
export function noteAt(col) {
  const cell = State.gridEls[WATER_HEADER_ROW]?.[col];
  return cell?.text === NOTE_MARK && typeof cell.title === 'string' ? cell.title : null;
}

// Writes a note into a header cell (an empty or blank text removes it); answers the changed
// cell, or null when it stayed as it was.
function writeNote(col, text) {
  const shown = State.gridEls[WATER_HEADER_ROW][col];
  if (shown === undefined) return null;
  const note = String(text ?? '').trim() === '' ? null : noteText(text);
  if (note === noteAt(col) && (note !== null || (shown.text === undefined && shown.title === undefined))) return null;
  const cell = cellForEdit(WATER_HEADER_ROW, col);
  if (note === null) {
    delete cell.text;
    delete cell.title;
  } else {
    cell.text = NOTE_MARK;
    cell.title = note;
  }
  return cell;
}

/**
 * Sets many notes at once ([{ col, text }]; an empty or blank text removes a note), with one
 * round of effects and one redraw of the tick band. Columns outside the row are left out.
 * Answers how many cells changed.
 * @param {{ col: number, text: string }[]} entries
 * @returns {number}
 */
export function setNotes(entries) {
  const cells = State.gridEls[WATER_HEADER_ROW];
  if (cells === undefined) return 0;
  const changed = [];
  for (const { col, text } of entries) {
    const cell = writeNote(col, text);
    if (cell !== null) changed.push(cell);
  }
  if (changed.length === 0) return 0;
  markCellsChanged(changed, changed[0].col);
  useService('ticks').redraw();
  return changed.length;
}

/**
 * Sets the note of a header column (an empty or blank text removes it). Answers whether the
 * cell changed.
 * @param {number} col
 * @param {string} text
 * @returns {boolean}
 */
export const setNote = (col, text) => setNotes([{ col, text }]) === 1;
