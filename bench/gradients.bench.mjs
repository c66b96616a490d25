// Gradients, fades and fills at scale. Goal: a gradient or fade over 36 light rows × 1,200
// columns, including its undo images and the group updates, < 500 ms. Measured in Node (model
// only) and in Chromium on the real page (model, grid view and the column render). Prints
// figures; never fails on a time.
import { summary } from './lib/figures.mjs';

const ROW_SPAN = 36;
const COLUMNS = 1_200;
const RUNS = 5;

async function measureSpans(prefix, sizes, runs, prepare) {
  const { State, ROWS, CATEGORY, ROW_KIND, cellForEdit } = await import(`${prefix}/document/grid-model.js`);
  const { applyGradient, applyFade, fillSelection, FADE } = await import(`${prefix}/document/gradient-fill.js`);
  const { historyEntries, clearHistory, undo } = await import(`${prefix}/document/undo-history.js`);
  await prepare(sizes.columns / 10 + 20);
  const lights = ROWS.filter((row) => row.category === CATEGORY.LIGHTS && row.kind !== ROW_KIND.CATEGORY_HEADER).map((row) => row.index);
  const r0 = lights[0];
  const r1 = Math.min(r0 + sizes.rowSpan - 1, ROWS.length - 1);
  const bounds = { r0, r1, c0: 1, c1: sizes.columns };
  // A busy show underneath: a colour every 4th column on every light row.
  for (const row of lights) {
    for (let col = 1 + (row % 4); col < State.gridEls[row].length; col += 4) Object.assign(cellForEdit(row, col), { color: '#FF8800', hex: 'FF8800' });
  }
  const time = (work) => {
    const start = performance.now();
    work();
    return performance.now() - start;
  };
  const figures = { gradient: [], fade: [], fill: [], undo: [], changes: 0 };
  for (let run = 0; run < runs; run += 1) {
    clearHistory();
    figures.gradient.push(time(() => applyGradient(bounds, '#000000', '#FF8800')));
    figures.changes = historyEntries()[0].changes.length;
    figures.undo.push(time(() => undo(1)));
    figures.fade.push(time(() => applyFade(bounds, { colour: '#00FF88' }, FADE.UP)));
    figures.fill.push(time(() => fillSelection(bounds, '#123456')));
    if (historyEntries().length !== 2) throw new Error('the fade and fill were not one undo entry each');
    undo(2);
  }
  return { ...figures, rows: r1 - r0 + 1 };
}

function report(engine, result) {
  const span = `${result.rows} rows × ${COLUMNS.toLocaleString('en-US')} columns`;
  console.log(`${engine}: gradient over ${span} (${result.changes.toLocaleString('en-US')} undo images) ${summary(result.gradient)}`);
  console.log(`${engine}: its undo ${summary(result.undo)}`);
  console.log(`${engine}: fade up over ${span} ${summary(result.fade)}`);
  console.log(`${engine}: fill over ${span} ${summary(result.fill)}`);
}

const SIZES = { rowSpan: ROW_SPAN, columns: COLUMNS };

async function inNode() {
  const { buildGrid } = await import('./lib/headless-services.mjs');
  const prefix = new URL('../page', import.meta.url).href;
  return measureSpans(prefix, SIZES, RUNS, buildGrid);
}

async function inChromium() {
  const { withBrowserPage } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: 'index.html', viewport: { width: 1600, height: 1000 } }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    return await page.evaluate(([source, sizes, runs]) => {
      const measure = new Function(`return (${source})`)();
      const prepare = async (seconds) => (await import('./app/editor-start.js')).rebuildGrid(seconds);
      return measure('.', sizes, runs, prepare);
    }, [measureSpans.toString(), SIZES, RUNS]);
  });
}

console.log('gradients, fades and fills (goal: gradient or fade over 36 rows × 1,200 columns with undo images and group updates < 500 ms)');
report(`node ${process.version}`, await inNode());
try {
  report('chromium (with the grid view)', await inChromium());
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
