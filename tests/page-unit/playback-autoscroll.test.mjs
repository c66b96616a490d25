// The playback auto-scroll lead: min(1200 px, 0.75 × band width) from the right edge.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playbackScrollTarget } from '../../page/editor/timeline/timeline-geometry.js';

test('the playhead rides at width − min(1200, 0.75 × width) from the left edge', () => {
  const cases = [
    // [band width, expected distance of the playhead from the left edge once scrolling]
    [1600, 400],
    [2400, 1200],
    [1000, 250],
    [400, 100],
  ];
  for (const [width, fromLeft] of cases) {
    const p = 140 + 20000;
    assert.equal(p - playbackScrollTarget(0, p, width), fromLeft, `band ${width} px`);
    assert.equal(playbackScrollTarget(p - fromLeft, p, width), null, `band ${width} px: at the ride point no target`);
  }
});
