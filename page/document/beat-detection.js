// Beat detection on a song's samples: the energy method (peaks of the loudness in 50 ms
// windows, optionally of one frequency band) and the vocal method (onsets of the voice in two
// bands), with the tempo estimate of the times found.
//
// The filters are moving averages over a few hundred samples on each side of every sample.
// They are computed with running sums (one addition and one subtraction per sample), which
// gives the same values as summing each span anew, and the filtered signal is never kept: it
// is streamed into the window sums. The song's samples are read in order, chunk by chunk, into
// one working array of a step's length plus the filters' reach on either side, so an hour of
// audio is analysed in a few seconds with memory for that array and the window figures only.
// The work is an asynchronous generator that yields its progress (0 … 1), so a caller runs it
// in slices (document/chunked-work.js) and the page stays responsive.
// Pure: reads a SongSamples source; importable in Node.
import { frameReader } from './frame-reader.js';

export const DETECTION_METHOD = Object.freeze({ ENERGY: 'energy', VOCAL: 'vocal', LYRICS: 'lyrics' });

// Frequency focus of the energy method: the band's limits in Hz, none for the full spectrum.
export const FREQUENCY_BANDS = Object.freeze({
  overall: null,
  bass: Object.freeze({ low: 20, high: 250 }),
  mid: Object.freeze({ low: 250, high: 2000 }),
  treble: Object.freeze({ low: 2000, high: 20000 }),
});

export const SENSITIVITY = Object.freeze({ min: 1, max: 10, initial: 6 });
export const ENERGY_WINDOW_SEC = 0.05;
export const VOCAL_WINDOW_SEC = 0.02;
export const VOCAL_BANDS = Object.freeze({
  mid: Object.freeze({ low: 300, high: 3000 }),
  high: Object.freeze({ low: 2000, high: 8000 }),
});
export const VOCAL_SMOOTH_REACH = 3;
export const VOCAL_MID_THRESHOLD = 1.4;
export const VOCAL_HIGH_THRESHOLD = 1.3;
export const VOCAL_RISE = 1.25;
export const VOCAL_HIGH_RISE = 1.3;
export const VOCAL_QUIET_SHARE = 0.8;
export const VOCAL_LOOK_BACK = 4;
export const VOCAL_MIN_GAP_SEC = 0.5;

// Samples per generator step: small enough that a step is far below a slice of the page.
export const STEP_SAMPLES = 1 << 15;

/**
 * Share of the loudest window's energy a peak must pass: 0.23 at sensitivity 1, 0.38 at 6, 0.5 at 10.
 * @param {number} sensitivity
 * @returns {number}
 */
export const energyThresholdShare = (sensitivity) => 0.2 + (sensitivity / 10) * 0.3;

/**
 * Least time between accepted peaks: 0.38 s at sensitivity 1, 0.28 s at 6, 0.2 s at 10.
 * @param {number} sensitivity
 * @returns {number}
 */
export const minBeatSpacing = (sensitivity) => 0.4 - (sensitivity / 10) * 0.2;

/**
 * Half-width of the energy method's high-pass for a band (0 without a band): the sample rate
 * over the band's centre frequency, 326, 39 and 4 samples at 44.1 kHz.
 * @param {string} band
 * @param {number} sampleRate
 * @returns {number}
 */
export function bandFilterReach(band, sampleRate) {
  const limits = FREQUENCY_BANDS[band] ?? null;
  return limits === null ? 0 : Math.floor(sampleRate / ((limits.low + limits.high) / 2));
}

/**
 * Number of analysis windows of `width` samples every `hop` samples whose start lies below
 * n − width.
 * @param {number} n
 * @param {number} width
 * @param {number} hop
 * @returns {number}
 */
export function windowCount(n, width, hop) {
  return n > width && hop > 0 ? Math.ceil((n - width) / hop) : 0;
}

/**
 * A moving average over a range: out[outAt + (i − from)] = the mean of the signal over
 * [max(0, i − reach), min(n, i + reach)) for i in [from, to), where the signal holds global
 * indices [start, start + signal.length) and n is the signal's whole length. With `highPass`
 * the value is the sample minus that mean instead. The span's sum is summed once at `from`,
 * then kept by adding the sample that enters and taking away the one that leaves, which gives
 * the same means as summing every span anew.
 * @param {ArrayLike<number>} signal
 * @param {number} start global index of signal[0]
 * @param {number} n
 * @param {number} reach
 * @param {number} from
 * @param {number} to
 * @param {Float64Array} out
 * @param {number} outAt
 * @param {boolean} [highPass]
 */
export function movingMeanRange(signal, start, n, reach, from, to, out, outAt, highPass = false) {
  const span = { lo: Math.max(0, from - reach), hi: Math.min(n, from + reach), sum: 0 };
  for (let j = span.lo; j < span.hi; j += 1) span.sum += signal[j - start];
  const middleStart = Math.min(to, Math.max(from, reach));
  const middleEnd = Math.max(middleStart, Math.min(to, n - reach));
  const shift = outAt - from;
  spanEdge(signal, start, n, reach, from, middleStart, out, shift, highPass, span);
  // In the middle the span is always 2 × reach long and both ends move. Plain locals keep this
  // loop in registers.
  let sum = span.sum;
  const share = 1 / (2 * reach);
  const ahead = reach - start;
  const behind = -reach - start;
  if (highPass) {
    for (let i = middleStart; i < middleEnd; i += 1) {
      out[i + shift] = signal[i - start] - sum * share;
      sum += signal[i + ahead] - signal[i + behind];
    }
  } else {
    for (let i = middleStart; i < middleEnd; i += 1) {
      out[i + shift] = sum * share;
      sum += signal[i + ahead] - signal[i + behind];
    }
  }
  if (middleEnd > middleStart) {
    span.sum = sum;
    span.hi = middleEnd + reach;
    span.lo = middleEnd - reach;
  }
  spanEdge(signal, start, n, reach, middleEnd, to, out, shift, highPass, span);
}

// Near either end of the signal the span is cut short, and its ends move one at a time.
function spanEdge(signal, start, n, reach, from, to, out, shift, highPass, span) {
  let { lo, hi, sum } = span;
  for (let i = from; i < to; i += 1) {
    const mean = sum / (hi - lo);
    out[i + shift] = highPass ? signal[i - start] - mean : mean;
    if (hi < n) {
      sum += signal[hi - start];
      hi += 1;
    }
    if (i >= reach) {
      sum -= signal[lo - start];
      lo += 1;
    }
  }
  span.lo = lo;
  span.hi = hi;
  span.sum = sum;
}

/**
 * @typedef {import('./song-samples.js').SongSamples} SongSamples
 * @typedef {{ from: number, to: number, signal: Float32Array, start: number }} FrameRange
 */

/**
 * Frames [0, end) of the song's first channel in ranges of `step` frames (the last one
 * shorter), each with `margin` frames on either side as far as the song goes: yields
 * { from, to, signal, start } where signal[j − start] is frame j for every j in
 * [max(0, from − margin), min(frameCount, to + margin)). The signal is one working array,
 * refilled for the next range: frames still needed move to its front and the rest are read.
 * @param {SongSamples} song
 * @param {number} end
 * @param {number} step
 * @param {number} margin
 * @returns {AsyncGenerator<FrameRange, void>}
 */
export async function* framesWithMargin(song, end, step, margin) {
  const n = song.frameCount;
  const reader = frameReader(song, { toFrame: Math.min(n, end + margin), channel: 0 });
  const signal = new Float32Array(step + 2 * margin);
  let start = 0;
  let length = 0;
  try {
    for (let from = 0; from < end; from += step) {
      const to = Math.min(end, from + step);
      const keepFrom = Math.max(0, from - margin);
      signal.copyWithin(0, keepFrom - start, length);
      length -= keepFrom - start;
      start = keepFrom;
      const needed = Math.min(n, to + margin) - start;
      if (length < needed) length += await reader.read(signal, length, needed - length);
      yield { from, to, signal, start };
    }
  } finally {
    await reader.close();
  }
}

/**
 * The energy method's window energies: the mean absolute (band-filtered) sample value of
 * every 50 ms window, without overlap. A generator yielding progress; returns
 * { energies, windowSec }.
 * @param {SongSamples} song
 * @param {string} band
 * @returns {AsyncGenerator<number, { energies: Float64Array, windowSec: number }>}
 */
export async function* energyWindows(song, band) {
  const { sampleRate, frameCount: n } = song;
  const width = Math.floor(sampleRate * ENERGY_WINDOW_SEC);
  const count = windowCount(n, width, width);
  const energies = new Float64Array(count);
  const reach = bandFilterReach(band, sampleRate);
  const perStep = Math.max(1, Math.floor(STEP_SAMPLES / Math.max(1, width)));
  const filtered = reach > 0 ? new Float64Array(perStep * width) : null;
  for await (const { from, to, signal: samples, start } of framesWithMargin(song, count * width, perStep * width, reach)) {
    const first = from / width;
    const last = to / width;
    if (filtered !== null) movingMeanRange(samples, start, n, reach, from, to, filtered, 0, true);
    const signal = filtered ?? samples;
    const base = filtered === null ? start : from;
    for (let k = first; k < last; k += 1) {
      let total = 0;
      for (let i = k * width - base, end = i + width; i < end; i += 1) {
        const value = signal[i];
        total += value < 0 ? -value : value;
      }
      energies[k] = total / width;
    }
    yield last / count;
  }
  return { energies, windowSec: width / sampleRate };
}

/**
 * Peaks of the window energies: above the threshold share of the largest and above both
 * neighbours (first and last window never), each more than the minimum spacing after the last
 * accepted one. Times are the windows' starts.
 * @param {Float64Array} energies
 * @param {number} windowSec
 * @param {number} sensitivity
 * @returns {number[]}
 */
export function pickEnergyPeaks(energies, windowSec, sensitivity) {
  let largest = 0;
  for (let k = 0; k < energies.length; k += 1) if (energies[k] > largest) largest = energies[k];
  const threshold = largest * energyThresholdShare(sensitivity);
  const spacing = minBeatSpacing(sensitivity);
  const times = [];
  let last = -Infinity;
  for (let k = 1; k < energies.length - 1; k += 1) {
    const e = energies[k];
    if (!(e > threshold && e > energies[k - 1] && e > energies[k + 1])) continue;
    const time = k * windowSec;
    if (times.length === 0 || time - last > spacing) {
      times.push(time);
      last = time;
    }
  }
  return times;
}

/**
 * The energy method: beat times in seconds. A generator yielding progress.
 * @param {SongSamples} song
 * @param {{ band?: string, sensitivity?: number }} [options]
 * @returns {AsyncGenerator<number, number[]>}
 */
export async function* energyBeatSteps(song, { band = 'overall', sensitivity = SENSITIVITY.initial } = {}) {
  const { energies, windowSec } = yield* energyWindows(song, band);
  return pickEnergyPeaks(energies, windowSec, sensitivity);
}

// ---- vocal method --------------------------------------------------------------------------

/**
 * One band of the vocal method over a range of samples: the moving-average high-pass over
 * ±highReach samples, then the moving-average low-pass over ±lowReach samples of the
 * high-passed signal, written to out[0 … to − from). Only the high-passed samples the range
 * needs are made, in `scratch`. The signal holds frames from `start` on (at least those within
 * highReach + lowReach of the range) of a song of n frames.
 * @param {Float32Array} signal
 * @param {number} start global index of signal[0]
 * @param {number} n
 * @param {number} highReach
 * @param {number} lowReach
 * @param {number} from
 * @param {number} to
 * @param {Float64Array} scratch at least to − from + 2 × lowReach long
 * @param {Float64Array} out
 */
export function vocalBandRange(signal, start, n, highReach, lowReach, from, to, scratch, out) {
  const passedFrom = Math.max(0, from - lowReach);
  const passedTo = Math.min(n, to + lowReach);
  movingMeanRange(signal, start, n, highReach, passedFrom, passedTo, scratch, 0, true);
  movingMeanRange(scratch, passedFrom, n, lowReach, from, to, out, 0);
}

// Windows per generator step of the work after the filters (smoothing, median).
export const STEP_WINDOWS = 1 << 16;

/**
 * Each value becomes the mean of itself and up to `reach` neighbours on each side. A generator
 * yielding between blocks of windows; returns the smoothed values.
 * @param {Float64Array} values
 * @param {number} [reach]
 * @returns {Generator<number, Float64Array>}
 */
export function* smoothedSteps(values, reach = VOCAL_SMOOTH_REACH) {
  const out = new Float64Array(values.length);
  for (let first = 0; first < values.length; first += STEP_WINDOWS) {
    const last = Math.min(values.length, first + STEP_WINDOWS);
    for (let i = first; i < last; i += 1) {
      const from = Math.max(0, i - reach);
      const to = Math.min(values.length - 1, i + reach);
      let total = 0;
      for (let j = from; j <= to; j += 1) total += values[j];
      out[i] = total / (to - from + 1);
    }
    yield 1;
  }
  return out;
}

/**
 * @param {Float64Array} values
 * @param {number} [reach]
 * @returns {Float64Array}
 */
export const smoothed = (values, reach = VOCAL_SMOOTH_REACH) => runToEnd(smoothedSteps(values, reach));

/**
 * The element at index floor(length / 2) of the sorted values (0 when there are none), found
 * by selection on a copy (no whole sort), yielding as it goes.
 * @param {Float64Array} values
 * @returns {Generator<number, number>}
 */
export function* medianSteps(values) {
  const n = values.length;
  if (n === 0) return 0;
  const a = Float64Array.from(values);
  const k = Math.floor(n / 2);
  let low = 0;
  let high = n - 1;
  let work = 0;
  while (high > low) {
    // Hoare partition around the median of three.
    const middle = (low + high) >>> 1;
    const x = a[low];
    const y = a[middle];
    const z = a[high];
    const pivot = x < y ? (y < z ? y : x < z ? z : x) : (x < z ? x : y < z ? z : y);
    let i = low;
    let j = high;
    while (i <= j) {
      while (a[i] < pivot) i += 1;
      while (a[j] > pivot) j -= 1;
      if (i <= j) {
        const swap = a[i];
        a[i] = a[j];
        a[j] = swap;
        i += 1;
        j -= 1;
      }
    }
    work += high - low;
    if (k <= j) high = j;
    else if (k >= i) low = i;
    else break;
    if (work >= STEP_WINDOWS * 4) {
      work = 0;
      yield 1;
    }
  }
  return a[k];
}

/**
 * The element at index floor(length / 2) of the sorted values (0 when there are none).
 * @param {Float64Array} values
 * @returns {number}
 */
export const medianOf = (values) => runToEnd(medianSteps(values));

/**
 * Adds the squares of values[0 … length) (global indices from `first` on) to the sums of their
 * blocks of `hop` samples, and those of each block's first `rest` samples to `starts`.
 * @param {Float64Array} values
 * @param {number} length
 * @param {number} first
 * @param {number} hop
 * @param {number} rest
 * @param {Float64Array} blocks
 * @param {Float64Array} starts
 */
function addSquares(values, length, first, hop, rest, blocks, starts) {
  let block = Math.floor(first / hop);
  let offset = first - block * hop;
  let i = 0;
  while (i < length) {
    const blockEnd = Math.min(length, i + hop - offset);
    const restEnd = Math.min(blockEnd, i + Math.max(0, rest - offset));
    let total = 0;
    for (; i < restEnd; i += 1) total += values[i] * values[i];
    starts[block] += total;
    for (; i < blockEnd; i += 1) total += values[i] * values[i];
    blocks[block] += total;
    block += 1;
    offset = 0;
  }
}

/**
 * The root mean square of both vocal bands in 20 ms windows every 5 ms. A generator yielding
 * progress; returns { mid, high, hopSec }.
 * @param {SongSamples} song
 * @returns {AsyncGenerator<number, { mid: Float64Array, high: Float64Array, hopSec: number }>}
 */
export async function* vocalWindows(song) {
  const { sampleRate, frameCount: n } = song;
  const width = Math.floor(sampleRate * VOCAL_WINDOW_SEC);
  const hop = Math.floor(width / 4);
  const count = windowCount(n, width, hop);
  const rest = width - 4 * hop;
  const bands = [VOCAL_BANDS.mid, VOCAL_BANDS.high].map(({ low, high }) => ({
    highReach: Math.floor(sampleRate / low),
    lowReach: Math.floor(sampleRate / high),
    // Sums of squares of each block of `hop` samples, and of the first `rest` samples of each.
    blocks: new Float64Array(count + 5),
    starts: new Float64Array(count + 5),
  }));
  const longestReach = Math.max(...bands.map((band) => band.lowReach));
  const margin = Math.max(...bands.map((band) => band.highReach + band.lowReach));
  const scratch = new Float64Array(STEP_SAMPLES + 2 * longestReach + 2);
  const filtered = new Float64Array(STEP_SAMPLES);
  const end = count === 0 ? 0 : (count - 1) * hop + width;
  for await (const { from, to, signal, start } of framesWithMargin(song, end, STEP_SAMPLES, margin)) {
    for (const { highReach, lowReach, blocks, starts } of bands) {
      vocalBandRange(signal, start, n, highReach, lowReach, from, to, scratch, filtered);
      addSquares(filtered, to - from, from, hop, rest, blocks, starts);
    }
    yield to / end;
  }
  const [mid, high] = bands.map(() => new Float64Array(count));
  for (let first = 0; first < count; first += STEP_WINDOWS) {
    const last = Math.min(count, first + STEP_WINDOWS);
    bands.forEach(({ blocks, starts }, band) => {
      const rms = band === 0 ? mid : high;
      for (let k = first; k < last; k += 1) {
        rms[k] = Math.sqrt((blocks[k] + blocks[k + 1] + blocks[k + 2] + blocks[k + 3] + starts[k + 4]) / width);
      }
    });
    yield 1;
  }
  return { mid, high, hopSec: hop / sampleRate };
}

/**
 * Vocal onsets from the two bands' window series (already smoothed) and their medians.
 * @param {Float64Array} m smoothed mid band
 * @param {Float64Array} h smoothed high band
 * @param {number} hopSec time between window starts
 * @param {number} [midMedian]
 * @param {number} [highMedian]
 * @returns {number[]}
 */
export function pickVocalOnsets(m, h, hopSec, midMedian = medianOf(m), highMedian = medianOf(h)) {
  const midThreshold = VOCAL_MID_THRESHOLD * midMedian;
  const highThreshold = VOCAL_HIGH_THRESHOLD * highMedian;
  const quiet = VOCAL_QUIET_SHARE * midThreshold;
  const times = [];
  let previous = -10;
  for (let i = VOCAL_LOOK_BACK; i <= m.length - VOCAL_LOOK_BACK; i += 1) {
    const crossed = m[i] > midThreshold && m[i - 2] < midThreshold;
    const rising = m[i] > m[i - 1] && m[i - 1] > m[i - 2] && m[i] > VOCAL_RISE * m[i - 1];
    const bright = h[i] > highThreshold || h[i] > VOCAL_HIGH_RISE * h[i - 1] || h[i] > h[i - 1];
    if (!((crossed || rising) && m[i] > midThreshold && bright)) continue;
    const windowTime = i * hopSec;
    if (!(windowTime - previous > VOCAL_MIN_GAP_SEC)) continue;
    let start = i;
    for (let j = i - 1; j >= Math.max(0, i - VOCAL_LOOK_BACK); j -= 1) {
      if (m[j] < quiet) {
        start = j + 1;
        break;
      }
    }
    times.push(start * hopSec);
    previous = windowTime;
  }
  return times;
}

/**
 * The vocal method: onset times in seconds. A generator yielding progress.
 * @param {SongSamples} song
 * @returns {AsyncGenerator<number, number[]>}
 */
export async function* vocalOnsetSteps(song) {
  const { mid, high, hopSec } = yield* vocalWindows(song);
  const m = yield* smoothedSteps(mid);
  const h = yield* smoothedSteps(high);
  const midMedian = yield* medianSteps(m);
  const highMedian = yield* medianSteps(h);
  return pickVocalOnsets(m, h, hopSec, midMedian, highMedian);
}

/**
 * Tempo of detected times: round(60 / mean gap) with at least two times, else 0.
 * @param {number[]} times
 * @returns {number}
 */
export function estimateBpm(times) {
  if (times.length < 2) return 0;
  let total = 0;
  for (let i = 1; i < times.length; i += 1) total += times[i] - times[i - 1];
  const meanGap = total / (times.length - 1);
  return meanGap > 0 ? Math.round(60 / meanGap) : 0;
}

/**
 * Runs a generator to its end at once (tests, tools) and answers its result.
 * @template T
 * @param {Generator<number, T>} steps
 * @returns {T}
 */
export function runToEnd(steps) {
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
  }
}
