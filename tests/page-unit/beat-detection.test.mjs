// Beat detection on generated signals: click tracks of known tempo for the energy method, voice-
// like bursts for the vocal method, and the running-sum filters against moving averages summed
// anew for every sample.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  energyBeatSteps, vocalOnsetSteps, energyWindows, vocalWindows, estimateBpm, bandFilterReach,
  energyThresholdShare, minBeatSpacing, pickEnergyPeaks, windowCount, medianOf, VOCAL_BANDS,
} from '../../page/document/beat-detection.js';
import { runInSlices, isAbort } from '../../page/document/chunked-work.js';
import { songSamplesOfChannels } from '../../page/document/song-samples.js';

const RATE = 44100;
const songOf = (samples, rate = RATE) => songSamplesOfChannels([samples], rate);
const drain = (steps) => runInSlices(steps, { pause: async () => {} });

// A click track: a 10 ms Hann-windowed 1 kHz burst at every beat from `first` on.
function clickTrack(bpm, seconds, { rate = RATE, first = 0.5, level = 0.8 } = {}) {
  const samples = new Float32Array(Math.round(seconds * rate));
  const burst = Math.round(0.01 * rate);
  for (let beat = first; beat < seconds - 0.1; beat += 60 / bpm) {
    const at = Math.round(beat * rate);
    for (let i = 0; i < burst; i += 1) {
      samples[at + i] = level * (0.5 - 0.5 * Math.cos((2 * Math.PI * i) / burst)) * Math.sin((2 * Math.PI * 1000 * i) / rate);
    }
  }
  return samples;
}

// Deterministic noise in −0.5 … 0.5.
function noise(length, seed = 7) {
  const out = new Float32Array(length);
  let state = seed;
  for (let i = 0; i < length; i += 1) {
    state = (state * 1103515245 + 12345) & 0x7fffffff;
    out[i] = state / 0x7fffffff - 0.5;
  }
  return out;
}

const energy = (samples, options, rate = RATE) => drain(energyBeatSteps(songOf(samples, rate), options));
const near = (a, b, tolerance = 1e-9) => Math.abs(a - b) <= tolerance;

test('click tracks of known tempo give a marker on every beat and their tempo', async () => {
  const cases = [
    // [bpm, sensitivity, expected gap, expected BPM]
    [120, 6, 0.5, 120],
    [100, 6, 0.6, 100],
    [240, 10, 0.25, 240],
    // At sensitivity 6 beats must be more than 0.28 s apart: every other beat of 240 BPM.
    [240, 6, 0.5, 120],
  ];
  for (const [bpm, sensitivity, gap, expectedBpm] of cases) {
    const times = await energy(clickTrack(bpm, 20), { sensitivity });
    const label = `${bpm} BPM at sensitivity ${sensitivity}`;
    assert.ok(times.length > 10, label);
    assert.ok(near(times[0], 0.5), `${label}: first at ${times[0]}`);
    for (let i = 1; i < times.length; i += 1) assert.ok(near(times[i] - times[i - 1], gap, 1e-6), `${label}: gap ${i}`);
    assert.equal(estimateBpm(times), expectedBpm, label);
  }
});

test('silence gives no beats; a band filter still finds the clicks of a treble click track', async () => {
  assert.deepEqual(await energy(new Float32Array(RATE * 5), {}), []);
  assert.deepEqual(await drain(vocalOnsetSteps(songOf(new Float32Array(RATE * 5)))), []);
  const times = await energy(clickTrack(120, 10), { band: 'treble', sensitivity: 6 });
  assert.equal(estimateBpm(times), 120);
});

test('the minimum spacing: two loud peaks 0.25 s apart are both beats at sensitivity 10, one at 6', () => {
  const energies = new Float64Array(40);
  energies[10] = 1;
  energies[15] = 1;
  assert.deepEqual(pickEnergyPeaks(energies, 0.05, 10), [0.5, 0.75]);
  assert.deepEqual(pickEnergyPeaks(energies, 0.05, 6), [0.5]);
  // The first and last window are never peaks; a plateau is not a peak.
  const edges = Float64Array.from([1, 0, 0.5, 0.5, 0, 1]);
  assert.deepEqual(pickEnergyPeaks(edges, 0.05, 10), []);
});

test('the constants of the energy method', () => {
  assert.deepEqual([1, 6, 10].map((s) => Number(energyThresholdShare(s).toFixed(2))), [0.23, 0.38, 0.5]);
  assert.deepEqual([1, 6, 10].map((s) => Number(minBeatSpacing(s).toFixed(2))), [0.38, 0.28, 0.2]);
  assert.deepEqual(['bass', 'mid', 'treble', 'overall'].map((band) => bandFilterReach(band, 44100)), [326, 39, 4, 0]);
  assert.equal(windowCount(100, 10, 10), 9);
  assert.equal(windowCount(10, 10, 10), 0);
  assert.equal(estimateBpm([1]), 0);
});

// ---- the filters against moving averages summed anew ---------------------------------------

function directMean(signal, i, reach) {
  const from = Math.max(0, i - reach);
  const to = Math.min(signal.length, i + reach);
  let total = 0;
  for (let j = from; j < to; j += 1) total += signal[j];
  return total / (to - from);
}
const directHighPass = (signal, reach) => Float64Array.from(signal, (value, i) => value - directMean(signal, i, reach));
const directLowPass = (signal, reach) => Float64Array.from(signal, (_, i) => directMean(signal, i, reach));

function directEnergies(samples, rate, band) {
  const width = Math.floor(rate * 0.05);
  const reach = bandFilterReach(band, rate);
  const signal = reach > 0 ? directHighPass(samples, reach) : samples;
  const energies = [];
  for (let start = 0; start < samples.length - width; start += width) {
    let total = 0;
    for (let i = start; i < start + width; i += 1) total += Math.abs(signal[i]);
    energies.push(total / width);
  }
  return energies;
}

function directVocal(samples, rate) {
  const width = Math.floor(rate * 0.02);
  const hop = Math.floor(width / 4);
  return [VOCAL_BANDS.mid, VOCAL_BANDS.high].map(({ low, high }) => {
    const signal = directLowPass(directHighPass(samples, Math.floor(rate / low)), Math.floor(rate / high));
    const rms = [];
    for (let start = 0; start < samples.length - width; start += hop) {
      let total = 0;
      for (let i = start; i < start + width; i += 1) total += signal[i] * signal[i];
      rms.push(Math.sqrt(total / width));
    }
    return rms;
  });
}

const assertClose = (actual, expected, label) => {
  assert.equal(actual.length, expected.length, `${label}: length`);
  for (let i = 0; i < expected.length; i += 1) {
    assert.ok(Math.abs(actual[i] - expected[i]) <= 1e-9 * Math.max(1, Math.abs(expected[i])), `${label}: value ${i}`);
  }
};

test('running sums give the same window figures as moving averages summed for every sample', async () => {
  // Rates chosen so a 20 ms window is not four hops (44100: 882 = 4 × 220 + 2; 9050: 181 = 4 × 45 + 1),
  // and signals longer than one generator step, so the sums carry across steps.
  for (const rate of [44100, 9050]) {
    const samples = noise(Math.round(rate * 0.9) + 40000);
    for (const band of ['overall', 'bass', 'mid', 'treble']) {
      const { energies } = await drain(energyWindows(songOf(samples, rate), band));
      assertClose(energies, directEnergies(samples, rate, band), `energy ${band} at ${rate} Hz`);
    }
    const { mid, high } = await drain(vocalWindows(songOf(samples, rate)));
    const [directMid, directHigh] = directVocal(samples, rate);
    assertClose(mid, directMid, `vocal mid at ${rate} Hz`);
    assertClose(high, directHigh, `vocal high at ${rate} Hz`);
  }
});

test('the median is the middle element of the sorted values, found without sorting them', () => {
  const sortedMiddle = (values) => Float64Array.from(values).sort()[Math.floor(values.length / 2)];
  assert.equal(medianOf(new Float64Array(0)), 0);
  for (const length of [1, 2, 3, 4, 5, 10, 33, 1000, 100001]) {
    const values = Float64Array.from(noise(length, length), (v) => Math.round(v * (length > 100 ? 1000 : 7)) + 0);
    assert.equal(medianOf(values), sortedMiddle(values), `length ${length}`);
  }
  assert.equal(medianOf(new Float64Array(500).fill(0.25)), 0.25);
  assert.equal(medianOf(Float64Array.from({ length: 999 }, (_, i) => 999 - i)), 500);
});

// ---- the vocal method ------------------------------------------------------------------------

// Quiet noise with loud voice-like phrases (a 700 Hz tone with a 4 kHz overtone) from each start.
function phrases(starts, seconds, rate = RATE) {
  const samples = noise(Math.round(seconds * rate), 3).map((value) => value * 0.01);
  for (const start of starts) {
    for (let i = Math.round(start * rate), end = Math.round((start + 0.6) * rate); i < end && i < samples.length; i += 1) {
      const t = i / rate;
      samples[i] += 0.5 * Math.sin(2 * Math.PI * 700 * t) + 0.2 * Math.sin(2 * Math.PI * 4000 * t);
    }
  }
  return samples;
}

// The 20 ms windows and the smoothing over ±3 windows see a phrase coming a little early.
test('the vocal method finds the start of every phrase', async () => {
  const starts = [1, 2.5, 4, 6.2, 8];
  const times = await drain(vocalOnsetSteps(songOf(phrases(starts, 10))));
  assert.equal(times.length, starts.length, `onsets ${times}`);
  times.forEach((time, i) => assert.ok(Math.abs(time - starts[i]) < 0.05, `onset ${i} at ${time}, phrase at ${starts[i]}`));
});

test('a detection runs in slices with progress and stops when cancelled', async () => {
  const samples = clickTrack(120, 30);
  const progress = [];
  let clock = 0;
  const times = await runInSlices(energyBeatSteps(songOf(samples), {}), {
    now: () => { clock += 5; return clock; }, sliceMs: 10, pause: async () => {}, onProgress: (p) => progress.push(p),
  });
  assert.equal(estimateBpm(times), 120);
  assert.ok(progress.length > 3 && progress.every((p, i) => p > 0 && p <= 1 && (i === 0 || p >= progress[i - 1])));

  const controller = new AbortController();
  let slices = 0;
  await assert.rejects(runInSlices(vocalOnsetSteps(songOf(samples)), {
    now: () => { clock += 5; return clock; },
    sliceMs: 10,
    pause: async () => { slices += 1; if (slices === 2) controller.abort(); },
    signal: controller.signal,
  }), (error) => isAbort(error));
  assert.equal(slices, 2);
});
