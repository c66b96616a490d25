import { test, expect } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63);
});

const dialog = (page) => page.locator('#undoHistoryDialog');
const items = (page) => dialog(page).locator('.undo-item');

// Edits through the editor's single edit entry point: water levels on "Ring 3 -> A" at the
// given columns, then a paint of "Back Row" at column 9.
const makeEdits = (page, columns) => page.evaluate(async (cols) => {
  const { cellForEdit, editCell } = await import('./document/cell-edit.js');
  const { findRowByLabel } = await import('./document/grid-rows.js');
  const ring = findRowByLabel('Ring 3 -> A');
  for (const [i, col] of cols.entries()) {
    const cell = cellForEdit(ring, col);
    editCell(cell, 'water', `Water • Ring 3 -> A @ Level ${i + 1}`, () => {
      cell.water = i + 1;
      cell.text = String(i + 1);
    });
  }
  const back = cellForEdit(findRowByLabel('Back Row'), 9);
  editCell(back, 'paint', 'Paint • Back Row', () => Object.assign(back, { color: '#FF8800', hex: 'FF8800' }));
}, columns);

const rowIndex = (page, label) => page.evaluate(async (l) => (await import('./document/grid-rows.js')).findRowByLabel(l), label);
const ringCell = async (page, col) => page.locator(`.grid-row[data-row="${await rowIndex(page, 'Ring 3 -> A')}"] .cell[data-col="${col}"]`);
const ringCellText = async (page, col) => (await ringCell(page, col)).textContent();
// Water levels of "Ring 3 -> A" and the colour of "Back Row" at column 9 in the model.
const modelState = (page, columns) => page.evaluate(async (cols) => {
  const { findRowByLabel } = await import('./document/grid-rows.js');
  const { gridEls, hasUnsavedChanges } = window.State;
  return {
    levels: cols.map((col) => gridEls[findRowByLabel('Ring 3 -> A')][col].water ?? null),
    paint: gridEls[findRowByLabel('Back Row')][9].color ?? null,
    unsaved: hasUnsavedChanges,
  };
}, columns);

test.describe('Undo History dialog', () => {
  test('an empty history says so; Escape and Cancel close without change', async ({ page }) => {
    await page.keyboard.press('Control+z');
    await expect(dialog(page).locator('h2')).toHaveText('Undo History');
    await expect(dialog(page).locator('.undo-empty')).toHaveText('No actions to undo');
    await expect(dialog(page).locator('.undo-footer')).toContainText('Select an item to undo all actions to that point.');
    await page.keyboard.press('Escape');
    await expect(dialog(page)).toHaveCount(0);

    await makeEdits(page, [4]);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z'); // a second request while open is ignored
    await expect(dialog(page)).toHaveCount(1);
    await dialog(page).getByRole('button', { name: 'Cancel' }).click();
    await expect(dialog(page)).toHaveCount(0);
    expect(await ringCellText(page, 4)).toBe('1');
    expect((await modelState(page, [4])).levels).toEqual([1]);
  });

  test('lists entries newest first and undoes to the picked one', async ({ page }) => {
    await makeEdits(page, [4, 5, 6]);
    await page.evaluate(() => { window.State.hasUnsavedChanges = false; });
    await expect(await ringCell(page, 6)).toHaveText('3');

    await page.keyboard.press('Control+z');
    await expect(items(page).locator('.undo-description')).toHaveText([
      'Paint • Back Row', 'Water • Ring 3 -> A @ Level 3', 'Water • Ring 3 -> A @ Level 2', 'Water • Ring 3 -> A @ Level 1',
    ]);
    const metas = await items(page).locator('.undo-meta').allTextContents();
    expect(metas.map((meta) => meta.replace(/^\d{1,2}:\d{2}:\d{2} (AM|PM) • /, ''))).toEqual(['paint', 'water', 'water', 'water']);
    await expect(items(page).first().locator('.undo-swatch')).toHaveCSS('background-color', 'rgb(255, 136, 0)');
    await expect(items(page).nth(1).locator('.undo-swatch')).toHaveCount(0);

    await items(page).nth(2).click(); // the third newest: undoes three entries
    await expect(dialog(page)).toHaveCount(0);
    expect(await modelState(page, [4, 5, 6])).toEqual({ levels: [1, null, null], paint: null, unsaved: true });
    expect(await ringCellText(page, 4)).toBe('1');
    expect(await ringCellText(page, 5)).toBe('');
    expect(await ringCellText(page, 6)).toBe('');

    // The Editing menu's "Undo" opens the same dialog, now with the one entry left.
    await page.locator('#editingMenuBtn').hover();
    await page.locator('#editingDropdown').getByRole('button', { name: 'Undo' }).click();
    await expect(items(page)).toHaveCount(1);
    await items(page).first().click();
    expect(await ringCellText(page, 4)).toBe('');
  });

  test('keys do not reach the editor while the dialog is open', async ({ page }) => {
    await page.evaluate(async () => {
      const { findAction } = await import('./core/actions.js');
      window.playPresses = 0;
      findAction('playPause').perform = () => { window.playPresses += 1; };
    });
    await page.keyboard.press('Control+z');
    await expect(dialog(page)).toHaveCount(1);
    await page.keyboard.press('Space');
    expect(await page.evaluate(() => window.playPresses)).toBe(0);
    await page.keyboard.press('Escape');
    await expect(dialog(page)).toHaveCount(0);
    await page.keyboard.press('Space');
    expect(await page.evaluate(() => window.playPresses)).toBe(1);
  });
});
