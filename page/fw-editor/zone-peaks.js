// The fireworks zone editor's waveform: one peak per pixel of a surface that fits the whole
// song. Each pixel visits at most about 64 of its samples, so long songs build quickly. Pure.

export const PEAK_VISITS_PER_PIXEL = 64;

/**
 * How many samples apart the peak scan looks within one pixel.
 * @param {number} samplesPerPixel
 * @returns {number}
 */
export function peakStride(samplesPerPixel) {
  return Math.max(1, Math.floor(samplesPerPixel / PEAK_VISITS_PER_PIXEL));
}

/**
 * The largest absolute sample of each pixel x, over samples floor(x × s) … floor((x + 1) × s) − 1
 * (s = samples per pixel) visited with the stride. Only the pixels the decoded samples cover
 * are scanned (a decoder may give up before the end of a very large file); the rest stay 0.
 * @param {Float32Array} samples the first channel
 * @param {number} sampleRate
 * @param {number} width pixels of the surface
 * @param {number} pixelsPerSecond
 * @returns {Float32Array}
 */
export function computeZonePeaks(samples, sampleRate, width, pixelsPerSecond) {
  const peaks = new Float32Array(Math.max(0, width));
  const decodedSec = samples.length / sampleRate;
  const covered = Math.min(peaks.length, Math.round(decodedSec * pixelsPerSecond));
  const perPixel = sampleRate / pixelsPerSecond;
  const stride = peakStride(perPixel);
  for (let x = 0; x < covered; x += 1) {
    const end = Math.min(samples.length, Math.floor((x + 1) * perPixel));
    let peak = 0;
    for (let i = Math.floor(x * perPixel); i < end; i += stride) {
      const level = Math.abs(samples[i]);
      if (level > peak) peak = level;
    }
    peaks[x] = peak;
  }
  return peaks;
}
