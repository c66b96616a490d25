// Clicking light and function cells: painting with the current colour and the groups' A marks,
// the column 0 rule, the reset mark, and the DMX dialog of "Fireworks Sync".
import { test, expect } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63);
  // The WATER rows folded away, so that the light and function rows are in sight.
  await page.locator('.name-row', { hasText: 'WATER | Notes' }).locator('.name-cell').click();
});

const rowIndex = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
const cell = async (page, label, col) => page.locator(`.grid-row[data-row="${await rowIndex(page, label)}"] .cell[data-col="${col}"]`);
const record = (page, label, col) => page.evaluate(([l, c]) => {
  const { marks, ...fields } = window.State.gridEls[window.findRowByLabel(l)][c];
  return fields;
}, [label, col]);
const setCurrentColour = (page, colour) => page.evaluate((c) => { window.State.activeColor = c; }, colour);
const messageText = (page) => page.locator('#messageModalContent .message-text');

test('painting a module child shows A on its group; painting it black removes it; both can be undone', async ({ page }) => {
  await setCurrentColour(page, '#FF0000');
  await page.keyboard.press('Shift+ArrowDown');
  await (await cell(page, 'Module 3 - Left Side', 40)).click();
  const group = await cell(page, 'Module 3', 40);
  await expect(group).toHaveText('A');
  await expect(group).toHaveCSS('background-color', 'rgb(0, 144, 81)');
  await expect(await cell(page, 'Module 3 - Left Side', 40)).toHaveCSS('background-color', 'rgb(255, 0, 0)');
  expect(await record(page, 'Module 3', 40)).toMatchObject({ text: 'A' });
  expect((await record(page, 'Module 3', 40)).color).toBeUndefined();
  expect(await page.evaluate(() => window.State.hasUnsavedChanges)).toBe(true);

  await setCurrentColour(page, '#000000');
  await (await cell(page, 'Module 3 - Left Side', 40)).click();
  await expect(group).toHaveText('');

  await page.keyboard.press('Control+z');
  const items = page.locator('#undoHistoryDialog .undo-item');
  await expect(items).toHaveCount(2);
  await expect(items.first()).toContainText('Paint • Module 3 - Left Side');
  await items.nth(1).click();
  await expect(group).toHaveText('');
  expect((await record(page, 'Module 3 - Left Side', 40)).hex).toBeUndefined();
});

test('a click in column 0 of a light row gives the reserved-column message and paints nothing', async ({ page }) => {
  await setCurrentColour(page, '#00FF00');
  // Column 0 lies under the row names at the start of the timeline: the click is dispatched.
  await (await cell(page, 'Back Row', 0)).dispatchEvent('click');
  await expect(messageText(page)).toHaveText('Time marker 00:00.0 is reserved for Function commands only.');
  expect((await record(page, 'Back Row', 0)).color).toBe('#000000');
  // Clicks with Alt or Ctrl held paint nothing either.
  await page.locator('#messageModalButtons').getByRole('button', { name: 'OK' }).click();
  await (await cell(page, 'Back Row', 5)).click({ modifiers: ['Alt'] });
  expect((await record(page, 'Back Row', 5)).color).toBeUndefined();
});

test('"Reset Fountain": a click sets X, a second removes it, column 0 never changes', async ({ page }) => {
  const reset = await cell(page, 'Reset Fountain', 12);
  await reset.click();
  await expect(reset).toHaveText('X');
  await expect(reset).toHaveCSS('background-color', 'rgb(203, 65, 84)');
  await reset.click();
  await expect(reset).toHaveText('');
  await (await cell(page, 'Reset Fountain', 0)).dispatchEvent('click');
  await expect(await cell(page, 'Reset Fountain', 0)).toHaveText('X');
  await page.keyboard.press('Control+z');
  await expect(page.locator('#undoHistoryDialog .undo-item')).toHaveCount(2);
});

test('"Fireworks Sync" asks for a DMX value: out of range is refused, valid values are shown', async ({ page }) => {
  const fireworks = await cell(page, 'Fireworks Sync', 20);
  const dialog = page.locator('#dmx-dialog');
  const enter = async (text) => {
    await fireworks.click();
    await expect(dialog.locator('h2')).toHaveText('Enter DMX Value');
    await dialog.locator('#dmxInput').fill(text);
    await dialog.getByRole('button', { name: 'OK' }).click();
  };

  await enter('300');
  await expect(messageText(page)).toHaveText('Please enter a valid number between 0 and 255.');
  await page.locator('#messageModalButtons').getByRole('button', { name: 'OK' }).click();
  await expect(fireworks).toHaveText('');

  await enter('7');
  await expect(fireworks).toHaveText('7');
  await expect(fireworks).toHaveCSS('background-color', 'rgb(123, 31, 162)');
  await expect(fireworks).toHaveCSS('font-size', '12px');
  expect((await record(page, 'Fireworks Sync', 20)).fireworksValue).toBe(7);

  await fireworks.click();
  await expect(dialog.locator('#dmxInput')).toHaveValue('7');
  await dialog.locator('#dmxInput').fill('128');
  await page.keyboard.press('Enter');
  await expect(fireworks).toHaveText('128');
  await expect(fireworks).toHaveCSS('font-size', '10px');

  // Escape and the backdrop cancel without change.
  await fireworks.click();
  await dialog.locator('#dmxInput').fill('9');
  await page.keyboard.press('Escape');
  await fireworks.click();
  await dialog.click({ position: { x: 5, y: 5 } });
  await expect(dialog).toHaveCount(0);
  await expect(fireworks).toHaveText('128');
});

test.describe('with the palette window shown', () => {
  const openPaletteWith = async (page, hex) => {
    await page.keyboard.press('c');
    await expect(page.locator('#paletteWin')).toBeVisible();
    await page.locator('#hex').fill(hex);
  };

  test('a click paints with one undo entry; a gradient middle cell swallows the click', async ({ page }) => {
    await openPaletteWith(page, '1F75FE');
    const back = await cell(page, 'Back Row', 30);
    await back.click();
    await expect(back).toHaveAttribute('title', 'Blue (#1F75FE)');
    expect(await record(page, 'Back Row', 30)).toMatchObject({ color: '#1F75FE', hex: '1F75FE' });

    await page.evaluate(async () => {
      const { cellForEdit } = await import('./document/cell-edit.js');
      const cellRecord = cellForEdit(window.findRowByLabel('Back Row'), 31);
      cellRecord.marks = new Set(['gradient-middle']);
      cellRecord.visualColor = '#808080';
    });
    await (await cell(page, 'Back Row', 31)).click();
    expect((await record(page, 'Back Row', 31)).color).toBeUndefined();

    await page.keyboard.press('Control+z');
    await expect(page.locator('#undoHistoryDialog .undo-item')).toHaveCount(1);
    await expect(page.locator('#undoHistoryDialog .undo-item')).toContainText('Paint • Back Row');
  });

  test('painting "Spout/Helix" paints its children too, without making them command points', async ({ page }) => {
    await openPaletteWith(page, 'FF0000');
    await (await cell(page, 'Spout/Helix', 25)).click();
    expect(await record(page, 'Spout/Helix', 25)).toMatchObject({ color: '#FF0000', title: '#FF0000' });
    for (const child of ['Spout/Helix Left', 'Spout/Helix Right']) {
      const fields = await record(page, child, 25);
      expect(fields.color).toBe('#FF0000');
      expect(fields.hex).toBeUndefined();
    }
  });

  test('the eyedropper takes a cell\'s colour, and the click then makes the cell a command point', async ({ page }) => {
    await openPaletteWith(page, '00FF00');
    await page.evaluate(async () => {
      const { cellForEdit } = await import('./document/cell-edit.js');
      cellForEdit(window.findRowByLabel('Back Row'), 40).visualColor = '#ABCDEF';
    });
    await page.locator('#palEyedropper').click();
    await (await cell(page, 'Back Row', 40)).click();
    await expect(page.locator('#hex')).toHaveValue('ABCDEF');
    expect(await page.evaluate(() => [window.State.activeColor, window.State.eyedropperActive, localStorage.getItem('palette.lastColor')]))
      .toEqual(['#ABCDEF', false, '#ABCDEF']);
    expect(await record(page, 'Back Row', 40)).toMatchObject({ hex: 'ABCDEF' });

    // Shift+Alt+click picks a command colour and leaves the eyedropper as it was.
    await page.keyboard.down('Shift');
    await page.keyboard.down('Alt');
    await (await cell(page, 'Back Row', 40)).click({ modifiers: ['Shift', 'Alt'] });
    await page.keyboard.up('Alt');
    await page.keyboard.up('Shift');
    expect(await page.evaluate(() => window.State.eyedropperActive)).toBe(false);
  });
});
