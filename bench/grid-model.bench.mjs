// The show grid model of a 1-minute and a 60-minute song (602 and 36,002 totalCols; the longer
// one is 63 × 36,000 cells), in Node and in Chromium (the engine family of the shell's web
// view): build time and heap after build, then an edit of one cell and its undo (a light cell
// painted, a water level set, a "Spout" level set) through the edit entry point. Each figure is
// printed for both songs with the ratio 60 min ∶ 1 min. Goals: build < 50 ms, heap < 60 MB, and an edit and
// its undo take about as long in either song (ratio ≤ 1.5). Prints figures; never fails.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { median } from './lib/figures.mjs';

const SONGS = [{ name: '1 min', seconds: 60, totalCols: 602 }, { name: '60 min', seconds: 3600, totalCols: 36_002 }];
const WARM_BUILDS = 5;
const EDIT_RUNS = 9;

// Heap figures need a forced collection; re-run with --expose-gc when it is not on.
if (typeof globalThis.gc !== 'function') {
  const run = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url)], { stdio: 'inherit' });
  process.exit(run.status ?? 1);
}

const mb = (bytes) => (bytes / 1e6).toFixed(1);
const ms = (value) => value.toFixed(2);
const ratio = (long, short) => (short > 0 ? (long / short).toFixed(2) : '—');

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

// Runs in whatever engine loads it: `prepare` makes the grid of the song (with the view on the
// page); then each run edits one cell in the middle of the song and undoes it.
async function measureEdits(prefix, runs, songSec, prepare) {
  const { State, findRowByLabel } = await import(`${prefix}/document/grid-model.js`);
  const { cellForEdit, editCell } = await import(`${prefix}/document/cell-edit.js`);
  const { UndoHistory } = await import(`${prefix}/document/undo-history.js`);
  await prepare(songSec);
  const col = Math.floor(State.gridEls[0].length / 2);
  const edits = {
    paint: [findRowByLabel('Back Row'), (cell, run) => Object.assign(cell, { color: `#0000${(16 + run).toString(16)}`, hex: `0000${(16 + run).toString(16)}` })],
    water: [findRowByLabel('Ring 1 -> A'), (cell, run) => Object.assign(cell, { water: 1 + (run % 5), text: String(1 + (run % 5)) })],
    // A "Spout" level blocks every "Helix" cell up to the next level: its marks follow the song.
    spout: [findRowByLabel('Spout'), (cell, run) => Object.assign(cell, { water: 1 + (run % 5), text: String(1 + (run % 5)) })],
  };
  const figures = {};
  for (const [name, [row, change]] of Object.entries(edits)) {
    const edit = [];
    const undo = [];
    for (let run = 0; run < runs; run += 1) {
      let start = performance.now();
      const cell = cellForEdit(row, col);
      editCell(cell, name, `${name} one cell`, () => change(cell, run));
      edit.push(performance.now() - start);
      start = performance.now();
      UndoHistory.undo(1);
      undo.push(performance.now() - start);
      if (State.gridEls[row][col].color !== undefined || State.gridEls[row][col].water !== undefined) {
        throw new Error('the undo did not restore the cell');
      }
    }
    figures[name] = { edit, undo };
  }
  return figures;
}

function reportBuilds(engine, [short, long]) {
  for (const [song, result] of [[SONGS[0], short], [SONGS[1], long]]) {
    console.log(`${engine}, ${song.name}: first build ${ms(result.first)} ms, warm build median ${ms(median(result.warm))} ms `
      + `(min ${ms(Math.min(...result.warm))}, max ${ms(Math.max(...result.warm))}, n=${result.warm.length}), `
      + `heap after build ${mb(result.heap)} MB, ${result.cells.toLocaleString('en-US')} cells`);
  }
  console.log(`${engine}, ratio 60 min ∶ 1 min: warm build ${ratio(median(long.warm), median(short.warm))}, heap ${ratio(long.heap, short.heap)}`);
}

function reportEdits(engine, [short, long]) {
  for (const name of Object.keys(short)) {
    for (const step of ['edit', 'undo']) {
      const a = median(short[name][step]);
      const b = median(long[name][step]);
      console.log(`${engine}: ${name} ${step} median 1 min ${ms(a)} ms, 60 min ${ms(b)} ms, ratio ${ratio(b, a)} (n=${short[name][step].length})`);
    }
  }
}

async function inNode() {
  const modelUrl = new URL('../page/document/grid-model.js', import.meta.url).href;
  const collect = () => { globalThis.gc(); globalThis.gc(); };
  const heapUsed = () => process.memoryUsage().heapUsed;
  const builds = [];
  for (const song of SONGS) builds.push(await measureBuilds(modelUrl, song.totalCols, WARM_BUILDS, collect, heapUsed));
  const { buildGrid } = await import('./lib/headless-services.mjs');
  const prefix = new URL('../page', import.meta.url).href;
  // A first round warms the engine up, so that neither song pays for the compiling.
  await measureEdits(prefix, EDIT_RUNS, SONGS[0].seconds, buildGrid);
  const edits = [];
  for (const song of SONGS) edits.push(await measureEdits(prefix, EDIT_RUNS, song.seconds, buildGrid));
  return { builds, edits };
}

async function inChromium() {
  const { withBrowserPage, BLANK_DOCUMENT } = await import('./lib/browser-page.mjs');
  const builds = await withBrowserPage({ path: BLANK_DOCUMENT }, async (page) => {
    return await page.evaluate(
      async ([source, songs, warmBuilds]) => {
        // The measuring function travels as text and runs with the page's own collector.
        const measure = new Function(`return (${source})`)();
        const collect = () => { window.gc(); window.gc(); };
        const results = [];
        for (const song of songs) {
          results.push(await measure('/document/grid-model.js', song.totalCols, warmBuilds, collect, () => performance.memory.usedJSHeapSize));
        }
        return results;
      },
      [measureBuilds.toString(), SONGS, WARM_BUILDS],
    );
  });
  const edits = await withBrowserPage({ path: 'index.html' }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    return await page.evaluate(async ([source, songs, runs]) => {
      const measure = new Function(`return (${source})`)();
      const prepare = async (seconds) => (await import('./app/editor-start.js')).rebuildGrid(seconds);
      await measure('.', runs, songs[0].seconds, prepare);
      const results = [];
      for (const song of songs) results.push(await measure('.', runs, song.seconds, prepare));
      return results;
    }, [measureEdits.toString(), SONGS, EDIT_RUNS]);
  });
  return { builds, edits };
}

console.log('grid model, 1-minute and 60-minute song (goals: build < 50 ms, heap < 60 MB, edit and undo ratio ≤ 1.5)');
const node = await inNode();
reportBuilds(`node ${process.version}`, node.builds);
reportEdits(`node ${process.version} (model)`, node.edits);
try {
  const chromium = await inChromium();
  reportBuilds('chromium', chromium.builds);
  reportEdits('chromium (page with the grid view)', chromium.edits);
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
