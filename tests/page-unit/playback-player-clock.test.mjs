// The drawn playhead's clock: the player's time, carried forward with the wall clock and the
// rate only while the player's time has not changed, and re-anchored by every new value.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPlayerClock, MAX_CARRY_SEC } from '../../page/editor/playback/player-clock.js';

test('readings follow the player and carry forward between its coarse steps', () => {
  // Each step: [player time, wall clock ms, rate, expected drawn time].
  const runs = [
    ['a player that changes every frame is drawn as it is', [[1.0, 0, 1, 1.0], [1.016, 16, 1, 1.016], [1.033, 33, 1, 1.033]]],
    ['a coarse player is carried forward at rate 1', [[2.0, 100, 1, 2.0], [2.0, 116, 1, 2.016], [2.0, 150, 1, 2.05], [2.05, 151, 1, 2.05]]],
    ['rate 0.5 carries half as fast', [[3.0, 0, 0.5, 3.0], [3.0, 40, 0.5, 3.02]]],
    ['an unusable rate carries at 1', [[3.0, 0, 0, 3.0], [3.0, 40, Number.NaN, 3.04]]],
    ['a new value behind the carried time is taken as it is', [[4.0, 0, 1, 4.0], [4.0, 60, 1, 4.06], [4.03, 61, 1, 4.03]]],
    ['a stalled player is carried no further than the limit', [[5.0, 0, 1, 5.0], [5.0, 2000, 1, 5.0 + MAX_CARRY_SEC]]],
    ['a wall clock that goes back carries nothing', [[6.0, 100, 1, 6.0], [6.0, 90, 1, 6.0]]],
  ];
  for (const [what, steps] of runs) {
    const clock = createPlayerClock();
    steps.forEach(([playerTime, nowMs, rate, expected], index) => {
      assert.ok(Math.abs(clock.read(playerTime, nowMs, rate) - expected) < 1e-9, `${what} (step ${index})`);
    });
  }
});

test('a reset takes the next reading from the player, even at the same time', () => {
  const clock = createPlayerClock();
  clock.read(7.0, 0);
  assert.ok(Math.abs(clock.read(7.0, 50) - 7.05) < 1e-9);
  clock.reset();
  assert.equal(clock.read(7.0, 80), 7.0);
  assert.ok(Math.abs(clock.read(7.0, 100) - 7.02) < 1e-9);
});
