// Grid view figures for a one-minute and a one-hour show in headless Chromium, side by side:
//   1. building the grid (model + view) until the first paint of the grid view;
//   2. scrolling the grid frame by frame for a fixed number of frames, turning at either end:
//      the grid view's work per frame (drawing the columns that came into sight, style and
//      layout), the work of all scroll listeners of the page together, and the frame intervals.
// An hour-long show should cost no more than a minute-long one: the last lines give the ratio
// of the one-hour figures to the one-minute ones (goal ≤ 1.5).
// Prints figures; never fails on a time. Run: node bench/grid-view.bench.mjs
import { loadavg, cpus } from 'node:os';
import { withBrowserPage } from './lib/browser-page.mjs';

const BUILD_RUNS = 7;
const SCROLL_FRAMES = 600;
const SHOW_SECONDS = [60, 3600];
const SCROLL_RUNS = [
  // [name, pixels per frame, simulator panel shown]
  ['fast scrub (60 columns per frame)', 1200, true],
  ['steady scroll (10 columns per frame)', 200, true],
  // The simulator draws every frame too; without it the frame intervals show the grid's share.
  ['steady scroll, simulator panel hidden', 200, false],
];

const median = (values) => percentile(values, 50);
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
const ms = (value) => `${value.toFixed(2)} ms`;

async function measureBuild(page, seconds) {
  return page.evaluate(async (songSeconds) => {
    const { buildGridView } = await import('/editor/grid/grid-view.js');
    const { Grid, setSongDuration } = await import('/document/grid-model.js');
    const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    await afterPaint();
    const start = performance.now();
    setSongDuration(songSeconds);
    Grid.build();
    const modelDone = performance.now();
    buildGridView();
    const viewDone = performance.now();
    await afterPaint();
    const painted = performance.now();
    return {
      modelMs: modelDone - start,
      viewMs: viewDone - modelDone,
      viewPaintMs: painted - modelDone,
      firstPaintMs: painted - start,
      columns: State.gridEls[0].length,
    };
  }, seconds);
}

async function measureScroll(page, pixelsPerFrame) {
  return page.evaluate(async ([step, frames]) => {
    const { updateVisibleColumns } = await import('/editor/grid/grid-view.js');
    const area = document.getElementById('gridArea');
    const rows = document.getElementById('rows');
    area.scrollLeft = 0;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const viewWork = [];
    const pageWork = [];
    const intervals = [];
    let scrollStart = 0;
    // The whole page's scroll handling: capture on the document runs before every listener of
    // the grid area, the listener added here runs after them and forces style and layout.
    const onScrollStart = (event) => {
      if (event.target === area) scrollStart = performance.now();
    };
    const onScrollHandled = () => {
      void rows.offsetHeight;
      pageWork.push(performance.now() - scrollStart);
    };
    document.addEventListener('scroll', onScrollStart, true);
    area.addEventListener('scroll', onScrollHandled);
    const maxScroll = area.scrollWidth - area.clientWidth;
    let direction = 1;
    await new Promise((resolve) => {
      let last = null;
      const tick = (now) => {
        if (last !== null) intervals.push(now - last);
        last = now;
        if (intervals.length >= frames) {
          resolve();
          return;
        }
        const next = area.scrollLeft + direction * step;
        if (next >= maxScroll || next <= 0) direction = -direction;
        area.scrollLeft = Math.max(0, Math.min(maxScroll, next));
        // The grid view's own share: drawing the columns that came into sight, then style and
        // layout of the grid. The scroll event that follows finds nothing left to draw.
        const start = performance.now();
        updateVisibleColumns();
        void rows.offsetHeight;
        viewWork.push(performance.now() - start);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    document.removeEventListener('scroll', onScrollStart, true);
    area.removeEventListener('scroll', onScrollHandled);
    return { viewWork, pageWork, intervals, cellElements: document.querySelectorAll('#rows .cell').length };
  }, [pixelsPerFrame, SCROLL_FRAMES]);
}

// Builds and scrolls one show; prints its figures and answers the ones compared across shows.
async function measureShow(page, seconds) {
  const builds = [];
  for (let run = 0; run < BUILD_RUNS; run += 1) builds.push(await measureBuild(page, seconds));
  const compared = { firstPaint: median(builds.map((b) => b.firstPaintMs)) };
  console.log(`grid view, ${seconds / 60}-minute show (${builds[0].columns} columns × 63 rows), ${BUILD_RUNS} builds:`);
  const line = (label, key) => console.log(`  ${label.padEnd(40)} median ${ms(median(builds.map((b) => b[key])))}, `
    + `max ${ms(Math.max(...builds.map((b) => b[key])))}`);
  line('model build (Grid.build)', 'modelMs');
  line('view build (buildGridView)', 'viewMs');
  line('view build to first paint', 'viewPaintMs');
  line('model + view to first paint', 'firstPaintMs');

  for (const [name, step, simulatorShown] of SCROLL_RUNS) {
    await page.evaluate((shown) => {
      document.getElementById('simulatorContainer').style.display = shown ? '' : 'none';
    }, simulatorShown);
    const { viewWork, pageWork, intervals, cellElements } = await measureScroll(page, step);
    const dropped = intervals.filter((interval) => interval > 1.5 * median(intervals)).length;
    const figures = (values) => `median ${ms(median(values))}, p99 ${ms(percentile(values, 99))}, max ${ms(Math.max(...values))}`;
    console.log(`  scrolling, ${name}: ${intervals.length} frames, ${cellElements} cell elements`);
    console.log(`    grid view work per frame      ${figures(viewWork)}`);
    console.log(`    all scroll handling per frame ${figures(pageWork)}  (bands and other listeners included)`);
    console.log(`    frame interval                ${figures(intervals)}, longer than 1.5 frames: ${dropped}`);
    compared[name] = { median: median(intervals), p99: percentile(intervals, 99) };
  }
  return compared;
}

await withBrowserPage({ viewport: { width: 1700, height: 1200 } }, async (page) => {
  await page.waitForFunction(() => document.querySelectorAll('#rows .grid-row').length === 63);
  // The machine may be shared: its load puts the figures in context.
  const load = () => loadavg()[0].toFixed(2);
  console.log(`machine: ${cpus().length} cores, load average ${load()} at start`);
  console.log('goals: frame interval median 16.7 ms; p99 < 20 ms (steady scroll), < 33 ms (fast scrub)');
  const shows = [];
  for (const seconds of SHOW_SECONDS) shows.push(await measureShow(page, seconds));
  const [minute, hour] = shows;
  const ratio = (a, b) => (a / b).toFixed(2);
  console.log(`one hour ÷ one minute (goal ≤ 1.5):`);
  console.log(`  model + view to first paint           ${ratio(hour.firstPaint, minute.firstPaint)}`);
  for (const [name] of SCROLL_RUNS) {
    console.log(`  frame interval, ${name.padEnd(40)} median ${ratio(hour[name].median, minute[name].median)}, `
      + `p99 ${ratio(hour[name].p99, minute[name].p99)}`);
  }
  console.log(`machine load average ${load()} at the end`);
});
