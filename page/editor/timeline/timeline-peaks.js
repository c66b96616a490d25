// What the waveform band draws, computed from a song's decoded samples: min/max peaks per
// pixel column (plain or through one of the spectrum filters), loudness per 0.1 s segment and
// the band scope's levels. A song's figures are computed once and kept (`SongWaveform`), so
// scrolling and redrawing never go back to the samples. Pure; free of the DOM.
import { PX_PER_SEC } from '../../document/grid-constants.js';

export const DEFAULT_SAMPLE_RATE = 44100;
export const RMS_SEGMENT_SEC = 0.1;
export const BAND_SCOPE_GROUP_PX = 4;

// The spectrum views' second-order filters.
export const SPECTRUM_FILTERS = Object.freeze({
  low: Object.freeze({ kind: 'lowpass', frequency: 200, q: 0.7 }),
  mid: Object.freeze({ kind: 'bandpass', frequency: 1100, q: 0.7 }),
  vocal: Object.freeze({ kind: 'bandpass', frequency: 1650, q: 0.8 }),
  high: Object.freeze({ kind: 'highpass', frequency: 2000, q: 0.7 }),
});

// Numerators of each filter kind from cos(w0) and alpha; the denominators are shared.
const NUMERATORS = {
  lowpass: (cos) => [(1 - cos) / 2, 1 - cos, (1 - cos) / 2],
  highpass: (cos) => [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2],
  bandpass: (cos, alpha) => [alpha, 0, -alpha],
};

// Normalised coefficients {b0, b1, b2, a1, a2} of a second-order section, or null when the
// filter cannot be built at this sample rate (its frequency at or above the Nyquist limit).
export function biquadCoefficients({ kind, frequency, q }, sampleRate) {
  if (!(frequency > 0) || !(frequency < sampleRate / 2) || !(q > 0)) return null;
  const w0 = (2 * Math.PI * frequency) / sampleRate;
  const cos = Math.cos(w0);
  const alpha = Math.sin(w0) / (2 * q);
  const [b0, b1, b2] = NUMERATORS[kind](cos, alpha);
  const a0 = 1 + alpha;
  return { b0: b0 / a0, b1: b1 / a0, b2: b2 / a0, a1: (-2 * cos) / a0, a2: (1 - alpha) / a0 };
}

// Samples per waveform pixel: with a canvas narrower than the exact width each pixel stands
// for `exactWidth / canvasWidth` display pixels.
export function samplesPerPixel(sampleRate, exactWidth, canvasWidth) {
  const scale = exactWidth > canvasWidth ? exactWidth / canvasWidth : 1;
  return ((sampleRate || DEFAULT_SAMPLE_RATE) * scale) / PX_PER_SEC;
}

// Min and max of the samples of each pixel column x (from floor(x × spp) to
// floor((x + 1) × spp) − 1), starting from 1 and −1. A column without samples (past the end
// of the data) gets 0 and 0, so it draws as silence rather than as a full-height bar.
// `coefficients` runs the samples through a second-order filter on the way. The two cases
// are separate loops so each stays a tight, monomorphic scan over the samples.
export function computeMinMaxPeaks(samples, sampleRate, exactWidth, canvasWidth, coefficients = null) {
  const width = Math.max(0, canvasWidth);
  const peaks = { mins: new Float32Array(width), maxs: new Float32Array(width) };
  const spp = samplesPerPixel(sampleRate, exactWidth, width);
  if (coefficients === null) scanPeaks(samples, spp, peaks);
  else scanFilteredPeaks(samples, spp, peaks, coefficients);
  return peaks;
}

function scanPeaks(samples, spp, { mins, maxs }) {
  const count = samples.length;
  for (let x = 0; x < mins.length; x += 1) {
    const start = Math.floor(x * spp);
    const end = Math.min(count, Math.floor((x + 1) * spp));
    if (end <= start) continue;
    let lo = 1;
    let hi = -1;
    for (let i = start; i < end; i += 1) {
      const v = samples[i];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    mins[x] = lo;
    maxs[x] = hi;
  }
}

// The same scan through a second-order section (transposed direct form II), run over every
// sample in order so the filter's state carries from column to column.
function scanFilteredPeaks(samples, spp, { mins, maxs }, { b0, b1, b2, a1, a2 }) {
  const count = samples.length;
  let z1 = 0;
  let z2 = 0;
  let next = 0;
  for (let x = 0; x < mins.length; x += 1) {
    const start = Math.floor(x * spp);
    const end = Math.min(count, Math.floor((x + 1) * spp));
    if (end <= start) continue;
    let lo = 1;
    let hi = -1;
    for (; next < end; next += 1) {
      const input = samples[next];
      const v = b0 * input + z1;
      z1 = b1 * input - a1 * v + z2;
      z2 = b2 * input - a2 * v;
      if (next >= start) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    }
    mins[x] = lo;
    maxs[x] = hi;
  }
}

function rootMeanSquare(samples, start, end) {
  if (end <= start) return 0;
  let sum = 0;
  for (let i = start; i < end; i += 1) sum += samples[i] * samples[i];
  return Math.sqrt(sum / (end - start));
}

export function rmsSegmentCount(durationSec) {
  return Math.max(0, Math.ceil(Math.round((durationSec / RMS_SEGMENT_SEC) * 1e9) / 1e9));
}

// Loudness of each 0.1 s segment (floor(rate × 0.1) samples each, ceil(duration / 0.1)
// segments); a segment past the end of the data is silent.
export function computeRmsSegments(samples, sampleRate, durationSec) {
  const segmentLength = Math.floor((sampleRate || DEFAULT_SAMPLE_RATE) * RMS_SEGMENT_SEC);
  const levels = new Float32Array(rmsSegmentCount(durationSec));
  for (let k = 0; k < levels.length; k += 1) {
    const start = k * segmentLength;
    levels[k] = rootMeanSquare(samples, start, Math.min(samples.length, start + segmentLength));
  }
  return levels;
}

// The band scope's level of each 4 px group: the loudness of 4 × spp samples from x × spp,
// with spp = max(1, floor(sample count / canvas width)).
export function computeBandScopeLevels(samples, canvasWidth) {
  const spp = Math.max(1, Math.floor(samples.length / Math.max(1, canvasWidth)));
  const groups = Math.ceil(Math.max(0, canvasWidth) / BAND_SCOPE_GROUP_PX);
  const levels = new Float32Array(groups);
  for (let g = 0; g < groups; g += 1) {
    const start = g * BAND_SCOPE_GROUP_PX * spp;
    levels[g] = rootMeanSquare(samples, start, Math.min(samples.length, start + BAND_SCOPE_GROUP_PX * spp));
  }
  return levels;
}

// One song's drawing figures, each computed on first use and kept. `channel` is the first
// channel's samples.
export class SongWaveform {
  constructor({ channel, sampleRate, durationSec }) {
    this.channel = channel;
    this.sampleRate = sampleRate || DEFAULT_SAMPLE_RATE;
    this.durationSec = durationSec;
    this.cache = new Map();
  }

  remembered(key, compute) {
    if (!this.cache.has(key)) this.cache.set(key, compute());
    return this.cache.get(key);
  }

  // Peaks for spectrum "full" or a filtered one; a filter that cannot be built at this sample
  // rate falls back to the unfiltered channel.
  peaks(spectrum, exactWidth, canvasWidth) {
    const filter = SPECTRUM_FILTERS[spectrum];
    const coefficients = filter ? biquadCoefficients(filter, this.sampleRate) : null;
    const key = `peaks:${coefficients === null ? 'full' : spectrum}:${exactWidth}:${canvasWidth}`;
    return this.remembered(key, () => computeMinMaxPeaks(this.channel, this.sampleRate, exactWidth, canvasWidth, coefficients));
  }

  rmsSegments() {
    return this.remembered('rms', () => computeRmsSegments(this.channel, this.sampleRate, this.durationSec));
  }

  bandScopeLevels(canvasWidth) {
    return this.remembered(`scope:${canvasWidth}`, () => computeBandScopeLevels(this.channel, canvasWidth));
  }
}

// The song figures of a decoded audio buffer (anything with numberOfChannels, sampleRate,
// duration and getChannelData); null when it holds no channel.
export function songWaveformFromAudioBuffer(audioBuffer) {
  if (!audioBuffer || !(audioBuffer.numberOfChannels > 0)) return null;
  return new SongWaveform({
    channel: audioBuffer.getChannelData(0),
    sampleRate: audioBuffer.sampleRate,
    durationSec: audioBuffer.duration,
  });
}
