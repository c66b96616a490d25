// CTL file export and review figures.
// 1. The export of a dense 60-minute show (36,000 columns; every water and light row changes
//    every second, the modules show their sides every other second, a wave every 30 s, a sweep
//    change every 10 s, a gradient every 20 s, a reset every 5 min): ms per export, in Node and
//    in Chromium (goal < 500 ms).
// 2. The review dialog in Chromium on a file of about 12,000 lines: opening it (generating the
//    text, building the dialog, until the next frame is painted; goal < 1.5 s) and one search
//    keystroke until the next paint (goal < 150 ms), for a rare and for a very common text.
// Prints figures; never fails on a time. Run: node bench/ctl-export.bench.mjs
import { summary } from './lib/figures.mjs';

const EXPORT_RUNS = 5;
const REVIEW_RUNS = 3;

// Runs in whatever engine imports it; `documentUrl` is the folder of the grid model.
async function measureExport(documentUrl, runs) {
  const model = await import(`${documentUrl}grid-model.js`);
  const { generateCTLFile } = await import(`${documentUrl}ctl-export.js`);
  const { State, Grid, ROWS, CELL_MARK, addMark, cellForEdit, setSongDuration, findRowByLabel, invalidateCaches } = model;
  setSongDuration(3600);
  Grid.build();
  const columns = State.gridEls[0].length;
  const palette = ['FF0000', '00FF00', '0000FF', 'FFFF00', 'FF00FF', '00FFFF', 'FFFFFF', '000000'];
  const cellOf = cellForEdit;
  const waterRows = ROWS.filter((row) => row.waterCell);
  const lightRows = ROWS.filter((row) => row.category === 'LIGHTS' && row.kind !== 'category-header');
  const moduleRows = ROWS.filter((row) => /^Module \d$/.test(row.label));
  for (let col = 10; col < columns; col += 10) {
    const second = col / 10;
    for (const row of waterRows) cellOf(row.index, col).water = (second + row.index) % 6;
    for (const row of lightRows) {
      const hex = palette[(second + row.index) % palette.length];
      Object.assign(cellOf(row.index, col), { color: `#${hex}`, hex });
    }
    if (second % 2 === 1) {
      for (const row of moduleRows) Object.assign(cellOf(row.index, col), { color: '#000000', hex: '000000', text: 'A' });
    }
  }
  const speedRow = findRowByLabel('Speed');
  const directionRow = findRowByLabel('Direction');
  const distanceRow = findRowByLabel('Distance');
  for (let col = 100; col < columns; col += 100) {
    cellOf(speedRow, col).scSpeed = String((col / 100) % 8);
    if (col % 300 === 0) cellOf(directionRow, col).scDir = col % 600 === 0 ? 'T' : 'O';
    if (col % 500 === 0) cellOf(distanceRow, col).scDist = col % 1000 === 0 ? 'S' : 'L';
  }
  const backRow = findRowByLabel('Back Row');
  for (let start = 205; start + 15 < columns; start += 200) {
    cellOf(backRow, start).gradientData = { startCol: start, count: 15, startColor: '#FF0000', endColor: '#0000FF' };
    for (let i = 0; i < 15; i += 1) {
      addMark(cellOf(backRow, start + i), i === 0 ? CELL_MARK.GRADIENT_START : i === 14 ? CELL_MARK.GRADIENT_END : CELL_MARK.GRADIENT_MIDDLE);
    }
  }
  const waveRow = findRowByLabel('Wave');
  const action = (fields) => ({ individual: [], group: null, direction: 'none', action: null, pulsate: 0, ...fields });
  for (let start = 300; start + 20 < columns; start += 300) {
    const config = JSON.stringify({
      timer: 2, action1: action({ individual: ['3', '1'], direction: 'ltr', action: 'wave', pulsate: 0.2 }),
      action2: action({ pulsate: 0.2 }), startCol: start,
    });
    for (let col = start; col < start + 20; col += 1) {
      Object.assign(cellOf(waveRow, col), { waveConfig: config, waveStart: start, waveEnd: start + 19 });
      addMark(cellOf(waveRow, col), CELL_MARK.WAVE_MARKED);
    }
    cellOf(waveRow, start).text = 'W';
    addMark(cellOf(waveRow, start), CELL_MARK.WAVE_START_MARKER);
  }
  const resetRow = findRowByLabel('Reset Fountain');
  for (let col = 3000; col < columns; col += 3000) cellOf(resetRow, col).text = 'X';
  invalidateCaches();

  const times = [];
  let text = '';
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    text = generateCTLFile({ warn: () => {} });
    times.push(performance.now() - start);
  }
  const lines = text.split('\n').length - 2;
  return { times, lines, commands: text.split('-').length - 1, bytes: text.length };
}

function reportExport(engine, result) {
  console.log(`${engine}: export, 60-minute dense show: first ${result.times[0].toFixed(1)} ms, ${summary(result.times, 1)}; `
    + `${result.lines.toLocaleString('en-US')} lines, ${result.commands.toLocaleString('en-US')} commands, `
    + `${(result.bytes / 1024).toFixed(0)} KiB`);
}

// In the page: a show of about 12,000 lines (a change every 0.3 s over an hour), the dialog
// opened and searched; every figure runs until the next frame has been painted.
async function measureReview(runs) {
  const { findRowByLabel } = await import('/document/grid-rows.js');
  const { setSongDuration, Grid } = await import('/document/grid.js');
  const { invalidateCaches } = await import('/document/command-cache.js');
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  setSongDuration(3600);
  Grid.build();
  const columns = State.gridEls[0].length;
  const palette = ['FF0000', '00FF00', '0000FF', 'FFFF00', 'FF00FF', '00FFFF', 'FFFFFF', 'FF8800'];
  const water = ['Ring 1 -> A', 'Ring 3 -> B', 'Curtain', 'Peacock'].map(findRowByLabel);
  const lights = ['Back Row', 'Dove Left', 'Spout/Helix Right', 'Light 2'].map(findRowByLabel);
  for (let col = 3, step = 0; col < columns; col += 3, step += 1) {
    for (const [i, row] of water.entries()) State.gridEls[row][col].water = (step + i) % 6;
    for (const [i, row] of lights.entries()) {
      const hex = palette[(step + i) % palette.length];
      Object.assign(State.gridEls[row][col], { color: `#${hex}`, hex });
    }
  }
  invalidateCaches();
  await painted();
  const open = [];
  const searches = { rare: [], common: [], cleared: [] };
  let lines = 0;
  let title = '';
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    window.CTLGenerator.reviewCTLFile();
    await painted();
    open.push(performance.now() - start);
    const dialog = document.getElementById('ctlReviewDialog');
    lines = dialog.querySelectorAll('.ctl-line').length - 1;
    title = dialog.querySelector('h2').textContent;
    const input = dialog.querySelector('.ctl-review-input');
    for (const [name, query] of [['rare', '00:0'], ['rare', '8800'], ['common', '0'], ['cleared', '']]) {
      const searchStart = performance.now();
      input.value = query;
      input.dispatchEvent(new Event('input'));
      await painted();
      searches[name].push(performance.now() - searchStart);
    }
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await painted();
  }
  return { open, searches, lines, title };
}

async function inNode() {
  globalThis.postMessage ??= () => {};
  return measureExport(new URL('../page/document/', import.meta.url).href, EXPORT_RUNS);
}

async function inChromium() {
  const { withBrowserPage } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: 'index.html' }, async (page) => {
    await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
    const exportResult = await page.evaluate(
      ([source, runs]) => new Function(`return (${source})`)()('/document/', runs),
      [measureExport.toString(), EXPORT_RUNS],
    );
    const review = await page.evaluate(
      ([source, runs]) => new Function(`return (${source})`)()(runs),
      [measureReview.toString(), REVIEW_RUNS],
    );
    return { exportResult, review };
  });
}

console.log('CTL file export (goal < 500 ms) and review dialog (open < 1.5 s, one search keystroke < 150 ms)');
reportExport(`node ${process.version}`, await inNode());
try {
  const { exportResult, review } = await inChromium();
  reportExport('chromium', exportResult);
  console.log(`chromium: review dialog, ${review.lines.toLocaleString('en-US')} lines ("${review.title}"): open until painted `
    + `${summary(review.open, 0)}`);
  console.log(`chromium: search keystroke until painted: no match ${summary(review.searches.rare.filter((_, i) => i % 2 === 0), 1)}; `
    + `rare text ${summary(review.searches.rare.filter((_, i) => i % 2 === 1), 1)}; `
    + `"0" (nearly every command) ${summary(review.searches.common, 1)}; clearing it ${summary(review.searches.cleared, 1)}`);
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
