// What the waveform band draws, computed from a song's samples: min/max peaks per pixel column
// (plain or through one of the spectrum filters), loudness per 0.1 s segment and the band
// scope's levels. Every figure is a scan that takes the samples in consecutive runs of any
// length, so a song is read chunk by chunk and never held whole; the same samples give the
// same figures whatever the chunking. A song's figures are computed once, every view in one
// pass (`WaveformFigures`), and kept (`SongWaveform`), so scrolling and redrawing never go back
// to the samples. Pure; free of the DOM.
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
// `coefficients` runs the samples through a second-order filter (transposed direct form II)
// on the way; its state carries from sample to sample across runs. Runs of one column are
// scanned in tight loops, a separate one for the filtered case.
class PeakScan {
  constructor(spp, width, coefficients) {
    this.spp = spp;
    this.mins = new Float32Array(width);
    this.maxs = new Float32Array(width);
    this.coefficients = coefficients;
    this.z1 = 0;
    this.z2 = 0;
    this.next = 0; // index of the next sample
    this.x = -1; // column being filled
    this.lo = 1;
    this.hi = -1;
    this.filled = false;
  }

  // Adds the next `samples` of the song.
  add(samples) {
    const { spp, mins } = this;
    const first = this.next;
    const stop = first + samples.length;
    let i = first;
    while (i < stop) {
      if (this.x < 0 || i >= Math.floor((this.x + 1) * spp)) {
        this.closeColumn();
        let x = Math.max(0, this.x + 1);
        while (x < mins.length && i >= Math.floor((x + 1) * spp)) x += 1;
        if (x >= mins.length) break;
        this.x = x;
      }
      const end = Math.min(stop, Math.floor((this.x + 1) * spp));
      this.filled = true;
      if (this.coefficients === null) this.scan(samples, i - first, end - first);
      else this.scanFiltered(samples, i - first, end - first);
      i = end;
    }
    this.next = stop;
  }

  scan(samples, from, to) {
    let lo = this.lo;
    let hi = this.hi;
    for (let i = from; i < to; i += 1) {
      const v = samples[i];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    this.lo = lo;
    this.hi = hi;
  }

  scanFiltered(samples, from, to) {
    const { b0, b1, b2, a1, a2 } = this.coefficients;
    let { z1, z2, lo, hi } = this;
    for (let i = from; i < to; i += 1) {
      const input = samples[i];
      const v = b0 * input + z1;
      z1 = b1 * input - a1 * v + z2;
      z2 = b2 * input - a2 * v;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    Object.assign(this, { z1, z2, lo, hi });
  }

  closeColumn() {
    if (this.filled && this.x < this.mins.length) {
      this.mins[this.x] = this.lo;
      this.maxs[this.x] = this.hi;
    }
    this.lo = 1;
    this.hi = -1;
    this.filled = false;
  }

  result() {
    this.closeColumn();
    this.x = this.mins.length;
    return { mins: this.mins, maxs: this.maxs };
  }
}

// Loudness (root mean square) of consecutive segments of `segmentLength` samples; a segment
// past the end of the data is silent, a partial last one counts the samples it has.
class LoudnessScan {
  constructor(segmentLength, segmentCount) {
    this.segmentLength = Math.max(1, segmentLength);
    this.levels = new Float32Array(segmentCount);
    this.next = 0;
    this.sum = 0;
    this.count = 0;
  }

  add(samples) {
    const { segmentLength, levels } = this;
    let i = 0;
    while (i < samples.length) {
      const segment = Math.floor(this.next / segmentLength);
      if (segment >= levels.length) break;
      const end = Math.min(samples.length, i + (segment + 1) * segmentLength - this.next);
      let sum = this.sum;
      for (let j = i; j < end; j += 1) sum += samples[j] * samples[j];
      this.sum = sum;
      this.count += end - i;
      this.next += end - i;
      i = end;
      if (this.next % segmentLength === 0) this.closeSegment(segment);
    }
  }

  closeSegment(segment) {
    if (this.count > 0) this.levels[segment] = Math.sqrt(this.sum / this.count);
    this.sum = 0;
    this.count = 0;
  }

  result() {
    const segment = Math.floor(this.next / this.segmentLength);
    if (this.count > 0 && segment < this.levels.length) this.closeSegment(segment);
    return this.levels;
  }
}

export function computeMinMaxPeaks(samples, sampleRate, exactWidth, canvasWidth, coefficients = null) {
  const width = Math.max(0, canvasWidth);
  const scan = new PeakScan(samplesPerPixel(sampleRate, exactWidth, width), width, coefficients);
  scan.add(samples);
  return scan.result();
}

export function rmsSegmentCount(durationSec) {
  return Math.max(0, Math.ceil(Math.round((durationSec / RMS_SEGMENT_SEC) * 1e9) / 1e9));
}

// Loudness of each 0.1 s segment: floor(rate × 0.1) samples each, ceil(duration / 0.1) segments.
const rmsScan = (sampleRate, durationSec) => new LoudnessScan(Math.floor((sampleRate || DEFAULT_SAMPLE_RATE) * RMS_SEGMENT_SEC), rmsSegmentCount(durationSec));

export function computeRmsSegments(samples, sampleRate, durationSec) {
  const scan = rmsScan(sampleRate, durationSec);
  scan.add(samples);
  return scan.result();
}

// The band scope's level of each 4 px group: the loudness of 4 × spp samples from x × spp,
// with spp = max(1, floor(sample count / canvas width)).
const bandScopeScan = (frameCount, canvasWidth) => new LoudnessScan(
  BAND_SCOPE_GROUP_PX * Math.max(1, Math.floor(frameCount / Math.max(1, canvasWidth))),
  Math.ceil(Math.max(0, canvasWidth) / BAND_SCOPE_GROUP_PX),
);

export function computeBandScopeLevels(samples, canvasWidth) {
  const scan = bandScopeScan(samples.length, canvasWidth);
  scan.add(samples);
  return scan.result();
}

// The peak view each spectrum is drawn from: its own filter, or "full" where the filter
// cannot be built at this sample rate.
export function peakViewOf(spectrum, sampleRate) {
  const filter = SPECTRUM_FILTERS[spectrum];
  return filter && biquadCoefficients(filter, sampleRate) !== null ? spectrum : 'full';
}

// What a song's first pass computes: the plain peaks and both loudness views; a filtered view
// is computed in a pass of its own when it is first shown.
export const FIRST_VIEWS = Object.freeze(['full', 'rms', 'scope']);

/**
 * What one song's figures are computed for: its first channel's rate and length and the
 * waveform canvas it is drawn on.
 * @typedef {{ sampleRate: number, frameCount: number, durationSec: number, exactWidth: number, canvasWidth: number }} FigureSpec
 */

// The views `views` (peak views by spectrum name, "rms" and "scope") of one song's waveform in
// one pass over its first channel: add the samples in order, in runs of any length, then take
// the result.
export class WaveformFigures {
  constructor({ sampleRate, frameCount, durationSec, exactWidth, canvasWidth }, views = FIRST_VIEWS) {
    const rate = sampleRate || DEFAULT_SAMPLE_RATE;
    const width = Math.max(0, canvasWidth);
    const spp = samplesPerPixel(rate, exactWidth, width);
    this.spec = { sampleRate: rate, frameCount, durationSec, exactWidth, canvasWidth: width };
    const peakViews = [...new Set(views.filter((view) => view === 'full' || view in SPECTRUM_FILTERS).map((view) => peakViewOf(view, rate)))];
    this.scans = [
      ...peakViews.map((view) => [view, new PeakScan(spp, width, view === 'full' ? null : biquadCoefficients(SPECTRUM_FILTERS[view], rate))]),
      ...(views.includes('rms') ? [['rms', rmsScan(rate, durationSec)]] : []),
      ...(views.includes('scope') ? [['scope', bandScopeScan(frameCount, width)]] : []),
    ];
  }

  add(samples) {
    for (const [, scan] of this.scans) scan.add(samples);
  }

  // { spec, views: { full: { mins, maxs }, rms, … } }: plain typed arrays, fit to pass to a
  // worker.
  result() {
    return { spec: this.spec, views: Object.fromEntries(this.scans.map(([name, scan]) => [name, scan.result()])) };
  }
}

// One song's drawing figures for the canvas they were computed for. A view not computed yet,
// or a drawing at another width, gets null (the band then asks for those figures).
export class SongWaveform {
  constructor(figures) {
    this.spec = figures.spec;
    this.views = { ...figures.views };
  }

  // Adds the views of another pass over the same song for the same canvas.
  addViews(figures) {
    if (this.fits(figures.spec.exactWidth, figures.spec.canvasWidth)) Object.assign(this.views, figures.views);
  }

  fits(exactWidth, canvasWidth) {
    return this.spec.exactWidth === exactWidth && this.spec.canvasWidth === canvasWidth;
  }

  // The view a drawing needs: a peak view by spectrum, "rms" or "scope".
  viewFor(spectrum) {
    return spectrum === 'rms' || spectrum === 'scope' ? spectrum : peakViewOf(spectrum, this.spec.sampleRate);
  }

  // Peaks for spectrum "full" or a filtered one.
  peaks(spectrum, exactWidth, canvasWidth) {
    return this.fits(exactWidth, canvasWidth) ? this.views[this.viewFor(spectrum)] ?? null : null;
  }

  rmsSegments() {
    return this.views.rms ?? null;
  }

  bandScopeLevels(canvasWidth) {
    return this.spec.canvasWidth === canvasWidth ? this.views.scope ?? null : null;
  }
}

// The figures of a song held whole (one channel's samples) for one canvas, every view.
export function songWaveformOfSamples(channel, spec) {
  const figures = new WaveformFigures({ ...spec, frameCount: channel.length }, ['full', ...Object.keys(SPECTRUM_FILTERS), 'rms', 'scope']);
  figures.add(channel);
  return new SongWaveform(figures.result());
}
