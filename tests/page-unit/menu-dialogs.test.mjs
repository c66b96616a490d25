// What the menus' dialogs compute without a page: the system information texts, its rating and
// RTF document, the window size kept and restored, and the training lessons' records.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  displayScaleText, ratingText, rtfEscape, screenText, systemInfoRtf, testScore,
} from '../../page/app/system-info.js';
import { isKeptSize, restoredSize } from '../../page/app/window-size.js';
import { TRAINING_LESSONS, lessonIndex, lessonVideoAddress, watchedSet } from '../../page/app/training-lessons.js';
import { limitedOffset } from '../../page/editor/playback/audio-sync-dialog.js';

test('test scores, ratings and display texts', () => {
  for (const [ms, divisor, score] of [[0, 10, 100], [150, 10, 85], [250, 5, 50], [2000, 10, 0], [-5, 10, 100]]) {
    assert.equal(testScore(ms, divisor), score, `${ms} ms / ${divisor}`);
  }
  for (const [scores, text] of [
    [[100, 100, 100], '100% (Excellent)'], [[80, 79.6], '80% (Excellent)'], [[79, 80], '80% (Excellent)'],
    [[60, 59], '60% (Good)'], [[59, 59.4], '59% (Fair)'], [[40, 40], '40% (Fair)'], [[39.4, 39], '39% (Poor)'],
  ]) assert.equal(ratingText(scores), text, scores.join(', '));
  assert.equal(displayScaleText(1.25), '1.25x (125%)');
  assert.equal(displayScaleText(2), '2.00x (200%)');
  assert.equal(screenText(1920, 1200), '1920 × 1200 pixels');
});

test('RTF escapes: backslash and braces, tabs and lines, and everything above ASCII as \\uN?', () => {
  assert.equal(rtfEscape('a\\b{c}d'), 'a\\\\b\\{c\\}d');
  assert.equal(rtfEscape('x\ty\nz\u0007'), 'x\\tab y\\line z ');
  assert.equal(rtfEscape('1920 × 1200'), '1920 \\u215? 1200');
  assert.equal(rtfEscape('Ω€'), '\\u937?\\u8364?');
  assert.equal(rtfEscape('\uFFFD'), '\\u-3?');
  assert.equal(rtfEscape('🚀'), '\\u-10179?\\u-8576?');
});

test('the system information document has its fixed structure and is pure ASCII', () => {
  const text = systemInfoRtf({
    gpu: 'ANGLE {Mesa} \\ llvmpipé', screen: screenText(1920, 1200), scale: displayScaleText(1.25), rating: '87% (Excellent)',
  });
  assert.equal(text, [
    '{\\rtf1\\ansi\\deff0\\uc1',
    '{\\fonttbl{\\f0 Arial;}}',
    '\\f0\\fs24',
    '{\\b System Information}\\par',
    '\\par',
    '{\\b GPU:}\\tab ANGLE \\{Mesa\\} \\\\ llvmpip\\u233?\\par',
    '{\\b Screen Resolution:}\\tab 1920 \\u215? 1200 pixels\\par',
    '{\\b Display Scale:}\\tab 1.25x (125%)\\par',
    '\\par',
    '{\\b Performance Rating:}\\tab 87% (Excellent)\\par',
    '}',
    '',
  ].join('\n'));
  assert.match(text, /^[\x20-\x7e\n]*$/);
});

test('a window size is kept only when usable, and restored no larger than the screen', () => {
  const screen = { width: 1920, height: 1160 };
  for (const [stored, restored] of [
    [{ width: 1280, height: 800 }, { width: 1280, height: 800 }],
    [{ width: 2560, height: 1440 }, { width: 1920, height: 1160 }],
    [{ width: 1000.4, height: 700.6 }, { width: 1000, height: 701 }],
    [{ width: 400, height: 300 }, { width: 400, height: 300 }],
    [{ width: 399, height: 800 }, null],
    [{ width: 1200, height: 0 }, null],
    [{ width: 160, height: 28 }, null],
    [null, null],
  ]) assert.deepEqual(restoredSize(stored, screen), restored, JSON.stringify(stored));
  assert.equal(isKeptSize({ width: 0, height: 0 }), false);
  assert.equal(isKeptSize({ width: 800, height: 600 }), true);
});

test('training lessons: 25 in order, the last opens the download page; stored records are checked', () => {
  assert.equal(TRAINING_LESSONS.length, 25);
  assert.deepEqual(TRAINING_LESSONS[0], { title: 'Welcome To TQ5', file: 'Lesson_ 1.mp4' });
  assert.deepEqual(TRAINING_LESSONS[1], { title: 'Installing the Software', file: 'Lesson_2 .mp4' });
  assert.deepEqual(TRAINING_LESSONS[24], { title: 'Download TQ5', file: null });
  assert.equal(lessonVideoAddress('https://videos.example/', 'Lesson_ 1.mp4'), 'https://videos.example/video/Lesson_%201.mp4');
  assert.deepEqual(['0', '7', '23', '24', '25', '-1', 'x', null].map(lessonIndex), [0, 7, 23, 0, 0, 0, 0, 0]);
  assert.deepEqual([...watchedSet([3, 3, 'a', 24, 30, 1.5, 0])], [3, 24, 0]);
});

test('the audio sync setting stays within ±5 s in hundredths', () => {
  assert.deepEqual([4.5 + 1, -7, 0.7000000001, Number.NaN, -4.555].map(limitedOffset), [5, -5, 0.7, 0, -4.55]);
});
