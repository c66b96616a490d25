import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  computeMinMaxPeaks, computeRmsSegments, computeBandScopeLevels, samplesPerPixel, biquadCoefficients,
  SPECTRUM_FILTERS, WaveformFigures, SongWaveform, FIRST_VIEWS, songWaveformOfSamples, rmsSegmentCount,
} from '../../page/editor/timeline/timeline-peaks.js';
import {
  drawMinMaxWaveform, drawLoudnessBars, drawBandScope, drawPlaceholder, bandBoost, halfBrightness,
  BAND_SCOPE_BANDS, WAVE_STYLE, PLACEHOLDER_TEXT,
} from '../../page/editor/timeline/timeline-waveform.js';
import { createRecordingContext } from './timeline-canvas-recorder.mjs';

const sine = (frequency, sampleRate, seconds, amplitude = 1) => Float32Array.from(
  { length: Math.round(sampleRate * seconds) }, (_, i) => amplitude * Math.sin((2 * Math.PI * frequency * i) / sampleRate));

test('min/max peaks: which samples each pixel column covers', () => {
  const cases = [
    // [what, sample rate, exact width, canvas width, samples per pixel]
    ['a short song, one pixel per display pixel', 44100, 6000, 6000, 220.5],
    ['a 200 s song compressed into 32000 pixels', 400, 40000, 32000, 2.5],
    ['unknown sample rate counts as 44100', 0, 100, 100, 220.5],
  ];
  for (const [what, rate, exact, canvas, spp] of cases) {
    assert.equal(samplesPerPixel(rate, exact, canvas), spp, what);
  }
  // Spikes at chosen samples land in the column floor(i / spp).
  const samples = new Float32Array(100_000);
  const spikes = [[0, 0.5], [2, -0.25], [3, 0.75], [49_999, -0.9], [79_999, 1]];
  for (const [i, v] of spikes) samples[i] = v;
  const { mins, maxs } = computeMinMaxPeaks(samples, 400, 40000, 32000);
  assert.deepEqual([mins[0], maxs[0]], [0, 0.5], 'samples 0–1');
  assert.deepEqual([mins[1], maxs[1]], [-0.25, 0.75], 'samples 2–4');
  assert.equal(mins[19_999], Math.fround(-0.9), 'sample 49,999 is in column floor(49,999 / 2.5)');
  assert.equal(maxs[31_999], 1, 'the last sample is in the last column');
  assert.deepEqual([mins[100], maxs[100]], [0, 0], 'a silent column');
});

test('min/max peaks: amplitude, samples beyond ±1 and columns without samples', () => {
  const rate = 8000;
  const loud = sine(50, rate, 1, 0.8);
  loud[123] = 1.4;
  const { mins, maxs } = computeMinMaxPeaks(loud, rate, 260, 260); // 1.3 s of pixels for a 1 s song
  for (let x = 0; x < 200; x += 1) assert.ok(mins[x] <= maxs[x], `column ${x}`);
  assert.ok(Math.abs(Math.max(...maxs.slice(10, 200)) - 0.8) < 0.01, 'the sine reaches its amplitude');
  assert.ok(maxs.slice(0, 10).some((v) => v > 1.3), 'a sample above 1 is kept, not clipped');
  for (let x = 200; x < 260; x += 1) {
    assert.deepEqual([mins[x], maxs[x]], [0, 0], `column ${x} past the data draws as silence, not a full bar`);
  }
});

test('spectrum filters pass their band and damp the rest', () => {
  const rate = 44100;
  const loudness = (spectrum, frequency) => {
    const samples = sine(frequency, rate, 0.5);
    const { maxs } = songWaveformOfSamples(samples, { sampleRate: rate, durationSec: 0.5, exactWidth: 100, canvasWidth: 100 }).peaks(spectrum, 100, 100);
    return Math.max(...maxs.slice(50)); // after the filter settled
  };
  const cases = [
    // [spectrum, frequency passed, frequency damped]
    ['low', 60, 5000],
    ['mid', 1100, 60],
    ['mid', 1100, 9000],
    ['vocal', 1650, 100],
    ['high', 8000, 100],
  ];
  for (const [spectrum, pass, damp] of cases) {
    const passed = loudness(spectrum, pass);
    const damped = loudness(spectrum, damp);
    assert.ok(passed > 0.6, `${spectrum} passes ${pass} Hz (${passed.toFixed(3)})`);
    assert.ok(damped < 0.2, `${spectrum} damps ${damp} Hz (${damped.toFixed(3)})`);
  }
  assert.ok(Math.abs(loudness('full', 5000) - 1) < 0.01, 'full is unfiltered');
  // A filter above the Nyquist limit cannot be built: the unfiltered channel is drawn.
  assert.equal(biquadCoefficients(SPECTRUM_FILTERS.high, 3000), null);
  const lowRate = songWaveformOfSamples(sine(100, 3000, 1), { sampleRate: 3000, durationSec: 1, exactWidth: 200, canvasWidth: 200 });
  assert.deepEqual(lowRate.peaks('high', 200, 200), lowRate.peaks('full', 200, 200));
});

test('loudness per 0.1 s segment and band scope levels', () => {
  const rate = 1000;
  const samples = new Float32Array(2500).fill(0.5); // 2.5 s of a constant
  samples.fill(0, 1000, 1100); // one silent segment
  const segments = computeRmsSegments(samples, rate, 2.63);
  assert.equal(segments.length, rmsSegmentCount(2.63));
  assert.equal(segments.length, 27);
  assert.ok(Math.abs(segments[0] - 0.5) < 1e-6);
  assert.equal(segments[10], 0, 'the silent segment');
  assert.equal(segments[26], 0, 'a segment past the data is silent');
  assert.deepEqual([0.3, 30, 3599.9].map(rmsSegmentCount), [3, 300, 35999]);

  const scope = computeBandScopeLevels(samples, 100); // 25 samples per pixel, 100 per group
  assert.equal(scope.length, 25);
  assert.ok(Math.abs(scope[0] - 0.5) < 1e-6);
  assert.equal(scope[10], 0, 'group of samples 1000–1099');
  assert.equal(computeBandScopeLevels(new Float32Array(10), 100).length, 25, 'fewer samples than pixels: one per pixel');
});

test('figures read in chunks equal the figures of the whole song, whatever the chunk size', () => {
  // A second and a quarter of noise and tones at 8 kHz, not a whole number of pixels or segments.
  let seed = 7;
  const samples = Float32Array.from({ length: 10001 }, (_, i) => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return 0.5 * Math.sin(i * 0.3) + 0.4 * (seed / 0x7fffffff - 0.5) + 0.3 * Math.sin(i * 0.002);
  });
  const cases = [
    // [exact width, canvas width]: a canvas as wide as the song, and one narrower than it
    [250, 250],
    [250, 97],
    [400, 400], // wider than the song: columns past the end stay silent
  ];
  for (const [exactWidth, canvasWidth] of cases) {
    const spec = { sampleRate: 8000, durationSec: samples.length / 8000, frameCount: samples.length, exactWidth, canvasWidth };
    const views = ['full', 'low', 'mid', 'vocal', 'high', 'rms', 'scope'];
    const whole = new WaveformFigures(spec, views);
    whole.add(samples);
    const expected = whole.result();
    assert.deepEqual(expected.views.full, computeMinMaxPeaks(samples, 8000, exactWidth, canvasWidth));
    assert.deepEqual(expected.views.rms, computeRmsSegments(samples, 8000, spec.durationSec));
    assert.deepEqual(expected.views.scope, computeBandScopeLevels(samples, canvasWidth));
    assert.deepEqual(Object.keys(expected.views), views);
    for (const chunk of [1, 7, 32, 33, 799, 800, 4096, 10000]) {
      const figures = new WaveformFigures(spec, views);
      for (let at = 0; at < samples.length; at += chunk) figures.add(samples.subarray(at, at + chunk));
      assert.deepEqual(figures.result(), expected, `chunks of ${chunk} at ${exactWidth}/${canvasWidth} px`);
    }
  }
});

test('a song keeps its figures for the canvas they were computed for; a filtered view comes in a pass of its own', () => {
  const samples = sine(440, 8000, 2);
  const spec = { sampleRate: 8000, durationSec: 2, frameCount: samples.length, exactWidth: 400, canvasWidth: 400 };
  const pass = (views) => {
    const figures = new WaveformFigures(spec, views);
    figures.add(samples);
    return figures.result();
  };
  const song = new SongWaveform(pass(FIRST_VIEWS));
  assert.deepEqual(Object.keys(song.views), ['full', 'rms', 'scope']);
  assert.equal(song.peaks('full', 400, 400), song.views.full);
  assert.equal(song.peaks('low', 400, 400), null, 'not computed yet');
  song.addViews(pass(['low']));
  assert.deepEqual(song.peaks('low', 400, 400), songWaveformOfSamples(samples, spec).peaks('low', 400, 400));
  assert.equal(song.peaks('full', 400, 300), null, 'another canvas needs its own figures');
  assert.equal(song.bandScopeLevels(300), null);
  assert.equal(song.rmsSegments().length, 20);
});

test('drawing: min/max lines, loudness bars, band scope and the placeholder', () => {
  const width = 8;
  const height = 50;
  const mins = Float32Array.from([-1, -0.5, 0, 0, -0.2, -0.4, -0.6, -0.8]);
  const maxs = Float32Array.from([1, 0.5, 0, 0.4, 0.2, 0.4, 0.6, 0.8]);
  const wave = createRecordingContext();
  drawMinMaxWaveform(wave, { mins, maxs }, width, height);
  assert.deepEqual(wave.drawn.rects[0], { x: 0, y: 0, width, height, style: WAVE_STYLE.background });
  assert.deepEqual(wave.drawn.lines.map((l) => [l.x0, l.y0, l.y1]),
    [...mins].map((min, x) => [x + 0.5, 25 + min * 25, 25 + maxs[x] * 25]));
  assert.ok(wave.drawn.lines.every((l) => l.style === '#66c2ff'));

  const bars = createRecordingContext();
  drawLoudnessBars(bars, Float32Array.from([0, 0.25, 0.6, 1]), 40, height);
  assert.deepEqual(bars.drawn.rects.slice(1).map((r) => [r.x, r.width, r.height]),
    [[0, 9, 1], [10, 9, 25], [20, 9, 50], [30, 9, 50]]);

  // Silent band scope: every bar 1 px high, seven per 4 px group.
  const scope = createRecordingContext();
  drawBandScope(scope, new Float32Array(3), 12, height);
  const scopeBars = scope.drawn.rects.slice(1);
  assert.equal(scopeBars.length, 21);
  assert.ok(scopeBars.every((r) => r.height === 1 && r.y === height - 1));
  assert.deepEqual(scopeBars.slice(0, 7).map((r) => r.style), BAND_SCOPE_BANDS.map((b) => b.colour));
  // A loud group: tall bars fade to half brightness, capped at 80 % of the height.
  const loud = createRecordingContext();
  drawBandScope(loud, Float32Array.from([1]), 4, height);
  assert.ok(loud.drawn.rects.slice(1).every((r) => r.height === 40));
  assert.deepEqual(loud.drawn.gradients[0].stops, [[0, '#1a3a5c'], [1, halfBrightness('#1a3a5c')]]);
  assert.deepEqual(BAND_SCOPE_BANDS.map((b) => bandBoost(b.low)), [1.5, 1.5, 1.3, 1.2, 1.1, 1.1, 1.4]);
  assert.deepEqual(['#a3ccff', '#1a3a5c', '#ffffff'].map(halfBrightness), ['#51667f', '#0d1d2e', '#7f7f7f']);

  const placeholder = createRecordingContext();
  drawPlaceholder(placeholder, 600, height);
  assert.deepEqual(placeholder.drawn.texts.map((t) => [t.text, t.x, t.y, t.style]), [[PLACEHOLDER_TEXT, 300, 25, '#4a7a9b']]);
  assert.deepEqual(placeholder.drawn.lines.map((l) => [l.y0, l.y1, l.style, l.dash]), [[25, 25, '#3a5a7a', [8, 8]]]);
  const narrow = createRecordingContext();
  drawPlaceholder(narrow, 9, height);
  assert.deepEqual([narrow.drawn.rects.length, narrow.drawn.lines.length, narrow.drawn.texts.length], [1, 0, 0],
    'under 10 px only the background');
});
