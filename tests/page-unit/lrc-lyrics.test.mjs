// Timed lyrics: reading LRC lines, where each lyric lands on the grid, and how a lyric joins a
// note already on its column.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseLrc, planLyrics, noteWithLyric } from '../../page/document/lrc-lyrics.js';

const near = (a, b) => Math.abs(a - b) < 1e-9;

test('LRC lines: metadata and lines without a timestamp or text are skipped; fractions of two and three digits', () => {
  const text = [
    '[ar:Some Artist]',
    '[ti:Some Title]',
    '[offset:+100]',
    '[length: 03:20]',
    'a plain line',
    '[01:02.50]Hello',
    '[00:05.123]  three digits  ',
    '[00:07.5]one digit',
    '[00:09.00]',
    '[00:10.00]   ',
    '[00:11]no fraction',
    '[00:12.34][00:40.00]twice stamped',
    '',
  ].join('\r\n');
  const entries = parseLrc(text);
  assert.deepEqual(entries.map(({ text: lyric }) => lyric), ['three digits', 'one digit', '[00:40.00]twice stamped', 'Hello']);
  const times = entries.map(({ time }) => time);
  [6.123, 8.5, 13.34, 63.5].forEach((expected, i) => assert.ok(near(times[i], expected), `${times[i]} is ${expected}`));
  assert.deepEqual(parseLrc(''), []);
  assert.deepEqual(parseLrc('[ar:only metadata]\n'), []);
});

test('unordered lines come out in time order; equal times keep their order', () => {
  const entries = parseLrc('[00:30.00]third\n[00:10.00]first\n[00:20.00]second a\n[00:20.00]second b\n[00:05.00]zero');
  assert.deepEqual(entries.map(({ text }) => text), ['zero', 'first', 'second a', 'second b', 'third']);
});

test('lyrics land in column floor(t × 10); lyrics past the last column are kept apart whole', () => {
  const entries = parseLrc('[01:02.50]Hello\n[00:00.20]Early\n[00:09.00]Too late\n[00:08.85]Last');
  // A grid of 100 columns ends at 9.9 s: 9.85 s is in column 98, 10.0 s is past it.
  const { placed, skipped } = planLyrics(entries, 100);
  assert.deepEqual(placed.map(({ text, col }) => [text, col]), [['Early', 12], ['Last', 98]]);
  assert.deepEqual(skipped.map(({ text }) => text), ['Too late', 'Hello']);
  // 63.5 s is column 635, not 634 as 63.5 / 0.1 would give.
  assert.equal(planLyrics(parseLrc('[01:02.50]Hello'), 1000).placed[0].col, 635);
});

test('a lyric never replaces a note: it is added after it, and once only', () => {
  assert.equal(noteWithLyric(null, 'Hello'), 'Hello');
  assert.equal(noteWithLyric('  ', 'Hello'), 'Hello');
  assert.equal(noteWithLyric('verse 2', 'Hello'), 'verse 2 / Hello');
  assert.equal(noteWithLyric('verse 2 / Hello', 'Hello'), 'verse 2 / Hello');
  assert.equal(noteWithLyric('Hello', 'Hello'), 'Hello');
});
