import { describe, test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { makeSimulator, withoutJitter, withRandom } from './simulator-fixture.mjs';
import { levelOfDetailFor, storedSpawnRate } from '../../page/simulator/level-of-detail.js';
import { computeGeometry } from '../../page/simulator/geometry.js';
import { Peacock, peacockLean } from '../../page/simulator/peacock.js';
import { createPeacockPool } from '../../page/simulator/formation-pools.js';
import { dovesHeightOf } from '../../page/simulator/doves.js';

const near = (actual, expected, tolerance, message) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${message}: ${actual} not within ${tolerance} of ${expected}`);
const playback = (commands) => ({ commands, lightingCommands: [], isPlayback: true });

beforeEach(withoutJitter);
afterEach(withRandom);

describe('level of detail', () => {
  test('limits, rates and particle size follow the spawn rate', () => {
    const cases = [
      [240, { peacock: 3000, helix: 1000, spout: 2000, doves: 1500, bazookas: 800 }, { peacock: 1200, helix: 400, doves: 800, bazookas: 600 }, 1],
      [150, { peacock: 1875, helix: 625, spout: 1250, doves: 937, bazookas: 500 }, { peacock: 750, helix: 250, doves: 500, bazookas: 375 }, 1.375],
      [120, { peacock: 1500, helix: 500, spout: 1000, doves: 750, bazookas: 400 }, { peacock: 600, helix: 200, doves: 400, bazookas: 300 }, 1.5],
    ];
    for (const [rate, limits, rates, size] of cases) {
      const lod = levelOfDetailFor(rate);
      assert.deepEqual(lod.limits, limits, `limits at ${rate}`);
      assert.deepEqual(lod.rates, rates, `rates at ${rate}`);
      near(lod.particleSizeMultiplier, size, 1e-12, `size at ${rate}`);
    }
    near(levelOfDetailFor(100).particleSizeMultiplier, 1.583, 0.001, 'size at 100');
    assert.deepEqual(['90', '250', '150.5', 'x', '', null, '120', '240'].map(storedSpawnRate), [150, 150, 150, 150, 150, 150, 120, 240]);
  });

  test('the engine makes its pools with the start-up limits and applies a new rate at once', () => {
    const { engine } = makeSimulator({ baseSpawnRate: 120 });
    assert.equal(engine.pools.peacock.maxSize, 1500);
    engine.setSpawnRate(240);
    assert.equal(engine.levelOfDetail.limits.peacock, 3000);
    assert.equal(engine.pools.peacock.maxSize, 1500, 'spare limits stay those of start-up');
  });
});

describe('peacock', () => {
  test('nozzles sit on their arc with the fan of leans', () => {
    const { engine } = makeSimulator();
    const nozzles = engine.peacock.nozzles;
    assert.equal(nozzles.length, 13);
    near(nozzles[0].x, 751.7, 0.05, 'nozzle 1 x');
    near(nozzles[0].y, 387.1, 0.05, 'nozzle 1 y');
    near(nozzles[6].x, 800, 1e-9, 'nozzle 7 x');
    near(nozzles[6].y, 350, 1e-9, 'nozzle 7 y');
    assert.deepEqual(
      Array.from({ length: 13 }, (_, i) => peacockLean(i)),
      [-60, -48.5, -36, -24.5, -14, -5.5, 0, 5.5, 14, 22.5, 36, 48.5, 60],
    );
  });

  test('level 3 eases to 225 px over 1.2 s; particles leave at about 600 px/s and live about 1.66 s', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['010-003']));
    run(0.6);
    near(engine.peacock.masterLevel, 112.5, 4, 'half way');
    run(0.7);
    assert.equal(engine.peacock.masterLevel, 225);
    // A fresh particle of the upright nozzle 7.
    const pool = createPeacockPool(100);
    const peacock = new Peacock(pool);
    peacock.place(computeGeometry());
    peacock.masterLevel = 225;
    peacock.nozzleRotation = 6;
    peacock.emit(1 / 1200, levelOfDetailFor(240)); // one particle
    assert.equal(pool.activeCount, 1);
    near(pool.vy[0], -600, 1e-3, 'launch speed');
    near(pool.vx[0], 0, 1e-9, 'upright');
    near(pool.life[0], 1.66, 1e-6, 'life');
    assert.equal(peacock.nozzleRotation, 7);
  });

  test('from 4 to 0 the transition eases down, then a linear tail runs out over 1.5 s', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['010-004']));
    run(1.5);
    send('ctl_commands', playback(['010-000']));
    let rampSeenAt = null;
    let elapsed = 0;
    let previous = Infinity;
    run(3, 1 / 60, () => {
      elapsed += 1 / 60;
      const level = engine.peacock.masterLevel;
      assert.ok(level <= previous + 1e-9, 'never rises');
      previous = level;
      if (rampSeenAt === null && engine.peacock.rampStart !== null) rampSeenAt = elapsed;
    });
    assert.ok(rampSeenAt > 1.0 && rampSeenAt <= 1.25, `linear tail starts near the end of the ease: ${rampSeenAt}`);
    assert.equal(engine.peacock.masterLevel, 0);
  });

  test('at its limit new particles are dropped and the nozzle rotation still advances', () => {
    const { engine, send, run } = makeSimulator({ baseSpawnRate: 100 });
    send('ctl_commands', playback(['010-005']));
    run(1.3);
    const pool = engine.pools.peacock;
    const limit = engine.levelOfDetail.limits.peacock;
    while (pool.activeCount < limit) pool.acquire();
    const rotation = engine.peacock.nozzleRotation;
    engine.peacock.accumulator = 0;
    engine.peacock.emit(0.1, engine.levelOfDetail); // 500 per second: 50 particles due
    assert.equal(pool.activeCount, limit);
    assert.equal(engine.peacock.nozzleRotation, (rotation + 50) % 13);
  });

  test('turbulence stirs the particles sideways; without it they follow their nozzle', () => {
    const spread = (turbulence) => {
      const { engine, send, run } = makeSimulator();
      send('ctl_commands', playback(['010-005']));
      engine.controls.set('peacockTurb', turbulence);
      run(2);
      const { vx, nozzle, activeCount } = engine.pools.peacock;
      let sideways = 0;
      for (let i = 0; i < activeCount; i++) if (nozzle[i] === 6) sideways = Math.max(sideways, Math.abs(vx[i]));
      return sideways;
    };
    assert.ok(spread(0) <= 10 * 2 + 1e-6, 'only the sway');
    assert.ok(spread(50) > 100);
  });
});

describe('helix', () => {
  test('level 5 at 0.5 turns per second: four streams circling once every 2 s', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['011-005']));
    engine.controls.set('helixSpeed', 0.5);
    run(2);
    near(engine.helix.rotation, 2 * Math.PI, 1e-6, 'one turn');
    const { nozzleIndex, activeCount } = engine.pools.helix;
    const perNozzle = [0, 0, 0, 0];
    for (let i = 0; i < activeCount; i++) perNozzle[nozzleIndex[i]]++;
    assert.ok(perNozzle.every((count) => count > 20), `four streams: ${perNozzle}`);
    near(Math.max(...perNozzle) - Math.min(...perNozzle), 0, 1, 'in turn');
  });

  test('level 0 ends it at once; the particles in flight finish', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['011-005']));
    run(1);
    const inFlight = engine.pools.helix.activeCount;
    send('ctl_commands', playback(['011-000']));
    let emitted = 0;
    const emit = engine.helix.emit.bind(engine.helix);
    engine.helix.emit = (dt, lod) => {
      const before = engine.pools.helix.activeCount;
      emit(dt, lod);
      emitted += engine.pools.helix.activeCount - before;
    };
    run(1 / 60);
    assert.equal(emitted, 0);
    assert.ok(engine.pools.helix.activeCount > 0 && engine.pools.helix.activeCount <= inFlight);
    run(2);
    assert.equal(engine.pools.helix.activeCount, 0);
  });
});

describe('spout', () => {
  test('from 4 to 0 the level falls over 0.5 s and the height steps down level by level', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['007-036']));
    run(0.2);
    assert.equal(engine.spout.emittedHeight(), 464);
    send('ctl_commands', playback(['007-032']));
    const start = engine.clock();
    const heights = [[464, start]];
    run(0.6, 1 / 240, () => {
      const height = engine.spout.emittedHeight();
      if (heights.at(-1)[0] !== height) heights.push([height, engine.clock()]);
    });
    assert.deepEqual(heights.map(([height]) => height), [464, 348, 232, 116, 0]);
    // Each whole level lasts 0.125 s; below level 1 nothing is emitted.
    heights.slice(1).forEach(([height, at], k) => near(at - start, 0.125 * k, 1 / 120, `step to ${height}`));
    assert.equal(engine.spout.masterLevel, 0);
  });

  test('rising particles leave at the jet speed of the level height', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['007-037']));
    run(1);
    const { vy, age, activeCount } = engine.pools.spout;
    const fresh = Array.from({ length: activeCount }, (_, i) => i).filter((i) => age[i] < 0.02);
    assert.ok(fresh.length > 0);
    const launch = -Math.sqrt(Math.SQRT2 * 1800 * 580);
    for (const i of fresh) near(vy[i], launch + 1800 * age[i], 1, 'launch');
  });
});

describe('doves', () => {
  test('heights of fractional levels lie between the level heights', () => {
    assert.deepEqual([0, 1, 2.5, 4.2, 5].map(dovesHeightOf), [0, 50, 125, 210, 250]);
  });

  test('5 → 2 stops the turn at once and falls linearly over 1.5 s; 5 turns at 0.3', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('dovesHeight', 5);
    assert.equal(engine.controls.get('dovesSpeed'), 0.3);
    run(0.5);
    assert.ok(engine.doves.rotation > 0);
    engine.controls.set('r1o', 3);
    assert.equal(engine.controls.get('dovesSpeed'), 0.3, 'another control leaves the speed');
    engine.controls.set('dovesHeight', 2);
    assert.deepEqual([engine.controls.get('dovesSpeed'), engine.doves.rotation], [0, 0]);
    run(0.75);
    near(dovesHeightOf(engine.doves.masterLevel), 175, 2, 'half way down');
    run(0.8);
    assert.equal(engine.doves.masterLevel, 2);
    assert.equal(dovesHeightOf(engine.doves.masterLevel), 100);
  });

  test('a second, lower command during a ramp-down retargets it from where it is', () => {
    const { engine, run } = makeSimulator();
    engine.controls.set('dovesHeight', 5);
    engine.controls.set('dovesHeight', 3);
    run(0.75); // 5 → 3 half way: 4
    near(engine.doves.masterLevel, 4, 0.02, 'half way');
    engine.controls.set('dovesHeight', 1);
    assert.equal(engine.doves.rampGoal, 1);
    near(engine.doves.rampStartValue, 4, 0.02, 'from where it was');
    engine.controls.set('r1o', 2); // the same goal again does not restart the ramp
    run(1.6);
    assert.equal(engine.doves.masterLevel, 1);
    engine.controls.set('dovesHeight', 4);
    assert.deepEqual([engine.doves.masterLevel, engine.doves.rampStart], [4, null], 'a higher level at once');
  });

  test('the fan opens left to right at rest and front to back at a quarter turn', () => {
    const { engine } = makeSimulator();
    engine.controls.set('dovesHeight', 4);
    const lod = levelOfDetailFor(240);
    engine.doves.emit(7 / 800, lod); // one particle per nozzle of unit 0
    const { vx, vz, activeCount } = engine.pools.doves;
    assert.equal(activeCount, 7);
    assert.ok(vx[0] < 0 && vx[6] > 0 && vz[0] === 0);
    engine.pools.doves.clear();
    engine.doves.rotation = Math.PI / 2 - (0 * 2 * Math.PI);
    engine.doves.emit(7 / 800, lod);
    assert.ok(Math.abs(engine.pools.doves.vx[0]) < 1e-9 && engine.pools.doves.vz[0] < 0);
  });
});

describe('bazookas', () => {
  test('level 5: 530 px, inward jets of about 1160 px/s upwards and 1340 along the slant', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['007-021']));
    run(1.6);
    assert.equal(engine.bazookas.height, 530);
    assert.deepEqual(engine.bazookas.nozzles.map(({ x, direction }) => [x, direction]), [[132, 1], [1468, -1]]);
    engine.pools.bazookas.clear();
    engine.bazookas.accumulator = 0;
    engine.bazookas.emit(2 / engine.levelOfDetail.rates.bazookas, engine.levelOfDetail);
    const { vx, vy } = engine.pools.bazookas;
    near(vy[0], -1161, 2, 'upwards');
    near(Math.hypot(vx[0], vy[0]), 1340, 2, 'along the slant');
    assert.ok(vx[0] > 0 && vx[1] < 0, 'inwards');
    near(engine.pools.bazookas.life[0], 0.8, 1e-6, 'life');
  });

  test('a fall to 0 snaps the level and runs the height down linearly over 1.5 s; a reset gives short stubs', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['007-020']));
    run(1.6);
    assert.equal(engine.bazookas.height, 424);
    send('ctl_commands', playback(['007-016']));
    run(0.75);
    near(engine.bazookas.height, 212, 8, 'half way');
    run(0.8);
    assert.equal(engine.bazookas.height, 0);
    send('reset_all');
    assert.equal(engine.bazookas.particleLife, 0.08);
  });
});

describe('frame order', () => {
  test('everything at level 5 runs every formation and stays within the limits', () => {
    const { engine, send, run } = makeSimulator();
    send('ctl_commands', playback(['001-021', '001-037', '010-005', '011-005', '013-005', '007-021', '006-021', '034-114']));
    for (let i = 0; i < 50; i++) engine.valves.set(i, true);
    run(3);
    const { limits } = engine.levelOfDetail;
    for (const [pool, limit] of [['peacock', limits.peacock], ['helix', limits.helix], ['doves', limits.doves], ['bazookas', limits.bazookas]]) {
      const count = engine.pools[pool].activeCount;
      assert.ok(count > 0 && count <= limit, `${pool}: ${count} of ${limit}`);
    }
    assert.ok(engine.pools.curtain.activeCount > 1000, 'idle valves spray');
  });
});
