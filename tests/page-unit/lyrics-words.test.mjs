// The Lyrics Helper's words: rows and gaps of a pasted text, the word states and the order of
// selection, and the placed text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lyricRows, createLyricsWords, WORD_STATE } from '../../page/document/lyrics-words.js';

// A row as text: words in brackets, a gap as a blank; a spacer row as "—".
const shown = (rows) => rows.map((row) => (row.spacer ? '—'
  : row.words.map(({ word, gapBefore }) => `${gapBefore ? ' ' : ''}[${word}]`).join('')));

test('a line is cut into words: a single blank stays a gap, longer runs of white space are dropped', () => {
  assert.deepEqual(shown(lyricRows('Hello  big world')), ['[Hello][big] [world]']);
  assert.deepEqual(shown(lyricRows('  lead\tand tab  ')), ['[lead][and] [tab]']);
});

test('blank lines become spacer rows, except a last one; words are numbered from 0 across rows', () => {
  const rows = lyricRows('one two\n\n   \nthree\n');
  assert.deepEqual(shown(rows), ['[one] [two]', '—', '—', '[three]']);
  assert.deepEqual(rows.filter((row) => !row.spacer).flatMap((row) => row.words.map(({ id }) => id)), [0, 1, 2]);
  assert.deepEqual(shown(lyricRows('a\r\nb')), ['[a]', '[b]']);
});

test('words are selected in the order clicked and placed as one note text; a placed word can be placed again', () => {
  const words = createLyricsWords();
  assert.equal(words.setText('Hello  big world'), true);
  assert.equal(words.hasSelected(), false);
  assert.equal(words.place(), null);
  const [hello, big, world] = [0, 1, 2];
  words.toggle(world);
  words.toggle(big);
  words.toggle(hello);
  words.toggle(big);
  assert.equal(words.stateOf(big), WORD_STATE.DEFAULT);
  assert.equal(words.selectedText(), 'world Hello');
  assert.equal(words.place(), '🎤 world Hello');
  assert.deepEqual([hello, big, world].map((id) => words.stateOf(id)), [WORD_STATE.PLACED, WORD_STATE.DEFAULT, WORD_STATE.PLACED]);
  assert.equal(words.hasSelected(), false);
  assert.equal(words.toggle(world), WORD_STATE.SELECTED);
  assert.equal(words.place(), '🎤 world');
  assert.equal(words.toggle(99), undefined);
});

test('a new text resets every word and the selection; the same text again keeps them', () => {
  const words = createLyricsWords();
  words.setText('la la');
  words.toggle(0);
  assert.equal(words.setText('la la'), false);
  assert.equal(words.stateOf(0), WORD_STATE.SELECTED);
  assert.equal(words.setText('la la la'), true);
  assert.equal(words.stateOf(0), WORD_STATE.DEFAULT);
  assert.equal(words.hasSelected(), false);
  words.setText('');
  assert.equal(words.hasWords(), false);
});
