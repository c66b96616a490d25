// The Lyrics Helper (`lyricsPalette`): a floating window into which the song's lyrics are
// pasted. The text turns into word buttons (document/lyrics-words.js keeps the words, their
// states and the selection order); the selected words are placed as a note in the WATER header
// by a click on a header cell (editor/water/water-pointer.js asks this window through the
// `lyricsHelper` service). "Edit text" takes the word view back to the text for corrections;
// words keep their states when the text comes back unchanged.
import { createLyricsWords, WORD_STATE } from '../../document/lyrics-words.js';
import { readSetting, writeSetting } from '../../core/settings.js';

export const LYRICS_PALETTE_ID = 'lyricsPalette';
export const POSITION_KEY = 'zarn_lyrics_palette_position';
// Where the window appears when no position is stored.
export const DEFAULT_POSITION = Object.freeze({ x: 580, y: 680 });
export const MIN_WIDTH_PX = 320;
export const MAX_WIDTH_SHARE = 0.8;
export const MAX_WIDTH_PX = 1000;
export const WIDTH_PADDING_PX = 32;
export const FOCUS_DELAY_MS = 100;
export const FIT_DELAY_MS = 10;
export const START_PLACE_DELAY_MS = 50;
export const WORDS_PLACEHOLDER = 'Enter lyrics text above to see clickable words';

const STATE_CLASS = Object.freeze({
  [WORD_STATE.DEFAULT]: '',
  [WORD_STATE.SELECTED]: 'selected',
  [WORD_STATE.PLACED]: 'placed',
});

const words = createLyricsWords();
let parts = null;
// While the text is being corrected, the word view waits until the text box is left.
let correcting = false;

const clamp = (value, low, high) => Math.max(low, Math.min(high, value));

/**
 * The window's width for a word view whose content is `contentWidth` wide.
 * @param {number} contentWidth
 * @param {number} windowWidth
 * @returns {number}
 */
export function fittedWidth(contentWidth, windowWidth) {
  const widest = Math.min(MAX_WIDTH_SHARE * windowWidth, MAX_WIDTH_PX);
  return Math.max(MIN_WIDTH_PX, Math.min(contentWidth + WIDTH_PADDING_PX, widest));
}

// Places the window at (x, y), kept inside the visible area.
function placeAt(x, y) {
  const { palette } = parts;
  const { width, height } = palette.getBoundingClientRect();
  palette.style.left = `${clamp(x, 0, Math.max(0, window.innerWidth - width))}px`;
  palette.style.top = `${clamp(y, 0, Math.max(0, window.innerHeight - height))}px`;
}

function storedPosition() {
  const stored = readSetting(POSITION_KEY);
  return stored === null ? DEFAULT_POSITION : stored;
}

// ---- the word view ---------------------------------------------------------------------------

function wordButton({ id, word }) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'lyric-word';
  button.dataset.wordId = String(id);
  button.textContent = word;
  return button;
}

function showWordState(button) {
  const state = words.stateOf(Number(button.dataset.wordId));
  button.classList.remove('selected', 'placed');
  const extra = STATE_CLASS[state ?? WORD_STATE.DEFAULT];
  if (extra) button.classList.add(extra);
}

function refreshWordStates() {
  if (parts === null) return;
  for (const button of parts.wordList.querySelectorAll('.lyric-word')) showWordState(button);
}

function fitWidth() {
  setTimeout(() => {
    const { palette, wordList } = parts;
    if (parts.words.hidden) return;
    wordList.style.width = 'max-content';
    const content = wordList.getBoundingClientRect().width;
    wordList.style.width = '';
    palette.style.width = `${fittedWidth(content, window.innerWidth)}px`;
  }, FIT_DELAY_MS);
}

function drawWords() {
  const list = parts.wordList;
  list.replaceChildren();
  for (const row of words.rows()) {
    const line = document.createElement('div');
    line.className = row.spacer ? 'lyrics-row lyrics-spacer' : 'lyrics-row';
    if (!row.spacer) {
      for (const word of row.words) {
        if (word.gapBefore) line.append(' ');
        line.append(wordButton(word));
      }
    }
    list.append(line);
  }
  refreshWordStates();
}

// Builds the word view from the text box: no text shows the text box again; any text shows
// its words instead.
function buildWordView() {
  const { input, words: view, wordList } = parts;
  const text = input.value;
  if (text.trim() === '') {
    words.setText('');
    view.hidden = true;
    wordList.replaceChildren(placeholder());
    input.hidden = false;
    return;
  }
  if (words.setText(text) || wordList.querySelector('.lyric-word') === null) drawWords();
  else refreshWordStates();
  input.hidden = true;
  view.hidden = false;
  fitWidth();
}

function placeholder() {
  const hint = document.createElement('span');
  hint.className = 'lyrics-placeholder';
  hint.textContent = WORDS_PLACEHOLDER;
  return hint;
}

// "Edit text": the text box comes back with the text; the words follow when it is left (or
// "Show words" is pressed, which leaves it).
function startCorrecting() {
  correcting = true;
  parts.words.hidden = true;
  parts.input.hidden = false;
  parts.done.hidden = false;
  parts.input.focus();
}

// ---- the window ------------------------------------------------------------------------------

function build() {
  const palette = document.createElement('div');
  palette.id = LYRICS_PALETTE_ID;
  palette.className = 'lyrics-palette';
  palette.hidden = true;

  const header = document.createElement('div');
  header.className = 'lyrics-header';
  const icon = document.createElement('img');
  icon.src = 'images/mic.png';
  icon.alt = '';
  const title = document.createElement('span');
  title.className = 'lyrics-title';
  title.textContent = 'Lyrics Helper';
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'lyrics-close';
  close.title = 'Close';
  close.textContent = '×';
  header.append(icon, title, close);

  const body = document.createElement('div');
  body.className = 'lyrics-body';
  const label = document.createElement('label');
  label.htmlFor = 'lyricsInput';
  label.textContent = 'Enter lyrics text:';
  const input = document.createElement('textarea');
  input.id = 'lyricsInput';
  input.placeholder = 'Paste or type lyrics here...';
  const done = document.createElement('button');
  done.type = 'button';
  done.className = 'lyrics-done';
  done.textContent = '✓ Show words';
  done.hidden = true;
  const wordsView = document.createElement('div');
  wordsView.className = 'lyrics-words';
  wordsView.hidden = true;
  const edit = document.createElement('button');
  edit.type = 'button';
  edit.className = 'lyrics-edit';
  edit.textContent = '✎ Edit text';
  edit.title = 'Back to the text, to correct it';
  const wordList = document.createElement('div');
  wordList.id = 'clickableText';
  wordList.append(placeholder());
  wordsView.append(edit, wordList);
  body.append(label, input, done, wordsView);
  palette.append(header, body);
  document.body.append(palette);
  return { palette, header, close, input, words: wordsView, wordList, edit, done };
}

function wireDragging() {
  const { palette, header, close } = parts;
  header.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || close.contains(/** @type {Node} */ (event.target))) return;
    event.preventDefault();
    const { left, top } = palette.getBoundingClientRect();
    const dx = event.clientX - left;
    const dy = event.clientY - top;
    const move = (moveEvent) => placeAt(moveEvent.clientX - dx, moveEvent.clientY - dy);
    const release = () => {
      document.removeEventListener('pointermove', move);
      document.removeEventListener('pointerup', release);
      const placed = palette.getBoundingClientRect();
      writeSetting(POSITION_KEY, { x: Math.round(placed.left), y: Math.round(placed.top) });
    };
    document.addEventListener('pointermove', move);
    document.addEventListener('pointerup', release);
  });
}

function wire() {
  const { input, wordList, close, edit, done } = parts;
  input.addEventListener('input', () => {
    if (!correcting) buildWordView();
  });
  input.addEventListener('blur', () => {
    const wasCorrecting = correcting;
    correcting = false;
    done.hidden = true;
    if (wasCorrecting || input.value.trim() !== '') buildWordView();
  });
  done.addEventListener('click', () => input.blur());
  wordList.addEventListener('click', (event) => {
    const button = event.target instanceof Element ? event.target.closest('.lyric-word') : null;
    if (button === null) return;
    words.toggle(Number(button.getAttribute('data-word-id')));
    showWordState(button);
  });
  edit.addEventListener('click', startCorrecting);
  close.addEventListener('click', () => toggleLyricsPalette());
  wireDragging();
}

/** @returns {boolean} */
export const isLyricsPaletteShown = () => parts !== null && !parts.palette.hidden;

/**
 * Shows or hides the window. Shown, it stands at its stored position (or the default one),
 * inside the visible area, and the text box takes the focus a moment later; hidden, it keeps
 * its text and word states.
 */
export function toggleLyricsPalette() {
  if (parts === null) return;
  const { palette, input } = parts;
  if (!palette.hidden) {
    palette.hidden = true;
    return;
  }
  palette.hidden = false;
  const { x, y } = storedPosition();
  placeAt(x, y);
  setTimeout(() => {
    if (!palette.hidden && !input.hidden) input.focus();
  }, FOCUS_DELAY_MS);
}

/** @returns {boolean} */
export const hasSelectedLyrics = () => words.hasSelected();

/** @returns {string} */
export const getSelectedLyricsText = () => words.selectedText();

/**
 * Marks the selected words placed and answers the note text ("🎤 " and the words), or null
 * when no word is selected.
 * @returns {string | null}
 */
export function placeSelectedLyrics() {
  const placed = words.place();
  if (placed !== null) refreshWordStates();
  return placed;
}

// The `lyricsHelper` service.
export const LyricsHelper = Object.freeze({
  toggleLyricsPalette, hasSelectedLyrics, getSelectedLyricsText, placeSelectedLyrics,
});

/** Builds the window (hidden) and applies a stored position shortly after start-up; once. */
export function installLyricsPalette() {
  if (parts !== null) return;
  parts = build();
  wire();
  setTimeout(() => {
    const stored = readSetting(POSITION_KEY);
    if (stored !== null) placeAt(stored.x, stored.y);
  }, START_PLACE_DELAY_MS);
}
