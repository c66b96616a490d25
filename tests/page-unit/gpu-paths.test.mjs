// The hybrid integrators: switching thresholds, the read-out, what a batch carries, and that a
// result is applied only to the very particles it was taken from.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { GpuPath, gpuStatusText, installGpuPaths } from '../../page/simulator/gpu-paths.js';
import { makeSimulator, withoutJitter } from './simulator-fixture.mjs';

// The native program's step, for a fake device that answers at once or when told.
function kernelStep(records, { deltaTime, gravity, damping }) {
  return records.map((r) => {
    if (r.age >= r.life) return { ...r };
    const vy = (r.vy + gravity * deltaTime) * damping;
    const vx = r.vx * damping;
    return { x: r.x + vx * deltaTime, y: r.y + vy * deltaTime, vx, vy, life: r.life, age: r.age + deltaTime };
  });
}

function fakeDevice() {
  const sent = [];
  const device = {
    sent,
    gpuStep(records, parameters) {
      return new Promise((resolve, reject) => sent.push({ records, parameters, resolve, reject }));
    },
    // Answers the oldest batch with the program's step.
    async answer() {
      const { records, parameters, resolve } = sent.shift();
      resolve(kernelStep(records, parameters));
      await Promise.resolve();
      await Promise.resolve();
    },
  };
  return device;
}

function setUp(options) {
  withoutJitter();
  const simulator = makeSimulator(options);
  const device = fakeDevice();
  const logged = [];
  let switches = 0;
  const paths = installGpuPaths(simulator.engine, {
    gpuStep: device.gpuStep,
    log: { warn: (...args) => logged.push(['warn', args.join(' ')]), error: (...args) => logged.push(['error', args.join(' ')]) },
    onSwitch: () => { switches++; },
  });
  return { ...simulator, device, paths, logged, switches: () => switches };
}

function fillModuleDrops(engine, count) {
  const pool = engine.pools.module;
  for (let k = 0; k < count; k++) {
    const i = pool.acquire();
    pool.x[i] = k;
    pool.y[i] = 300;
    pool.vx[i] = 10;
    pool.vy[i] = -400;
    pool.baseY[i] = 395;
  }
}

describe('GPU paths', () => {
  it('switch above their upper threshold and back below their lower one, only while switched on', () => {
    const { engine, paths } = setUp();
    const pools = { modules: engine.pools.module, peacock: engine.pools.peacock };
    const cases = [
      // path, enabled, live count, on the GPU afterwards (from the previous row's state)
      ['modules', false, 5000, false],
      ['modules', true, 1000, false],
      ['modules', true, 1001, true],
      ['modules', true, 500, true],
      ['modules', true, 499, false],
      ['peacock', true, 1800, false],
      ['peacock', true, 1801, true],
      ['peacock', true, 800, true],
      ['peacock', true, 799, false],
    ];
    for (const [name, enabled, count, expected] of cases) {
      const path = paths[name];
      path.setEnabled(enabled);
      path.pending = true; // no batch goes out: only the switch is under test
      pools[name].activeCount = count;
      path.step(0.01, 0);
      assert.equal(path.onGpu, expected, `${name} at ${count}`);
    }
  });

  it('name the families on the GPU in the read-out, and nothing when none is', () => {
    const on = (label, onGpu) => Object.assign(Object.create(GpuPath.prototype), { label, onGpu });
    assert.equal(gpuStatusText([on('Modules', false), on('Peacock', false)]), null);
    assert.equal(gpuStatusText([on('Modules', true), on('Peacock', false)]), 'GPU (Modules)');
    assert.equal(gpuStatusText([on('Modules', true), on('Peacock', true)]), 'GPU (Modules, Peacock)');
  });

  it('send module drops with a 10 s life, no age and the page gravity, and take the result back', async () => {
    const { engine, paths, device, switches } = setUp();
    fillModuleDrops(engine, 1001);
    paths.modules.setEnabled(true);
    engine.integrators.module(0.01);
    assert.equal(switches(), 2, 'the switch and the first use refresh the read-out');
    const [{ records, parameters }] = device.sent;
    assert.deepEqual(parameters, { deltaTime: 0.01, gravity: 1800, damping: 1 });
    assert.equal(records.length, 1001);
    assert.deepEqual(records[5], { x: 5, y: 300, vx: 10, vy: -400, life: 10, age: 0 });
    await device.answer();
    const pool = engine.pools.module;
    assert.ok(Math.abs(pool.x[5] - 5.1) < 1e-4);
    assert.ok(Math.abs(pool.vy[5] - -382) < 1e-3);
    assert.ok(Math.abs(pool.y[5] - (300 - 3.82)) < 1e-3);
  });

  it('step the peacock with the page physics, so both paths move it alike', async () => {
    // Full detail, so that the peacock holds more particles than the path's threshold.
    const gpu = setUp({ baseSpawnRate: 240 });
    const page = setUp({ baseSpawnRate: 240 });
    for (const { engine } of [gpu, page]) {
      engine.writeAll({ peacockHeight: 5 });
      engine.applyLevels();
    }
    // Both fountains emit the same particles (fixed random draws) until the path switches.
    for (const simulator of [gpu, page]) simulator.run(2.5, 1 / 60);
    assert.ok(gpu.engine.pools.peacock.activeCount > 1800, 'enough particles for the GPU path');
    gpu.paths.peacock.setEnabled(true);
    const t = gpu.clock.now;
    gpu.engine.integrators.peacock(1 / 60, t);
    assert.deepEqual(gpu.device.sent[0].parameters, { deltaTime: 1 / 60, gravity: 800, damping: 1 });
    await gpu.device.answer();
    page.engine.integrators.peacock(1 / 60, t);
    const [a, b] = [gpu.engine.pools.peacock, page.engine.pools.peacock];
    assert.equal(a.activeCount, b.activeCount);
    for (let i = 0; i < a.activeCount; i += 97) {
      for (const field of ['x', 'y', 'vx', 'vy', 'age', 'px', 'py', 'a']) {
        assert.ok(Math.abs(a[field][i] - b[field][i]) < 1e-2, `${field} of particle ${i}: ${a[field][i]} vs ${b[field][i]}`);
      }
    }
  });

  it('drop a result when a particle came and another went meanwhile, even though the count is the same', async () => {
    const { engine, paths, device, logged } = setUp();
    fillModuleDrops(engine, 1001);
    paths.modules.setEnabled(true);
    engine.integrators.module(0.01);
    const pool = engine.pools.module;
    pool.release(0); // the last drop moves into place 0 …
    fillModuleDrops(engine, 1); // … and a new one takes the last place
    const before = Array.from(pool.y.subarray(0, 3));
    await device.answer();
    assert.deepEqual(logged.map(([kind]) => kind), ['warn']);
    assert.match(logged[0][1], /sent 1001, now 1001/);
    // The page stepped them instead: every drop moved by its own speed.
    assert.ok(Math.abs(pool.y[0] - (before[0] - 3.82)) < 1e-3);
    assert.equal(paths.modules.pending, false);
  });

  it('step on the page when the device fails, and log the error', async () => {
    const { engine, paths, device, logged } = setUp();
    fillModuleDrops(engine, 1001);
    paths.modules.setEnabled(true);
    engine.integrators.module(0.01);
    device.sent.shift().reject(new Error('Failed to initialize GPU: Failed to find suitable GPU adapter'));
    await Promise.resolve();
    await Promise.resolve();
    assert.deepEqual(logged, [['error', '❌ Modules GPU step failed: Failed to initialize GPU: Failed to find suitable GPU adapter']]);
    assert.ok(Math.abs(engine.pools.module.y[1] - (300 - 3.82)) < 1e-3);
  });
});
