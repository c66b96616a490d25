// Frame work of the simulator in headless Chromium (Debian's), device pixel ratio 1.
//
// 1. Synthetic frames: physics step plus drawing of everything at level 5 (every ring, sweep
//    and candelabra, the peacock, helix, doves, bazookas and all 50 valves, lights on), each
//    frame ending with a one-pixel read-back so the canvas has really been painted.
// 2. The page's own frame loop, driven by the display's frame callback, for a typical column
//    (about 5,000 particles) and a stress column (everything at level 5, all valves on, about
//    25,000 particles at the default level of detail): frame interval, frames per second, and
//    script time per frame from the browser's own counters.
// 3. One "ctl_commands" message of 30 commands and 25 lighting entries through the bus.
// 4. Heap growth of the typical column over 60 s (after garbage collection at both ends).
//
// Prints figures only; the machine's load average is printed with them.
// Run: node bench/simulator-frame.bench.mjs [--quick]
import { loadavg } from 'node:os';
import { withBrowserPage } from './lib/browser-page.mjs';

const QUICK = process.argv.includes('--quick');
const SYNTHETIC_FRAMES = QUICK ? 300 : 900;
const LOOP_SECONDS = QUICK ? 4 : 10;
const HEAP_SECONDS = QUICK ? 10 : 60;
const VIEWPORT = { width: 1700, height: 1000 };

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const ms = (value) => `${value.toFixed(2)} ms`;
const load = () => loadavg().map((value) => value.toFixed(2)).join(' ');

const RINGS = ['001', '003', '004', '005'];
const LEVEL5 = [...RINGS.flatMap((code) => [`${code}-021`, `${code}-037`]), '006-021', '006-037', '008-021', '008-037',
  '010-005', '011-005', '013-005', '007-021', '034-114'];
const ALL_VALVES = Array.from({ length: 50 }, (_, i) => `${700 + i}-001`);
const LIT = [
  ...[1, 2, 3, 4, 5, 6, 7].map((n) => ({ module: `Module ${n}`, hex: n % 2 ? 'FF5030' : '3080FF' })),
  { module: 'Back Row', hex: '2040FF' }, { module: 'Peacock Lights', hex: 'FFFF00' }, { module: 'Peacock Light 4', hex: '00FF80' },
  { module: 'Dove Left', hex: '00FF00' }, { module: 'Dove Right', hex: 'FF00FF' },
  { module: 'Spout/Helix Left', hex: 'FFFFFF' }, { module: 'Spout/Helix Right', hex: 'FFAA00' },
];
// A typical column: rings 1 and 3 at level 3, the peacock at level 3, the valves of module 4
// raised by a wave, lights on.
const TYPICAL = ['001-019', '001-035', '003-019', '003-035', '010-003'];
const TYPICAL_WAVE = {
  action1: { modules: [4], group: null, direction: 'ltr', action: 'wave-hold', pulsate: 0 },
  action2: { modules: [], group: null, direction: null, action: null, pulsate: 0 },
  duration: 5.3,
  duringWavePreview: false,
};

async function openSimulator(page) {
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true);
}

function sendColumn(page, commands, lightingCommands, wave = null) {
  return page.evaluate(({ commands, lightingCommands, wave }) => {
    window.postMessage({ type: 'ctl_commands', target: 'water', data: { commands, lightingCommands, isPlayback: true } }, '*');
    if (wave) window.postMessage({ type: 'wave_animation', target: 'water', data: wave }, '*');
  }, { commands, lightingCommands, wave });
}

async function synthetic(page) {
  return page.evaluate(async (frames) => {
    const { SimulatorEngine } = await import('./simulator/simulator-engine.js');
    const { createWaterRenderer } = await import('./simulator/water-renderer.js');
    const { createCanvasStateCache } = await import('./simulator/canvas-state.js');
    const canvas = document.createElement('canvas');
    canvas.width = 1600;
    canvas.height = 450;
    document.body.append(canvas);
    const ctx = canvas.getContext('2d', { alpha: false });
    const core = { simCanvas: canvas, simCtx: ctx, isPopup: false, ...createCanvasStateCache(() => ctx) };
    let now = 0;
    const engine = new SimulatorEngine({ clock: () => now });
    engine.resize();
    const renderer = createWaterRenderer(core, engine);
    for (const id of ['r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'swOdd', 'swEven', 'candOdd', 'candEven',
      'peacockHeight', 'helixHeight', 'dovesHeight', 'bazHeight']) engine.controls.set(id, 5);
    engine.controls.set('swMode', 'long');
    for (let n = 1; n <= 7; n++) {
      engine.controls.set(`m${n}L`, '#ffffff');
      engine.controls.set(`m${n}R`, n % 2 ? '#3080ff' : '#ffffff');
    }
    engine.controls.set('pf3', '#00ff80');
    engine.lighting.backRow = '#2040ff';
    for (let i = 0; i < 50; i++) engine.valves.set(i, true);
    const dt = 1 / 60;
    const frame = () => {
      engine.step(dt, (now += dt));
      renderer.draw();
      ctx.getImageData(0, 0, 1, 1);
    };
    for (let f = 0; f < 240; f++) frame();
    const total = [];
    const physics = [];
    const drawing = [];
    let alive = 0;
    for (let f = 0; f < frames; f++) {
      const start = performance.now();
      engine.step(dt, (now += dt));
      const moved = performance.now();
      renderer.draw();
      const drawn = performance.now();
      ctx.getImageData(0, 0, 1, 1);
      total.push(performance.now() - start);
      physics.push(moved - start);
      drawing.push(drawn - moved);
      alive += engine.totalParticles();
    }
    canvas.remove();
    return { total, physics, drawing, alive: Math.round(alive / frames) };
  }, SYNTHETIC_FRAMES);
}

// The page's own loop for `seconds`: rAF intervals, particles, and the browser's script time.
async function pageLoop(page, seconds) {
  const client = await page.context().newCDPSession(page);
  await client.send('Performance.enable');
  const metric = async (name) => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const scriptBefore = await metric('ScriptDuration');
  const taskBefore = await metric('TaskDuration');
  const result = await page.evaluate((duration) => new Promise((resolve) => {
    const intervals = [];
    let particles = 0;
    let last = null;
    const end = performance.now() + duration * 1000;
    const tick = (now) => {
      if (last !== null) intervals.push(now - last);
      last = now;
      particles += SimulatorAPI.particleCount();
      if (now < end) requestAnimationFrame(tick);
      else resolve({ intervals, particles: Math.round(particles / (intervals.length + 1)) });
    };
    requestAnimationFrame(tick);
  }), seconds);
  const frames = result.intervals.length;
  const script = ((await metric('ScriptDuration')) - scriptBefore) * 1000 / frames;
  const task = ((await metric('TaskDuration')) - taskBefore) * 1000 / frames;
  await client.detach();
  const elapsed = result.intervals.reduce((a, b) => a + b, 0);
  return { ...result, frames, fps: (frames * 1000) / elapsed, script, task };
}

function printLoop(label, loop) {
  console.log(`${label}: ${loop.particles} particles, ${loop.frames} frames, ${loop.fps.toFixed(1)} fps`);
  console.log(`  frame interval median ${ms(percentile(loop.intervals, 50))}, p95 ${ms(percentile(loop.intervals, 95))}, p99 ${ms(percentile(loop.intervals, 99))}`);
  console.log(`  script per frame ${ms(loop.script)}, main-thread tasks per frame ${ms(loop.task)}`);
}

async function messageCost(page) {
  return page.evaluate(() => {
    const lighting = (shade) => [
      ...[1, 2, 3, 4, 5, 6, 7].map((n) => ({ module: `Module ${n} - Left Side`, hex: shade })),
      ...[1, 2, 3, 4, 5, 6, 7].map((n) => ({ module: `Module ${n} - Right Side`, hex: shade })),
      ...[1, 2, 3, 4, 5, 6].map((k) => ({ module: `Peacock Light ${k}`, hex: shade })),
      { module: 'Back Row', hex: shade }, { module: 'Dove Left', hex: shade }, { module: 'Dove Right', hex: shade },
      { module: 'Spout/Helix Left', hex: shade }, { module: 'Spout/Helix Right', hex: shade },
    ];
    const commands = (level, shade) => [
      ...['001', '003', '004', '005', '006', '008'].flatMap((code) => [`${code}-0${16 + level}`, `${code}-0${32 + level}`]),
      `010-00${level}`, `011-00${level}`, `013-00${level}`, `007-0${16 + level}`, `033-0${level > 2 ? 66 : 17}`,
      ...[301, 302, 303, 309, 310, 536, 537].map((code) => `${code}-${shade}`),
      '701-001', '702-000', '703-001', '704-000', '705-001', '706-001',
    ];
    const messages = [2, 4].map((level, k) => {
      const shade = k ? 'FF8000' : '0080FF';
      return { type: 'ctl_commands', target: 'water', source: 'audio', data: {
        column: 10, time: 1, commands: commands(level, shade).slice(0, 30), lightingCommands: lighting(shade).slice(0, 25),
        duringWavePreview: false, isPlayback: true,
      } };
    });
    const times = [];
    for (let round = 0; round < 400; round++) {
      const start = performance.now();
      window.postMessage(messages[round % 2], '*');
      times.push(performance.now() - start);
    }
    return { times: times.slice(100), commands: messages[0].data.commands.length, entries: messages[0].data.lightingCommands.length };
  });
}

async function heapGrowth(page, seconds) {
  const heap = () => page.evaluate(() => {
    globalThis.gc?.();
    return performance.memory.usedJSHeapSize;
  });
  const before = await heap();
  const samples = [];
  for (let s = 0; s < seconds; s += 5) {
    await page.waitForTimeout(5000);
    samples.push(await heap());
  }
  return { before, after: samples.at(-1), peak: Math.max(...samples) };
}

console.log(`load average at start: ${load()} (2 cores shared)`);

await withBrowserPage({ path: 'index.html', viewport: VIEWPORT }, async (page) => {
  await openSimulator(page);
  const result = await synthetic(page);
  console.log(`synthetic frames, everything at level 5 and all valves on, ${result.total.length} frames, ${result.alive} particles alive:`);
  console.log(`  median ${ms(percentile(result.total, 50))}, p99 ${ms(percentile(result.total, 99))} per frame (physics + drawing + painting)`);
  for (const part of ['physics', 'drawing']) {
    console.log(`  of which ${part}: median ${ms(percentile(result[part], 50))}, p99 ${ms(percentile(result[part], 99))}`);
  }
});

await withBrowserPage({ path: 'index.html', viewport: VIEWPORT }, async (page) => {
  await openSimulator(page);
  await sendColumn(page, TYPICAL, LIT, TYPICAL_WAVE);
  await page.waitForTimeout(3000);
  printLoop('typical column, page loop', await pageLoop(page, LOOP_SECONDS));
});

await withBrowserPage({ path: 'index.html', viewport: VIEWPORT }, async (page) => {
  await openSimulator(page);
  await sendColumn(page, [...LEVEL5, ...ALL_VALVES], LIT);
  await page.waitForTimeout(3000);
  printLoop('stress column (everything at level 5, all valves on, LOD 150), page loop', await pageLoop(page, LOOP_SECONDS));
});

await withBrowserPage({ path: 'index.html', viewport: VIEWPORT }, async (page) => {
  await openSimulator(page);
  const cost = await messageCost(page);
  console.log(`one "ctl_commands" message of ${cost.commands} commands and ${cost.entries} lighting entries: median ${ms(percentile(cost.times, 50))}, p99 ${ms(percentile(cost.times, 99))}`);
});

await withBrowserPage({ path: 'index.html', viewport: VIEWPORT }, async (page) => {
  await openSimulator(page);
  await sendColumn(page, TYPICAL, LIT, TYPICAL_WAVE);
  await page.waitForTimeout(3000);
  const heap = await heapGrowth(page, HEAP_SECONDS);
  const mb = (bytes) => (bytes / 1048576).toFixed(2);
  console.log(`heap over ${HEAP_SECONDS} s of the typical column: ${mb(heap.before)} MB → ${mb(heap.after)} MB (growth ${mb(heap.after - heap.before)} MB, peak ${mb(heap.peak)} MB)`);
});

console.log(`load average at end: ${load()}`);
