// The GPU test's pure parts: the test particles, the page's reference step, and the lines the
// dialog logs for one comparison and for the benchmark, each with its kind (its colour).

export const GPU_TEST_PARAMETERS = Object.freeze({ deltaTime: 0.016, gravity: 800, damping: 0.99 });
export const GPU_TEST_RULE = '━'.repeat(60);
export const GPU_BENCHMARK_SIZES = Object.freeze([100, 500, 1000, 5000, 10000]);
export const GPU_WARM_UP_COUNT = 10;

/** @typedef {'info' | 'success' | 'error' | 'warning' | 'comparison'} LineKind */
/** @typedef {{ text: string, kind: LineKind }} TestLine */
/** @typedef {{ x: number, y: number, vx: number, vy: number, life: number, age: number }} TestParticle */

/**
 * @param {string} text
 * @param {LineKind} [kind]
 * @returns {TestLine}
 */
const line = (text, kind = 'info') => ({ text, kind });
/** @type {TestLine[]} */
export const GPU_TEST_WELCOME = [
  line('🎮 GPU Acceleration Comparison Ready!', 'success'),
  line('Click a test to compare JavaScript and GPU particle physics.'),
  line('💡 Tip: GPU works best with 1,000+ particles', 'warning'),
  line(GPU_TEST_RULE),
];
/** @param {number} n */
const count = (n) => n.toLocaleString('en-US');
/** @param {number} time */
const ms = (time) => time.toFixed(2);

/**
 * n test particles from the uniform source `random` (0…1).
 * @param {number} n
 * @param {() => number} [random]
 * @returns {TestParticle[]}
 */
export function makeTestParticles(n, random = Math.random) {
  const between = (low, high) => low + (high - low) * random();
  return Array.from({ length: n }, () => ({
    x: between(0, 1000), y: between(0, 600), vx: between(-50, 50), vy: between(-200, 0), life: between(0, 3), age: 0,
  }));
}

/**
 * The page's step of copies of the particles.
 * @param {TestParticle[]} particles
 * @param {{ deltaTime: number, gravity: number, damping: number }} parameters
 * @returns {TestParticle[]}
 */
export function pageReferenceStep(particles, { deltaTime, gravity, damping }) {
  return particles.map((particle) => {
    const p = { ...particle };
    p.vy += gravity * deltaTime;
    p.vx *= damping;
    p.vy *= damping;
    p.x += p.vx * deltaTime;
    p.y += p.vy * deltaTime;
    p.life -= deltaTime;
    return p;
  });
}

/**
 * The mark of a speed-up.
 * @param {number} speedup
 * @returns {string}
 */
export function speedupEmoji(speedup) {
  /** @type {[number, string][]} */
  const marks = [[20, '🚀🚀🚀'], [10, '🚀🚀'], [5, '🚀'], [2, '⚡'], [1, '✓']];
  return marks.find(([least]) => speedup >= least)?.[1] ?? '🐌';
}

const improvement = (speedup) => Math.round((speedup - 1) * 100);

/**
 * Lines before the timings of one comparison.
 * @param {number} n
 * @returns {TestLine[]}
 */
export function singleTestHeading(n) {
  return [line(GPU_TEST_RULE), line(`🧪 Testing ${count(n)} particles...`)];
}

/**
 * The lines of one timing under its method's heading.
 * @param {'page' | 'gpu'} method
 * @param {number} time ms
 * @returns {TestLine[]}
 */
export function timingLines(method, time) {
  const heading = method === 'page' ? '💻 JavaScript (CPU):' : '🎮 GPU (native compute):';
  return [line(heading), line(`   ⏱️  Time: ${ms(time)}ms`, 'success')];
}

/**
 * The verdict of one comparison, closed by a rule.
 * @param {number} pageTime ms
 * @param {number} gpuTime ms
 * @returns {TestLine[]}
 */
export function verdictLines(pageTime, gpuTime) {
  const speedup = pageTime / gpuTime;
  const s = speedup.toFixed(1);
  let lines;
  if (speedup > 1) {
    lines = [
      line(`${speedupEmoji(speedup)} GPU is ${s}x FASTER (${improvement(speedup)}% improvement)`, 'comparison'),
      line(`💡 That means you can handle ${s}x more particles at the same speed!`, 'comparison'),
    ];
  } else if (speedup > 0.8) {
    lines = [line('⚖️  Similar performance (GPU overhead for small particle counts)', 'comparison')];
  } else {
    lines = [
      line('🐌 JavaScript is faster for this small particle count', 'comparison'),
      line('💡 GPU acceleration works best with 1,000+ particles', 'comparison'),
    ];
  }
  return [...lines, line(GPU_TEST_RULE)];
}

/**
 * The line of a failed test.
 * @param {unknown} error
 * @returns {TestLine}
 */
export function errorLine(error) {
  return line(`❌ Error: ${errorText(error)}`, 'error');
}

/**
 * @param {unknown} error
 * @returns {string}
 */
export function errorText(error) {
  return error instanceof Error ? error.message : String(error);
}

/** @returns {TestLine[]} */
export function benchmarkHeading() {
  return [
    line('🏁 GPU vs JavaScript Benchmark', 'comparison'),
    line(GPU_TEST_RULE),
    line('Testing different particle counts to show GPU advantages...'),
    line(''),
  ];
}

/**
 * The lines of one benchmark size.
 * @param {number} size
 * @param {number} pageTime ms
 * @param {number} gpuTime ms
 * @returns {TestLine[]}
 */
export function benchmarkSizeLines(size, pageTime, gpuTime) {
  const speedup = pageTime / gpuTime;
  const result = speedup > 1
    ? `     Result: ${speedup.toFixed(1)}x faster (${improvement(speedup)}% improvement)`
    : '     Result: Similar speed (GPU overhead)';
  return [
    line(`${speedupEmoji(speedup)} ${String(size).padStart(6)} particles:`, 'comparison'),
    line(`     JavaScript: ${ms(pageTime).padStart(7)}ms`),
    line(`     GPU:        ${ms(gpuTime).padStart(7)}ms`),
    line(result, speedup > 1 ? 'success' : 'warning'),
    line(''),
  ];
}

/**
 * The line of a benchmark size that failed.
 * @param {number} size
 * @param {unknown} error
 * @returns {TestLine}
 */
export function benchmarkErrorLine(size, error) {
  return line(`  ${size} particles → ERROR: ${errorText(error)}`, 'error');
}

/** @returns {TestLine[]} */
export function benchmarkTakeaway() {
  return [
    line(GPU_TEST_RULE),
    line('💡 KEY TAKEAWAY:', 'comparison'),
    line('   • GPU is slower for small particle counts (< 500)'),
    line('   • GPU shines with 1,000+ particles (up to 20x faster!)'),
    line('   • More particles = bigger GPU advantage'),
    line(GPU_TEST_RULE),
  ];
}

/**
 * @typedef {{
 *   gpuStep: (particles: TestParticle[], parameters: typeof GPU_TEST_PARAMETERS) => Promise<unknown>,
 *   now: () => number, log: (lines: TestLine[]) => void, random?: () => number,
 * }} TestRun
 */

/**
 * Times one call of `work` in ms.
 * @param {() => unknown} work
 * @param {() => number} now
 * @returns {Promise<number>}
 */
async function timed(work, now) {
  const start = now();
  await work();
  return now() - start;
}

/**
 * One comparison of n particles: the page's step, one GPU request, the verdict.
 * @param {number} n
 * @param {TestRun} run
 * @returns {Promise<void>}
 */
export async function runSingleTest(n, { gpuStep, now, log, random }) {
  log(singleTestHeading(n));
  const particles = makeTestParticles(n, random);
  try {
    const pageTime = await timed(() => pageReferenceStep(particles, GPU_TEST_PARAMETERS), now);
    log(timingLines('page', pageTime));
    const gpuTime = await timed(() => gpuStep(particles, GPU_TEST_PARAMETERS), now);
    log(timingLines('gpu', gpuTime));
    log(verdictLines(pageTime, gpuTime));
  } catch (error) {
    log([errorLine(error)]);
  }
}

/**
 * The benchmark over GPU_BENCHMARK_SIZES; a failing size is logged and the rest still run.
 * @param {TestRun} run
 * @returns {Promise<void>}
 */
export async function runBenchmark({ gpuStep, now, log, random }) {
  log(benchmarkHeading());
  let warmedUp = false;
  for (const size of GPU_BENCHMARK_SIZES) {
    const particles = makeTestParticles(size, random);
    try {
      const pageTime = await timed(() => pageReferenceStep(particles, GPU_TEST_PARAMETERS), now);
      if (!warmedUp) {
        warmedUp = true;
        await gpuStep(particles.slice(0, GPU_WARM_UP_COUNT), GPU_TEST_PARAMETERS);
      }
      const gpuTime = await timed(() => gpuStep(particles, GPU_TEST_PARAMETERS), now);
      log(benchmarkSizeLines(size, pageTime, gpuTime));
    } catch (error) {
      log([benchmarkErrorLine(size, error)]);
    }
  }
  log(benchmarkTakeaway());
}
