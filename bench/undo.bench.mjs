// Undo of a 10,000-cell edit on the grid of a 60-minute song (goal < 50 ms): the edit through
// the single edit entry point, then its undo, with the command cache filled for every column.
// The same on a 1-minute song, and the ratio 60 min ∶ 1 min (goal ≤ 1.5: the cost follows the
// edit, not the song). Measured in Node (model only) and in Chromium on the real page (model
// and grid view). Prints figures; never fails on a time.
import { median, summary } from './lib/figures.mjs';

const CELLS = 10_000;
const SONGS_SEC = [60, 3600];
const RUNS = 7;

// Runs in whatever engine loads it. `prefix` is where the page's modules are; `prepare` makes
// the grid of the song (rebuilding the view too on the page). The edit paints 10,000 light
// cells: 35 light rows × 286 columns spread over the hour, each with colour, hex, title and a mark.
async function measureUndo(prefix, cells, runs, songSec, prepare) {
  const { State, CommandCache, ROWS, CATEGORY, ROW_KIND, addMark, CELL_MARK } = await import(`${prefix}/document/grid-model.js`);
  const { cellForEdit, editCells } = await import(`${prefix}/document/cell-edit.js`);
  const { UndoHistory } = await import(`${prefix}/document/undo-history.js`);
  await prepare(songSec);
  const lightRows = ROWS.filter((row) => row.category === CATEGORY.LIGHTS && row.kind !== ROW_KIND.CATEGORY_HEADER).map((row) => row.index);
  const columnCount = State.gridEls[0].length;
  const columnsNeeded = Math.ceil(cells / lightRows.length);
  const stride = Math.floor((columnCount - 1) / columnsNeeded);
  const targets = [];
  for (let c = 0; c < columnsNeeded && targets.length < cells; c += 1) {
    for (const row of lightRows) {
      if (targets.length < cells) targets.push(cellForEdit(row, 1 + c * stride));
    }
  }
  const edit = [];
  const undo = [];
  for (let run = 0; run < runs; run += 1) {
    for (let col = 0; col < columnCount; col += 1) CommandCache.set(col, ['001-019']);
    const colour = `#${(0x102030 + run * 0x111111).toString(16).toUpperCase()}`;
    const pairs = targets.map((cell) => ({
      cell,
      mutator: () => {
        Object.assign(cell, { color: colour, hex: colour.slice(1), title: `Paint ${colour}` });
        addMark(cell, CELL_MARK.GRADIENT_UNDERLINE);
      },
    }));
    let start = performance.now();
    editCells('paste', `Paste ${cells} cell(s)`, pairs);
    edit.push(performance.now() - start);
    start = performance.now();
    const undone = UndoHistory.undo(1);
    undo.push(performance.now() - start);
    if (undone !== 1 || targets.some((cell) => cell.color !== undefined)) throw new Error('the undo did not restore the cells');
  }
  return { edit, undo, cells: targets.length };
}

function report(engine, [short, long]) {
  for (const [seconds, result] of [[SONGS_SEC[0], short], [SONGS_SEC[1], long]]) {
    console.log(`${engine}, ${seconds / 60} min: ${result.cells.toLocaleString('en-US')}-cell edit ${summary(result.edit)}; `
      + `its undo ${summary(result.undo)}`);
  }
  const ratio = (step) => (median(long[step]) / median(short[step])).toFixed(2);
  console.log(`${engine}, ratio 60 min ∶ 1 min: edit ${ratio('edit')}, undo ${ratio('undo')}`);
}

async function inNode() {
  await import('./lib/headless-services.mjs');
  const prefix = new URL('../page', import.meta.url).href;
  const prepare = async (songSec) => {
    const { Grid, setSongDuration } = await import(`${prefix}/document/grid-model.js`);
    setSongDuration(songSec);
    Grid.build();
  };
  const results = [];
  for (const seconds of SONGS_SEC) results.push(await measureUndo(prefix, CELLS, RUNS, seconds, prepare));
  return results;
}

async function inChromium() {
  const { withBrowserPage } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: 'index.html', viewport: { width: 1600, height: 1000 } }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    return await page.evaluate(async ([source, cells, runs, songsSec]) => {
      const measure = new Function(`return (${source})`)();
      const prepare = async (seconds) => (await import('./app/editor-start.js')).rebuildGrid(seconds);
      const results = [];
      for (const seconds of songsSec) results.push(await measure('.', cells, runs, seconds, prepare));
      return results;
    }, [measureUndo.toString(), CELLS, RUNS, SONGS_SEC]);
  });
}

console.log(`undo, 1-minute and 60-minute song (goals: undo of a ${CELLS.toLocaleString('en-US')}-cell edit < 50 ms, ratio ≤ 1.5)`);
report(`node ${process.version}`, await inNode());
try {
  report('chromium (with the grid view)', await inChromium());
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
