// A stand-in 2-D drawing context that records what is drawn: every line segment of a stroked
// path, every filled rectangle and every text, each with the style in force. Text is measured
// as 6 px per character.
export const CHAR_WIDTH = 6;

export function createRecordingContext() {
  const drawn = { lines: [], rects: [], texts: [], gradients: [] };
  let path = [];
  let current = null;
  const ctx = {
    drawn,
    fillStyle: '',
    strokeStyle: '',
    lineWidth: 1,
    font: '',
    textAlign: 'start',
    textBaseline: 'alphabetic',
    dash: [],
    beginPath() { path = []; current = null; },
    moveTo(x, y) { current = { x, y }; },
    lineTo(x, y) { path.push({ x0: current.x, y0: current.y, x1: x, y1: y }); current = { x, y }; },
    stroke() { for (const segment of path) drawn.lines.push({ ...segment, style: ctx.strokeStyle, dash: ctx.dash }); },
    fillRect(x, y, width, height) { drawn.rects.push({ x, y, width, height, style: ctx.fillStyle }); },
    clearRect(x, y, width, height) { drawn.rects.push({ x, y, width, height, style: 'clear' }); },
    fillText(text, x, y) { drawn.texts.push({ text, x, y, style: ctx.fillStyle, font: ctx.font, align: ctx.textAlign }); },
    measureText(text) { return { width: text.length * CHAR_WIDTH }; },
    setLineDash(dash) { ctx.dash = [...dash]; },
    save() {},
    restore() { ctx.dash = []; },
    createLinearGradient(x0, y0, x1, y1) {
      const gradient = { x0, y0, x1, y1, stops: [], addColorStop(offset, colour) { gradient.stops.push([offset, colour]); } };
      drawn.gradients.push(gradient);
      return gradient;
    },
  };
  return ctx;
}
