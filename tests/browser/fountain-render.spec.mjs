// Rendering a column: after renderToColumn the simulator's controls show the water levels and
// colours in force at that column, however far back they were set.
import { test, expect } from '@playwright/test';

async function open(page) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true && typeof window.renderToColumn === 'function');
}

// Builds a 20-minute show: Ring 3 A at level 4 from column 100 and off from 8,000; Module 2
// red from column 50; Back Row blue from 200; a reset mark at 9,000 after which Ring 1 A runs.
function buildShow(page) {
  return page.evaluate(async () => {
    const { State, findRowByLabel, invalidateCaches, Grid } = window;
    const { cellForEdit } = await import('./document/cell-edit.js');
    State.durationSec = 1200;
    State.totalCols = 12002;
    Grid.build();
    const set = (label, col, fields) => {
      Object.assign(cellForEdit(findRowByLabel(label), col), fields);
      invalidateCaches(col);
    };
    set('Ring 3 -> A', 100, { water: 4 });
    set('Ring 3 -> A', 8000, { water: 0 });
    set('Module 2', 50, { color: '#FF0000', hex: 'FF0000' });
    set('Back Row', 200, { color: '#0000FF', hex: '0000FF' });
    set('Reset Fountain', 9000, { text: 'X', fill: '#CB4154' });
    set('Ring 1 -> A', 9500, { water: 5 });
  });
}

const controlsAfterRender = (page, col) => page.evaluate((column) => {
  window.renderToColumn(column);
  const get = (id) => window.SimulatorAPI.controls.get(id);
  return { r1o: get('r1o'), r3o: get('r3o'), m2L: get('m2L'), m2R: get('m2R'), m1L: get('m1L') };
}, col);

test.describe('rendering a column for the simulator', () => {
  test('water levels and colours set long before the column are in force', async ({ page }) => {
    await open(page);
    await buildShow(page);
    const cases = [
      { col: 60, expected: { r1o: 0, r3o: 0, m2L: '#FF0000', m2R: '#FF0000', m1L: '#000000' } },
      { col: 7000, expected: { r1o: 0, r3o: 4, m2L: '#FF0000', m2R: '#FF0000', m1L: '#000000' } },
      { col: 8500, expected: { r1o: 0, r3o: 0, m2L: '#FF0000', m2R: '#FF0000', m1L: '#000000' } },
      { col: 9600, expected: { r1o: 5, r3o: 0, m2L: '#FF0000', m2R: '#FF0000', m1L: '#000000' } },
    ];
    for (const { col, expected } of cases) {
      const controls = await controlsAfterRender(page, col);
      for (const [id, value] of Object.entries(expected)) {
        expect(typeof value === 'string' ? String(controls[id]).toUpperCase() : controls[id], `${id} at column ${col}`).toBe(value);
      }
    }
  });

  test('the Active Water window lists the levels in force and the A key toggles it', async ({ page }) => {
    await open(page);
    await buildShow(page);
    await page.evaluate(() => window.renderToColumn(7000));
    await page.keyboard.press('a');
    await expect(page.locator('#activePalette')).toBeVisible();
    await expect(page.locator('#waterLevelsContent')).toHaveText('Ring 3 (A) Level 4');
    await page.evaluate(() => window.renderToColumn(8500));
    await expect(page.locator('#waterLevelsContent')).toHaveText('No water elements active');
    await page.keyboard.press('a');
    await expect(page.locator('#activePalette')).toBeHidden();
  });

  test('the row name of a running water formation is marked', async ({ page }) => {
    await open(page);
    await buildShow(page);
    const marked = (col) => page.evaluate((column) => {
      window.renderToColumn(column);
      return [...document.querySelectorAll('.name-row.water-active .name-cell')].map((name) => name.textContent);
    }, col);
    expect(await marked(7000)).toEqual(['Ring 3 -> A']);
    expect(await marked(8500)).toEqual([]);
  });
});
