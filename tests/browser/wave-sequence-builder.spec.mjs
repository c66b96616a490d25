// The "Wave Sequence Builder": opened from the Wave drop-down, typing and its own clipboard keys,
// its CSV exported and imported by the Wave Builder as steps, loading a CSV with its messages,
// and closing a grid with steps only after asking.
import { readFile } from 'node:fs/promises';
import { test, expect } from '@playwright/test';

test.use({ viewport: { width: 1600, height: 1000 } });
// The builder's 5,000 fields make every step slow on a busy machine.
test.describe.configure({ timeout: 90_000 });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && document.querySelector('#rows .grid-row'));
});

const builder = (page) => page.locator('#waveSequenceBuilder');
const stepCell = (page, row, col) => builder(page).locator(`.step-cell[data-row="${row}"][data-col="${col}"]`);
const message = (page) => page.locator('#messageModalContent .message-text');
const answer = (page, label) => page.locator('#messageModalButtons button', { hasText: label }).click();
const values = (page, row, from, to) => page.evaluate(([r, a, b]) => Array.from({ length: b - a + 1 },
  (_, i) => document.querySelector(`#waveSequenceBuilder .step-cell[data-row="${r}"][data-col="${a + i}"]`).value), [row, from, to]);
const selectedCount = (page) => builder(page).locator('.step-cell.selected').count();

async function openBuilder(page) {
  await page.locator('#undoMenuBtn').hover();
  await page.locator('#waveDropdown button', { hasText: 'Custom Wave' }).click();
  await expect(builder(page).locator('h2')).toHaveText('Wave Sequence Builder');
}

test('typing, double-click, selection and the builder clipboard keys', async ({ page }) => {
  await openBuilder(page);
  await stepCell(page, 0, 0).click();
  await page.keyboard.type('1');
  await stepCell(page, 0, 1).click();
  await page.keyboard.type('x');
  await stepCell(page, 0, 2).click();
  await page.keyboard.type('0');
  expect(await values(page, 0, 0, 2)).toEqual(['1', '', '0']);
  await stepCell(page, 1, 3).dblclick();
  expect(await values(page, 1, 3, 3)).toEqual(['1']);
  await stepCell(page, 1, 3).dblclick();
  expect(await values(page, 1, 3, 3)).toEqual(['0']);

  // Shift+click: the rectangle from the selection's top-left to the clicked cell.
  await stepCell(page, 0, 0).click();
  await stepCell(page, 1, 3).click({ modifiers: ['Shift'] });
  expect(await selectedCount(page)).toBe(8);
  await page.keyboard.press('Control+c');
  await stepCell(page, 98, 47).click();
  await page.keyboard.press('Control+v');
  expect(await values(page, 98, 47, 49)).toEqual(['1', '', '0']);
  expect(await values(page, 99, 47, 49)).toEqual(['', '', '']);
  // Cut empties the selection; its cells come back with a paste.
  await stepCell(page, 0, 0).click();
  await stepCell(page, 0, 2).click({ modifiers: ['Shift'] });
  await page.keyboard.press('Control+x');
  expect(await values(page, 0, 0, 2)).toEqual(['', '', '']);
  await stepCell(page, 5, 0).click();
  await page.keyboard.press('Control+v');
  expect(await values(page, 5, 0, 2)).toEqual(['1', '', '0']);

  // Delete empties the selection and drops the clipboard: a paste then pastes nothing.
  await stepCell(page, 5, 1).click();
  await stepCell(page, 5, 2).click({ modifiers: ['Shift'] });
  await page.keyboard.press('Delete');
  expect(await values(page, 5, 0, 2)).toEqual(['1', '', '']);
  await stepCell(page, 7, 0).click();
  await page.keyboard.press('Control+v');
  expect(await values(page, 7, 0, 2)).toEqual(['', '', '']);
  // In a single cell that holds a value, Backspace deletes that value only.
  await stepCell(page, 5, 0).click();
  await page.keyboard.press('Backspace');
  expect(await values(page, 5, 0, 0)).toEqual(['']);
  // Escape clears the selection and keeps the builder open; the editor's keys stay quiet.
  await page.keyboard.press('Escape');
  expect(await selectedCount(page)).toBe(0);
  await expect(builder(page)).toBeVisible();
  await page.keyboard.press('Space');
  expect(await page.evaluate(() => window.State.isPlaying)).toBe(false);
});

test('the grid, its header groups and help; closing a grid with steps asks first, and it opens empty', async ({ page }) => {
  await openBuilder(page);
  await expect(builder(page).locator('.step-cell')).toHaveCount(5000);
  const valveHeads = builder(page).locator('thead tr').first().locator('th');
  await expect(valveHeads.nth(1)).toHaveClass('valve-cyan');
  await expect(valveHeads.nth(8)).toHaveClass('valve-green');
  await expect(valveHeads.nth(22)).toHaveClass('valve-green');
  await expect(valveHeads.nth(30)).toHaveClass('valve-cyan');
  await expect(builder(page).locator('.step-grid-help p').first()).toHaveText('Control valves by entering:');
  await expect(builder(page).locator('.step-grid-help strong', { hasText: 'Import Sequence' })).toHaveCount(1);
  await stepCell(page, 5, 0).dblclick();

  // Closing with steps asks first; Cancel keeps them.
  await builder(page).getByRole('button', { name: 'Close' }).click();
  await expect(message(page)).toHaveText('The steps in the Wave Sequence Builder are not kept after it closes. Close it anyway?');
  await answer(page, 'Cancel');
  await expect(builder(page)).toBeVisible();
  await builder(page).click({ position: { x: 3, y: 3 } });
  await answer(page, 'OK');
  await expect(builder(page)).toHaveCount(0);
  // Opened again, it starts empty.
  await openBuilder(page);
  expect(await values(page, 5, 0, 2)).toEqual(['', '', '']);
  await builder(page).getByRole('button', { name: 'Close' }).click();
  await expect(builder(page)).toHaveCount(0);
});

test('Export CSV downloads the steps, which the Wave Builder imports as two steps', async ({ page }) => {
  await openBuilder(page);
  await stepCell(page, 4, 0).dblclick();
  await stepCell(page, 8, 49).dblclick();
  await stepCell(page, 8, 49).dblclick();
  const [download] = await Promise.all([page.waitForEvent('download'),
    builder(page).getByRole('button', { name: 'Export CSV' }).click()]);
  expect(download.suggestedFilename()).toMatch(/^Wave_Sequence_\d+\.csv$/);
  const text = await readFile(await download.path(), 'utf8');
  const lines = text.split('\n');
  expect(lines).toHaveLength(4);
  expect(lines[1].split(',')[49]).toBe('749');
  expect(lines[2]).toBe(`1${','.repeat(49)}`);
  expect(lines[3]).toBe(`${','.repeat(49)}0`);
  await builder(page).getByRole('button', { name: 'Close' }).click();
  await answer(page, 'OK');

  const waveCell = (col) => page.locator(`.grid-row[data-row="1"] .cell[data-col="${col}"]`);
  await waveCell(30).click();
  await page.locator('body').press('w');
  const chooser = page.waitForEvent('filechooser');
  await page.locator('#waveBuilderDialog select').selectOption('Import Sequence');
  await (await chooser).setFiles({ name: 'steps.csv', mimeType: 'text/csv', buffer: Buffer.from(text) });
  await expect(message(page)).toHaveText('Wave sequence imported! Click on wave cells to apply steps.');
  await answer(page, 'OK');
  await expect(page.locator('#waveStepBadge')).toHaveText('1 of 2 Steps');
});

test('Load CSV: too few lines are refused, a good file fills the grid; in the shell, the native dialogs and their failures', async ({ page }) => {
  await openBuilder(page);
  const load = async (name, text) => {
    const chooser = page.waitForEvent('filechooser');
    await builder(page).getByRole('button', { name: 'Load CSV' }).click();
    await (await chooser).setFiles({ name, mimeType: 'text/csv', buffer: Buffer.from(text) });
  };
  await load('short.csv', '0,1\n700,701\n\n');
  await expect(message(page)).toHaveText('CSV file must have at least 2 header rows and 1 data row.');
  await answer(page, 'OK');
  await stepCell(page, 0, 5).dblclick();
  await load('good.csv', '0,1,2\n700,701,702\n1, x ,0\n\n,1\n');
  await expect(message(page)).toHaveText('CSV loaded successfully!');
  await answer(page, 'OK');
  expect(await values(page, 0, 0, 5)).toEqual(['1', '', '0', '', '', '']);
  expect(await values(page, 1, 0, 1)).toEqual(['', '1']);

  // Inside the shell: the save dialog proposes the file name, the file is written and its path
  // told; a failed write tells its error; a failed read says so.
  await page.evaluate(() => {
    window.shellCalls = [];
    window.failNext = null;
    window.tq5Shell = {
      invoke: async (command, args) => {
        window.shellCalls.push([command, args]);
        if (window.failNext === command) throw new Error(`${command} failed: disk gone`);
        if (command === 'dialog.save') return 'C:\\shows\\steps.csv';
        if (command === 'dialog.open') return 'C:\\shows\\in.csv';
        if (command === 'fs.exists') return false;
        return null;
      },
    };
  });
  await builder(page).getByRole('button', { name: 'Export CSV' }).click();
  await expect(message(page)).toHaveText('Wave sequence exported to:\nC:\\shows\\steps.csv');
  await answer(page, 'OK');
  const calls = await page.evaluate(() => window.shellCalls);
  expect(calls[0][0]).toBe('dialog.save');
  expect(calls[0][1].defaultPath).toMatch(/^Wave_Sequence_\d+\.csv$/);
  expect(calls[0][1].filters).toEqual([{ name: 'CSV Files', extensions: ['csv'] }]);
  const written = calls.find(([command]) => command === 'fs.writeTextFile')[1].contents;
  expect(written.split('\n')).toHaveLength(4);

  await page.evaluate(() => { window.failNext = 'fs.writeTextFile'; });
  await builder(page).getByRole('button', { name: 'Export CSV' }).click();
  await expect(message(page)).toHaveText('fs.writeTextFile failed: disk gone');
  await answer(page, 'OK');
  await page.evaluate(() => { window.failNext = 'fs.readTextFile'; });
  await builder(page).getByRole('button', { name: 'Load CSV' }).click();
  await expect(message(page)).toHaveText('Error loading file: fs.readTextFile failed: disk gone');
  await answer(page, 'OK');
  expect(await values(page, 0, 0, 0)).toEqual(['1']);
});
