// Where markers stand on the waveform band and where a pointer puts them. Pure arithmetic.
import { PX_PER_SEC } from '../../document/grid-constants.js';
import { WF_OFFSET, clamp, exactWaveformWidth, timeToX } from '../timeline/timeline-geometry.js';
import { bandPointerTime } from '../playback/seek-times.js';

/**
 * The time under a pointer in a band: (band scroll position + pointer x within the band − 140)
 * / 200, never below 0.
 * @param {{ scrollLeft: number }} band
 * @param {number} pointerX
 * @returns {number}
 */
export function timeFromBand(band, pointerX) {
  return bandPointerTime(band.scrollLeft, pointerX, WF_OFFSET, PX_PER_SEC);
}

// A marker's left edge in the band's strip.
export function markerLeft(time) {
  return WF_OFFSET + timeToX(time);
}

// A dragged marker's left edge: where it stood at the press, moved by the pointer and by any
// scroll of the band since, kept on the song's waveform.
export function draggedLeft(startLeft, pointerDx, scrollDx, durationSec) {
  return clamp(startLeft + pointerDx + scrollDx, WF_OFFSET, WF_OFFSET + exactWaveformWidth(durationSec));
}

// The time of a left edge in the strip, never below 0.
export function timeOfLeft(left) {
  return Math.max(0, (left - WF_OFFSET) / PX_PER_SEC);
}
