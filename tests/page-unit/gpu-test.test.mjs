// The GPU test dialog's pure parts: test particles, the page's reference step, the speed-up
// marks and verdicts, and the lines of a comparison and of the benchmark (with a fake clock).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  GPU_TEST_RULE, makeTestParticles, pageReferenceStep, runBenchmark, runSingleTest, speedupEmoji, verdictLines,
} from '../../page/simulator/gpu-test.js';

// A clock that moves by the next of `steps` (ms) each time it is read.
function steppingClock(steps) {
  let now = 0;
  let k = 0;
  return () => {
    now += steps[k++ % steps.length];
    return now;
  };
}

function recorder() {
  const lines = [];
  return { lines, log: (batch) => lines.push(...batch), texts: () => lines.map(({ text }) => text) };
}

describe('GPU test', () => {
  it('makes particles in their ranges, all of age 0', () => {
    const low = makeTestParticles(2, () => 0)[0];
    const high = makeTestParticles(1, () => 1)[0];
    assert.deepEqual(low, { x: 0, y: 0, vx: -50, vy: -200, life: 0, age: 0 });
    assert.deepEqual(high, { x: 1000, y: 600, vx: 50, vy: 0, life: 3, age: 0 });
  });

  it('steps copies with gravity, then damping, then the move, and shortens the life', () => {
    const original = { x: 0, y: 0, vx: 10, vy: -100, life: 1, age: 0 };
    const [p] = pageReferenceStep([original], { deltaTime: 0.5, gravity: 100, damping: 0.5 });
    assert.deepEqual(p, { x: 2.5, y: -12.5, vx: 5, vy: -25, life: 0.5, age: 0 });
    assert.deepEqual(original, { x: 0, y: 0, vx: 10, vy: -100, life: 1, age: 0 });
  });

  it('marks speed-ups and words the verdict by its size', () => {
    const marks = [[25, '🚀🚀🚀'], [20, '🚀🚀🚀'], [10, '🚀🚀'], [5, '🚀'], [2, '⚡'], [1, '✓'], [0.99, '🐌']];
    for (const [speedup, mark] of marks) assert.equal(speedupEmoji(speedup), mark, String(speedup));
    assert.deepEqual(verdictLines(3, 1).map(({ text }) => text), [
      '⚡ GPU is 3.0x FASTER (200% improvement)',
      '💡 That means you can handle 3.0x more particles at the same speed!',
      GPU_TEST_RULE,
    ]);
    assert.match(verdictLines(0.9, 1)[0].text, /^⚖️ {2}Similar performance/);
    assert.equal(verdictLines(0.5, 1)[1].text, '💡 GPU acceleration works best with 1,000+ particles');
  });

  it('logs both timings of one comparison, or the error after the page timing', async () => {
    const ok = recorder();
    await runSingleTest(1000, { gpuStep: async () => [], now: steppingClock([1, 2.5, 1, 0.5]), log: ok.log });
    assert.deepEqual(ok.texts().slice(0, 6), [
      GPU_TEST_RULE, '🧪 Testing 1,000 particles...',
      '💻 JavaScript (CPU):', '   ⏱️  Time: 2.50ms', '🎮 GPU (native compute):', '   ⏱️  Time: 0.50ms',
    ]);
    assert.equal(ok.texts()[6], '🚀 GPU is 5.0x FASTER (400% improvement)');

    const failed = recorder();
    const adapter = 'Failed to initialize GPU: Failed to find suitable GPU adapter';
    await runSingleTest(10, { gpuStep: () => Promise.reject(adapter), now: steppingClock([1]), log: failed.log });
    assert.deepEqual(failed.lines.slice(-1), [{ text: `❌ Error: ${adapter}`, kind: 'error' }]);
  });

  it('warms up once before the first size, logs a failing size and goes on', async () => {
    const sent = [];
    const gpuStep = async (particles) => {
      sent.push(particles.length);
      if (particles.length === 500) throw new Error('device lost');
      return particles;
    };
    const run = recorder();
    await runBenchmark({ gpuStep, now: steppingClock([1, 4, 1, 2]), log: run.log });
    assert.deepEqual(sent, [10, 100, 500, 1000, 5000, 10000]);
    const texts = run.texts();
    assert.ok(texts.includes('  500 particles → ERROR: device lost'));
    const at = texts.indexOf('⚡    100 particles:');
    assert.deepEqual(texts.slice(at, at + 5), [
      '⚡    100 particles:', '     JavaScript:    4.00ms', '     GPU:           2.00ms',
      '     Result: 2.0x faster (100% improvement)', '',
    ]);
    assert.deepEqual(texts.slice(-5, -1), [
      '💡 KEY TAKEAWAY:', '   • GPU is slower for small particle counts (< 500)',
      '   • GPU shines with 1,000+ particles (up to 20x faster!)', '   • More particles = bigger GPU advantage',
    ]);
  });
});
