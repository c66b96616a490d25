// Gradients, fades and fills from the palette window and the keys G, U, D and F: the ends set
// through the active end, the coloured cells, their CTL lines, the messages, and undo of each.
import { test, expect } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63);
  // The WATER rows folded away, so that the light rows are in sight.
  await page.locator('.name-row', { hasText: 'WATER | Notes' }).locator('.name-cell').click();
});

const select = (page, fromLabel, toLabel, c0, c1) => page.evaluate(([a, b, x, y]) => {
  window.State.selection = {
    active: true, start: { row: window.findRowByLabel(a), col: x }, end: { row: window.findRowByLabel(b), col: y },
  };
}, [fromLabel, toLabel, c0, c1]);
const colours = (page, label, c0, c1, field = 'color') => page.evaluate(([l, x, y, f]) => {
  const cells = window.State.gridEls[window.findRowByLabel(l)];
  return cells.slice(x, y + 1).map((cell) => cell[f] ?? null);
}, [label, c0, c1, field]);
const ctlText = (page) => page.evaluate(() => window.CTLGenerator.generateCTLFile());
const rowIndex = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
const cell = async (page, label, col) => page.locator(`.grid-row[data-row="${await rowIndex(page, label)}"] .cell[data-col="${col}"]`);
const messageText = (page) => page.locator('#messageModalContent .message-text');
const swatch = (page, index) => page.locator(`#palette .swatch[data-index="${index}"]`);

// Opens the "Undo History" dialog and undoes the newest entry, which must read `description`.
async function undoNewest(page, description) {
  await page.keyboard.press('Control+z');
  const newest = page.locator('#undoHistoryDialog .undo-item').first();
  await expect(newest).toContainText(description);
  await newest.click();
  await expect(page.locator('#undoHistoryDialog')).toHaveCount(0);
}

test('ends set through the active end, G paints the gradient with its marks and CTL lines, undo restores', async ({ page }) => {
  await page.keyboard.press('c');
  await page.locator('#startDrop').click();
  await expect(page.locator('#startDrop')).toHaveClass(/active/);
  await swatch(page, 0).click(); // "Off"
  await page.locator('#endDrop').click();
  await swatch(page, 1).click(); // "Red"
  await expect(page.locator('#endDrop')).not.toHaveClass(/active/);
  // The clicks set the ends only: the current colour stays.
  expect(await page.evaluate(() => window.State.activeColor)).toBe('#777777');
  expect(await page.evaluate(() => [localStorage.getItem('palette.startHex.v1'), localStorage.getItem('palette.endHex.v1')]))
    .toEqual(['#000000', '#FF0000']);

  const before = await ctlText(page);
  await select(page, 'Back Row', 'Back Row', 10, 12);
  await page.keyboard.press('g');
  expect(await colours(page, 'Back Row', 10, 12)).toEqual(['#000000', '#800000', '#FF0000']);
  await expect(await cell(page, 'Back Row', 11)).toHaveCSS('background-color', 'rgb(128, 0, 0)');
  expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
  const after = await ctlText(page);
  // The gradient is commanded where it starts: start colour, its timer over 3 columns, end colour.
  expect(after.split('\n')).toContain('00:01.0 057-000000 157-003 057-FF0000');
  expect(after).not.toContain('057-800000');

  await undoNewest(page, 'Gradient on 3 cell(s)');
  expect(await colours(page, 'Back Row', 10, 12)).toEqual([null, null, null]);
  expect(await ctlText(page)).toEqual(before);
});

test('U and D fade the selection with the hex entry; bad hex text and water rows are refused; each undoes', async ({ page }) => {
  await page.keyboard.press('c');
  await page.locator('#hex').fill('ff8800');
  await page.evaluate(() => document.activeElement.blur());
  const before = await ctlText(page);
  await select(page, 'Back Row', 'Back Row', 20, 24);
  await page.keyboard.press('u');
  expect(await colours(page, 'Back Row', 20, 24)).toEqual(['#000000', '#402200', '#804400', '#bf6600', '#ff8800']);
  expect(await colours(page, 'Back Row', 20, 24, 'hex')).toEqual(['000000', '402200', '804400', 'BF6600', 'FF8800']);
  expect(await page.evaluate(() => window.State.selection.active)).toBe(true);
  const faded = await ctlText(page);
  // Every column of a fade is commanded (black at 2.0 is already in force on the Back Row).
  expect(faded.split('\n').filter((line) => line.includes('057-'))).toEqual(
    ['00:02.1 057-402200', '00:02.2 057-804400', '00:02.3 057-BF6600', '00:02.4 057-FF8800'],
  );

  await page.keyboard.press('d');
  expect(await colours(page, 'Back Row', 20, 24)).toEqual(['#ff8800', '#bf6600', '#804400', '#402200', '#000000']);
  await undoNewest(page, 'Fade Down');
  expect(await colours(page, 'Back Row', 20, 24)).toEqual(['#000000', '#402200', '#804400', '#bf6600', '#ff8800']);
  await undoNewest(page, 'Fade Up');
  expect(await colours(page, 'Back Row', 20, 24)).toEqual([null, null, null, null, null]);
  expect(await ctlText(page)).toEqual(before);

  await page.locator('#hex').fill('zz88');
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('u');
  await expect(messageText(page)).toContainText('"zz88" is not a valid hex color.');
  await page.locator('#messageModalButtons').getByRole('button', { name: 'OK' }).click();
  expect(await colours(page, 'Back Row', 20, 24)).toEqual([null, null, null, null, null]);

  await page.locator('#hex').fill('ff8800');
  await page.evaluate(() => document.activeElement.blur());
  await select(page, 'Helix', 'Back Row', 20, 24);
  await page.locator('#fadeUpBtn').click();
  await expect(messageText(page)).toHaveText('Fade can only be applied to lights.\n\nPlease select only light rows (not water).');
});

test('F fills the selection with the current colour, commanded at its start; undo restores', async ({ page }) => {
  await page.evaluate(() => { window.State.activeColor = '#00FF00'; });
  const before = await ctlText(page);
  await select(page, 'Back Row', 'Back Row', 30, 33);
  await page.keyboard.press('f');
  expect(await colours(page, 'Back Row', 30, 33)).toEqual(Array(4).fill('#00FF00'));
  expect(await colours(page, 'Back Row', 30, 33, 'hex')).toEqual(['00FF00', null, null, null]);
  expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
  expect((await ctlText(page)).split('\n').filter((line) => line.includes('057-'))).toEqual(['00:03.0 057-00FF00']);
  await undoNewest(page, 'Fill 4 cell(s)');
  expect(await colours(page, 'Back Row', 30, 33)).toEqual([null, null, null, null]);
  expect(await ctlText(page)).toEqual(before);
});

test('a click on the preview applies the gradient and saves it as a swatch; Swap and right clicks change the ends', async ({ page }) => {
  await page.keyboard.press('c');
  await page.locator('#startDrop').click();
  await swatch(page, 5).click(); // "Blue"
  await page.locator('#endDrop').click();
  await swatch(page, 3).click(); // "Yellow"
  await page.locator('#swapBtn').click();
  await expect(page.locator('#startDrop')).toHaveCSS('background-color', 'rgb(255, 255, 0)');
  await page.locator('#endDrop').click({ button: 'right' });
  await expect(page.locator('#endDrop')).toHaveCSS('background-color', 'rgb(47, 47, 47)');

  await select(page, 'Back Row', 'Back Row', 40, 41);
  await page.locator('#gradPreview').click();
  // The emptied end is black for the gradient and for the saved swatch alike.
  expect(await colours(page, 'Back Row', 40, 41)).toEqual(['#FFFF00', '#000000']);
  await expect(swatch(page, 16)).toHaveAttribute('title', 'Gradient: #FFFF00 → #000000');
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('palette.gradients.v1'))))
    .toEqual({ 16: { start: 'FFFF00', end: '000000' } });

  // A click on the gradient swatch loads both ends and makes its start the current colour.
  await page.locator('#startDrop').click({ button: 'right' });
  await swatch(page, 16).click();
  await expect(page.locator('#startDrop')).toHaveCSS('background-color', 'rgb(255, 255, 0)');
  await expect(page.locator('#endDrop')).toHaveCSS('background-color', 'rgb(0, 0, 0)');
  expect(await page.evaluate(() => window.State.activeColor)).toBe('#FFFF00');
});

test('the chip sets the active end; a swatch dragged onto a drop sets that end and the current colour', async ({ page }) => {
  await page.keyboard.press('c');
  await page.locator('#hex').fill('123456');
  await page.locator('#endDrop').click();
  await page.locator('#currentColorSwatch').click();
  await expect(page.locator('#endDrop')).toHaveCSS('background-color', 'rgb(18, 52, 86)');
  await expect(page.locator('#colorHarmonySection')).toBeHidden();
  expect(await page.evaluate(() => localStorage.getItem('palette.endHex.v1'))).toBe('#123456');

  await swatch(page, 9).dragTo(page.locator('#startDrop')); // "Cyan"
  await expect(page.locator('#startDrop')).toHaveCSS('background-color', 'rgb(0, 255, 255)');
  expect(await page.evaluate(() => window.State.activeColor)).toBe('#00FFFF');
  expect(await page.evaluate(() => localStorage.getItem('palette.startHex.v1'))).toBeNull();
  // The stored end is restored on the next start.
  await page.reload();
  await page.waitForFunction(() => window.State?.gridEls?.length === 63);
  await expect(page.locator('#endDrop')).toHaveCSS('background-color', 'rgb(18, 52, 86)');
});
