// Drawing the fireworks zone editor's two surfaces into any 2-D context: the waveform with the
// zone, its markers and the playhead, and the time ruler below it. Pure: the context is given.
import { fmt } from '../document/time-text.js';
import { rulerTicks } from './zone-ruler.js';

export const WAVE_STYLE = Object.freeze({
  background: '#0b1223',
  emptyText: '#3a5a7a',
  emptyFont: '16px system-ui, sans-serif',
  zone: 'rgba(232,108,42,0.13)',
  marker: '#e86c2a',
  markerFont: 'bold 12px system-ui, sans-serif',
  playhead: '#ff4444',
});
export const RULER_STYLE = Object.freeze({
  background: '#0e1526',
  tick: '#919191',
  label: '#e7eefc',
  font: '11px system-ui, sans-serif',
});
export const EMPTY_WAVE_TEXT = 'Open an FW- audio file to begin';
// A marker label flips to the line's other side within this distance of the edge it faces.
export const LABEL_EDGE_PX = 120;
export const START_LABEL_TOP_PX = 6;
export const END_LABEL_TOP_PX = 28;
export const LABEL_GAP_PX = 5;
export const MARKER_WIDTH_PX = 2;
export const PLAYHEAD_WIDTH_PX = 1.5;
export const BAR_HEIGHT_SHARE = 0.9;
export const MAJOR_TICK_PX = 18;
export const MINOR_TICK_PX = 8;
export const TICK_LABEL_INSET_PX = 3;

const barColour = (peak) => `hsl(210, 60%, ${30 + peak * 40}%)`;

function verticalLine(ctx, x, lineWidth, height, style) {
  ctx.fillStyle = style;
  ctx.fillRect(x - lineWidth / 2, 0, lineWidth, height);
}

function label(ctx, text, x, top, onLeft) {
  ctx.textAlign = onLeft ? 'right' : 'left';
  ctx.fillText(text, onLeft ? x - LABEL_GAP_PX : x + LABEL_GAP_PX, top);
}

// The zone's start and end lines with their times; each label stays clear of the nearer edge.
function drawMarkers(ctx, { width, height }, { start, end }, pixelsPerSecond) {
  ctx.font = WAVE_STYLE.markerFont;
  ctx.textBaseline = 'top';
  if (start !== null) {
    const x = start * pixelsPerSecond;
    verticalLine(ctx, x, MARKER_WIDTH_PX, height, WAVE_STYLE.marker);
    label(ctx, `▶ ${fmt(start)}`, x, START_LABEL_TOP_PX, x > width - LABEL_EDGE_PX);
  }
  if (end !== null) {
    const x = end * pixelsPerSecond;
    verticalLine(ctx, x, MARKER_WIDTH_PX, height, WAVE_STYLE.marker);
    label(ctx, `${fmt(end)} ◀`, x, END_LABEL_TOP_PX, x >= LABEL_EDGE_PX);
  }
}

/**
 * The waveform surface. Without peaks it shows the invitation to open a file, or (while a
 * file is being opened) only its background.
 * @param {CanvasRenderingContext2D} ctx
 * @param {{ width: number, height: number, peaks: Float32Array | null, pixelsPerSecond: number,
 *   zone: import('./zone-markers.js').Zone, time: number, opening?: boolean }} view
 */
export function drawZoneWave(ctx, { width, height, peaks, pixelsPerSecond, zone, time, opening = false }) {
  ctx.fillStyle = WAVE_STYLE.background;
  ctx.fillRect(0, 0, width, height);
  if (peaks === null) {
    if (opening) return;
    ctx.fillStyle = WAVE_STYLE.emptyText;
    ctx.font = WAVE_STYLE.emptyFont;
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(EMPTY_WAVE_TEXT, width / 2, height / 2);
    return;
  }
  if (zone.start !== null) {
    const from = zone.start * pixelsPerSecond;
    const to = zone.end === null ? width : zone.end * pixelsPerSecond;
    ctx.fillStyle = WAVE_STYLE.zone;
    ctx.fillRect(from, 0, to - from, height);
  }
  const middle = height / 2;
  for (let x = 0; x < peaks.length; x += 1) {
    const half = peaks[x] * middle * BAR_HEIGHT_SHARE;
    if (half <= 0) continue;
    ctx.fillStyle = barColour(peaks[x]);
    ctx.fillRect(x, middle - half, 1, 2 * half);
  }
  drawMarkers(ctx, { width, height }, zone, pixelsPerSecond);
  verticalLine(ctx, time * pixelsPerSecond, PLAYHEAD_WIDTH_PX, height, WAVE_STYLE.playhead);
}

/**
 * The time ruler: ticks standing on the bottom edge, the major ones taller and labelled m:ss
 * above the short ones. Without a song only its background.
 * @param {CanvasRenderingContext2D} ctx
 * @param {{ width: number, height: number, durationSec: number, pixelsPerSecond: number }} view
 */
export function drawZoneRuler(ctx, { width, height, durationSec, pixelsPerSecond }) {
  ctx.fillStyle = RULER_STYLE.background;
  ctx.fillRect(0, 0, width, height);
  if (!(durationSec > 0)) return;
  ctx.font = RULER_STYLE.font;
  ctx.textBaseline = 'top';
  for (const { x, label: text } of rulerTicks(durationSec, pixelsPerSecond)) {
    const left = Math.round(x);
    const length = text === null ? MINOR_TICK_PX : MAJOR_TICK_PX;
    ctx.fillStyle = RULER_STYLE.tick;
    ctx.fillRect(left, height - length, 1, length);
    if (text === null) continue;
    // A label that would run past the right edge stands left of its tick.
    const onLeft = left + TICK_LABEL_INSET_PX + ctx.measureText(text).width > width;
    ctx.fillStyle = RULER_STYLE.label;
    ctx.textAlign = onLeft ? 'right' : 'left';
    ctx.fillText(text, onLeft ? left - TICK_LABEL_INSET_PX : left + TICK_LABEL_INSET_PX, 1);
  }
}
