// The fireworks zone editor's pure parts: peaks, ruler, zone file, marker steps, load texts,
// the true-duration scan and the marker labels.
import { test, mock } from 'node:test';
import assert from 'node:assert/strict';
import { computeZonePeaks, peakStride } from '../../page/fw-editor/zone-peaks.js';
import { majorStep, rulerTicks } from '../../page/fw-editor/zone-ruler.js';
import { zoneFilePathFor, zoneFileText } from '../../page/fw-editor/zone-file.js';
import { EMPTY_ZONE, END_BEFORE_START_STATUS, placeMarker, zoneView } from '../../page/fw-editor/zone-markers.js';
import { loadedStatus } from '../../page/fw-editor/load-status.js';
import { FAR_PAST_END_SEC, scanTrueDuration } from '../../page/fw-editor/duration-scan.js';
import { drawZoneWave, WAVE_STYLE } from '../../page/fw-editor/zone-drawing.js';
import { createRecordingContext } from './timeline-canvas-recorder.mjs';

test('peaks: the scan steps through a pixel with a stride of a 64th of its samples', () => {
  const strides = [[10, 1], [64, 1], [127.9, 1], [128, 2], [6400, 100], [44100 / 2.5, 275]];
  for (const [perPixel, stride] of strides) assert.equal(peakStride(perPixel), stride, `${perPixel} samples per pixel`);

  // 6400 samples per pixel, stride 100: only every hundredth sample is looked at.
  const samples = new Float32Array(3 * 6400);
  samples[50] = 0.9; // between two visited samples: passed over
  samples[100] = 0.5;
  samples[6400 + 200] = -0.8;
  assert.deepEqual([...computeZonePeaks(samples, 6400, 3, 1)], [0.5, Math.fround(0.8), 0]);
});

test('peaks: only the width the decoded part covers is scanned, the rest stays 0', () => {
  const cases = [
    // [decoded s, song s, width, pixels with a peak]
    [2, 5, 10, 4],
    [5, 5, 10, 10],
    [6, 5, 10, 10], // decoded a little longer than the length found: never past the width
    [1.26, 10, 100, 13], // rounded
  ];
  for (const [decodedSec, songSec, width, covered] of cases) {
    const samples = new Float32Array(decodedSec * 1000).fill(0.25);
    const peaks = computeZonePeaks(samples, 1000, width, width / songSec);
    assert.equal(peaks.length, width);
    assert.equal(peaks.findIndex((peak) => peak === 0), covered === width ? -1 : covered, `${decodedSec} of ${songSec} s`);
    assert.ok(peaks.slice(0, covered).every((peak) => peak === 0.25));
  }
});

test('ruler: the major step is the first at least 120 px wide; ticks every fifth of it up to the rounded-up length', () => {
  const steps = [
    // [pixels per second, major step s]
    [1500 / 600, 60], // a 10-minute song on 1500 px
    [128, 10], [12, 10], [11.9, 30], [4, 30], [3.9, 60], [0.4, 300], [0.2, 600], [0.1, 600],
  ];
  for (const [pixelsPerSecond, step] of steps) assert.equal(majorStep(pixelsPerSecond), step, `${pixelsPerSecond} px/s`);

  const tenMinutes = rulerTicks(600, 2.5);
  assert.equal(tenMinutes.length, 51);
  assert.deepEqual(tenMinutes.slice(0, 6).map((tick) => tick.x), [0, 30, 60, 90, 120, 150]);
  assert.deepEqual(tenMinutes.filter((tick) => tick.label).map((tick) => tick.label),
    ['0:00', '1:00', '2:00', '3:00', '4:00', '5:00', '6:00', '7:00', '8:00', '9:00', '10:00']);
  assert.deepEqual(rulerTicks(10.2, 128).map((tick) => tick.label), ['0:00', null, null, null, null, '0:10']);
});

test('zone file: its members in order, two-space JSON, columns counted like the show grid', () => {
  const text = zoneFileText({ durationSec: 240.5, start: 65.3, end: 190.0, audioName: 'FW-Finale.mp3' });
  assert.equal(text, `{
  "grid": {},
  "markers": [],
  "notes": {},
  "settings": {
    "totalCols": 2407,
    "durationSec": 240.5,
    "fwMode": true,
    "fwSkipZone": {
      "startSec": 65.3,
      "endSec": 190
    }
  },
  "audioFile": "FW-Finale.mp3",
  "version": 1,
  "fwZoneOnly": true
}`);
  assert.equal(JSON.parse(zoneFileText({ durationSec: 0.7, start: 0.1, end: 0.5, audioName: 'a.wav' })).settings.totalCols, 9);
});

test('zone file: saved beside the audio file, or named after it', () => {
  const cases = [
    // [audio path, audio name, path]
    ['/music/FW-Show.mp3', 'FW-Show.mp3', '/music/FW-Show.fountain'],
    ['C:\\Music\\FW-Show.v2.wav', 'FW-Show.v2.wav', 'C:/Music/FW-Show.v2.fountain'],
    [null, 'FW-Show.ogg', 'FW-Show.fountain'],
    [null, 'FW-Show', 'FW-Show.fountain'],
  ];
  for (const [path, name, expected] of cases) assert.equal(zoneFilePathFor(path, name), expected);
});

test('markers: F sets the start, then an end after it, then nothing until reset', () => {
  const presses = [
    // [play time, status, zone text, start label, end label, reset, save]
    [65.3, 'START marked at 1:05.3. Press F at the END of fireworks.', 'START: 1:05.3 — now mark END',
      '✓ START set', 'Mark END ]', true, false],
    [65.3, END_BEFORE_START_STATUS, 'START: 1:05.3 — now mark END', '✓ START set', 'Mark END ]', true, false],
    [12, END_BEFORE_START_STATUS, 'START: 1:05.3 — now mark END', '✓ START set', 'Mark END ]', true, false],
    [190, 'Zone defined (2:04.7). Click 💾 Save .fountain to continue.', 'Zone: 1:05.3 → 3:10.0 (2:04.7)',
      '✓ START set', '✓ END set', true, true],
    [200, null, 'Zone: 1:05.3 → 3:10.0 (2:04.7)', '✓ START set', '✓ END set', true, true],
  ];
  let zone = EMPTY_ZONE;
  assert.deepEqual(zoneView(zone), {
    text: 'No zone defined', startLabel: '[ Mark START', endLabel: 'Mark END ]', canReset: false, canSave: false,
  });
  for (const [t, status, text, startLabel, endLabel, canReset, canSave] of presses) {
    const placed = placeMarker(zone, t);
    assert.equal(placed.status, status, `F at ${t}`);
    zone = placed.zone;
    assert.deepEqual(zoneView(zone), { text, startLabel, endLabel, canReset, canSave }, `after F at ${t}`);
  }
  assert.deepEqual(zone, { step: 2, start: 65.3, end: 190 });
});

test('load status: a waveform under 99 % of the song says how much it shows', () => {
  const tail = ' — click to seek, F to mark zone';
  const cases = [
    [10, 10, `✅ FW-a.wav (0:10.0)${tail}`],
    [10, 9.9, `✅ FW-a.wav (0:10.0)${tail}`],
    [10, 9.89, `✅ FW-a.wav (0:10.0) (waveform shows first 0:09.9 — full audio plays correctly)${tail}`],
    [1500, 372.5, `✅ FW-a.wav (25:00.0) (waveform shows first 6:12.5 — full audio plays correctly)${tail}`],
  ];
  for (const [durationSec, decodedSec, status] of cases) assert.equal(loadedStatus('FW-a.wav', durationSec, decodedSec), status);
});

// A media player that records where it is sent.
class FakePlayer extends EventTarget {
  duration = Number.NaN;
  error = null;
  src = '';
  seeks = [];
  set currentTime(t) { this.seeks.push(t); }
  report(type, duration = this.duration) {
    this.duration = duration;
    this.dispatchEvent(new Event(type));
  }
}

test('true duration: the value standing 500 ms after the last report, at once on an error, after 8 s at most', async () => {
  const cases = [
    {
      name: 'the metadata sends the player past the end; settles 500 ms after the last report',
      events: [[0, 'durationchange', 100], [0, 'loadedmetadata'], [300, 'durationchange', 200]],
      endsAt: 800, result: { durationSec: 200, error: null }, seeks: [FAR_PAST_END_SEC, 0],
    },
    {
      name: 'a player error ends the wait with its duration or 0',
      events: [[100, 'error']],
      endsAt: 100, result: { durationSec: 0, error: 'the player could not load the file' }, seeks: [0],
    },
    {
      name: 'reports that never settle end after 8 s',
      events: Array.from({ length: 40 }, (_, i) => [i * 400, 'durationchange', 10 + i]),
      endsAt: 8000, result: { durationSec: 29, error: null }, seeks: [0],
    },
    {
      name: 'no usable length in 8 s is 0',
      events: [[0, 'durationchange', Infinity], [0, 'loadedmetadata']],
      endsAt: 8000, result: { durationSec: 0, error: null }, seeks: [FAR_PAST_END_SEC, 0],
    },
  ];
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    for (const { name, events, endsAt, result, seeks } of cases) {
      const player = new FakePlayer();
      let answer = null;
      scanTrueDuration(player, 'blob:song').then((value) => { answer = value; });
      assert.equal(player.src, 'blob:song');
      let now = 0;
      const runUntil = async (time) => {
        for (const [at, type, duration] of events) {
          if (at < now || at > time || answer !== null) continue;
          mock.timers.tick(at - now);
          now = at;
          player.report(type, duration);
        }
        mock.timers.tick(time - now);
        now = time;
        await new Promise(setImmediate);
      };
      await runUntil(endsAt - 1);
      assert.equal(answer, null, `${name}: still waiting just before ${endsAt} ms`);
      await runUntil(endsAt);
      assert.deepEqual(answer, result, name);
      assert.deepEqual(player.seeks, seeks, `${name}: where the player was sent`);
    }
  } finally {
    mock.timers.reset();
  }
});

test('waveform: the zone is tinted up to the end or the right edge; marker labels keep clear of the edge they face', () => {
  const labels = (zone) => {
    const ctx = createRecordingContext();
    drawZoneWave(ctx, { width: 1000, height: 200, peaks: new Float32Array(1000), pixelsPerSecond: 10, zone, time: 0 });
    const tint = ctx.drawn.rects.find((rect) => rect.style === WAVE_STYLE.zone);
    return { tint: tint && [tint.x, tint.width], texts: ctx.drawn.texts.map((t) => `${t.text} ${t.align} ${t.x},${t.y}`) };
  };
  const cases = [
    // [zone, tint [x, width], labels]
    [{ step: 1, start: 50, end: null }, [500, 500], ['▶ 0:50.0 left 505,6']],
    [{ step: 1, start: 89, end: null }, [890, 110], ['▶ 1:29.0 right 885,6']],
    [{ step: 2, start: 5, end: 11.9 }, [50, 69], ['▶ 0:05.0 left 55,6', '0:11.9 ◀ left 124,28']],
    [{ step: 2, start: 5, end: 12 }, [50, 70], ['▶ 0:05.0 left 55,6', '0:12.0 ◀ right 115,28']],
    [EMPTY_ZONE, undefined, []],
  ];
  for (const [zone, tint, texts] of cases) assert.deepEqual(labels(zone), { tint, texts }, JSON.stringify(zone));
});
