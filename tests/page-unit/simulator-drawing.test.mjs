import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { DrawingColours, unpackColour } from '../../page/simulator/drawing-colours.js';
import {
  LAYER_STYLES, depthShiftedX, halfStepWidth, moduleDropOpacity, moduleDropWidth, quantiseChannel, steppedOpacity,
  streakLength,
} from '../../page/simulator/layer-styles.js';
import { brightnessText, storedBrightnessPercent } from '../../page/simulator/brightness.js';
import { FrameStatistics } from '../../page/simulator/frame-statistics.js';
import { backgroundStops } from '../../page/simulator/water-renderer.js';
import { tintWater } from '../../page/simulator/light-colors.js';

describe('drawing colours', () => {
  test('the water brightness scales every channel; near-black stays black', () => {
    const colours = new DrawingColours();
    const tinted = new Uint8Array([200, 100, 0]);
    tintWater(tinted);
    assert.equal(tinted[0], 194);
    colours.setBrightness(1.5);
    assert.deepEqual(unpackColour(colours.prepare(...tinted)), [255, 146, 14]);
    assert.deepEqual(unpackColour(colours.prepare(2, 1, 2)), [0, 0, 0], 'near black is black, untouched');
    assert.deepEqual(unpackColour(colours.prepare(3, 0, 0)), [5, 0, 0]);
    colours.setBrightness(0);
    assert.deepEqual(unpackColour(colours.prepare(255, 200, 100)), [0, 0, 0], 'brightness 0 draws black');
    colours.setBrightness(1);
    assert.deepEqual(unpackColour(colours.prepare(12, 34, 56)), [12, 34, 56]);
  });

  test('the background gradient follows the background brightness', () => {
    assert.deepEqual(backgroundStops(1), [[0, 'rgba(33, 33, 33, 1)'], [0.7, 'rgba(20, 20, 20, 0.9)'], [1, 'rgba(0, 0, 0, 0.8)']]);
    assert.deepEqual(backgroundStops(0).map(([, css]) => css), ['rgba(0, 0, 0, 1)', 'rgba(0, 0, 0, 0.9)', 'rgba(0, 0, 0, 0.8)']);
    assert.equal(backgroundStops(2)[0][1], 'rgba(66, 66, 66, 1)');
  });
});

describe('layer styles', () => {
  test('batched layers step colour by 5, opacity by 0.05 and width by 0.5', () => {
    assert.deepEqual([0, 2, 3, 127, 128, 253, 255].map(quantiseChannel), [0, 0, 5, 125, 130, 255, 255]);
    const { peacock, helix, spout, doves, bazookas } = LAYER_STYLES;
    assert.equal(steppedOpacity(0.9, peacock.opacityBias, peacock.opacitySteps), 0.65);
    assert.equal(steppedOpacity(1, helix.opacityBias, helix.opacitySteps), 0.9);
    assert.equal(steppedOpacity(0.02, spout.opacityBias, spout.opacitySteps), 0, 'too faint to draw');
    assert.equal(steppedOpacity(0.5, doves.opacityBias, doves.opacitySteps), 0.4);
    assert.equal(steppedOpacity(0.777, bazookas.opacityBias, bazookas.opacitySteps), 0.74);
    assert.deepEqual([1.2, 1.26, 2.74, 0.2].map(halfStepWidth), [1, 1.5, 2.5, 0]);
    assert.equal(spout.width, 4, 'the spout keeps its width whatever the particle size');
    assert.equal(depthShiftedX(500, 50), 508);
  });

  test('module drops: streak length, opacity (never above 1) and width', () => {
    assert.deepEqual([900, 350, 0].map(streakLength), [8, 3.5, 1]);
    assert.equal(moduleDropOpacity(0, 0, false), 0.85);
    assert.equal(moduleDropOpacity(900, 0, false), 1);
    assert.equal(moduleDropOpacity(900, 300, true), 1, 'back row on, high and fast: clamped to 1');
    assert.ok(Math.abs(moduleDropOpacity(250, 100, true) - (0.6 + 0.1 + 0.15)) < 1e-12);
    assert.ok(Math.abs(moduleDropWidth(500, 0, false, 1.2, 1.5) - 1.2 * 1.2 * 1.5) < 1e-12);
    assert.ok(Math.abs(moduleDropWidth(0, 200, true, 1, 1) - 0.8 * 1.1) < 1e-12);
  });
});

describe('brightness and statistics', () => {
  test('stored brightness percentages outside 0–200 give 100', () => {
    assert.deepEqual(['150', '0', '200', '201', '-1', 'bright', '', null].map(storedBrightnessPercent), [150, 0, 200, 100, 100, 100, 100, 100]);
    assert.equal(brightnessText(150), '150%');
  });

  test('the badge refreshes at most every 250 ms and measures FPS over a second or more', () => {
    const statistics = new FrameStatistics(0);
    const refreshes = [];
    for (let frame = 1; frame <= 75; frame++) {
      if (statistics.countFrame(frame * 20)) refreshes.push([frame * 20, statistics.fps]);
    }
    assert.deepEqual(refreshes, [[20, 0], [280, 0], [540, 0], [800, 0], [1060, 50], [1320, 50]]);
  });
});
