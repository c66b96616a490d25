// Tempo detection for "BPM To Tempo" and the vocal analyses that fill the "Speed" row, on
// generated signals.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  detectBpm, tempoFromBpm, tempoAt, TempoDetectionError, NOT_ENOUGH_AUDIO_MESSAGE, DETECT_ERROR_MESSAGE,
} from '../../page/document/tempo-detection.js';
import {
  vocalAnalysisSteps, smoothSpeeds, speedWrites, pitchSpeeds, rmsSpeeds, segmentPitch, VOCAL_METHOD, VOCAL_SPEED_NAMES,
} from '../../page/document/vocal-analysis.js';
import { runInSlices } from '../../page/document/chunked-work.js';
import { songSamplesOfChannels } from '../../page/document/song-samples.js';

// A click track: a 30 ms burst of 1 kHz under a Hann window at every beat from `firstSec`.
function clickTrack(bpm, seconds, sampleRate = 44100, firstSec = 0.25) {
  const samples = new Float32Array(Math.round(seconds * sampleRate));
  const burst = Math.round(0.03 * sampleRate);
  for (let beat = firstSec; beat < seconds; beat += 60 / bpm) {
    const at = Math.round(beat * sampleRate);
    for (let i = 0; i < burst && at + i < samples.length; i += 1) {
      const envelope = 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / burst);
      samples[at + i] = 0.8 * envelope * Math.sin((2 * Math.PI * 1000 * i) / sampleRate);
    }
  }
  return samples;
}

// Periodic tones with continuous phase: [{ periodSamples (0 = silence), columns }] at 0.1 s a column.
function toneColumns(parts, sampleRate) {
  const perColumn = Math.floor(0.1 * sampleRate);
  const samples = new Float32Array(parts.reduce((sum, { columns }) => sum + columns * perColumn, 0));
  let phase = 0;
  let at = 0;
  for (const { period, columns, amplitude = 0.8 } of parts) {
    for (let i = 0; i < columns * perColumn; i += 1, at += 1) {
      if (period === 0) continue;
      phase += (2 * Math.PI) / period;
      samples[at] = amplitude * Math.sin(phase);
    }
  }
  return samples;
}

const drain = (steps) => runInSlices(steps, { pause: async () => {} });

test('tempo mapping: BPM → sweep speed (Allegretto never chosen)', () => {
  const cases = [[0, 0], [45, 1], [60, 1], [60.5, 2], [76, 2], [100, 3], [108, 3], [120, 4], [121, 6], [168, 6], [169, 7], [240, 7]];
  for (const [bpm, value] of cases) assert.equal(tempoFromBpm(bpm).value, value, `${bpm} BPM`);
  assert.deepEqual(tempoFromBpm(121), { value: 6, name: 'Allegro' });
  const chosen = new Set(Array.from({ length: 300 }, (_, bpm) => tempoFromBpm(bpm).value));
  assert.equal(chosen.has(5), false);
});

test('tempo detection finds the BPM of a click track', async () => {
  for (const [bpm, rate] of [[120, 44100], [90, 44100], [150, 48000], [100, 8000]]) {
    const samples = clickTrack(bpm, 12, rate);
    const found = detectBpm(samples, rate, 3, 5);
    assert.ok(Math.abs(found - bpm) < 1, `${bpm} BPM at ${rate} Hz: found ${found}`);
  }
  const song = songSamplesOfChannels([clickTrack(120, 12)], 44100);
  assert.deepEqual(await tempoAt(song, 4, 12), { bpm: 120, value: 4, name: 'Moderato' });
});

test('tempo detection errors carry the messages the user sees', async () => {
  const samples = clickTrack(120, 12);
  const song = songSamplesOfChannels([samples], 44100);
  const isDetectionError = (message) => (error) => error instanceof TempoDetectionError && error.message === message;
  const failsWith = (run, message) => assert.throws(run, isDetectionError(message));
  await assert.rejects(tempoAt(song, 10.5, 12), isDetectionError(NOT_ENOUGH_AUDIO_MESSAGE));
  await assert.rejects(tempoAt(null, 1, 12), isDetectionError(DETECT_ERROR_MESSAGE));
  // Silence has no peaks; one click is one peak; a range under 0.5 s is refused.
  const silence = songSamplesOfChannels([new Float32Array(44100 * 12)], 44100);
  await assert.rejects(tempoAt(silence, 1, 12), isDetectionError(DETECT_ERROR_MESSAGE));
  failsWith(() => detectBpm(clickTrack(20, 12), 44100, 0, 2), DETECT_ERROR_MESSAGE);
  failsWith(() => detectBpm(samples, 44100, 1, 1.4), DETECT_ERROR_MESSAGE);
});

test('pitch and loudness speed tables', () => {
  assert.deepEqual(pitchSpeeds([null, 200, 230, 240, 240, 230, 200, null, 100]), [0, 3, 5, 3, 3, 3, 2, 0, 3]);
  assert.deepEqual(pitchSpeeds([100, 106, 100, 80, 84.5]), [3, 4, 2, 1, 4]);
  assert.deepEqual(rmsSpeeds([0.005, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6]), [0, 1, 2, 3, 4, 5, 5]);
  assert.deepEqual(rmsSpeeds([0.2, 0.2]), [3, 3]);
  assert.deepEqual(VOCAL_SPEED_NAMES, ['Stop', 'Slow', 'Med-slow', 'Medium', 'Med-fast', 'Fast']);
});

test('smoothing rounds half up; writes come at least 7 columns apart', () => {
  assert.deepEqual(smoothSpeeds([0, 1, 2, 5, 0]), [0, 1, 3, 2, 0]);
  assert.deepEqual(smoothSpeeds([1, 2, 2, 1]), [1, 2, 2, 1]);
  assert.deepEqual(smoothSpeeds([0, 0, 1, 0]), [0, 0, 0, 0]);
  assert.deepEqual(smoothSpeeds([4]), [4]);
  // 30 columns that change every column: the densest writing, at 0, 7, 14, 21, 28.
  const alternating = Array.from({ length: 30 }, (_, i) => (i % 2 === 0 ? 1 : 5));
  assert.deepEqual(speedWrites(alternating).map(({ offset }) => offset), [0, 7, 14, 21, 28]);
  assert.deepEqual(speedWrites([3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2]), [{ offset: 0, value: 3 }, { offset: 9, value: 2 }]);
  // A value equal to the last written one is not written again.
  assert.deepEqual(speedWrites([2, 4, 4, 4, 4, 4, 4, 2, 2]).map(({ value }) => value), [2]);
});

test('pitch analysis over generated tones: rise, silence and restart', async () => {
  const rate = 8000;
  // Periods of 64 and 55 samples (125 Hz and 145.5 Hz, +16.4 %): both below half the
  // 100-sample search limit, so no multiple of the period competes.
  const samples = toneColumns([
    { period: 64, columns: 10 }, { period: 55, columns: 10 }, { period: 0, columns: 5 }, { period: 64, columns: 5 },
  ], rate);
  assert.ok(Math.abs(segmentPitch(samples, 4000, 4800, rate) - 125) < 0.01);
  const { speeds, count } = await drain(vocalAnalysisSteps({
    method: VOCAL_METHOD.PITCH, song: songSamplesOfChannels([samples], rate), startSample: 0, endSample: samples.length, columns: 30,
  }));
  assert.equal(count, 30);
  assert.deepEqual(speeds, [...Array(10).fill(3), 5, ...Array(9).fill(3), ...Array(5).fill(0), ...Array(5).fill(3)]);
  const smoothed = smoothSpeeds(speeds);
  assert.deepEqual(smoothed.slice(8, 26), [3, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0, 0, 0, 1, 2]);
  assert.deepEqual(speedWrites(smoothed), [{ offset: 0, value: 3 }, { offset: 9, value: 4 }, { offset: 16, value: 3 }, { offset: 23, value: 0 }]);
});

test('loudness analysis: stereo is mixed to mono; columns past the audio are not analysed', async () => {
  const rate = 8000;
  const quiet = toneColumns([{ period: 5, columns: 4, amplitude: 0.1 }, { period: 5, columns: 4, amplitude: 0.8 }], rate);
  const silent = new Float32Array(quiet.length);
  const steps = vocalAnalysisSteps({
    method: VOCAL_METHOD.RMS, song: songSamplesOfChannels([quiet, silent], rate), startSample: 800, endSample: quiet.length + 4000, columns: 12,
  });
  const progress = [];
  const { speeds, count } = await runInSlices(steps, { sliceMs: 0, pause: async () => {}, onProgress: (p) => progress.push(p) });
  assert.equal(count, 7);
  assert.deepEqual(speeds, [1, 1, 1, 5, 5, 5, 5]);
  assert.equal(progress.at(-1), 1);
  assert.ok(progress.every((p, i) => i === 0 || p >= progress[i - 1]));
});

test('work in slices: steps run until the slice time is used, then the page gets its turn', async () => {
  let clock = 0;
  const pauses = [];
  const progress = [];
  function* steps() {
    for (let i = 1; i <= 10; i += 1) {
      clock += 4; // each step takes 4 ms
      yield i / 10;
    }
    return 'done';
  }
  const result = await runInSlices(steps(), {
    sliceMs: 12, now: () => clock, pause: async () => { pauses.push(clock); }, onProgress: (p) => progress.push(p),
  });
  assert.equal(result, 'done');
  assert.deepEqual(pauses, [12, 24, 36]);
  assert.deepEqual(progress, [0.3, 0.6, 0.9]);
  function* failing() {
    yield 0.5;
    throw new Error('broken');
  }
  await assert.rejects(runInSlices(failing(), { sliceMs: 0, pause: async () => {} }), /broken/);
});
