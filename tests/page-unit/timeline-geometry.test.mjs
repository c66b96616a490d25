import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  WF_OFFSET, WAVEFORM_MAX_CANVAS_PX, clamp, timeToX, xToTime, timeToColumn, columnToTime, columnLeftInStrip,
  scrollWidthFor, stripWidthFor, bandSizes, fmt, tickLabel, lastLabelledSecond, seekScrollLeft,
  bandClickScrollLeft, playbackScrollTarget, easeScroll,
} from '../../page/editor/timeline/timeline-geometry.js';
import { totalColsForDuration } from '../../page/document/grid-constants.js';

test('time, timeline x and column at the boundaries', () => {
  const cases = [
    // [time s, timeline x, column]
    [0, 0, 0],
    [0.1, 20, 1],
    [2.3, 460, 23], // 2.3 × 10 is 22.999… in binary
    [59.95, 11990, 599],
    [60, 12000, 600],
    [3599.9, 719980, 35999],
  ];
  for (const [t, x, col] of cases) {
    assert.ok(Math.abs(timeToX(t) - x) < 1e-6, `timeToX(${t})`);
    assert.ok(Math.abs(xToTime(x) - t) < 1e-9, `xToTime(${x})`);
    assert.equal(timeToColumn(t), col, `column of ${t} s`);
    assert.equal(timeToColumn(columnToTime(col)), col, `column ${col} round trip`);
    assert.equal(columnLeftInStrip(col), 140 + 20 * col, `left edge of column ${col}`);
  }
  assert.equal(WF_OFFSET, 140);
  assert.equal(timeToX(-3), 0, 'negative times stand at 0');
  assert.equal(xToTime(-50), 0, 'x left of the timeline is time 0');
  assert.equal(timeToColumn(59.999), 599, 'a time just before a boundary stays in its column');
});

test('fmt rounds to the tenth and writes m:ss.t', () => {
  const cases = [
    [0, '0:00.0'], [1.2, '0:01.2'], [1.97, '0:02.0'], [59.95, '1:00.0'], [59.96, '1:00.0'],
    [60, '1:00.0'], [65.3, '1:05.3'], [125.04, '2:05.0'], [727, '12:07.0'], [3599.9, '59:59.9'],
    [3599.96, '60:00.0'], [-0.04, '0:00.0'], [-12, '0:00.0'], [Number.NaN, '0:00.0'],
  ];
  for (const [t, text] of cases) assert.equal(fmt(t), text, `fmt(${t})`);
});

test('tick labels run from 0:00 to the ceiling of the grid length', () => {
  const cases = [
    // [song seconds, last label]
    [12.34, '0:13'], [30, '0:30'], [60, '1:00'], [3599.9, '60:00'],
  ];
  for (const [durationSec, lastLabel] of cases) {
    const columns = totalColsForDuration(durationSec) - 2;
    assert.equal(tickLabel(lastLabelledSecond(columns)), lastLabel, `${durationSec} s song`);
  }
  assert.deepEqual([0, 9, 61, 3599].map(tickLabel), ['0:00', '0:09', '1:01', '59:59']);
});

test('band sizes: the waveform canvas is capped and stretched, the ticks span the grid', () => {
  const cases = [
    // [song seconds, wave canvas px, wave display px, tick timed px]
    [30, 6000, 6000, 6000],
    [160, 32000, 32000, 32000],
    [180, 32000, 36000, 36000],
    [12.34, 2468, 2468, 2480],
    [3600, WAVEFORM_MAX_CANVAS_PX, 720000, 720000],
  ];
  for (const [durationSec, canvas, display, ticks] of cases) {
    const totalCols = totalColsForDuration(durationSec);
    const sizes = bandSizes(totalCols, durationSec);
    assert.equal(sizes.waveCanvasWidth, canvas, `${durationSec} s canvas`);
    assert.equal(sizes.waveDisplayWidth, display, `${durationSec} s display`);
    assert.equal(sizes.tickWidth, ticks, `${durationSec} s ticks`);
    assert.equal(sizes.innerWidth, 140 + ticks, `${durationSec} s strips`);
    assert.equal(stripWidthFor(totalCols), sizes.innerWidth);
    assert.equal(scrollWidthFor(totalCols), (totalCols - 2) * 20);
  }
  assert.equal(scrollWidthFor(0), 0, 'no grid yet');
});

test('playhead lock: where a seek, a band click and playback scroll to', () => {
  const band = 1600;
  const cases = [
    // [what, scroll position, expected]
    ['seek at 0 s stays at the start', seekScrollLeft(0, band), 0],
    ['seek at 1.9 s centres the playhead when possible', seekScrollLeft(1.9, 400), 140 + 380 - 200],
    ['seek at 1.99 s on a wide band cannot centre', seekScrollLeft(1.99, band), 0],
    ['seek at 2.0 s locks 200 px from the left', seekScrollLeft(2, band), 140 + 400 - 200],
    ['seek at 30 s locks 200 px from the left', seekScrollLeft(30, band), 140 + 6000 - 200],
    ['band click before the lock keeps the view', bandClickScrollLeft(1.5), null],
    ['band click at 2 s puts the playhead 400 px from the left', bandClickScrollLeft(2), 140 + 400 - 400],
    ['band click at 10 s', bandClickScrollLeft(10), 140 + 2000 - 400],
  ];
  for (const [what, actual, expected] of cases) assert.equal(actual, expected, what);

  // Playback with a 1600 px band: the playhead rides 400 px from the left edge.
  const p = 140 + timeToX(20);
  assert.equal(playbackScrollTarget(0, p, band), p - 400);
  assert.equal(playbackScrollTarget(p - 300, p, band), null, 'playhead well in view');
  assert.equal(playbackScrollTarget(p - 50, p, band), p - 80, 'too near the left edge (after a seek back)');
  assert.equal(playbackScrollTarget(0, 60, band), 0, 'start of the song: the view stays at 0');
  // A narrow band keeps the playhead in sight instead of pushing it off the left edge.
  const narrow = 1000;
  const target = playbackScrollTarget(0, p, narrow);
  assert.ok(p - target >= 80 && p - target < narrow, `playhead ${p - target} px from the left of a ${narrow} px band`);

  let scroll = 0;
  for (let frame = 0; frame < 60; frame += 1) scroll = easeScroll(scroll, p - 400);
  assert.ok(Math.abs(scroll - (p - 400)) < 1, 'easing reaches the target within a second of frames');
  assert.deepEqual([clamp(-1, 0, 5), clamp(3, 0, 5), clamp(9, 0, 5)], [0, 3, 5]);
});
