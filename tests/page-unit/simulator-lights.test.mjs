import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { ControlSet } from '../../page/simulator/controls.js';
import { computeGeometry } from '../../page/simulator/geometry.js';
import { createLightFrame, fillLightFrame, moduleDropColour, tintWater } from '../../page/simulator/light-colors.js';

const geometry = computeGeometry();
const C3 = geometry.centers[2];
const C4 = geometry.centers[3];

function colourAt(settings, x, { y = 300, backRow = '#000000' } = {}) {
  const controls = new ControlSet();
  for (const [id, value] of Object.entries(settings)) controls.write(id, value);
  const frame = fillLightFrame(createLightFrame(), controls, { backRow }, geometry);
  const out = new Uint8Array(3);
  moduleDropColour(frame, x, y, out);
  return [...out];
}

const NO_STRIPS = { spoutHelixLeft: '#000000', spoutHelixRight: '#000000' };

describe('module drop colours', () => {
  test('module halves, their blend at the centre and the tie between modules', () => {
    const redBlue = { ...NO_STRIPS, m3L: '#ff0000', m3R: '#0000ff', m4L: '#00ff00' };
    const cases = [
      ['10 px left of centre blends 3:1', C3 - 10, [191, 0, 64]],
      ['25 px left is the left half', C3 - 25, [255, 0, 0]],
      ['at the centre half and half', C3, [128, 0, 128]],
      ['25 px right is the right half', C3 + 25, [0, 0, 255]],
      ['midway between modules 3 and 4 the left module wins', (C3 + C4) / 2, [0, 0, 255]],
      ['just past midway module 4', (C3 + C4) / 2 + 1, [0, 255, 0]],
    ];
    for (const [name, x, expected] of cases) assert.deepEqual(colourAt(redBlue, x), expected, name);
  });

  test('the centre strips light drops within 40 px of module 4', () => {
    const settings = { m4L: '#ff0000', m4R: '#0000ff', spoutHelixLeft: '#000000', spoutHelixRight: '#00ff00' };
    assert.deepEqual(colourAt(settings, C4 + 30), [0, 255, 0], 'right strip');
    assert.deepEqual(colourAt(settings, C4 + 42), [0, 0, 255], 'beyond the strip: module 4 right half');
    assert.deepEqual(colourAt(settings, C4 - 30), [255, 0, 0], 'left strip black: module light');
    assert.deepEqual(colourAt({ m4L: '#000000' }, C4 - 30), [255, 255, 255], 'white strips by default');
  });

  test('dove lights and the back-row wash', () => {
    const dove = colourAt({ ...NO_STRIPS, m2R: '#ff0000', doveLeft: '#0000ff' }, geometry.doveCenters[0] - 50);
    assert.deepEqual(dove, [64, 0, 191]);
    const intensity = 0.25 + 0.75 * (55 / 350);
    assert.deepEqual(colourAt(NO_STRIPS, 500, { y: 395, backRow: '#0000ff' }), [0, 0, Math.round(255 * intensity)]);
    assert.deepEqual(colourAt(NO_STRIPS, 500, { y: 50, backRow: '#0000ff' }), [0, 0, 255], 'fully lit high up');
  });

  test('water tint leans to blue', () => {
    const out = new Uint8Array([200, 100, 0]);
    tintWater(out);
    assert.deepEqual([...out], [194, 97, 9]);
  });
});

describe('drop rasteriser', () => {
  const pixel = (raster, x, y) => [...raster.data.subarray((y * raster.width + x) * 4, (y * raster.width + x) * 4 + 4)];

  test('a streak covers the pixels along its axis and leaves the rest transparent', async () => {
    const { DropRaster } = await import('../../page/simulator/drop-raster.js');
    const raster = new DropRaster();
    raster.resize(20, 20);
    raster.streak(10, 4, 10, 12, 2, 200, 100, 50, 0.8);
    assert.deepEqual(pixel(raster, 9, 8), [200, 100, 50, 204], 'on the axis: colour at its opacity');
    assert.deepEqual(pixel(raster, 10, 8), [200, 100, 50, 204]);
    assert.deepEqual(pixel(raster, 12, 8), [0, 0, 0, 0], 'beyond the width');
    assert.deepEqual(pixel(raster, 9, 15), [0, 0, 0, 0], 'beyond the round cap');
    assert.ok(pixel(raster, 9, 12)[3] > 0 && pixel(raster, 9, 12)[3] < 204, 'the cap is antialiased');
    assert.deepEqual(pixel(raster, 9, 13), [0, 0, 0, 0]);
    assert.deepEqual([raster.top, raster.bottom], [2, 13], 'rows that may have been painted');
  });

  test('a streak over another is composited source-over; clearing empties the painted rows', async () => {
    const { DropRaster } = await import('../../page/simulator/drop-raster.js');
    const raster = new DropRaster();
    raster.resize(10, 10);
    raster.streak(5, 2, 5, 7, 3, 0, 0, 255, 0.5);
    raster.streak(5, 2, 5, 7, 3, 255, 0, 0, 0.5);
    // out alpha 0.5 + 0.5 · 0.5 = 0.75; red 255 · 0.5 / 0.75, blue 255 · 0.25 / 0.75
    const [red, green, blue, alpha] = pixel(raster, 5, 4);
    assert.deepEqual([red, green, blue], [170, 0, 85]);
    assert.ok(Math.abs(alpha - 0.75 * 255) <= 1, `alpha ${alpha}`);
    raster.clear();
    assert.ok(raster.data.every((byte) => byte === 0));
    raster.streak(-5, -5, -1, -1, 1, 255, 255, 255, 1);
    assert.deepEqual([raster.top, raster.bottom], [Infinity, -1], 'off the buffer: nothing painted');
  });
});

describe('formation colours', async () => {
  const { makeSimulator } = await import('./simulator-fixture.mjs');
  const lights = await import('../../page/simulator/light-colors.js');

  // A light frame of a simulator whose controls were set (and announced) in order.
  function frameOf(settings, backRow = '#000000') {
    const { engine } = makeSimulator();
    for (const [id, value] of settings) engine.controls.set(id, value);
    engine.lighting.backRow = backRow;
    const frame = fillLightFrame(createLightFrame(), engine.controls, engine.lighting, engine.geometry,
      { lighting: engine.peacockLighting, nozzles: engine.peacock.nozzles });
    return { frame, engine };
  }
  const rule = (fn, frame, ...args) => {
    const out = new Uint8Array(3);
    fn(frame, ...args, out);
    return [...out];
  };

  test('helix and spout take the strips over module 4, wider than the strips of the module drops', () => {
    const dark = frameOf([['spoutHelixLeft', '#000000'], ['spoutHelixRight', '#000000'], ['m4L', '#ff0000'], ['m4R', '#0000ff']]).frame;
    assert.deepEqual(rule(lights.helixColour, dark, C4 - 30), [255, 0, 0], 'strips black: module 4 left');
    assert.deepEqual(rule(lights.helixColour, dark, C4 + 30), [0, 0, 255], 'strips black: module 4 right');
    const { frame } = frameOf([['spoutHelixLeft', '#000000'], ['spoutHelixRight', '#00ff00'], ['m4R', '#0000ff']]);
    assert.deepEqual(rule(lights.helixColour, frame, C4 + 30), [0, 255, 0]);
    assert.deepEqual(rule(lights.moduleDropColour, frame, C4 + 30, 300), [0, 255, 0]);
    assert.deepEqual(rule(lights.moduleDropColour, frame, C4 + 42, 300), [0, 0, 255], 'a ring drop beyond 40 px');
    assert.deepEqual(rule(lights.helixColour, frame, C4 + 42), [0, 255, 0], 'a helix particle still on the strip');
    assert.deepEqual(rule(lights.helixColour, frame, C4 - 5), [0, 255, 0], 'the right strip starts 9 px left of centre');
  });

  test('doves take their own module, the dove light and the back row; curtain and spout the back row too', () => {
    const { frame } = frameOf([['m2R', '#ff0000'], ['m3L', '#00ff00'], ['doveLeft', '#0000ff']], '#ffffff');
    const x = geometry.doveCenters[0] + 10; // nearer module 3, still lit by module 2
    const wash = (channel, y) => {
      const intensity = 0.25 + 0.75 * Math.min(1, (450 - y) / 350);
      return Math.min(255, Math.round(channel * (1 - intensity) + 255 * intensity));
    };
    assert.deepEqual(rule(lights.dovesColour, frame, 0, x, 400), [wash(64, 400), wash(0, 400), wash(191, 400)]);
    assert.deepEqual(rule(lights.curtainColour, frame, C3 - 30, 100), [255, 255, 255], 'high curtain water is all back row');
    assert.deepEqual(rule(lights.bazookaColour, frame, C3 - 30), [0, 255, 0], 'bazookas: module light only');
  });

  test('peacock: group colour with every fixture black tints the module light; the group alone lights the fixtures', () => {
    const tint = frameOf([['m4L', '#ff0000'], ['m4R', '#ff0000'], ['peacockGroup', '#ffffff'],
      ...[0, 1, 2, 3, 4, 5].map((f) => [`pf${f}`, '#000000'])]);
    assert.deepEqual(rule(lights.peacockColour, tint.frame, C4, 300), [255, 38, 38]);
    const groupOnly = frameOf([['peacockGroup', '#ffffff']]);
    assert.deepEqual([0, 1, 2, 3, 4, 5].map((f) => groupOnly.engine.controls.get(`pf${f}`)), new Array(6).fill('#ffffff'));
    assert.equal(groupOnly.frame.anyFixtureOn, true, 'the beam rule applies');
  });

  test('default tilts fan the six beams over the peacock from left to right', () => {
    const { frame } = frameOf([]);
    const directions = [...frame.beamDirection].map((rad) => Math.round(((((rad * 180) / Math.PI) % 360) + 360) % 360 * 10) / 10);
    assert.deepEqual(directions, [179.5, 147.5, 111.5, 73.5, 48.5, 22.5]);
  });

  test('fixture 4 green lights only the water within its beam, brightest on the axis near the fixture', () => {
    const { frame, engine } = frameOf([['pf3', '#00ff00']]);
    const nozzle = engine.peacock.nozzles[7];
    const along = (angleDeg, distance) => {
      const rad = (angleDeg * Math.PI) / 180;
      return rule(lights.peacockColour, frame, nozzle.x + distance * Math.cos(rad), nozzle.y - distance * Math.sin(rad));
    };
    assert.deepEqual(along(73.5, 100), [0, 255, 0], 'on the axis: the fixture colour');
    assert.deepEqual(along(73.5 + 15, 100), [0, 255, 0], 'a beam alone gives its colour wherever it reaches');
    assert.deepEqual(along(73.5 + 25, 100), [0, 0, 0], 'outside the cone');
    assert.deepEqual(along(73.5, 720), [0, 0, 0], 'beyond 700 px');
    const lit = frameOf([['pf3', '#00ff00'], ['m4L', '#800000'], ['m4R', '#800000']]);
    const near4 = rule(lights.peacockColour, lit.frame, nozzle.x + 20 * Math.cos(73.5 * Math.PI / 180), nozzle.y - 20 * Math.sin(73.5 * Math.PI / 180));
    assert.deepEqual(near4, [128, 102, 0], 'added to a lit module: 0.4 of the beam');
  });

  test('the all-lights-off test looks at the module halves and the peacock only', () => {
    assert.equal(frameOf([['doveLeft', '#ffffff'], ['spoutHelixLeft', '#ffffff']], '#ffffff').frame.allLightsOff, true);
    assert.equal(frameOf([['m7R', '#010000']]).frame.allLightsOff, false);
    assert.equal(frameOf([['pf5', '#000100']]).frame.allLightsOff, false);
  });
});
