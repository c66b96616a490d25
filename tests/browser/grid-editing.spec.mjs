// Editing the grid with the pointer and the keys, as the user meets it: selecting by dragging
// (with the auto-scroll at the edge), where a click lands, right-click clearing, Delete, numpad
// minus, the digit keys, and every move drag with its allowed targets.
import { test, expect } from '@playwright/test';

// Tall enough for the whole grid frame to be in sight.
test.use({ viewport: { width: 1280, height: 1200 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
  // Every column the simulator is shown, in order.
  await page.evaluate(() => {
    window.renderedColumns = [];
    window.addEventListener('message', (event) => {
      if (event.data?.type === 'ctl_commands') window.renderedColumns.push(event.data.data.column);
    });
  });
});

const rowOf = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
async function cell(page, label, col) {
  return page.locator(`.grid-row[data-row="${await rowOf(page, label)}"] .cell[data-col="${col}"]`);
}
const nameCell = async (page, label) => page.locator(`.name-row[data-row="${await rowOf(page, label)}"] .name-cell`);
// The WATER rows push the LIGHTS rows below the window: folding WATER brings them up.
const foldWater = async (page) => (await nameCell(page, 'WATER | Notes')).click();
const openGroup = async (page, label) => (await nameCell(page, label)).click();
const record = (page, label, col) => page.evaluate(([l, c]) => {
  const { marks, ...fields } = window.State.gridEls[window.findRowByLabel(l)][c];
  return { ...fields, marks: [...(marks ?? [])] };
}, [label, col]);
const setCell = (page, label, col, fields) => page.evaluate(async ([l, c, f]) => {
  const { cellForEdit } = await import('./document/cell-edit.js');
  const cellRecord = cellForEdit(window.findRowByLabel(l), c);
  Object.assign(cellRecord, f);
  if (f.marks) cellRecord.marks = new Set(f.marks);
  (await import('./editor/grid/grid-view.js')).refreshColumns(c);
}, [label, col, fields]);
const historyDescriptions = (page) => page.evaluate(async () => (await import('./document/undo-history.js'))
  .historyEntries().map(({ description }) => description));
const renderedColumns = (page) => page.evaluate(() => window.renderedColumns);
const clearRendered = (page) => page.evaluate(() => { window.renderedColumns.length = 0; });
const selectionOf = (page) => page.evaluate(() => window.State.selection);

// Presses on one cell, moves over the others in turn and releases on the last, with the given
// modifier key held throughout.
async function drag(page, from, over, { hold = null } = {}) {
  // Mid-height in the grid area, away from the edges where the grid scrolls by itself.
  await from.evaluate((element) => element.scrollIntoView({ block: 'center', inline: 'nearest' }));
  const box = await from.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  if (hold) await page.keyboard.down(hold);
  await page.mouse.down();
  for (const target of [over].flat()) {
    const targetBox = await target.boundingBox();
    await page.mouse.move(targetBox.x + targetBox.width / 2, targetBox.y + targetBox.height / 2, { steps: 3 });
  }
  await page.mouse.up();
  if (hold) await page.keyboard.up(hold);
}

test.describe('selecting', () => {
  test('dragging selects the rectangle, never below the Back Row; a new press starts afresh', async ({ page }) => {
    await foldWater(page);
    const from = await cell(page, 'Module 1', 4);
    await drag(page, from, [await cell(page, 'Module 3', 6), await cell(page, 'Reset Fountain', 7)]);
    const selection = await selectionOf(page);
    expect(selection.active).toBe(true);
    expect(selection.start).toEqual({ row: await rowOf(page, 'Module 1'), col: 4 });
    expect(selection.end).toEqual({ row: await rowOf(page, 'Back Row'), col: 7 });
    await expect(await cell(page, 'Back Row', 7)).toHaveClass(/selected/);
    await expect(await cell(page, 'Peacock Lights', 5)).toHaveClass(/selected/);
    await expect(await cell(page, 'Reset Fountain', 7)).not.toHaveClass(/selected/);
    await expect(await cell(page, 'Module 1', 8)).not.toHaveClass(/selected/);

    await (await cell(page, 'Dove', 20)).click();
    await expect(await cell(page, 'Back Row', 7)).not.toHaveClass(/selected/);
    expect((await selectionOf(page)).start).toEqual({ row: await rowOf(page, 'Dove'), col: 20 });
    await page.keyboard.press('Escape');
    expect((await selectionOf(page)).active).toBe(false);
    await expect(await cell(page, 'Dove', 20)).not.toHaveClass(/selected/);
  });

  test('a click lands on its column: the simulator shows it and the playhead moves there', async ({ page }) => {
    await foldWater(page);
    await (await cell(page, 'Back Row', 23)).click();
    await expect(page.locator('#timeLabel')).toHaveText('0:02.3');
    // The click paints the light cell with the current colour first (an edit, shown at once).
    expect(await renderedColumns(page)).toEqual([23, 23]);
    expect(await page.evaluate(() => [window.State.lastEditedColumn, window.State.activeWaterRow])).toEqual([23, null]);
  });

  test('a click on a water row makes it the active water row; a click elsewhere clears it', async ({ page }) => {
    const ring = await cell(page, 'Ring 3 -> A', 12);
    await ring.click();
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => window.State.activeWaterRow)).toBe(await rowOf(page, 'Ring 3 -> A'));
    await foldWater(page);
    await (await cell(page, 'Back Row', 13)).click();
    expect(await page.evaluate(() => window.State.activeWaterRow)).toBe(null);
  });

  test('Shift+press on "Distance" does nothing; a plain press opens the sweep controls', async ({ page }) => {
    await openGroup(page, 'Sweep Controls');
    const distance = await cell(page, 'Distance', 8);
    await distance.click({ modifiers: ['Shift'] });
    await expect(page.locator('#sweepControlsMenu')).toHaveCount(0);
    expect((await selectionOf(page)).active).toBe(false);
    await distance.click();
    await expect(page.locator('#sweepControlsMenu .water-menu-item')).toHaveText(['Long', 'Short']);
  });

  test('dragging over the "Speed" row opens the vocal analyses for the span', async ({ page }) => {
    await openGroup(page, 'Sweep Controls');
    await drag(page, await cell(page, 'Speed', 10), await cell(page, 'Speed', 14), { hold: 'Shift' });
    await expect(page.locator('#vocalInterpretMenu .water-menu-heading')).toHaveText('Interpret 5 columns');
  });
});

test('dragging a selection to the bottom edge scrolls the grid and extends the selection', async ({ page }) => {
  await page.clock.install();
  await page.clock.pauseAt(new Date('2030-01-01T00:00:00'));
  const gridTop = () => page.locator('#gridArea').evaluate((element) => element.scrollTop);
  const area = await page.locator('#gridArea').boundingBox();
  const box = await (await cell(page, 'Ring 1 -> A', 6)).boundingBox();
  const atBottomEdge = () => page.mouse.move(box.x + 5, area.y + area.height - 30, { steps: 4 });
  await page.mouse.move(box.x + 5, box.y + 5);
  await page.mouse.down();
  await atBottomEdge();
  const top = await gridTop();
  await page.clock.runFor(200);
  expect(await gridTop()).toBe(top + 80);
  expect((await selectionOf(page)).end.row).toBeGreaterThan(await rowOf(page, 'Ring 1 -> A'));
  // Out of the edge zone the scrolling stops; back in it, it goes on to the grid's end, and the
  // selection stops at the Back Row.
  await page.mouse.move(box.x + 5, area.y + area.height / 2, { steps: 2 });
  await page.clock.runFor(500);
  expect(await gridTop()).toBe(top + 80);
  await atBottomEdge();
  await page.clock.runFor(5000);
  expect(await gridTop()).toBeGreaterThan(top + 80);
  await page.mouse.up();
  expect((await selectionOf(page)).end.row).toBe(await rowOf(page, 'Back Row'));
});

test.describe('clearing', () => {
  test('right-click in column 0 clears only with Ctrl, and never the reset mark', async ({ page }) => {
    await foldWater(page);
    await setCell(page, 'Back Row', 0, { color: '#FF0000', hex: 'FF0000' });
    // At the timeline's start column 0 lies under the row names: the right-click is sent to it.
    const rightClick = async (label, ctrlKey) => (await cell(page, label, 0)).evaluate((element, ctrl) => element
      .dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2, ctrlKey: ctrl })), ctrlKey);
    await rightClick('Back Row', false);
    expect((await record(page, 'Back Row', 0)).color).toBe('#FF0000');
    expect(await renderedColumns(page)).toEqual([0]);
    await rightClick('Back Row', true);
    expect((await record(page, 'Back Row', 0)).color).toBeUndefined();
    await rightClick('Reset Fountain', true);
    expect((await record(page, 'Reset Fountain', 0)).text).toBe('X');
    expect(await historyDescriptions(page)).toEqual(['Clear • Back Row']);
  });

  test('right-click on "Dove" clears the group and both children at that column and renders it', async ({ page }) => {
    await foldWater(page);
    await setCell(page, 'Dove Left', 30, { color: '#FF0000', hex: 'FF0000' });
    await setCell(page, 'Dove Right', 30, { color: '#0000FF', hex: '0000FF' });
    await setCell(page, 'Dove', 30, { text: 'A', fill: '#009051', textColor: '#FFFFFF' });
    await (await cell(page, 'Dove', 30)).click({ button: 'right' });
    for (const label of ['Dove', 'Dove Left', 'Dove Right']) {
      const fields = await record(page, label, 30);
      expect([fields.text, fields.color]).toEqual([undefined, undefined]);
    }
    expect(await renderedColumns(page)).toEqual([30]);
    expect(await historyDescriptions(page)).toEqual(['Clear • Dove']);
  });

  test('right-click with a selection clears it whole in one step and renders its columns left to right', async ({ page }) => {
    await foldWater(page);
    for (const col of [40, 41, 42, 43]) await setCell(page, 'Back Row', col, { color: '#00FF00', hex: '00FF00' });
    await drag(page, await cell(page, 'Spout/Helix', 40), await cell(page, 'Back Row', 43));
    await clearRendered(page);
    await (await cell(page, 'Back Row', 41)).click({ button: 'right' });
    for (const col of [40, 41, 42, 43]) expect((await record(page, 'Back Row', col)).color).toBeUndefined();
    expect(await renderedColumns(page)).toEqual([43, 40, 41, 42, 43, 41]);
    // Spout/Helix, Dove and Back Row with the pair groups' children: 7 rows of 4 columns.
    expect(await historyDescriptions(page)).toEqual(['Clear 28 cell(s)']);
    expect((await selectionOf(page)).active).toBe(false);
  });

  test('a gradient cell, a wave range and an imported step are cleared by a right-click that can be undone', async ({ page }) => {
    await foldWater(page);
    await setCell(page, 'Back Row', 50, {
      visualColor: '#804020', color: '#804020', hex: '804020', marks: ['gradient-start'],
      gradientData: { startCol: 50, count: 3, startColor: '#804020', endColor: '#FFFFFF' },
    });
    await (await cell(page, 'Back Row', 50)).click({ button: 'right' });
    const gradient = await record(page, 'Back Row', 50);
    expect([gradient.color, gradient.gradientData, gradient.marks]).toEqual([undefined, undefined, []]);
    await foldWater(page);
    await page.evaluate(async () => {
      const { markWaveRange } = await import('./document/wave-range.js');
      const { cellForEdit } = await import('./document/cell-edit.js');
      const row = window.State.gridEls[window.findRowByLabel('Wave')];
      markWaveRange(row, 20, 24, { action1: { group: 'all', action: 'all-on' }, action2: {}, timer: 0.5, startCol: 20 });
      Object.assign(cellForEdit(window.findRowByLabel('Wave'), 30), { text: 'I', waveCtl: '700-001', importStep: 1, marks: new Set(['import-marked']) });
      (await import('./editor/grid/grid-view.js')).refreshAll();
    });
    await (await cell(page, 'Wave', 22)).click({ button: 'right' });
    await (await cell(page, 'Wave', 30)).click({ button: 'right' });
    expect((await record(page, 'Wave', 20)).waveStart).toBeUndefined();
    expect((await record(page, 'Wave', 30)).waveCtl).toBeUndefined();
    expect(await historyDescriptions(page)).toEqual(['Clear • Back Row', 'Clear • Wave', 'Clear • Wave']);
    expect(await page.evaluate(() => window.State.hasUnsavedChanges)).toBe(true);
    await page.keyboard.press('Control+z');
    await page.locator('#undoHistoryDialog .undo-item').nth(2).click();
    expect((await record(page, 'Wave', 24)).waveStart).toBe(20);
    expect((await record(page, 'Wave', 30)).waveCtl).toBe('700-001');
    expect((await record(page, 'Back Row', 50)).gradientData.count).toBe(3);
  });

  test('Delete acts as a right-click on the cell under the pointer; numpad minus clears and resets', async ({ page }) => {
    await foldWater(page);
    await setCell(page, 'Back Row', 12, { color: '#00FF00', hex: '00FF00' });
    await (await cell(page, 'Back Row', 12)).hover();
    await page.keyboard.press('Delete');
    expect((await record(page, 'Back Row', 12)).color).toBeUndefined();

    for (const col of [14, 15]) await setCell(page, 'Back Row', col, { color: '#00FF00', hex: '00FF00' });
    await drag(page, await cell(page, 'Back Row', 14), await cell(page, 'Back Row', 15));
    await page.keyboard.press('NumpadSubtract');
    for (const col of [14, 15]) expect((await record(page, 'Back Row', col)).color).toBeUndefined();
    expect(await historyDescriptions(page)).toEqual(['Clear • Back Row', 'Clear & Reset 2 cell(s)']);
    expect((await selectionOf(page)).active).toBe(false);
  });

  test('during playback the cells ignore presses, clicks and right-clicks', async ({ page }) => {
    await foldWater(page);
    await setCell(page, 'Back Row', 12, { color: '#00FF00', hex: '00FF00' });
    await page.evaluate(() => { window.State.isPlaying = true; });
    await (await cell(page, 'Back Row', 12)).click({ button: 'right' });
    await (await cell(page, 'Back Row', 13)).click();
    expect((await record(page, 'Back Row', 12)).color).toBe('#00FF00');
    expect((await selectionOf(page)).active).toBe(false);
    expect(await renderedColumns(page)).toEqual([]);
    await page.evaluate(() => { window.State.isPlaying = false; });
  });
});

test('keys 0–5 set the level on every water cell of the selection in one history entry', async ({ page }) => {
  await drag(page, await cell(page, 'Ring 4 -> A', 30), await cell(page, 'Ring 5 -> B', 32));
  await page.keyboard.press('Digit2');
  for (const label of ['Ring 4 -> A', 'Ring 4 -> B', 'Ring 5 -> A', 'Ring 5 -> B']) {
    await expect(await cell(page, label, 31)).toHaveText('2');
  }
  expect(await historyDescriptions(page)).toEqual(['Water • 12 cell(s) @ Level 2']);
  expect((await renderedColumns(page)).at(-1)).toBe(32);
});

test.describe('moves', () => {
  // Presses on `from`, moves onto `to` (checking the marks there) and releases, holding `hold`.
  async function moveDrag(page, from, to, { hold = null, targetMarked = true } = {}) {
    await from.evaluate((element) => element.scrollIntoView({ block: 'center', inline: 'nearest' }));
    const a = await from.boundingBox();
    await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
    if (hold) await page.keyboard.down(hold);
    await page.mouse.down();
    const b = await to.boundingBox();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 3 });
    await expect(from).toHaveClass(/drag-source/);
    if (targetMarked) await expect(to).toHaveClass(/drag-target/);
    else await expect(to).not.toHaveClass(/drag-target/);
    await page.mouse.up();
    if (hold) await page.keyboard.up(hold);
    await expect(from).not.toHaveClass(/drag-source/);
  }

  test('a water level: a release on its own cell changes nothing; a drag along the row moves it', async ({ page }) => {
    await setCell(page, 'Ring 3 -> A', 10, { water: 3, text: '3', marks: ['water-filled'] });
    const source = await cell(page, 'Ring 3 -> A', 10);
    await source.click();
    await expect(page.locator('#waterLevelMenu')).toHaveCount(0);
    await moveDrag(page, source, await cell(page, 'Ring 3 -> B', 14), { targetMarked: false });
    expect((await record(page, 'Ring 3 -> A', 10)).water).toBe(3);
    await moveDrag(page, source, await cell(page, 'Ring 3 -> A', 14));
    await expect(await cell(page, 'Ring 3 -> A', 14)).toHaveText('3');
    await expect(source).toHaveText('');
    expect(await historyDescriptions(page)).toEqual(['Move water • Ring 3 -> A']);
    expect((await selectionOf(page)).start).toEqual({ row: await rowOf(page, 'Ring 3 -> A'), col: 14 });
  });

  test('the sweep settings of a column move with their summary', async ({ page }) => {
    await openGroup(page, 'Sweep Controls');
    await page.evaluate(async () => {
      const { cellForEdit } = await import('./document/cell-edit.js');
      Object.assign(cellForEdit(window.findRowByLabel('Speed'), 10), { scSpeed: '5', text: '5', title: 'Allegretto' });
      Object.assign(cellForEdit(window.findRowByLabel('Distance'), 10), { scDist: 'S', text: 'S', title: 'Short' });
      window.SweepControls.updateParent(10);
    });
    const summary = await cell(page, 'Sweep Controls', 10);
    await expect(summary).toHaveText('S');
    await clearRendered(page);
    await moveDrag(page, summary, await cell(page, 'Sweep Controls', 16));
    await expect(await cell(page, 'Speed', 16)).toHaveText('5');
    await expect(await cell(page, 'Distance', 16)).toHaveText('S');
    await expect(await cell(page, 'Sweep Controls', 16)).toHaveText('S');
    await expect(summary).toHaveText('');
    expect(await historyDescriptions(page)).toEqual(['Move Sweep Controls • col 10 → 16']);
    expect((await renderedColumns(page)).slice(0, 2)).toEqual([10, 16]);
    expect((await selectionOf(page)).start).toEqual({ row: await rowOf(page, 'Speed'), col: 16 });
  });

  test('Ctrl+drag moves an imported step, a light colour and a note, each only onto a free cell', async ({ page }) => {
    await page.evaluate(async () => {
      const { cellForEdit } = await import('./document/cell-edit.js');
      Object.assign(cellForEdit(window.findRowByLabel('Wave'), 20), { text: 'I', waveCtl: '700-001', importStep: 3, marks: new Set(['import-marked']) });
      const { setNote } = await import('./document/water-notes.js');
      setNote(10, 'intro');
      setNote(12, 'verse');
      (await import('./editor/grid/grid-view.js')).refreshAll();
    });
    await moveDrag(page, await cell(page, 'Wave', 20), await cell(page, 'Wave', 23), { hold: 'Control' });
    expect(await record(page, 'Wave', 23)).toMatchObject({ text: 'I', waveCtl: '700-001', importStep: 3 });
    expect((await record(page, 'Wave', 20)).waveCtl).toBeUndefined();

    const header = await cell(page, 'WATER | Notes', 10);
    await moveDrag(page, header, await cell(page, 'WATER | Notes', 12), { hold: 'Control', targetMarked: false });
    expect(await page.evaluate(() => window.State.gridEls[0][12].title)).toBe('verse');
    await moveDrag(page, header, await cell(page, 'WATER | Notes', 15), { hold: 'Control' });
    expect(await page.evaluate(() => [window.State.gridEls[0][10].title, window.State.gridEls[0][15].title])).toEqual([undefined, 'intro']);

    await foldWater(page);
    await setCell(page, 'Back Row', 30, { color: '#FF00FF', hex: 'FF00FF' });
    await setCell(page, 'Back Row', 32, { color: '#00FFFF', hex: '00FFFF' });
    await moveDrag(page, await cell(page, 'Back Row', 30), await cell(page, 'Back Row', 32), { hold: 'Control', targetMarked: false });
    await moveDrag(page, await cell(page, 'Back Row', 30), await cell(page, 'Back Row', 34), { hold: 'Control' });
    expect(await record(page, 'Back Row', 34)).toMatchObject({ color: '#FF00FF', hex: 'FF00FF', title: '#FF00FF' });
    expect((await record(page, 'Back Row', 30)).color).toBeUndefined();
    expect(await historyDescriptions(page)).toEqual(['Move import • Wave', 'Move lighting • Back Row']);
  });

  test('Ctrl+drag of a wave start moves the whole range; near the grid end only the cells that exist', async ({ page }) => {
    const last = await page.evaluate(() => window.State.gridEls[0].length - 1);
    await page.evaluate(async (end) => {
      const { markWaveRange } = await import('./document/wave-range.js');
      const row = window.State.gridEls[window.findRowByLabel('Wave')];
      markWaveRange(row, end - 20, end - 16, { action1: { group: 'all', action: 'all-on' }, action2: {}, timer: 0.5, startCol: end - 20 });
    }, last);
    await page.locator('#gridArea').evaluate((element) => { element.scrollLeft = element.scrollWidth; });
    const start = await cell(page, 'Wave', last - 20);
    await expect(start).toHaveText('W');
    await moveDrag(page, start, await cell(page, 'Wave', last - 2), { hold: 'Control' });
    await expect(await cell(page, 'Wave', last - 1)).toHaveClass(/wave-marked/);
    const moved = await page.evaluate((end) => window.State.gridEls[window.findRowByLabel('Wave')]
      .slice(end - 20, end + 1).map((c) => c.waveStart ?? null), last);
    expect(moved).toEqual([...Array(18).fill(null), last - 2, last - 2, last - 2]);
    expect(JSON.parse((await record(page, 'Wave', last - 2)).waveConfig).startCol).toBe(last - 2);
    expect(await historyDescriptions(page)).toEqual([`Move wave • Row ${await rowOf(page, 'Wave')}`]);
  });
});

test('hover highlighters: the row (or only its name) and the column under the pointer, gone after leaving', async ({ page }) => {
  const ring = await cell(page, 'Ring 4 -> A', 9);
  await ring.hover();
  const ringRow = page.locator(`.grid-row[data-row="${await rowOf(page, 'Ring 4 -> A')}"]`);
  const ringName = page.locator(`.name-row[data-row="${await rowOf(page, 'Ring 4 -> A')}"]`);
  await expect(ringRow).toHaveClass(/row-highlight/);
  await expect(ringName).toHaveClass(/row-highlight-strong/);
  const band = page.locator('.column-band.col-hover');
  await expect(band).toBeVisible();
  const [bandBox, cellBox] = [await band.boundingBox(), await ring.boundingBox()];
  expect([bandBox.x, bandBox.width]).toEqual([cellBox.x, cellBox.width]);
  await expect(await cell(page, 'WATER | Notes', 9)).toHaveClass(/col-highlight/);
  await expect(page.locator('.grid-row.row-highlight')).toHaveCount(1);

  // A group row highlights only its name; a category header nothing.
  await (await cell(page, 'Sweep Controls', 9)).hover();
  await expect(page.locator('.grid-row.row-highlight')).toHaveCount(0);
  await expect(page.locator(`.name-row[data-row="${await rowOf(page, 'Sweep Controls')}"]`)).toHaveClass(/row-highlight/);
  await expect(ringName).not.toHaveClass(/\brow-highlight\b/);

  // The strong highlight of a name fades after its time; leaving the rows clears the rest.
  await expect(ringName).not.toHaveClass(/row-highlight-strong/, { timeout: 6000 });
  await page.mouse.move(5, 5);
  await expect(page.locator('.name-row.row-highlight')).toHaveCount(0);
  await expect(band).toBeHidden();
  await expect(await cell(page, 'WATER | Notes', 9)).not.toHaveClass(/col-highlight/, { timeout: 6000 });
});
