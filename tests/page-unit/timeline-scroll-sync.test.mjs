import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createScrollSync, GRID_FOLLOWS_EVERY } from '../../page/editor/timeline/scroll-sync.js';
import { thumbGeometry, scrollForThumbDrag, MIN_THUMB_PX } from '../../page/editor/timeline/timeline-scrollbar.js';

// Strips that clamp their scroll position like an element does, and queue a scroll event for
// every change, delivered later (as the browser does) by deliver().
function createStrips(maxima) {
  const queued = [];
  const strips = {};
  for (const [name, max] of Object.entries(maxima)) {
    let x = 0;
    strips[name] = {
      name,
      get scrollLeft() { return x; },
      set scrollLeft(value) {
        const next = Math.min(max, Math.max(0, value));
        if (next !== x) queued.push(strips[name]);
        x = next;
      },
    };
  }
  const deliver = (sync) => {
    let rounds = 0;
    while (queued.length > 0 && rounds < 100) {
      rounds += 1;
      sync.from(queued.shift());
    }
    return rounds;
  };
  return { strips, deliver, userScroll: (name, value) => { strips[name].scrollLeft = value; } };
}

const positions = ({ wave, ticks, grid }) => [wave.scrollLeft, ticks.scrollLeft, grid.scrollLeft];

test('a scroll of any strip moves the other two, and the copies do not echo back', () => {
  const cases = [
    // [strip the user scrolls, to, positions after]
    ['grid', 3000, [3000, 3000, 3000]],
    ['wave', 120, [120, 120, 120]],
    ['ticks', 50000, [50000, 50000, 50000]],
    // The grid can scroll 15 px further (its vertical scroll bar narrows it): the bands stop at
    // their end and do not pull the grid back.
    ['grid', 100015, [100000, 100000, 100015]],
    ['wave', 0, [0, 0, 0]],
  ];
  const { strips, deliver, userScroll } = createStrips({ wave: 100000, ticks: 100000, grid: 100015 });
  const sync = createScrollSync(strips);
  for (const [name, to, expected] of cases) {
    userScroll(name, to);
    const events = deliver(sync);
    assert.deepEqual(positions(strips), expected, `after scrolling ${name} to ${to}`);
    assert.ok(events <= 3, `${events} scroll events: the copies end the exchange`);
  }
});

test('during playback the grid follows every third copy; resetSkip restarts the count', () => {
  let playing = true;
  const { strips, deliver } = createStrips({ wave: 1e6, ticks: 1e6, grid: 1e6 });
  const sync = createScrollSync(strips, () => playing);
  const gridPositions = [];
  for (let frame = 1; frame <= 7; frame += 1) {
    sync.scrollTo(frame * 10);
    deliver(sync);
    gridPositions.push(strips.grid.scrollLeft);
    assert.equal(strips.ticks.scrollLeft, frame * 10, 'the tick band follows every frame');
  }
  assert.equal(GRID_FOLLOWS_EVERY, 3);
  assert.deepEqual(gridPositions, [0, 0, 30, 30, 30, 60, 60]);

  sync.resetSkip();
  sync.scrollTo(80);
  sync.scrollTo(90);
  assert.equal(strips.grid.scrollLeft, 60, 'two copies after a reset: not yet');
  sync.scrollTo(100);
  assert.equal(strips.grid.scrollLeft, 100);

  playing = false;
  sync.scrollTo(110);
  assert.equal(strips.grid.scrollLeft, 110, 'stopped: the grid follows every copy');
});

test('virtual scrollbar: thumb size and place, and dragging it', () => {
  const track = 1600;
  const geometry = [
    // [what, visible, scroll width, scroll left, width, left]
    ['a 60 s grid at the start', 1584, 12140, 0, 1600 * 1584 / 12140, 0],
    ['at the end', 1584, 12140, 12140 - 1584, 1600 * 1584 / 12140, 1600 - 1600 * 1584 / 12140],
    ['an hour: the thumb keeps its minimum', 1584, 720140, 359278, MIN_THUMB_PX, (1600 - MIN_THUMB_PX) / 2],
    ['nothing to scroll', 1584, 1584, 0, 1600, 0],
  ];
  for (const [what, visibleWidth, scrollWidth, scrollLeft, width, left] of geometry) {
    const thumb = thumbGeometry({ trackWidth: track, visibleWidth, scrollWidth, scrollLeft });
    assert.ok(Math.abs(thumb.width - width) < 1e-6, `${what}: width ${thumb.width}`);
    assert.ok(Math.abs(thumb.left - left) < 1e-6, `${what}: left ${thumb.left}`);
  }

  const drag = { trackWidth: track, thumbWidth: 200, visibleWidth: 1000, scrollWidth: 15000 };
  const drags = [
    // [start scroll, pointer movement, scroll after]
    [0, 140, 1400],
    [7000, -700, 0],
    [7000, 1400, 14000],
    [13000, 1400, 14000],
    [5000, 0, 5000],
  ];
  for (const [startScroll, movement, expected] of drags) {
    assert.equal(scrollForThumbDrag({ ...drag, startScroll, movement }), expected, `from ${startScroll} by ${movement}`);
  }
  assert.equal(scrollForThumbDrag({ ...drag, thumbWidth: track, startScroll: 0, movement: 50 }), 0, 'no travel');
});
