// The two vocal analyses that fill the "Speed" row over a selected span of columns: the span of
// the song, mixed to mono and band-passed around the voice (1650 Hz, Q 0.8), is cut into one
// segment per column, and each segment gives a speed 0–5 from its pitch change or its loudness.
// The speeds are smoothed, and only changes at least 0.7 s apart are written.
// The span is read in order, one column's samples at a time, so a long selection never holds
// more than a chunk of the song and a column.
// Pure: reads a SongSamples source; the long part is an asynchronous generator, so a caller can
// run it in slices.
import { frameReader } from './frame-reader.js';

export const VOCAL_METHOD = Object.freeze({ PITCH: 'pitch', RMS: 'rms' });
export const VOCAL_SPEED_NAMES = Object.freeze(['Stop', 'Slow', 'Med-slow', 'Medium', 'Med-fast', 'Fast']);

export const NO_AUDIO_MESSAGE = 'No audio loaded. Please load an audio file first.';
export const BEYOND_AUDIO_MESSAGE = 'Selection is beyond the audio duration.';
export const ANALYSIS_ERROR_PREFIX = 'Error analyzing audio: ';

// Per method: its menu entry, its history name and the report at the end.
export const VOCAL_METHODS = Object.freeze({
  [VOCAL_METHOD.PITCH]: Object.freeze({
    label: '🎵 Pitch Inflection', hint: 'Match vocal pitch changes', name: 'Pitch Inflection',
    report: (count) => `Pitch interpretation complete!\nAnalyzed ${count} columns and set speeds based on vocal pitch inflection.`,
  }),
  [VOCAL_METHOD.RMS]: Object.freeze({
    label: '⚡ RMS Energy', hint: 'Match vocal volume dynamics', name: 'RMS Energy',
    report: (count) => `RMS energy interpretation complete!\nAnalyzed ${count} columns and set speeds based on vocal volume dynamics.`,
  }),
});

export const BAND_CENTRE_HZ = 1650;
export const BAND_Q = 0.8;
export const SEGMENT_SEC = 0.1;
export const SILENCE_RMS = 0.01;
export const MIN_CORRELATION = 0.01;
export const PITCH_MIN_HZ = 80;
export const PITCH_MAX_HZ = 1000;
export const MIN_WRITE_GAP_COLUMNS = 7;


/**
 * Coefficients of a second-order band-pass (constant 0 dB peak gain), normalised so a0 = 1.
 * @param {number} sampleRate
 * @param {number} centreHz
 * @param {number} q
 * @returns {{ b0: number, b1: number, b2: number, a1: number, a2: number }}
 */
export function bandPassCoefficients(sampleRate, centreHz = BAND_CENTRE_HZ, q = BAND_Q) {
  const w0 = (2 * Math.PI * centreHz) / sampleRate;
  const alpha = Math.sin(w0) / (2 * q);
  const a0 = 1 + alpha;
  return { b0: alpha / a0, b1: 0, b2: -alpha / a0, a1: (-2 * Math.cos(w0)) / a0, a2: (1 - alpha) / a0 };
}

/**
 * A biquad filter with its state, fed block by block: process(input, output, from, to) filters
 * input[from … to) into output[from … to).
 * @param {{ b0: number, b1: number, b2: number, a1: number, a2: number }} c
 */
export function createBiquad({ b0, b1, b2, a1, a2 }) {
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  return {
    /**
     * @param {Float32Array} input
     * @param {Float32Array} output
     * @param {number} from
     * @param {number} to
     */
    process(input, output, from, to) {
      for (let i = from; i < to; i += 1) {
        const x = input[i];
        const y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        output[i] = y;
      }
    },
  };
}

/**
 * Root mean square of x[from … to).
 * @param {Float32Array} x
 * @param {number} from
 * @param {number} to
 * @returns {number}
 */
export function segmentRms(x, from, to) {
  if (to <= from) return 0;
  let sum = 0;
  for (let i = from; i < to; i += 1) sum += x[i] * x[i];
  return Math.sqrt(sum / (to - from));
}

/**
 * The pitch of x[from … to) in Hz, or null: silence (RMS below 0.01) has none; otherwise the
 * period with the largest normalised autocorrelation among floor(rate / 1000) … floor(rate / 80)
 * samples (and below half the segment) is taken, and a correlation below 0.01 or a frequency
 * outside 80–1000 Hz gives none. `scratch` (at least 2 × (to − from) + 1 long) saves the
 * working memory of each call.
 * @param {Float32Array} x
 * @param {number} from
 * @param {number} to
 * @param {number} sampleRate
 * @param {Float64Array} [scratch]
 * @returns {number | null}
 */
export function segmentPitch(x, from, to, sampleRate, scratch = new Float64Array(2 * (to - from) + 1)) {
  const n = to - from;
  if (segmentRms(x, from, to) < SILENCE_RMS) return null;
  // The samples, and energy[k] = the sum of squares of the first k of them.
  const samples = scratch.subarray(0, n);
  const energy = scratch.subarray(n, 2 * n + 1);
  energy[0] = 0;
  for (let i = 0; i < n; i += 1) {
    const value = x[from + i];
    samples[i] = value;
    energy[i + 1] = energy[i] + value * value;
  }
  const minLag = Math.max(1, Math.floor(sampleRate / 1000));
  const maxLag = Math.min(Math.floor(sampleRate / PITCH_MIN_HZ), Math.ceil(n / 2) - 1);
  let bestLag = -1;
  let best = -Infinity;
  for (let lag = minLag; lag <= maxLag; lag += 1) {
    const count = n - lag;
    // Four running sums, so that the additions do not wait on each other.
    let s0 = 0;
    let s1 = 0;
    let s2 = 0;
    let s3 = 0;
    let i = 0;
    for (const end = count - 3; i < end; i += 4) {
      s0 += samples[i] * samples[i + lag];
      s1 += samples[i + 1] * samples[i + 1 + lag];
      s2 += samples[i + 2] * samples[i + 2 + lag];
      s3 += samples[i + 3] * samples[i + 3 + lag];
    }
    for (; i < count; i += 1) s0 += samples[i] * samples[i + lag];
    const sum = (s0 + s1) + (s2 + s3);
    const norm = Math.sqrt(energy[count] * (energy[n] - energy[lag]));
    const correlation = norm > 0 ? sum / norm : 0;
    if (correlation > best) {
      best = correlation;
      bestLag = lag;
    }
  }
  if (bestLag < 0 || best < MIN_CORRELATION) return null;
  const frequency = sampleRate / bestLag;
  return frequency >= PITCH_MIN_HZ && frequency <= PITCH_MAX_HZ ? frequency : null;
}

/**
 * Speeds from the pitch of each column: none → 0; the first column, or one after a column
 * without pitch → 3; otherwise by the change from the previous pitch in percent: ≥ 15 → 5,
 * ≥ 5 → 4, > −5 → 3, > −15 → 2, else 1.
 * @param {(number | null)[]} pitches
 * @returns {number[]}
 */
export function pitchSpeeds(pitches) {
  return pitches.map((pitch, i) => {
    if (pitch === null) return 0;
    const previous = i === 0 ? null : pitches[i - 1];
    if (previous === null) return 3;
    const change = ((pitch - previous) / previous) * 100;
    if (change >= 15) return 5;
    if (change >= 5) return 4;
    if (change > -5) return 3;
    if (change > -15) return 2;
    return 1;
  });
}

/**
 * Speeds from the loudness of each column: RMS below 0.01 → 0; otherwise the RMS normalised
 * between the smallest and largest of the span (0.5 when all are equal): < 0.2 → 1, < 0.4 → 2,
 * < 0.6 → 3, < 0.8 → 4, else 5.
 * @param {number[]} levels
 * @returns {number[]}
 */
export function rmsSpeeds(levels) {
  let low = Infinity;
  let high = -Infinity;
  for (const rms of levels) {
    if (rms < low) low = rms;
    if (rms > high) high = rms;
  }
  return levels.map((rms) => {
    if (rms < SILENCE_RMS) return 0;
    const normalised = high === low ? 0.5 : (rms - low) / (high - low);
    if (normalised < 0.2) return 1;
    if (normalised < 0.4) return 2;
    if (normalised < 0.6) return 3;
    if (normalised < 0.8) return 4;
    return 5;
  });
}

/**
 * Every value but the first and the last becomes the mean of itself and its two neighbours,
 * rounded half up.
 * @param {number[]} values
 * @returns {number[]}
 */
export function smoothSpeeds(values) {
  return values.map((value, i) => {
    if (i === 0 || i === values.length - 1) return value;
    return Math.floor((values[i - 1] + value + values[i + 1]) / 3 + 0.5);
  });
}

/**
 * Which values are written: the first always, then a value that differs from the last written
 * one once at least 7 columns have passed since that write. Answers [{ offset, value }].
 * @param {number[]} values
 * @returns {{ offset: number, value: number }[]}
 */
export function speedWrites(values) {
  const writes = [];
  let last = null;
  let lastAt = -Infinity;
  values.forEach((value, offset) => {
    if (offset === 0 || (value !== last && offset - lastAt >= MIN_WRITE_GAP_COLUMNS)) {
      writes.push({ offset, value });
      last = value;
      lastAt = offset;
    }
  });
  return writes;
}

/**
 * The analysis of a span, column by column: yields the progress (0 … 1) after each column and
 * returns { speeds, count } (the unsmoothed speed of each analysed column). The span is frames
 * [startSample, endSample) of the song, read, mixed and filtered one column at a time (the
 * filter runs on through the whole span); `columns` is the number of selected columns, of
 * which those past the end of the audio are not analysed.
 * @param {{ method: string, song: import('./song-samples.js').SongSamples, startSample: number, endSample: number,
 *   columns: number }} span
 * @returns {AsyncGenerator<number, { speeds: number[], count: number }, void>}
 */
export async function* vocalAnalysisSteps({ method, song, startSample, endSample, columns }) {
  if (method !== VOCAL_METHOD.PITCH && method !== VOCAL_METHOD.RMS) throw new Error(`unknown analysis "${method}"`);
  const { sampleRate } = song;
  const available = Math.max(0, Math.min(endSample, song.frameCount) - startSample);
  const segmentLength = Math.floor(SEGMENT_SEC * sampleRate);
  if (!(segmentLength > 0) || available === 0) throw new Error('the selection holds no audio');
  const count = Math.min(columns, Math.ceil(available / segmentLength));
  const segment = new Float32Array(segmentLength);
  const scratch = new Float64Array(2 * segmentLength + 1);
  const filter = createBiquad(bandPassCoefficients(sampleRate));
  const measures = [];
  const reader = frameReader(song, { fromFrame: startSample, toFrame: startSample + available });
  try {
    for (let k = 0; k < count; k += 1) {
      const length = await reader.read(segment, 0, Math.min(segmentLength, available - k * segmentLength));
      filter.process(segment, segment, 0, length);
      measures.push(method === VOCAL_METHOD.PITCH
        ? segmentPitch(segment, 0, length, sampleRate, scratch)
        : segmentRms(segment, 0, length));
      yield (k + 1) / count;
    }
  } finally {
    await reader.close();
  }
  const speeds = method === VOCAL_METHOD.PITCH ? pitchSpeeds(measures) : rmsSpeeds(measures);
  return { speeds, count };
}
