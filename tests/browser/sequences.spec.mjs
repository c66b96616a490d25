// Saved sequences as the user meets them: S saves the selection under a name, the Sequences
// list picks, prefixes and deletes, the placing menu pastes a picked sequence (undoably) or
// gives it up, and an unreadable store is kept aside with a warning.
import { test, expect } from '@playwright/test';
import { selectCells as select } from './grid-selection.mjs';

test.use({ viewport: { width: 1280, height: 1200 } });
test.describe.configure({ timeout: 60_000 });

const STORE_KEY = 'water-sequences-v1';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && document.querySelector('#rows .grid-row'));
});

const rowOf = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
async function cell(page, label, col) {
  return page.locator(`.grid-row[data-row="${await rowOf(page, label)}"] .cell[data-col="${col}"]`);
}
const setCell = (page, label, col, fields) => page.evaluate(async ([l, c, f]) => {
  const { cellForEdit } = await import('./document/cell-edit.js');
  Object.assign(cellForEdit(window.findRowByLabel(l), c), f);
  (await import('./editor/grid/grid-view.js')).refreshColumns(c);
}, [label, col, fields]);
const stored = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key)), STORE_KEY);
const listDialog = (page) => page.locator('#sequencesDialog');
const menu = (page) => page.locator('#sequencePlacingMenu');
const message = (page) => page.locator('#messageModalContent .message-text');

const seed = (page, sequences) => page.evaluate(([key, value]) => localStorage.setItem(key, value),
  [STORE_KEY, typeof sequences === 'string' ? sequences : JSON.stringify(sequences)]);
const oneRow = (...items) => ({ w: items.length, h: 1, data: [items] });

test('S saves the selection under a name; picked from the list, it is placed at a clicked cell in one undo step', async ({ page }) => {
  await setCell(page, 'Ring 1 -> A', 10, { water: 3, text: '3' });
  await setCell(page, 'Ring 1 -> B', 11, { water: 5, text: '5' });
  // Without a selection S does nothing.
  await page.locator('body').press('s');
  await expect(page.locator('#saveSequenceDialog')).toHaveCount(0);

  await select(page, await cell(page, 'Ring 1 -> A', 10), await cell(page, 'Ring 1 -> B', 11));
  await page.locator('body').press('s');
  const saveDialog = page.locator('#saveSequenceDialog');
  await expect(saveDialog.locator('h2')).toHaveText('Save Sequence');
  const name = saveDialog.locator('input');
  await expect(name).toHaveAttribute('placeholder', 'Enter sequence name');
  await expect(name).toHaveAttribute('maxlength', '30');
  await expect(saveDialog.locator('button')).toHaveText(['Save', 'Cancel']);
  await name.press('Escape');
  await expect(saveDialog).toHaveCount(0);
  expect(await stored(page)).toBeNull();

  await page.locator('body').press('s');
  await name.fill('  Rings  ');
  await name.press('Enter');
  await expect(saveDialog).toHaveCount(0);
  const saved = await stored(page);
  expect(Object.keys(saved)).toEqual(['Rings']);
  expect(saved.Rings.data).toEqual({ w: 2, h: 2, data: [[{ type: 'water', value: 3 }, null], [null, { type: 'water', value: 5 }]] });

  await page.locator('body').press('Escape');
  await page.locator('#sequencesMenuBtn').click();
  await expect(listDialog(page).locator('.sequence-name')).toHaveText(['💧 Rings']);
  await expect(listDialog(page).locator('.sequence-meta')).toHaveText(/^2×2 cells • \S/);
  await listDialog(page).locator('.sequence-row').click();
  await expect(listDialog(page)).toHaveCount(0);
  expect(await page.evaluate(() => window.State.sequenceReadyToPaste)).toBe(true);

  // The press shows the placing menu 8 px right of the cell instead of selecting it.
  const target = await cell(page, 'Ring 1 -> A', 30);
  await target.click();
  await expect(menu(page).locator('button')).toHaveText(['Set Sequence', 'Clear Clipboard']);
  const [cellBox, menuBox] = [await target.boundingBox(), await menu(page).boundingBox()];
  expect(Math.round(menuBox.x - (cellBox.x + cellBox.width))).toBe(8);
  expect(await page.evaluate(() => window.State.selection.active)).toBe(false);

  await menu(page).getByRole('button', { name: 'Set Sequence' }).click();
  await expect(menu(page)).toHaveCount(0);
  await expect(target).toHaveText('3');
  await expect(await cell(page, 'Ring 1 -> B', 31)).toHaveText('5');
  expect(await page.evaluate(() => window.State.sequenceReadyToPaste)).toBe(false);
  const history = await page.evaluate(async () => (await import('./document/undo-history.js')).historyEntries()
    .map(({ description }) => description));
  expect(history).toEqual(['Paste 4 cell(s)']);

  // Undone from the undo history, the placed cells are empty again.
  await page.keyboard.press('Control+z');
  await page.locator('#undoHistoryDialog .undo-item').first().click();
  await expect(target).toHaveText('');
  await expect(await cell(page, 'Ring 1 -> B', 31)).toHaveText('');
  await expect(await cell(page, 'Ring 1 -> A', 10)).toHaveText('3');
});

test('the list: newest first with prefixes, × deletes at once, the empty texts; the placing menu closes or clears', async ({ page }) => {
  await seed(page, {
    Lights: { data: oneRow({ type: 'light', color: '#FF0000' }), timestamp: 3000 },
    Water: { data: oneRow({ type: 'water', value: 2 }, null), timestamp: 1000 },
    Both: { data: oneRow({ type: 'water', value: 1 }, { type: 'gradient', count: 1, startColor: '#000000', endColor: '#FFFFFF' }), timestamp: 2000 },
  });
  await page.locator('#sequencesBtn').evaluate((button) => button.click());
  await expect(listDialog(page).locator('h2')).toHaveText('Sequences');
  await expect(listDialog(page).locator('.sequence-name')).toHaveText(['💡 Lights', '💧💡 Both', '💧 Water']);
  await expect(listDialog(page).locator('.sequence-meta').first()).toHaveText(
    `1×1 cells • ${await page.evaluate(() => new Date(3000).toLocaleString())}`);

  await listDialog(page).locator('.sequence-row[data-name="Both"] .sequence-delete').click();
  await expect(listDialog(page).locator('.sequence-name')).toHaveText(['💡 Lights', '💧 Water']);
  expect(Object.keys(await stored(page)).sort()).toEqual(['Lights', 'Water']);
  await listDialog(page).locator('.sequence-row[data-name="Lights"] .sequence-delete').click();

  // Picking one; a press outside the menu closes it and the sequence keeps waiting.
  await listDialog(page).locator('.sequence-row').click();
  const target = await cell(page, 'Back Row', 40);
  await target.click();
  await expect(menu(page)).toBeVisible();
  await expect(async () => {
    await page.mouse.click(5, 5);
    await expect(menu(page)).toHaveCount(0, { timeout: 100 });
  }).toPass();
  expect(await page.evaluate(() => window.State.sequenceReadyToPaste)).toBe(true);
  await target.click();
  await page.keyboard.press('Escape');
  await expect(menu(page)).toHaveCount(0);
  await target.click();
  await menu(page).getByRole('button', { name: 'Clear Clipboard' }).click();
  expect(await page.evaluate(() => [window.State.sequenceReadyToPaste, window.State.clip])).toEqual([false, null]);
  // The click selects normally again.
  await target.click();
  await expect(menu(page)).toHaveCount(0);

  await page.locator('#sequencesMenuBtn').click();
  await listDialog(page).locator('.sequence-delete').click();
  await expect(listDialog(page).locator('.sequence-empty')).toHaveText(
    ['No sequences saved yet.', 'Select an area and press S to save a sequence.']);
  await listDialog(page).getByRole('button', { name: 'Close' }).click();
  await expect(listDialog(page)).toHaveCount(0);
});

test('an unreadable store is kept aside with a warning, and a refused write is reported', async ({ page }) => {
  await seed(page, '{"Intro": {"data": ');
  await page.locator('#sequencesMenuBtn').click();
  await expect(message(page)).toHaveText(/could not be read\. They were kept under "water-sequences-v1\.unreadable"/);
  await page.locator('#messageModalButtons button').click();
  await expect(listDialog(page).locator('.sequence-empty').first()).toHaveText('No sequences saved yet.');
  expect(await page.evaluate(() => localStorage.getItem('water-sequences-v1.unreadable'))).toBe('{"Intro": {"data": ');
  await listDialog(page).getByRole('button', { name: 'Close' }).click();

  // A full store: the save is refused and the user is told.
  await setCell(page, 'Back Row', 20, { color: '#FF8800', hex: 'FF8800' });
  await select(page, await cell(page, 'Back Row', 20), await cell(page, 'Back Row', 21));
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function refuse(key, value) {
      if (key === 'water-sequences-v1') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await page.locator('body').press('s');
  await page.locator('#saveSequenceDialog input').fill('Orange');
  await page.locator('#saveSequenceDialog').getByRole('button', { name: 'Save' }).click();
  await expect(message(page)).toHaveText('The sequence "Orange" was not saved: The quota has been exceeded.');
});
