// The Lyrics Helper's model: pasted lyrics cut into rows of words, each word with a state
// (default, selected, placed), and the list of selected words in the order they were chosen.
// Placing the selection gives the text of a note ("🎤 " and the words). Pure: no DOM.

export const WORD_STATE = Object.freeze({ DEFAULT: 'default', SELECTED: 'selected', PLACED: 'placed' });
export const PLACED_PREFIX = '🎤 ';

/**
 * @typedef {{ id: number, word: string, gapBefore: boolean }} LyricWord
 * @typedef {{ spacer: true } | { spacer: false, words: LyricWord[] }} LyricRow
 */

/**
 * Rows of the word view for a text: each line that is not blank is a row of its words (cut at
 * runs of white space; `gapBefore` where a single blank stood before the word, longer runs are
 * dropped); a blank line other than the last is an empty spacer row. Words are numbered from 0.
 * @param {string} text
 * @returns {LyricRow[]}
 */
export function lyricRows(text) {
  const lines = String(text ?? '').split(/\r\n|\r|\n/);
  /** @type {LyricRow[]} */
  const rows = [];
  let id = 0;
  lines.forEach((line, at) => {
    if (line.trim() === '') {
      if (at < lines.length - 1) rows.push({ spacer: true });
      return;
    }
    const words = [];
    for (const match of line.matchAll(/(\s*)(\S+)/g)) {
      words.push({ id, word: match[2], gapBefore: words.length > 0 && match[1] === ' ' });
      id += 1;
    }
    rows.push({ spacer: false, words });
  });
  return rows;
}

/**
 * The words of a text with their states and the selection order.
 */
export function createLyricsWords() {
  let text = '';
  /** @type {LyricRow[]} */
  let rows = [];
  /** @type {Map<number, string>} */
  let words = new Map();
  /** @type {Map<number, string>} */
  let states = new Map();
  /** @type {number[]} */
  let selected = [];

  const model = {
    /** @returns {string} */
    text: () => text,
    /** @returns {LyricRow[]} */
    rows: () => rows,
    /**
     * Takes a new text: new words, all in the default state, nothing selected. The same text
     * again changes nothing (words keep their states).
     * @param {string} next
     * @returns {boolean} whether the text changed
     */
    setText(next) {
      const value = String(next ?? '');
      if (value === text) return false;
      text = value;
      rows = lyricRows(value);
      words = new Map();
      for (const row of rows) {
        if (row.spacer === false) for (const { id, word } of row.words) words.set(id, word);
      }
      states = new Map([...words.keys()].map((id) => [id, WORD_STATE.DEFAULT]));
      selected = [];
      return true;
    },
    /** @returns {boolean} */
    hasWords: () => words.size > 0,
    /**
     * @param {number} id
     * @returns {string | undefined}
     */
    stateOf: (id) => states.get(id),
    /**
     * A click on a word: a selected word goes back to default and leaves the selection; a
     * default or placed word is selected, at the end of the selection. Answers the new state.
     * @param {number} id
     * @returns {string | undefined}
     */
    toggle(id) {
      const state = states.get(id);
      if (state === undefined) return undefined;
      if (state === WORD_STATE.SELECTED) {
        states.set(id, WORD_STATE.DEFAULT);
        selected = selected.filter((other) => other !== id);
      } else {
        states.set(id, WORD_STATE.SELECTED);
        selected.push(id);
      }
      return states.get(id);
    },
    /** @returns {boolean} */
    hasSelected: () => selected.length > 0,
    /** @returns {number[]} */
    selectedIds: () => [...selected],
    /**
     * The selected words in selection order, joined by single blanks.
     * @returns {string}
     */
    selectedText: () => selected.map((id) => words.get(id)).join(' '),
    /**
     * Marks the selected words placed, empties the selection and answers the note text
     * ("🎤 " and the words), or null when nothing is selected.
     * @returns {string | null}
     */
    place() {
      if (selected.length === 0) return null;
      const placed = `${PLACED_PREFIX}${model.selectedText()}`;
      for (const id of selected) states.set(id, WORD_STATE.PLACED);
      selected = [];
      return placed;
    },
  };
  return model;
}
