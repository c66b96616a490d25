// Tempo detection for "BPM To Tempo": the beats of a short stretch of the song found from the
// energy of 10 ms windows, their median spacing turned into beats per minute, and the sweep
// speed whose tempo name matches. Only the 2 s looked at are read from the song.
// Pure: reads a SongSamples source.
import { SPEED_NAMES } from './ctl-code-tables.js';
import { readSpan } from './song-samples.js';

export const BPM_SAMPLE_SEC = 2.0;
export const MIN_RANGE_SEC = 0.5;
export const WINDOW_SEC = 0.01;
export const PEAK_THRESHOLD_RATIO = 0.6;

export const NOT_ENOUGH_AUDIO_MESSAGE = 'Not enough audio remaining. Please move to an earlier position in the track (need at least 2 seconds).';
export const DETECT_ERROR_MESSAGE = 'Error detecting BPM. Please try again.';
export const NO_BPM_MESSAGE = 'Could not detect BPM in the selected area. Try selecting a longer section with clear beats.';

// A detection that failed; its message is the one the user sees.
export class TempoDetectionError extends Error {}

/**
 * Beats per minute of samples[start … end) (times in seconds): windows of floor(10 ms) samples
 * advanced by half a window, each window's energy its mean absolute sample; a peak is a window
 * above 0.6 × the largest energy and strictly above both neighbours; the beat interval is the
 * median gap between consecutive peaks (element floor(n / 2) of the sorted gaps). Throws a
 * TempoDetectionError for a range under 0.5 s or fewer than two peaks.
 * @param {Float32Array} samples
 * @param {number} sampleRate
 * @param {number} startSec
 * @param {number} endSec
 * @returns {number}
 */
export function detectBpm(samples, sampleRate, startSec, endSec) {
  const start = Math.max(0, Math.floor(startSec * sampleRate));
  const end = Math.min(samples.length, Math.floor(endSec * sampleRate));
  return bpmOfRange(samples, sampleRate, start, end);
}

/**
 * Beats per minute of samples[start … end) (sample indices), as detectBpm finds them.
 * @param {Float32Array} samples
 * @param {number} sampleRate
 * @param {number} start
 * @param {number} end
 * @returns {number}
 */
function bpmOfRange(samples, sampleRate, start, end) {
  const windowLength = Math.floor(WINDOW_SEC * sampleRate);
  if (!(sampleRate > 0) || end - start < MIN_RANGE_SEC * sampleRate || windowLength < 2) {
    throw new TempoDetectionError(DETECT_ERROR_MESSAGE);
  }
  const halfWindow = windowLength / 2;
  const energies = [];
  let largest = 0;
  for (let k = 0; ; k += 1) {
    const from = start + Math.floor(k * halfWindow);
    if (from + windowLength > end) break;
    let sum = 0;
    for (let i = from; i < from + windowLength; i += 1) sum += Math.abs(samples[i]);
    const energy = sum / windowLength;
    energies.push(energy);
    if (energy > largest) largest = energy;
  }
  const threshold = PEAK_THRESHOLD_RATIO * largest;
  const peaks = [];
  for (let k = 1; k < energies.length - 1; k += 1) {
    const energy = energies[k];
    if (energy > threshold && energy > energies[k - 1] && energy > energies[k + 1]) peaks.push(k);
  }
  if (peaks.length < 2) throw new TempoDetectionError(DETECT_ERROR_MESSAGE);
  const gaps = [];
  for (let i = 1; i < peaks.length; i += 1) gaps.push(peaks[i] - peaks[i - 1]);
  gaps.sort((a, b) => a - b);
  const intervalSec = (gaps[Math.floor(gaps.length / 2)] * halfWindow) / sampleRate;
  return 60 / intervalSec;
}

/**
 * The tempo of the 2 s of the song from `timeSec` on, for "BPM To Tempo": { bpm, value, name },
 * from the song's first channel. Rejects with a TempoDetectionError with the user's message
 * when less than 2 s remain, when there are no samples, or when no tempo is found.
 * @param {import('./song-samples.js').SongSamples | null} song
 * @param {number} timeSec
 * @param {number} durationSec
 * @returns {Promise<{ bpm: number, value: number, name: string }>}
 */
export async function tempoAt(song, timeSec, durationSec) {
  if (!(durationSec - timeSec >= BPM_SAMPLE_SEC)) throw new TempoDetectionError(NOT_ENOUGH_AUDIO_MESSAGE);
  if (song === null || song === undefined) throw new TempoDetectionError(DETECT_ERROR_MESSAGE);
  const { sampleRate } = song;
  const start = Math.max(0, Math.floor(timeSec * sampleRate));
  const end = Math.min(song.frameCount, Math.floor((timeSec + BPM_SAMPLE_SEC) * sampleRate));
  const span = await readSpan(song, start, end, 0);
  const bpm = bpmOfRange(span, sampleRate, 0, span.length);
  if (!(bpm > 0) || !Number.isFinite(bpm)) throw new TempoDetectionError(NO_BPM_MESSAGE);
  return { bpm, ...tempoFromBpm(bpm) };
}

// Upper BPM limit of each tempo, slowest first; faster than the last is "Presto" (7).
// "Allegretto" (5) is never chosen.
const TEMPO_LIMITS = Object.freeze([[0, 0], [60, 1], [76, 2], [108, 3], [120, 4], [168, 6]]);
const FASTEST = 7;

/**
 * The sweep speed for a tempo: 0 → Stop, up to 60 Largo, up to 76 Adagio, up to 108 Andante,
 * up to 120 Moderato, up to 168 Allegro, above that Presto.
 * @param {number} bpm
 * @returns {{ value: number, name: string }}
 */
export function tempoFromBpm(bpm) {
  const limit = TEMPO_LIMITS.find(([upTo]) => bpm <= upTo);
  const value = limit === undefined ? FASTEST : limit[1];
  return { value, name: SPEED_NAMES[value] };
}
