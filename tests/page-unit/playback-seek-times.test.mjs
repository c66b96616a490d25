// Transport times and loop regions: seek limits (never past the last grid column), nudges,
// skip amounts, typed times, band pointer times, loop drags and loop jumps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  clampSeekTime, latestSeekTime, nudgedTime, skipAmountOf, skipLabel, parseTypedTime, bandPointerTime, SKIP_CHOICES,
} from '../../page/editor/playback/seek-times.js';
import { dragEndTime, loopBounds, loopedTime, LOOP_MAX_SEC } from '../../page/editor/playback/loop-regions.js';
import { gridColumnCount, totalColsForDuration } from '../../page/document/grid-constants.js';

const columnsOf = (duration) => gridColumnCount(totalColsForDuration(duration));

test('a seek is limited to the song and its last grid column', () => {
  const cases = [
    ['below 0', -3, 180, 0],
    ['past the end of a 180 s song: the last column 1799', 1000, 180, 179.9],
    ['End of a 180 s song', 180, 180, 179.9],
    ['End of a 12.34 s song stays in column 123', 12.34, 12.34, 12.34],
    ['inside the song', 65.3, 180, 65.3],
    ['not a number', NaN, 180, null],
    ['infinite', Infinity, 180, null],
    ['text', '5', 180, null],
  ];
  for (const [what, t, duration, expected] of cases) assert.equal(clampSeekTime(t, duration, columnsOf(duration)), expected, what);
  assert.equal(latestSeekTime(0, 0), 0, 'no grid: nothing to seek to');
  assert.equal(latestSeekTime(NaN, 600), 0, 'an unknown duration seeks nowhere');
});

test('nudges move by one column, rounded to the tenth, never below 0', () => {
  const cases = [[1.24, 0.1, 1.3], [1.3, 0.1, 1.4], [0.04, -0.1, 0], [2.0, -0.1, 1.9], [0, -0.1, 0]];
  for (const [t, step, expected] of cases) assert.equal(nudgedTime(t, step), expected, `${t} ${step > 0 ? '+' : '-'}`);
});

test('skip amounts are read from the buttons and written as the menu shows them', () => {
  const read = [['-10s', 10], ['+20s', 20], ['-15s', 15], ['', 10], ['abc', 10], [undefined, 10], ['+0s', 10]];
  for (const [label, amount] of read) assert.equal(skipAmountOf(label), amount, `"${label}"`);
  assert.deepEqual(SKIP_CHOICES.back.map(skipLabel), ['-10s', '-15s', '-20s', '-25s', '-30s']);
  assert.deepEqual(SKIP_CHOICES.forward.map(skipLabel), ['+10s', '+15s', '+20s', '+25s', '+30s']);
});

test('typed times', () => {
  const cases = [
    ['1:05.3', 65.3], ['12:7', 727], ['  1:05.3  ', 65.3], ['65.3', 65.3], ['65', 65], ['0:59', 59],
    ['1:75', null], ['1:05.34', null], ['abc', null], ['', null], ['-5', null], ['1:5.', null],
  ];
  for (const [text, expected] of cases) assert.equal(parseTypedTime(text), expected, `"${text}"`);
});

test('band pointer times: (scroll + x − 140) / 200, never below 0', () => {
  const cases = [[0, 140, 0], [0, 340, 1], [1000, 140, 5], [0, 20, 0]];
  for (const [scroll, x, expected] of cases) assert.equal(bandPointerTime(scroll, x, 140, 200), expected);
});

test('loop drags reach 30 s to the right, any distance to the left, never below 0', () => {
  const cases = [
    ['50 s to 95 s gives 50–80', 50, 95, { start: 50, end: 80 }],
    ['50 s leftwards to 10 s gives 10–50', 50, 10, { start: 10, end: 50 }],
    ['10.0 s to 12.5 s', 10, 12.5, { start: 10, end: 12.5 }],
    ['to the left of 0', 5, -4, { start: 0, end: 5 }],
  ];
  for (const [what, start, pointer, expected] of cases) {
    assert.deepEqual(loopBounds({ startTime: start, endTime: dragEndTime(start, pointer) }), expected, what);
  }
  assert.equal(LOOP_MAX_SEC, 30);
});

test('a region shorter than one column is no region', () => {
  const cases = [
    ['a click without a drag', 10, 10, null],
    ['half a column', 10, 10.05, null],
    ['exactly one column', 10, 10.1, { start: 10, end: 10.1 }],
    ['absent', null, null, null],
  ];
  for (const [what, start, end, expected] of cases) assert.deepEqual(loopBounds({ startTime: start, endTime: end }), expected, what);
});

test('looping jumps to the region start once the player reaches its end', () => {
  const on = { active: true, startTime: 12.5, endTime: 10 };
  const cases = [
    ['inside the region', on, 11, { time: 11, jumped: false }],
    ['at the end', on, 12.5, { time: 10, jumped: true, lastColumn: 124 }],
    ['past the end', on, 13, { time: 10, jumped: true, lastColumn: 124 }],
    ['before the region', on, 3, { time: 3, jumped: false }],
    ['looping off', { ...on, active: false }, 13, { time: 13, jumped: false }],
    ['a region under one column never loops', { active: true, startTime: 10, endTime: 10.05 }, 11, { time: 11, jumped: false }],
  ];
  for (const [what, loop, t, expected] of cases) assert.deepEqual(loopedTime(loop, t), expected, what);
});

test('a loop jump names the last column of the region, which is still sent before the jump', () => {
  const cases = [
    [{ active: true, startTime: 1.0, endTime: 2.0 }, 2.01, 19],
    [{ active: true, startTime: 10.0, endTime: 12.5 }, 12.6, 124],
    [{ active: true, startTime: 10.0, endTime: 12.55 }, 12.55, 125],
  ];
  for (const [loop, t, lastColumn] of cases) assert.equal(loopedTime(loop, t).lastColumn, lastColumn, `${loop.startTime}–${loop.endTime}`);
});
