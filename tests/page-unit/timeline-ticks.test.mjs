import { test } from 'node:test';
import assert from 'node:assert/strict';
import { drawTickSpan, notesInSpan, tickSpanOrigin, TICK_STYLE, NOTE_MARK } from '../../page/editor/timeline/timeline-ticks.js';
import { createRecordingContext, CHAR_WIDTH } from './timeline-canvas-recorder.mjs';

const HEIGHT = 24;

// Everything drawn, in timeline coordinates, as comparable strings.
function drawnInTimeline(ctx, originX) {
  const { lines, rects, texts } = ctx.drawn;
  return {
    lines: lines.map((l) => `${l.x0 + originX}:${l.y0}-${l.y1}:${l.style}`),
    texts: texts.map((t) => `${t.text}@${t.x + originX},${t.y}:${t.style}:${t.font}`),
    boxes: rects.filter((r) => r.style === TICK_STYLE.noteFill).map((r) => `${r.x + originX}+${r.width}`),
  };
}

function draw(originX, width, { columnCount, notes = [] }) {
  const ctx = createRecordingContext();
  drawTickSpan(ctx, { originX, width, height: HEIGHT, columnCount, timedWidth: columnCount * 20, notes });
  return ctx;
}

// Keeps what a canvas covering [from, to) of the timeline shows of a full drawing.
function within(full, from, to) {
  const x = (item) => Number(item.split(/[@:+]/)[item.includes('@') ? 1 : 0].split(',')[0]);
  const inSpan = (item) => x(item) >= from && x(item) < to;
  return { lines: full.lines.filter(inSpan), texts: full.texts, boxes: full.boxes };
}

test('ticks: tall every second, short every tenth, on the bottom edge, labelled m:ss', () => {
  const ctx = draw(0, 2480, { columnCount: 124 }); // a 12.34 s song
  const { lines, texts, rects } = ctx.drawn;
  assert.deepEqual(rects[0], { x: 0, y: 0, width: 2480, height: HEIGHT, style: TICK_STYLE.background });
  assert.equal(lines.length, 124, 'one line per column');
  for (const line of lines) {
    const x = line.x0 - 0.5;
    assert.equal(x % 20, 0);
    assert.equal(line.y1, HEIGHT, 'lines stand on the bottom edge');
    assert.equal(HEIGHT - line.y0, x % 200 === 0 ? 24 : 12, `height of the line at ${x}`);
    assert.equal(line.style, TICK_STYLE.line);
  }
  assert.deepEqual(texts.map((t) => t.text), ['0:00', '0:01', '0:02', '0:03', '0:04', '0:05', '0:06', '0:07',
    '0:08', '0:09', '0:10', '0:11', '0:12', '0:13']);
  for (const [second, label] of texts.entries()) {
    assert.equal(label.x, 200 * second + 0.5, `label ${label.text} centred on its tick`);
    assert.equal(label.y, 2);
    assert.equal(label.align, 'center');
  }
});

test('a span of the band draws exactly what a whole-band canvas shows there', () => {
  const columnCount = 36000; // one hour: 720,000 px, far beyond any canvas
  const notes = [{ col: 140, text: 'drop' }, { col: 170, text: 'a rather long note that reaches right' }];
  const full = drawnInTimeline(draw(0, columnCount * 20, { columnCount, notes }), 0);
  const spans = [
    // [origin, width]: the start, a middle span crossing note labels, a span ending at the last pixel
    [0, 1586], [2790, 1586], [columnCount * 20 - 1586, 1586],
  ];
  for (const [originX, width] of spans) {
    const tile = drawnInTimeline(draw(originX, width, { columnCount, notes }), originX);
    const expected = within(full, originX, originX + width);
    assert.deepEqual(tile.lines, expected.lines, `ticks of [${originX}, ${originX + width})`);
    const labelInSight = (item) => {
      const x = Number(item.split('@')[1].split(',')[0]);
      return x + 20 > originX && x - 20 < originX + width;
    };
    assert.deepEqual(tile.texts.filter(labelInSight), expected.texts.filter(labelInSight), `labels of [${originX}, …)`);
    const boxInSight = (item) => {
      const [x, w] = item.split('+').map(Number);
      return x + w > originX && x < originX + width;
    };
    assert.deepEqual(tile.boxes, expected.boxes.filter(boxInSight), `note boxes of [${originX}, …)`);
  }
});

test('note labels: a red box of the text width + 8 with bold white text', () => {
  const ctx = draw(0, 4000, { columnCount: 200, notes: [{ col: 35, text: 'verse' }] });
  const box = ctx.drawn.rects.find((r) => r.style === TICK_STYLE.noteFill);
  assert.deepEqual(box, { x: 700, y: 0, width: 5 * CHAR_WIDTH + 8, height: 14, style: TICK_STYLE.noteFill });
  const text = ctx.drawn.texts.find((t) => t.text === 'verse');
  assert.deepEqual([text.x, text.y, text.style, text.font, text.align], [704, 2, '#ffffff', TICK_STYLE.noteFont, 'left']);
});

test('notes are the WATER header cells with the note mark and a note text', () => {
  const header = Array.from({ length: 400 }, (_, col) => ({ row: 0, col }));
  Object.assign(header[3], { text: NOTE_MARK, title: 'intro' });
  Object.assign(header[250], { text: NOTE_MARK, title: 'chorus' });
  Object.assign(header[251], { text: NOTE_MARK, title: '' }); // a mark without text
  Object.assign(header[252], { text: 'X', title: 'not a note' });
  const cases = [
    // [origin, width, notes found]
    [0, 1000, ['intro']],
    [0, 8000, ['intro', 'chorus']],
    [4990, 500, ['chorus']], // a note starting just before the span may reach into it
    [5500, 1000, ['chorus']], // a box up to 600 px wide could still reach in: a candidate
    [5000 + 20 * 40, 100, []], // far enough past every note
  ];
  for (const [originX, width, texts] of cases) {
    assert.deepEqual(notesInSpan(header, originX, width).map((n) => n.text), texts, `span at ${originX}`);
  }
  assert.deepEqual(notesInSpan(undefined, 0, 100), [], 'no header row');
});

test('the tick canvas follows the scroll and never runs past the band end', () => {
  const cases = [
    // [scrollLeft, tile width, timed width, origin]
    [0, 1586, 720000, 0],
    [100, 1586, 720000, 0], // lead block still in sight
    [3000, 1586, 720000, 2860],
    [3000.6, 1586, 720000, 2860],
    [720140 - 1584, 1586, 720000, 720000 - 1586],
    [10, 1586, 1586, 0],
  ];
  for (const [scrollLeft, tile, timed, origin] of cases) {
    assert.equal(tickSpanOrigin(scrollLeft, 140, tile, timed), origin, `scrollLeft ${scrollLeft}`);
  }
});
