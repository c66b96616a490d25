// Drawing the tick band: second and tenth-of-a-second ticks, second labels and note labels.
// The band's timed width reaches 720,000 px for an hour, far more than a canvas can hold, so
// the tick canvas covers only a span of the timeline (the part in sight) and is redrawn as the
// band scrolls. A span drawn here looks exactly like the same span of one canvas covering the
// whole band. Works on any 2-D drawing context; free of the DOM.
import { COL_W, PX_PER_SEC } from '../../document/grid-constants.js';
import { tickLabel, lastLabelledSecond } from './timeline-geometry.js';

export const TICK_STYLE = Object.freeze({
  background: '#0e1526',
  line: '#919191',
  label: '#e7eefc',
  labelFont: '11px system-ui, sans-serif',
  noteFill: 'rgba(203, 65, 84, 0.9)',
  noteText: '#ffffff',
  noteFont: 'bold 11px system-ui, sans-serif',
  tallTick: 24,
  shortTick: 12,
  noteBoxHeight: 14,
  notePadding: 4,
  textTop: 2,
});

export const NOTE_MARK = '✏️';
// Widest label box that can reach into a span from the left (notes hold at most 50 characters).
const NOTE_REACH_PX = 600;
const LABEL_REACH_PX = 60;

// The notes of the WATER header row whose boxes can show in the span: [{ col, text }].
export function notesInSpan(headerCells, originX, width) {
  const notes = [];
  if (!headerCells) return notes;
  const first = Math.max(0, Math.floor((originX - NOTE_REACH_PX) / COL_W));
  const last = Math.min(headerCells.length - 1, Math.floor((originX + width) / COL_W));
  for (let col = first; col <= last; col += 1) {
    const cell = headerCells[col];
    if (cell?.text === NOTE_MARK && cell.title) notes.push({ col, text: String(cell.title) });
  }
  return notes;
}

// Draws the timeline span [originX, originX + width) onto a canvas of that width.
// `columnCount` is the number of grid columns (cells in row 0); `timedWidth` the band's whole
// timed width, where the ticks end; `notes` the note labels to draw ([] to draw none).
export function drawTickSpan(ctx, { originX, width, height, columnCount, timedWidth, notes }) {
  const s = TICK_STYLE;
  ctx.fillStyle = s.background;
  ctx.fillRect(0, 0, width, height);

  const spanEnd = Math.min(originX + width, timedWidth);
  ctx.strokeStyle = s.line;
  ctx.lineWidth = 1;
  ctx.beginPath();
  for (let x = Math.ceil(originX / COL_W) * COL_W; x < spanEnd; x += COL_W) {
    const length = x % PX_PER_SEC === 0 ? s.tallTick : s.shortTick;
    const drawnX = x - originX + 0.5;
    ctx.moveTo(drawnX, height - length);
    ctx.lineTo(drawnX, height);
  }
  ctx.stroke();

  ctx.font = s.labelFont;
  ctx.fillStyle = s.label;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  const firstSecond = Math.max(0, Math.floor((originX - LABEL_REACH_PX) / PX_PER_SEC));
  const lastSecond = Math.min(lastLabelledSecond(columnCount),
    Math.ceil((originX + width + LABEL_REACH_PX) / PX_PER_SEC));
  for (let second = firstSecond; second <= lastSecond; second += 1) {
    ctx.fillText(tickLabel(second), PX_PER_SEC * second + 0.5 - originX, s.textTop);
  }

  if (notes.length === 0) return;
  ctx.font = s.noteFont;
  ctx.textAlign = 'left';
  for (const { col, text } of notes) {
    const x = COL_W * col - originX;
    const boxWidth = ctx.measureText(text).width + 2 * s.notePadding;
    if (x + boxWidth <= 0 || x >= width) continue;
    ctx.fillStyle = s.noteFill;
    ctx.fillRect(x, 0, boxWidth, s.noteBoxHeight);
    ctx.fillStyle = s.noteText;
    ctx.fillText(text, x + s.notePadding, s.textTop);
  }
}

// The span a tick canvas of `tileWidth` pixels covers when the band is scrolled to
// `scrollLeft`: it starts at the first timeline pixel in sight and never runs past the end.
export function tickSpanOrigin(scrollLeft, leadWidth, tileWidth, timedWidth) {
  const wanted = Math.floor(scrollLeft - leadWidth);
  return Math.max(0, Math.min(wanted, timedWidth - tileWidth));
}
