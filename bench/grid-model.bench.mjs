// Building the show grid model for a 60-minute song (36,002 totalCols, 63 × 36,000 cells):
// build time and heap after build, in Node and in Chromium (the engine family of the shell's
// web view). Prints figures; goals: build < 100 ms, heap < 100 MB.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { median } from './lib/figures.mjs';

const TOTAL_COLS = 36_002;
const WARM_BUILDS = 5;

// Heap figures need a forced collection; re-run with --expose-gc when it is not on.
if (typeof globalThis.gc !== 'function') {
  const run = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url)], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const mb = (bytes) => (bytes / 1e6).toFixed(1);
const ms = (value) => value.toFixed(1);

// Measures in whatever engine runs it: one cold build, then warm rebuilds (a song load
// rebuilds the grid), then the heap the grid holds. `collect` forces a full collection.
async function measureBuilds(modelUrl, totalCols, warmBuilds, collect, heapUsed) {
  const { State, Grid } = await import(modelUrl);
  State.gridEls = [];
  collect();
  const heapBefore = heapUsed();
  const times = [];
  for (let i = 0; i <= warmBuilds; i += 1) {
    State.gridEls = [];
    collect();
    State.totalCols = totalCols;
    const start = performance.now();
    Grid.build();
    times.push(performance.now() - start);
  }
  collect();
  const cells = State.gridEls.reduce((sum, row) => sum + row.length, 0);
  return { first: times[0], warm: times.slice(1), heap: heapUsed() - heapBefore, cells };
}

function report(engine, result) {
  console.log(`${engine}: first build ${ms(result.first)} ms, warm build median ${ms(median(result.warm))} ms `
    + `(min ${ms(Math.min(...result.warm))}, max ${ms(Math.max(...result.warm))}, n=${result.warm.length}), `
    + `heap after build ${mb(result.heap)} MB, ${result.cells.toLocaleString('en-US')} cells`);
}

async function inNode() {
  const modelUrl = new URL('../page/document/grid-model.js', import.meta.url).href;
  const collect = () => { globalThis.gc(); globalThis.gc(); };
  return measureBuilds(modelUrl, TOTAL_COLS, WARM_BUILDS, collect, () => process.memoryUsage().heapUsed);
}

async function inChromium() {
  const { withBrowserPage, BLANK_DOCUMENT } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: BLANK_DOCUMENT }, async (page) => {
    return await page.evaluate(
      ([source, totalCols, warmBuilds]) => {
        // The measuring function travels as text and runs with the page's own collector.
        const measure = new Function(`return (${source})`)();
        const collect = () => { window.gc(); window.gc(); };
        return measure('/document/grid-model.js', totalCols, warmBuilds, collect, () => performance.memory.usedJSHeapSize);
      },
      [measureBuilds.toString(), TOTAL_COLS, WARM_BUILDS],
    );
  });
}

console.log(`grid model, 60-minute song: ${TOTAL_COLS} totalCols (goals: build < 100 ms, heap < 100 MB)`);
report(`node ${process.version}`, await inNode());
try {
  report('chromium', await inChromium());
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
