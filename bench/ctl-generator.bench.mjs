// CTL command generation over a 60-minute show (36,000 columns) in which every water row and
// every light row changes every second, with a wave range every 30 s and a reset every 5 min.
// Prints, in Node and in Chromium (the engine family of the shell's web view):
// - every column generated with a cold cache, total ms (goal < 150 ms);
// - a cached column lookup, ns per call;
// - the lighting state resolver over every column in order (as playback and the CTL export
//   ask for it), total ms.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { median } from './lib/figures.mjs';

const DURATION_SEC = 3600;
const COLD_RUNS = 5;
const CACHED_CALLS = 2_000_000;

// Runs in whatever engine imports it; `documentUrl` is the folder of the grid model. `collect`
// forces a full garbage collection, so that each cold run starts from the same heap.
async function measureGenerator(documentUrl, durationSec, coldRuns, cachedCalls, collect) {
  const model = await import(`${documentUrl}grid-model.js`);
  const generator = await import(`${documentUrl}ctl-generator.js`);
  const { State, Grid, ROWS, CommandCache, CELL_MARK, addMark, cellForEdit, setSongDuration, findRowByLabel } = model;
  const { generateColumnCommands, generateLightingCommands } = generator;

  setSongDuration(durationSec);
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
    // Every other second the modules show their children instead of a colour of their own.
    if (second % 2 === 1) {
      for (const row of moduleRows) Object.assign(cellOf(row.index, col), { color: '#000000', hex: '000000', text: 'A' });
    }
  }
  const waveRow = findRowByLabel('Wave');
  const action = (fields) => ({ individual: [], group: null, direction: 'none', action: null, pulsate: 0, ...fields });
  for (let start = 300; start + 20 < columns; start += 300) {
    const travelling = (start / 300) % 2 === 0;
    const config = JSON.stringify({
      timer: 2,
      action1: travelling ? action({ individual: ['3', '1'], direction: 'ltr', action: 'wave', pulsate: 0.2 })
        : action({ group: 'left', action: 'all-off' }),
      action2: action({ pulsate: travelling ? 0.2 : 0 }),
      startCol: start,
    });
    for (let col = start; col < start + 20; col += 1) {
      const cell = cellOf(waveRow, col);
      Object.assign(cell, { waveConfig: config, waveStart: start, waveEnd: start + 19 });
      addMark(cell, CELL_MARK.WAVE_MARKED);
    }
    Object.assign(cellOf(waveRow, start), { text: 'W' });
    addMark(cellOf(waveRow, start), CELL_MARK.WAVE_START_MARKER);
  }
  const resetRow = findRowByLabel('Reset Fountain');
  for (let col = 3000; col < columns; col += 3000) Object.assign(cellOf(resetRow, col), { text: 'X' });

  const cold = [];
  let commandCount = 0;
  for (let run = 0; run < coldRuns; run += 1) {
    CommandCache.invalidateAll();
    collect();
    commandCount = 0;
    const start = performance.now();
    for (let col = 0; col < columns; col += 1) commandCount += generateColumnCommands(col).length;
    cold.push(performance.now() - start);
  }

  let sink = 0;
  const cachedStart = performance.now();
  for (let i = 0; i < cachedCalls; i += 1) sink += generateColumnCommands(i % columns).length;
  const cachedNs = ((performance.now() - cachedStart) * 1e6) / cachedCalls;

  CommandCache.invalidateAll();
  collect();
  let entryCount = 0;
  const resolverStart = performance.now();
  for (let col = 0; col < columns; col += 1) entryCount += generateLightingCommands(col).length;
  const resolverMs = performance.now() - resolverStart;

  return { columns, cold, commandCount, cachedNs, sink, resolverMs, entryCount };
}

const ms = (value) => value.toFixed(1);

function report(engine, result) {
  console.log(`${engine}: cold cache, all ${result.columns.toLocaleString('en-US')} columns: first ${ms(result.cold[0])} ms, `
    + `median ${ms(median(result.cold))} ms (min ${ms(Math.min(...result.cold))}, n=${result.cold.length}), `
    + `${result.commandCount.toLocaleString('en-US')} commands`);
  console.log(`${engine}: cached column lookup ${result.cachedNs.toFixed(1)} ns/call`);
  console.log(`${engine}: lighting state resolver, every column in order: ${ms(result.resolverMs)} ms, `
    + `${result.entryCount.toLocaleString('en-US')} entries`);
}

async function inNode() {
  const documentUrl = new URL('../page/document/', import.meta.url).href;
  return measureGenerator(documentUrl, DURATION_SEC, COLD_RUNS, CACHED_CALLS, () => globalThis.gc());
}

async function inChromium() {
  const { withBrowserPage, BLANK_DOCUMENT } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: BLANK_DOCUMENT }, async (page) => {
    return await page.evaluate(
      ([source, durationSec, coldRuns, cachedCalls]) => {
        // The measuring function travels as text.
        const measure = new Function(`return (${source})`)();
        return measure('/document/', durationSec, coldRuns, cachedCalls, () => window.gc());
      },
      [measureGenerator.toString(), DURATION_SEC, COLD_RUNS, CACHED_CALLS],
    );
  });
}

if (typeof globalThis.gc !== 'function') {
  // Forced collections need --expose-gc; run again with it.
  const run = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url)], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
} else {
  console.log('CTL command generation, 60-minute show, every water and light row changing every second (goal: cold < 150 ms)');
  report(`node ${process.version}`, await inNode());
  try {
    report('chromium', await inChromium());
  } catch (error) {
    console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
  }
}
