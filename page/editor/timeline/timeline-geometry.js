// Timeline geometry: how time maps to timeline pixels and grid columns, how time is written
// (document/time-text.js, passed on), how big the band canvases are, and where the view
// scrolls to keep the playhead in sight.
// Pure arithmetic, free of the DOM.
//
// Timeline x = 0 is time 0. Each band's inner strip and each grid row begin with a lead of
// WF_OFFSET pixels that carry no time, so a strip position is WF_OFFSET + timeline x.
import {
  COLS_PER_SEC, COL_W, NAME_W, TIME_W, PX_PER_SEC, PLAY_START_COL, PLAYHEAD_LOCK_TIME_SEC,
} from '../../document/grid-constants.js';
import { columnOfTime } from '../../document/time-text.js';

export { fmt, tickLabel } from '../../document/time-text.js';

export const WF_OFFSET = NAME_W + TIME_W;
export const WAVEFORM_HEIGHT = 50;
export const TICKS_HEIGHT = 24;
// The waveform canvas never gets more pixels than this; longer songs are drawn compressed and
// displayed stretched to their exact width.
export const WAVEFORM_MAX_CANVAS_PX = 32000;

// Playhead lock distances from the waveform band's visible left edge, in pixels.
export const SEEK_LOCK_LEFT_PX = 200;
export const BAND_CLICK_LEFT_PX = 400;
// Playback: the view follows when the playhead comes within this many pixels of the right
// edge (so a 1600 px band keeps it about 400 px from the left), or nearer than the minimum
// distance to the left edge.
export const PLAYBACK_RIGHT_LEAD_PX = 1200;
export const PLAYBACK_MIN_LEFT_PX = 80;
export const PLAYBACK_EASE = 0.2;

export function clamp(x, a, b) {
  return Math.min(b, Math.max(a, x));
}

export function timeToX(t) {
  return Math.max(0, t) * PX_PER_SEC;
}

export function xToTime(x) {
  return Math.max(0, x / PX_PER_SEC);
}

export function timeToColumn(t) {
  return columnOfTime(t);
}

export function columnToTime(col) {
  return col / COLS_PER_SEC;
}

// Left edge of column c inside a strip (band inner strip or grid row).
export function columnLeftInStrip(col) {
  return WF_OFFSET + COL_W * col;
}

// Width of the timed part of the strips: one COL_W per grid column.
export function scrollWidthFor(totalCols) {
  return Math.max(0, totalCols - PLAY_START_COL) * COL_W;
}

export function stripWidthFor(totalCols) {
  return WF_OFFSET + scrollWidthFor(totalCols);
}

export function exactWaveformWidth(durationSec) {
  return Math.max(0, Math.round(durationSec * PX_PER_SEC));
}

// Sizes of both bands for a song: the waveform canvas's pixel width and displayed width,
// the timed width of the tick band, and the inner strips' width.
export function bandSizes(totalCols, durationSec) {
  const exact = exactWaveformWidth(durationSec);
  const scrollWidth = scrollWidthFor(totalCols);
  return {
    waveCanvasWidth: Math.min(exact, WAVEFORM_MAX_CANVAS_PX),
    waveDisplayWidth: exact,
    tickWidth: scrollWidth,
    innerWidth: WF_OFFSET + scrollWidth,
  };
}

// Last whole second that gets a tick label: ceil of the grid's length in seconds.
export function lastLabelledSecond(columnCount) {
  return Math.ceil(columnCount / COLS_PER_SEC);
}

// Strip position of the playhead for time t.
export function playheadStripX(t) {
  return WF_OFFSET + timeToX(t);
}

// Waveform band scroll position after a seek with centring: below the lock time the playhead
// is centred, from it on it stands SEEK_LOCK_LEFT_PX from the left edge.
export function seekScrollLeft(t, visibleWidth) {
  const p = playheadStripX(t);
  if (t < PLAYHEAD_LOCK_TIME_SEC) return Math.max(0, p - Math.floor(visibleWidth / 2));
  return Math.max(0, p - SEEK_LOCK_LEFT_PX);
}

// Scroll position after a click in a band, or null when the view stays (below the lock time).
export function bandClickScrollLeft(t) {
  if (t < PLAYHEAD_LOCK_TIME_SEC) return null;
  return Math.max(0, playheadStripX(t) - BAND_CLICK_LEFT_PX);
}

// Share of the band's width that the right lead may take at most, so a narrow band still
// shows the playhead a quarter of the way in.
export const PLAYBACK_RIGHT_LEAD_SHARE = 0.75;

// Where playback scrolling heads for with the playhead at strip position p, or null when the
// playhead is comfortably in view. The right lead is min(1200 px, 0.75 × band width), so on a
// narrow band the playhead is not pushed off the left edge.
export function playbackScrollTarget(scrollLeft, p, visibleWidth) {
  const lead = Math.min(PLAYBACK_RIGHT_LEAD_PX, PLAYBACK_RIGHT_LEAD_SHARE * visibleWidth);
  const rideFromLeft = Math.max(PLAYBACK_MIN_LEFT_PX, visibleWidth - lead);
  if (p > scrollLeft + rideFromLeft) return p - rideFromLeft;
  if (p - scrollLeft < PLAYBACK_MIN_LEFT_PX) return Math.max(0, p - PLAYBACK_MIN_LEFT_PX);
  return null;
}

// One easing step of the playback scroll towards its target.
export function easeScroll(current, target, factor = PLAYBACK_EASE) {
  return current + (target - current) * factor;
}
