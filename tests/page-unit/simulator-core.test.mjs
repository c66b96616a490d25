import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { makeSimulator } from './simulator-fixture.mjs';
import { ControlSet } from '../../page/simulator/controls.js';
import { computeGeometry } from '../../page/simulator/geometry.js';
import { TimingTable } from '../../page/simulator/timing.js';
import { storedSpawnRate, levelOfDetailFor } from '../../page/simulator/level-of-detail.js';
import { storedPanelHeight, panelLayout, dragHeight } from '../../page/simulator/panel-height.js';
import { createCanvasStateCache } from '../../page/simulator/canvas-state.js';

describe('control set', () => {
  test('values are normalised like the page inputs, unusable ones refused', () => {
    const cases = [
      ['r1o', '3', 3], ['r1o', 9, 5], ['r1o', -2, 0], ['r1o', 2.6, 3],
      ['helixSpeed', 0.74, 0.7], ['bazLife', 0.001, 0.02], ['pt0', 200, 180],
      ['swTempo', 'Presto', 'Presto'], ['m1L', '#AbCdEf', '#abcdef'], ['curtainBoth', 'off', false],
    ];
    for (const [id, value, expected] of cases) {
      const controls = new ControlSet();
      assert.equal(controls.write(id, value), true, `${id} ← ${value}`);
      assert.equal(controls.get(id), expected, `${id} ← ${value}`);
    }
    const refused = [['r1o', 'abc'], ['r1o', null], ['r1o', ''], ['swTempo', 'presto'], ['swMode', 'medium'],
      ['m1L', 'red'], ['m1L', '#12345'], ['noSuchControl', 1]];
    for (const [id, value] of refused) {
      const controls = new ControlSet();
      const before = controls.get(id);
      assert.equal(controls.set(id, value), false, `${id} ← ${value}`);
      assert.equal(controls.get(id), before);
    }
  });

  test('initial values', () => {
    const controls = new ControlSet();
    assert.deepEqual(
      ['swMode', 'swTempo', 'swDir', 'bazLife', 'simSpacing', 'curtainDuration', 'curtainSpacing', 'm4R', 'spoutHelixLeft', 'pt5']
        .map((id) => controls.get(id)),
      ['off', 'Moderato', 'together', 0.8, 190, 5.3, 26, '#000000', '#ffffff', -116],
    );
  });
});

describe('change propagation', () => {
  test('the helix and the spout lock each other out', () => {
    const cases = [
      { first: ['spoutHeight', 2], then: ['helixHeight', 3], expect: { helixHeight: 3, spoutHeight: 0 } },
      { first: ['helixHeight', 3], then: ['spoutHeight', 2], expect: { helixHeight: 0, spoutHeight: 2 } },
      { first: ['helixHeight', 3], then: ['r1o', 2], expect: { helixHeight: 3, spoutHeight: 0 }, sneak: 'spoutHeight' },
    ];
    for (const { first, then, expect, sneak } of cases) {
      const { engine } = makeSimulator();
      engine.controls.set(...first);
      if (sneak) engine.controls.write(sneak, 4); // written without announcing
      engine.controls.set(...then);
      for (const [id, value] of Object.entries(expect)) assert.equal(engine.controls.get(id), value, `${then[0]}: ${id}`);
    }
  });

  test('an announced change derives the targets and becomes the last-changed control', () => {
    const { engine } = makeSimulator();
    engine.controls.write('r3o', 5);
    assert.equal(engine.transitions.getTarget('r3o'), 0, 'a silent write derives nothing');
    engine.controls.set('candEven', 5);
    assert.equal(engine.lastChanged, 'candEven');
    assert.deepEqual(
      ['r3o', 'candEven'].map((key) => engine.transitions.getTarget(key)),
      [200, 235],
    );
    engine.propagate(undefined);
    assert.equal(engine.lastChanged, '');
  });

  test('controls with follow-up work', () => {
    const { engine } = makeSimulator();
    engine.controls.set('peacockGroup', '#FF8800');
    for (let k = 0; k < 6; k++) assert.equal(engine.controls.get(`pf${k}`), '#ff8800');
    engine.controls.set('simParticleSize', 2.5);
    assert.equal(engine.particleSizeFactor, 2.5);
  });

  test('read-outs show heights over maxima, levels, speeds and upper-case colours', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('r1o', 5);
    engine.controls.set('peacockHeight', 3);
    engine.controls.set('helixSpeed', 1.2);
    engine.controls.set('m2L', '#a1b2c3');
    run(2.1);
    const texts = engine.readOuts();
    assert.deepEqual(
      [texts.r1o, texts.r5e, texts.candOdd, texts.peacockHeight, texts.helixSpeed, texts.m2L],
      ['100/100 px', '0/350 px', '0/235 px', '3 (225 px)', '1.2 turns/s', '#A1B2C3'],
    );
  });
});

describe('geometry', () => {
  test('default spacing fits at scale 1, a wide spacing shrinks everything', () => {
    const standard = computeGeometry();
    assert.equal(standard.scale, 1);
    assert.deepEqual(standard.centers, [230, 420, 610, 800, 990, 1180, 1370]);
    assert.deepEqual(
      [standard.baselineY, standard.peacockBaseX, standard.peacockBaseY, standard.effectiveRingSpacing, standard.effectiveStroke],
      [395, 800, 400, 10, 1.2],
    );
    const wide = computeGeometry({ spacing: 300 });
    const scale = 1600 / 1950;
    assert.equal(wide.scale, scale);
    wide.centers.forEach((c, i) => assert.ok(Math.abs(c - (800 + (i - 3) * 300 * scale)) < 1e-9));
    assert.ok(Math.abs(wide.effectiveStroke - 1.2 * (0.75 * scale + 0.25)) < 1e-12);
    assert.equal(computeGeometry({ strokeWidth: 0.1 }).effectiveStroke, 0.4, 'stroke never below 0.4');
  });

  test('a wide spacing scales the maxima of the module jets', () => {
    const { engine } = makeSimulator();
    engine.controls.write('simSpacing', 300);
    engine.resize();
    engine.controls.set('r5o', 5);
    assert.equal(engine.transitions.getTarget('r5o'), Math.round(350 * (1600 / 1950)));
  });
});

describe('timing table', () => {
  test('lookups, defaults and reset', () => {
    const timing = new TimingTable();
    assert.equal(timing.get('ring1'), 0.2);
    assert.equal(timing.get('candelabras'), 1.8);
    assert.equal(timing.get('noSuchEffect'), 1.0);
    timing.values.ring3 = 0;
    assert.equal(timing.get('ring3'), 1.0);
    timing.values.ring1 = 0.7;
    timing.reset();
    assert.equal(timing.get('ring1'), 0.2);
    assert.equal(timing.get('ring3'), 0.2);
  });

  test('effect detection from valve indices', () => {
    const cases = [
      [[0, 3], 'ring1'], [[5], 'ring3'], [[8, 16], 'ring4'], [[15], 'ring5'], [[16, 19], 'sweeps'],
      [[0, 4], 'curtain'], [[0, 4, 26], 'doves'], [[28, 30], 'helix'], [[29], 'peacock'], [[31], 'bazokas'],
      [[16, 4, 29], 'ring3'], [[20, 21, 24], 'curtain'], [[], 'curtain'],
    ];
    for (const [indices, effect] of cases) assert.equal(TimingTable.detectEffect(indices), effect, JSON.stringify(indices));
  });
});

describe('stored settings', () => {
  test('level of detail: stored rates outside 100–240 give 150', () => {
    const cases = [['150', 150], ['100', 100], ['240', 240], ['90', 150], ['250', 150], ['abc', 150], [null, 150], ['', 150]];
    for (const [stored, rate] of cases) assert.equal(storedSpawnRate(stored), rate, String(stored));
    const lod = levelOfDetailFor(120);
    assert.equal(lod.lodMultiplier, 0.5);
    assert.equal(lod.particleSizeMultiplier, 1.5);
  });

  test('panel height: stored heights outside 200–450 give 450; layout and dragging', () => {
    const cases = [['150', 450], ['500', 450], ['300', 300], ['200', 200], ['x', 450], [null, 450]];
    for (const [stored, height] of cases) assert.equal(storedPanelHeight(stored), height, String(stored));
    const layout = panelLayout(300);
    assert.ok(Math.abs(layout.scale - 2 / 3) < 1e-12);
    assert.equal(layout.frameWidth, 2400);
    assert.equal(panelLayout(450).frameWidth, 1600);
    assert.deepEqual([dragHeight(300, -150), dragHeight(300, 80), dragHeight(300, 500)], [200, 380, 450]);
  });
});

describe('drawing attribute cache', () => {
  test('attributes reach the context only when they change; objects always; forgetting resets', () => {
    const assigned = [];
    const ctx = new Proxy({}, { set: (target, name, value) => { assigned.push([name, value]); target[name] = value; return true; } });
    const cache = createCanvasStateCache(() => ctx);
    cache.setLineWidth(2);
    cache.setLineWidth(2);
    cache.setStrokeStyle('red');
    cache.setStrokeStyle('red');
    const gradient = {};
    cache.setFillStyle(gradient);
    cache.setFillStyle(gradient);
    cache.setLineCap('round');
    cache.forgetCanvasState();
    cache.setLineCap('round');
    assert.deepEqual(assigned, [
      ['lineWidth', 2], ['strokeStyle', 'red'], ['fillStyle', gradient], ['fillStyle', gradient],
      ['lineCap', 'round'], ['lineCap', 'round'],
    ]);
  });
});

describe('resets', () => {
  const busy = () => {
    const sim = makeSimulator();
    const { engine, run } = sim;
    for (const [id, value] of [['r1o', 5], ['swOdd', 3], ['swMode', 'long'], ['swTempo', 'Presto'], ['helixHeight', 2],
      ['bazLife', 2], ['curtainSpacing', 40], ['m2L', '#123456']]) engine.controls.set(id, value);
    engine.valves.set(7, true);
    engine.timing.values.ring1 = 0.9;
    run(1);
    assert.ok(engine.totalParticles() > 0);
    return sim;
  };

  test('reset all: water off, settings back, white module lights, pools, timing and valves cleared', () => {
    const { engine } = busy();
    engine.resetAllSystems();
    const expected = { r1o: 0, swOdd: 0, swMode: 'off', swTempo: 'Moderato', helixHeight: 0, helixSpeed: 0.5,
      bazLife: 0.08, curtainSpacing: 26, m2L: '#ffffff', m7R: '#ffffff' };
    for (const [id, value] of Object.entries(expected)) assert.equal(engine.controls.get(id), value, id);
    assert.equal(engine.totalParticles(), 0);
    assert.equal(engine.timing.get('ring1'), 0.2);
    assert.equal(engine.valves.isOn(7), false);
    assert.equal(engine.transitions.getTarget('r1o'), 0);
  });

  test('reset fountain display: water off, black module lights, motion settings, timing and valves kept', () => {
    const { engine } = busy();
    engine.resetFountainDisplay();
    const expected = { r1o: 0, swOdd: 0, helixHeight: 0, bazLife: 0.08, swMode: 'long', swTempo: 'Presto',
      curtainSpacing: 40, m2L: '#000000' };
    for (const [id, value] of Object.entries(expected)) assert.equal(engine.controls.get(id), value, id);
    assert.equal(engine.totalParticles(), 0);
    assert.equal(engine.timing.get('ring1'), 0.9);
    assert.equal(engine.valves.isOn(7), true);
  });
});
