// Grid editing at scale. Goals: range copy and highlight of 6,000 columns < 500 ms; a paste of
// 50,000 clipboard items as one undo entry < 2 s; clearing all 63 rows × 36,000 columns
// (a 60-minute song) including its undo entry < 2 s. Measured in Node (model only) and in
// Chromium on the real page (model, grid view and the column render). Prints figures; never
// fails on a time.
import { summary } from './lib/figures.mjs';

const COPY_COLUMNS = 6_000;
const PASTE_ITEMS = 50_000;
const CLEAR_SONG_SEC = 3600;
const RUNS = 5;

// Runs in whatever engine loads it. `prefix` is where the page's modules are; `prepare(seconds)`
// builds the grid of a song that long (with its view on the page); `onPage` says whether the
// page's own actions (status box, highlight band, column renders) are measured too.
async function measureEditing(prefix, sizes, runs, prepare, onPage) {
  const { State, ROWS, CATEGORY, ROW_KIND, cellForEdit, findRowByLabel } = await import(`${prefix}/document/grid-model.js`);
  const { copyRange } = await import(`${prefix}/document/clipboard-items.js`);
  const { pasteClipboard } = await import(`${prefix}/document/clipboard-paste.js`);
  const { clearRectangle } = await import(`${prefix}/document/cell-clearing.js`);
  const { historyEntries, clearHistory, undo } = await import(`${prefix}/document/undo-history.js`);
  const rangeModes = onPage ? await import(`${prefix}/editor/editing/range-modes.js`) : null;
  const gridContext = onPage ? await import(`${prefix}/editor/editing/grid-context.js`) : null;

  const lightRows = ROWS.filter((row) => row.category === CATEGORY.LIGHTS && row.kind !== ROW_KIND.CATEGORY_HEADER).map((row) => row.index);
  const waterRows = ROWS.filter((row) => row.waterCell).map((row) => row.index);
  // A busy show: a colour on every light row every 4th column, a level on every water row every 10th.
  const fill = () => {
    const columns = State.gridEls[0].length;
    for (const row of lightRows) {
      for (let col = 1 + (row % 4); col < columns; col += 4) Object.assign(cellForEdit(row, col), { color: '#FF8800', hex: 'FF8800' });
    }
    for (const row of waterRows) {
      for (let col = 1 + (row % 10); col < columns; col += 10) Object.assign(cellForEdit(row, col), { water: 3, text: '3' });
    }
  };
  const time = (work) => {
    const start = performance.now();
    work();
    return performance.now() - start;
  };

  // Range copy and highlight of 6,000 columns.
  await prepare(sizes.copyColumns / 10 + 10);
  fill();
  const copy = [];
  let copied = 0;
  for (let run = 0; run < runs; run += 1) {
    if (onPage) {
      rangeModes.startRangeCopyMode();
      rangeModes.rangeClick(1);
      copy.push(time(() => {
        rangeModes.rangeClick(sizes.copyColumns);
        document.querySelector('.column-band.range-highlight').getBoundingClientRect();
      }));
      copied = State.rangeSelection.copiedData.cells.length;
      rangeModes.cancelRangeMode();
    } else {
      copy.push(time(() => { copied = copyRange(1, sizes.copyColumns).cells.length; }));
    }
  }

  // A paste of 50,000 items: 10 light rows × 5,000 columns, one in three empty.
  await prepare(600);
  const pasteRows = lightRows.slice(0, 10);
  const width = sizes.pasteItems / pasteRows.length;
  const data = pasteRows.map((row, i) => Array.from({ length: width }, (_, j) => ((i + j) % 3 === 0 ? null : { type: 'light', color: j % 2 ? '#112233' : '#445566' })));
  const paste = [];
  for (let run = 0; run < runs; run += 1) {
    clearHistory();
    State.clip = { w: width, h: pasteRows.length, data };
    State.selection = { active: true, start: { row: pasteRows[0], col: 1 }, end: { row: pasteRows[0], col: 1 } };
    paste.push(time(() => pasteClipboard()));
    if (historyEntries().length !== 1) throw new Error('the paste was not one undo entry');
    undo(1);
  }
  State.selection = { active: false, start: null, end: null };

  // Clearing the whole grid of a 60-minute song, with its undo entry.
  await prepare(sizes.clearSongSec);
  const clear = [];
  let cleared = 0;
  const bounds = { r0: 0, r1: ROWS.length - 1, c0: 0, c1: State.gridEls[0].length - 1 };
  for (let run = 0; run < runs; run += 1) {
    fill();
    clearHistory();
    clear.push(time(() => {
      if (onPage) gridContext.clearSelection(bounds);
      else clearRectangle(bounds);
    }));
    cleared = historyEntries()[0].changes.length;
    if (State.gridEls[findRowByLabel('Back Row')][5].color !== undefined) throw new Error('the clear left a colour');
  }
  return { copy, copied, paste, clear, cleared, clearedCells: ROWS.length * (State.gridEls[0].length) };
}

function report(engine, result) {
  console.log(`${engine}: copy + highlight of ${COPY_COLUMNS.toLocaleString('en-US')} columns (${result.copied.toLocaleString('en-US')} items) ${summary(result.copy)}`);
  console.log(`${engine}: paste of ${PASTE_ITEMS.toLocaleString('en-US')} items ${summary(result.paste)}`);
  console.log(`${engine}: clear of ${result.clearedCells.toLocaleString('en-US')} cells (${result.cleared.toLocaleString('en-US')} changed, one undo entry) ${summary(result.clear)}`);
}

const SIZES = { copyColumns: COPY_COLUMNS, pasteItems: PASTE_ITEMS, clearSongSec: CLEAR_SONG_SEC };

async function inNode() {
  const { buildGrid } = await import('./lib/headless-services.mjs');
  const prefix = new URL('../page', import.meta.url).href;
  return measureEditing(prefix, SIZES, RUNS, buildGrid, false);
}

async function inChromium() {
  const { withBrowserPage } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: 'index.html', viewport: { width: 1600, height: 1000 } }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
    return await page.evaluate(([source, sizes, runs]) => {
      const measure = new Function(`return (${source})`)();
      const prepare = async (seconds) => (await import('./app/editor-start.js')).rebuildGrid(seconds);
      return measure('.', sizes, runs, prepare, true);
    }, [measureEditing.toString(), SIZES, RUNS]);
  });
}

console.log('grid editing (goals: copy + highlight of 6,000 columns < 500 ms, paste of 50,000 items < 2 s, '
  + 'clear of 63 × 36,000 cells with its undo entry < 2 s)');
report(`node ${process.version}`, await inNode());
try {
  report('chromium (with the grid view)', await inChromium());
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
