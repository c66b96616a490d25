// Frame work of the simulator in headless Chromium (Debian's): physics step plus drawing of a
// full fountain — every ring, sweep and candelabra at level 5, module lights white. Each
// measured frame ends by reading one pixel back, so the canvas has really been painted.
// Prints median and 99th percentile ms per frame and the particles alive.
// Run: node bench/simulator-frame.bench.mjs
import { withBrowserPage } from './lib/browser-page.mjs';

const FRAMES = 900;

await withBrowserPage({ path: 'index.html', viewport: { width: 1700, height: 1000 } }, async (page) => {
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true);

  const result = await page.evaluate(async (frames) => {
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
    for (const id of ['r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'swOdd', 'swEven', 'candOdd', 'candEven']) {
      engine.controls.set(id, 5);
    }
    engine.controls.set('swMode', 'long');
    for (let n = 1; n <= 7; n++) {
      engine.controls.set(`m${n}L`, '#ffffff');
      engine.controls.set(`m${n}R`, n % 2 ? '#3080ff' : '#ffffff');
    }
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
      const end = performance.now();
      total.push(end - start);
      physics.push(moved - start);
      drawing.push(drawn - moved);
      alive += engine.totalParticles();
    }
    return { total, physics, drawing, alive: Math.round(alive / frames) };
  }, FRAMES);

  const percentile = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
  };
  console.log(`full fountain frame (physics + drawing), ${FRAMES} frames, ${result.alive} particles alive:`);
  console.log(`  median ${percentile(result.total, 50).toFixed(2)} ms, p99 ${percentile(result.total, 99).toFixed(2)} ms per frame (goal p99 < 8 ms)`);
  for (const part of ['physics', 'drawing']) {
    console.log(`  of which ${part}: median ${percentile(result[part], 50).toFixed(2)} ms, p99 ${percentile(result[part], 99).toFixed(2)} ms`);
  }
  console.log('  (the rest is the canvas painting the recorded calls, forced by a one-pixel read-back)');
});
