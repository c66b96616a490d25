// The palette's colour arithmetic and geometry: brightness, complementary colours, the size
// steps, the shown position and the clamp into the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { applyBrightness, clampBrightness } from '../../page/palette/brightness.js';
import { harmonyColours, harmonyTooltip } from '../../page/palette/harmony.js';
import {
  SIZE_STEPS, clampInsidePage, nextSizeStep, scaledSizes, shownPosition,
} from '../../page/palette/palette-geometry.js';

test('brightness scales every channel of the base colour, rounding halves up', () => {
  const cases = [
    // [base, brightness, colour]
    ['#FF8801', 50, '#804401'],
    ['#FF8801', 100, '#FF8801'],
    ['#FF8801', 0, '#000000'],
    ['#ffffff', 1, '#030303'], // 2.55 → 3
    ['#010101', 50, '#010101'], // 0.5 → 1
    ['#FF0000', 33, '#540000'], // 84.15 → 84
    ['abc', 50, '#555E66'], // shorthand base: 170, 187, 204 halved → 85, 93.5→94, 102
  ];
  for (const [base, level, colour] of cases) assert.equal(applyBrightness(base, level), colour, `${base} at ${level}`);
  assert.equal(applyBrightness('nope', 50), null);
  assert.deepEqual(['150', '-4', '42', '', 'abc', null, 37.5].map(clampBrightness), [100, 0, 42, null, null, null, 37.5]);
});

test('complementary colours turn the hue and keep saturation and lightness', () => {
  assert.deepEqual(harmonyColours('#ff0000'), [
    { name: 'Complementary', hex: '#00FFFF' },
    { name: 'Split Comp 1', hex: '#00FF80' },
    { name: 'Split Comp 2', hex: '#007FFF' }, // the hue arithmetic lands just under the half
    { name: 'Triadic 1', hex: '#00FF00' },
    { name: 'Triadic 2', hex: '#0000FF' },
    { name: 'Analogous', hex: '#FF8000' },
  ]);
  // Hues past 360° come round again.
  assert.deepEqual(harmonyColours('#FF00FF').map(({ hex }) => hex), ['#00FF00', '#80FF00', '#00FF80', '#FFFF00', '#00FFFF', '#FF0080']);
  // A grey has no hue to turn.
  assert.deepEqual(new Set(harmonyColours('#777777').map(({ hex }) => hex)), new Set(['#777777']));
  assert.deepEqual(harmonyColours('not a colour'), []);
  assert.equal(harmonyTooltip({ name: 'Triadic 1', hex: '#00FF00' }), 'Triadic 1 (#00FF00)');
});

test('size steps cycle and scale the base dimensions', () => {
  assert.deepEqual(SIZE_STEPS.map(({ factor, label }) => `${factor} ${label}`), ['1.1 Default', '1.2 +10%', '1.3 +20%', '1.4 +30%']);
  assert.deepEqual([0, 1, 2, 3].map(nextSizeStep), [1, 2, 3, 0]);
  assert.deepEqual(scaledSizes(1.1), {
    windowWidth: 286, swatchWidth: 28.6, swatchHeight: 22, swatchGap: 6.6, boxPadding: 9.9, dropHeight: 31.9,
    buttonWidth: 77, buttonHeight: 35.2,
  });
  assert.equal(scaledSizes(1.4).windowWidth, 364);
});

test('the shown position replaces missing or zero coordinates, and the clamp keeps the window inside', () => {
  const cases = [
    [null, { left: 60, top: 680 }],
    [{ left: 0, top: 0 }, { left: 60, top: 680 }],
    [{ left: 200, top: 0 }, { left: 200, top: 680 }],
    [{ left: 'x', top: 150 }, { left: 60, top: 150 }],
    [{ left: -20, top: 30 }, { left: -20, top: 30 }],
    ['text', { left: 60, top: 680 }],
  ];
  for (const [stored, shown] of cases) assert.deepEqual(shownPosition(stored), shown, JSON.stringify(stored));

  const size = { width: 286, height: 300 };
  const page = { width: 1000, height: 800 };
  assert.deepEqual(clampInsidePage({ left: 900, top: 700 }, size, page), { left: 714, top: 500 });
  assert.deepEqual(clampInsidePage({ left: -50, top: -10 }, size, page), { left: 0, top: 0 });
  assert.deepEqual(clampInsidePage({ left: 100, top: 100 }, size, page), { left: 100, top: 100 });
  // A page smaller than the window keeps its top-left corner in view.
  assert.deepEqual(clampInsidePage({ left: 50, top: 50 }, size, { width: 200, height: 200 }), { left: 0, top: 0 });
});
