import { describe, test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { makeSimulator, withoutJitter, withRandom } from './simulator-fixture.mjs';
import { WaterTransitions } from '../../page/simulator/water-transitions.js';
import { ParticlePool } from '../../page/simulator/particle-pool.js';
import { DROP_CANDELABRA, DROP_RING, DROP_SWEEP } from '../../page/simulator/module-jets.js';
import { levelToHeight } from '../../page/simulator/formulas.js';

const RING_MAXIMA = [100, 200, 250, 350];
const RING_CONTROLS = [['r1o', 'r1e'], ['r3o', 'r3e'], ['r4o', 'r4e'], ['r5o', 'r5e']];
const CENTERS = [230, 420, 610, 800, 990, 1180, 1370];
const near = (actual, expected, tolerance, message) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${message}: ${actual} not within ${tolerance} of ${expected}`);

// Counts the drops each jet family emits while the simulator runs.
function countEmissions(engine) {
  const counts = { ring: [0, 0, 0, 0], sweep: 0, candelabra: 0 };
  const emit = engine.jets.emit.bind(engine.jets);
  engine.jets.emit = (x, y, vx, vy, moduleIndex, kind, ringIndex, candelabraIndex) => {
    if (kind === DROP_RING) counts.ring[ringIndex]++;
    else if (kind === DROP_SWEEP) counts.sweep++;
    else counts.candelabra++;
    emit(x, y, vx, vy, moduleIndex, kind, ringIndex, candelabraIndex);
  };
  return counts;
}

describe('water transitions', () => {
  test('a ring eases in and out over its duration; repeated targets never restart it', () => {
    const transitions = new WaterTransitions();
    transitions.setTarget('r1o', 100, 10);
    const samples = [[10.5, 100 * 4 * 0.25 ** 3], [11, 50], [11.5, 100 * (1 - 0.5 ** 3 / 2)], [12, 100], [13, 100]];
    for (const [now, expected] of samples) {
      if (now === 11) transitions.setTarget('r1o', 100, now); // same target again mid-ramp
      transitions.update(now);
      near(transitions.getCurrent('r1o'), expected, 1e-9, `at ${now}`);
    }
    assert.equal(transitions.getCurrent('noSuchKey'), 0);
    assert.equal(transitions.hasAnyActive(), true);
  });

  test('a change mid-ramp continues from where the water is', () => {
    const transitions = new WaterTransitions();
    transitions.setTarget('r3o', 200, 0);
    transitions.update(0.75);
    const reached = transitions.getCurrent('r3o');
    transitions.setTarget('r3o', 40, 0.75);
    transitions.update(0.75);
    assert.equal(transitions.getCurrent('r3o'), reached);
    transitions.update(0.75 + 1.5);
    assert.equal(transitions.getCurrent('r3o'), 40);
  });

  test('candelabra rises over 1.8 s and falls over 1.0 s; a fall to 0 snaps below 5 px', () => {
    const transitions = new WaterTransitions();
    transitions.setTarget('candOdd', 235, 0);
    transitions.update(0.9);
    near(transitions.getCurrent('candOdd'), 117.5, 1e-9, 'half way up at 0.9 s');
    transitions.update(1.8);
    assert.equal(transitions.getCurrent('candOdd'), 235);
    transitions.setTarget('candOdd', 0, 2);
    transitions.update(2.5);
    near(transitions.getCurrent('candOdd'), 117.5, 1e-9, 'half way down at 0.5 s');
    transitions.update(2.95);
    assert.equal(transitions.getCurrent('candOdd'), 0, 'snapped once below 5 px');
    assert.equal(transitions.hasAnyActive(), false);
  });

  test('a repeated command does not restart the ring ramp', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', { commands: ['001-021'], isPlayback: true });
    run(1);
    const mid = engine.transitions.getCurrent('r1o');
    send('ctl_commands', { commands: ['001-021'], isPlayback: true });
    run(1 / 60);
    assert.ok(engine.transitions.getCurrent('r1o') > mid);
  });
});

describe('module jets', () => {
  beforeEach(withoutJitter);
  afterEach(withRandom);

  test('each ring level lifts its drops to 0.71 of the level height', () => {
    for (let level = 1; level <= 5; level++) {
      const { engine, run } = makeSimulator();
      for (const [a] of RING_CONTROLS) engine.controls.set(a, level);
      const highest = [0, 0, 0, 0];
      run(3.5, 1 / 240, () => {
        const { y, baseY, ringIndex, activeCount } = engine.pools.module;
        for (let i = 0; i < activeCount; i++) highest[ringIndex[i]] = Math.max(highest[ringIndex[i]], baseY[i] - y[i]);
      });
      RING_MAXIMA.forEach((max, r) => {
        const nominal = levelToHeight(level, max);
        near(highest[r], (Math.SQRT2 / 2) * nominal, 0.02 * nominal + 1, `ring ${r} level ${level}`);
      });
    }
  });

  test('A controls drive modules 1, 3, 5, 7 and B controls 2, 4, 6, from the ring nozzles', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('r1o', 5);
    const xsByModule = new Map();
    run(2.5, 1 / 60, () => {
      const { x, moduleIndex, activeCount } = engine.pools.module;
      for (let i = 0; i < activeCount; i++) {
        if (!xsByModule.has(moduleIndex[i])) xsByModule.set(moduleIndex[i], new Set());
        xsByModule.get(moduleIndex[i]).add(Math.round(x[i]));
      }
    });
    assert.deepEqual([...xsByModule.keys()].sort(), [0, 2, 4, 6]);
    const expected = Array.from({ length: 16 }, (_, i) => CENTERS[0] - 75 + 10 * i);
    assert.deepEqual([...xsByModule.get(0)].sort((a, b) => a - b), expected);
  });

  test('a drop starts at the nominal launch speed of its ring height', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('r1o', 5);
    run(2.1);
    const before = engine.pools.module.activeCount;
    engine.jets.emitRings(1 / 60, engine.controls, 150);
    const { vy } = engine.pools.module;
    near(vy[before], -504.5, 0.1, 'vy of ring 1 at 100 px');
  });

  test('sweeps and candelabra emit from their nozzles; candelabra drops end at their apex', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('swOdd', 5);
    engine.controls.set('candOdd', 5);
    const sweepXs = new Set();
    const candelabraStarts = new Map();
    run(2.5, 1 / 60, () => {
      const pool = engine.pools.module;
      for (let i = 0; i < pool.activeCount; i++) {
        if (pool.kind[i] === DROP_SWEEP) {
          sweepXs.add(Math.round(pool.x[i])); // mode off: vertical jets
          assert.equal(pool.vx[i], 0);
        } else if (pool.kind[i] === DROP_CANDELABRA) {
          assert.ok(pool.vy[i] < 0, 'no candelabra drop past its apex');
          if (pool.moduleIndex[i] === 0) {
            const side = pool.vx[i] > 0 ? 'left' : 'right';
            candelabraStarts.set(`${side}${pool.candelabraIndex[i]}`, pool.baseY[i]);
          }
        }
      }
    });
    assert.deepEqual([...sweepXs].sort((a, b) => a - b), [0, 2, 4, 6].flatMap((g) => [CENTERS[g] - 78, CENTERS[g] + 78]));
    for (let i = 0; i < 5; i++) {
      assert.equal(candelabraStarts.get(`left${i}`), 395 + i, `left nozzle ${i} leans right`);
      assert.equal(candelabraStarts.get(`right${i}`), 395 + i, `right nozzle ${i} leans left`);
    }
  });

  test('lowering a ring eases it down, stops emission and lets the drops fall out', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('r4o', 5);
    run(2);
    assert.ok(engine.pools.module.activeCount > 0);
    engine.controls.set('r4o', 0);
    let lowest = -Infinity;
    run(0.9, 1 / 60, () => {
      const { y, baseY, activeCount } = engine.pools.module;
      for (let i = 0; i < activeCount; i++) lowest = Math.max(lowest, y[i] - baseY[i]);
    });
    assert.ok(engine.transitions.getCurrent('r4o') > 5, 'still easing down after 0.9 s');
    run(0.35);
    assert.equal(engine.transitions.getCurrent('r4o'), 0);
    run(1.2);
    assert.equal(engine.pools.module.activeCount, 0);
    assert.ok(lowest <= 8, 'drops vanish once 8 px below the water line');
  });

  test('fractional accumulators keep the long-run rate of slow jets', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('r5o', 1); // 70 px: 30 drops per second per nozzle at 150
    run(1.5, 1 / 120);
    const counts = countEmissions(engine);
    run(4, 1 / 120);
    assert.equal(counts.ring[3], 4 * 30 * 4, 'four A modules, one nozzle each, 4 s');
  });

  test('at a base rate of exactly 100 a module whose drops have reached 95 % halves its ring rate', () => {
    const ringOneRate = {};
    for (const rate of [100, 110]) {
      const { engine, run } = makeSimulator({ baseSpawnRate: rate });
      engine.controls.set('r1o', 5);
      engine.controls.set('r5o', 5); // ring 5 drops of the same module rise past 95 px
      run(2.5);
      const counts = countEmissions(engine);
      run(1);
      ringOneRate[rate] = counts.ring[0] / (rate * (100 / 350) * 16 * 4);
    }
    near(ringOneRate[100], 0.5, 0.02, 'half rate at 100');
    near(ringOneRate[110], 1, 0.02, 'full rate at 110');
  });
});

describe('sweep swing', () => {
  const swingTo = (run, sweep, degrees) => {
    let guard = 0;
    while (Math.abs(sweep.angle * 180 / Math.PI - degrees) > 0.8 && guard++ < 600) run(1 / 240, 1 / 240);
  };

  test('a new tempo continues the swing from where it is', () => {
    for (const direction of ['033', '034']) {
      const { engine, send, run } = makeSimulator();
      send('ctl_commands', { commands: ['006-021', `${direction}-066`], isPlayback: true });
      const [left, right] = engine.jets.sweeps;
      swingTo(run, left, 7);
      const before = [left.angle, right.angle];
      send('ctl_commands', { commands: [`${direction}-114`], isPlayback: true });
      run(1 / 240, 1 / 240);
      near(left.angle, before[0], 1e-9, `${direction} left sweep`);
      near(right.angle, before[1], 1e-9, `${direction} right sweep`);
      run(0.1, 1 / 240);
      assert.ok(Math.abs(left.angle) <= 20 * Math.PI / 180 + 1e-9);
    }
  });

  test('with the mode off the sweeps point straight up whatever the tempo', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('swTempo', 'Allegro');
    engine.controls.set('swMode', 'off');
    run(0.7);
    assert.deepEqual(engine.jets.sweeps.map((sweep) => Math.abs(sweep.angle)), [0, 0]);
  });
});

describe('particle pools', () => {
  const pool = () => new ParticlePool({ x: Float32Array, a: Float32Array, tag: Uint8Array }, { maxSize: 40, defaults: { a: 1 } });

  test('acquire fills defaults, release moves the last particle into the gap', () => {
    const p = pool();
    for (let k = 0; k < 5; k++) {
      const i = p.acquire();
      assert.equal(p.a[i], 1);
      p.x[i] = k;
    }
    p.release(1);
    assert.deepEqual([...p.x.subarray(0, p.activeCount)], [0, 4, 2, 3]);
    p.release(3);
    assert.deepEqual([...p.x.subarray(0, p.activeCount)], [0, 4, 2]);
    const reused = p.acquire();
    assert.deepEqual([reused, p.x[reused], p.a[reused]], [3, 0, 1]);
  });

  test('growth keeps the live particles; clearing keeps at most maxSize spares', () => {
    const p = pool();
    for (let k = 0; k < 1000; k++) p.x[p.acquire()] = k;
    assert.equal(p.x[999], 999);
    assert.equal(p.x[0], 0);
    p.clear();
    assert.equal(p.activeCount, 0);
    assert.ok(p.spareCount <= 40);
  });

  test('a steady fountain keeps its particle count and storage bounded', () => {
    withRandom();
    const { engine, run } = makeSimulator();
    for (const id of ['r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'swOdd', 'swEven', 'candOdd', 'candEven']) {
      engine.controls.set(id, 5);
    }
    run(4);
    const counts = [];
    run(6, 1 / 60, () => counts.push(engine.pools.module.activeCount));
    const low = Math.min(...counts);
    const high = Math.max(...counts);
    assert.ok(high < 1.1 * low, `steady: ${low}…${high}`);
    assert.ok(engine.pools.module.capacity <= 2 * high, 'storage grows no further than needed');
  });
});

describe('frame step', () => {
  test('a frame after a stall advances by at most 0.033 s', () => {
    const { engine } = makeSimulator();
    const pool = engine.pools.module;
    const i = pool.acquire();
    pool.x[i] = 100;
    pool.y[i] = 100;
    pool.vx[i] = 100;
    pool.baseY[i] = 395;
    engine.frame(1000);
    assert.equal(pool.x[i], 100, 'the first frame has no previous one');
    engine.frame(3000);
    near(pool.vy[i], 1800 * 0.033, 1e-3, 'vy');
    near(pool.x[i], 100 + 100 * 0.033, 1e-3, 'x');
    engine.frame(3016);
    near(pool.x[i], 100 + 100 * 0.049, 1e-3, 'x after a normal frame');
  });
});
