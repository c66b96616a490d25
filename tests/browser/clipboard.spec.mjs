// The cell clipboard and the range modes as the user meets them: select, copy and paste across
// rows with the keys and the Editing dropdown, cut, the level menu's paste button, range copy and
// paste with its question and highlight, the range file written and read back, and the refusals.
import { test, expect } from '@playwright/test';
import { selectCells as select } from './grid-selection.mjs';

// Tall enough for the whole grid frame to be in sight.
test.use({ viewport: { width: 1280, height: 1200 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
});

const rowOf = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
async function cell(page, label, col) {
  return page.locator(`.grid-row[data-row="${await rowOf(page, label)}"] .cell[data-col="${col}"]`);
}
const record = (page, label, col) => page.evaluate(([l, c]) => {
  const { marks, ...fields } = window.State.gridEls[window.findRowByLabel(l)][c];
  return fields;
}, [label, col]);
const setCell = (page, label, col, fields) => page.evaluate(async ([l, c, f]) => {
  const { cellForEdit } = await import('./document/cell-edit.js');
  Object.assign(cellForEdit(window.findRowByLabel(l), c), f);
  (await import('./editor/grid/grid-view.js')).refreshColumns(c);
}, [label, col, fields]);
const historyDescriptions = (page) => page.evaluate(async () => (await import('./document/undo-history.js'))
  .historyEntries().map(({ description }) => description));
const messageText = (page) => page.locator('#messageModalContent .message-text');
const answer = (page, label) => page.locator('#messageModalButtons button', { hasText: label }).click();
const statusBox = (page) => page.locator('#rangeStatusBox');
const highlight = (page) => page.locator('.column-band.range-highlight');
async function editingItem(page, label) {
  await page.locator('#editingMenuBtn').hover();
  await page.locator('#editingDropdown button', { hasText: new RegExp(`^${label}$`) }).click();
}
// A press on a WATER header cell: the timeline click of the range modes.
const timelineClick = async (page, col) => (await cell(page, 'WATER | Notes', col)).click();

test.describe('the cell clipboard', () => {
  test('select, copy and paste across rows; the paste overwrites the rectangle in one undo step', async ({ page }) => {
    await setCell(page, 'Ring 1 -> A', 10, { water: 3, text: '3' });
    await setCell(page, 'Ring 1 -> B', 11, { water: 5, text: '5' });
    await setCell(page, 'Ring 1 -> A', 31, { water: 1, text: '1' });
    await select(page, await cell(page, 'Ring 1 -> A', 10), await cell(page, 'Ring 1 -> B', 11));
    await page.keyboard.press('Control+c');
    expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
    // Copying cleared the selection, so a paste now has no target.
    await page.keyboard.press('Control+v');
    expect(await historyDescriptions(page)).toEqual([]);

    await select(page, await cell(page, 'Ring 1 -> A', 30), await cell(page, 'Ring 1 -> B', 30));
    await page.keyboard.press('Control+v');
    await expect(await cell(page, 'Ring 1 -> A', 30)).toHaveText('3');
    await expect(await cell(page, 'Ring 1 -> B', 31)).toHaveText('5');
    await expect(await cell(page, 'Ring 1 -> A', 31)).toHaveText('', { timeout: 1000 });
    expect(await historyDescriptions(page)).toEqual(['Paste 4 cell(s)']);
    expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
  });

  test('the Editing dropdown copies, cuts and pastes like the keys', async ({ page }) => {
    await page.locator('.name-row', { hasText: 'WATER | Notes' }).locator('.name-cell').click();
    await setCell(page, 'Back Row', 20, { color: '#FF8800', hex: 'FF8800' });
    await select(page, await cell(page, 'Back Row', 20), await cell(page, 'Back Row', 21));
    await editingItem(page, 'Cut');
    expect((await record(page, 'Back Row', 20)).color).toBeUndefined();
    await select(page, await cell(page, 'Back Row', 40), await cell(page, 'Back Row', 41));
    await editingItem(page, 'Paste');
    expect((await record(page, 'Back Row', 40)).color).toBe('#FF8800');
    await expect(await cell(page, 'Back Row', 40)).toHaveAttribute('title', '#FF8800');
    expect(await historyDescriptions(page)).toEqual(['Clear 2 cell(s)', 'Paste 2 cell(s)']);
    await select(page, await cell(page, 'Back Row', 40), await cell(page, 'Back Row', 41));
    await editingItem(page, 'Copy');
    await select(page, await cell(page, 'Back Row', 45), await cell(page, 'Back Row', 46));
    await page.keyboard.press('Control+v');
    expect((await record(page, 'Back Row', 45)).color).toBe('#FF8800');
  });

  test('the level menu pastes the clipboard at its cell', async ({ page }) => {
    await setCell(page, 'Doves', 8, { water: 4, text: '4' });
    await select(page, await cell(page, 'Doves', 8), await cell(page, 'Doves', 8));
    await page.keyboard.press('Control+c');
    await (await cell(page, 'Doves', 15)).click();
    await page.locator('#waterLevelMenu [title="Paste from clipboard"]').click();
    await expect(await cell(page, 'Doves', 15)).toHaveText('4');
    expect(await historyDescriptions(page)).toEqual(['Paste 1 cell(s)']);
  });

  test('mends: a paste checks Spout/Helix as it goes, never writes column 0, and takes no colour from a mark', async ({ page }) => {
    // Helix 3, then a column later Spout 2 and Spout 0, in one rectangle: the Helix level pasted
    // first blocks the Spout one.
    await setCell(page, 'Helix', 4, { water: 3, text: '3' });
    await setCell(page, 'Spout', 5, { water: 2, text: '2' });
    await setCell(page, 'Spout', 6, { water: 0, text: '0' });
    await select(page, await cell(page, 'Helix', 4), await cell(page, 'Spout', 6));
    await page.keyboard.press('Control+c');
    await select(page, await cell(page, 'Helix', 20), await cell(page, 'Helix', 22));
    await page.keyboard.press('Control+v');
    await expect(messageText(page)).toHaveText('Cannot paste water level on 1 cell(s) due to Spout/Helix conflict:\nSpout @ col 21');
    await answer(page, 'OK');
    expect((await record(page, 'Helix', 20)).water).toBe(3);
    expect((await record(page, 'Spout', 21)).water).toBeUndefined();
    expect((await record(page, 'Spout', 22)).water).toBe(0);
    await expect(await cell(page, 'Spout', 21)).toHaveClass(/blocked-cell/);

    // Column 0 keeps its initialisation; an "A" (a mark, not a colour) gives nothing to paste.
    await page.evaluate(() => { window.State.clip = { w: 2, h: 1, data: [[{ type: 'light', color: '#123456' }, { type: 'light', color: '#123456' }]] }; });
    await page.evaluate(() => {
      window.State.selection = { active: true, start: { row: window.findRowByLabel('Back Row'), col: 0 }, end: { row: window.findRowByLabel('Back Row'), col: 0 } };
    });
    await page.keyboard.press('Control+v');
    expect((await record(page, 'Back Row', 0)).color).toBe('#000000');
    expect((await record(page, 'Back Row', 1)).color).toBe('#123456');
    await setCell(page, 'Peacock Lights', 9, { text: 'A', fill: '#009051', textColor: '#FFFFFF' });
    const item = await page.evaluate(async () => (await import('./document/clipboard-items.js'))
      .cellClipItem(window.State.gridEls[window.findRowByLabel('Peacock Lights')][9]));
    expect(item).toBe(null);
  });
});

test.describe('the range modes', () => {
  test('copy a range by two timeline clicks, then paste it after the question; Cancel keeps the mode', async ({ page }) => {
    await setCell(page, 'Curtain', 12, { water: 2, text: '2' });
    await setCell(page, 'Curtain', 42, { water: 5, text: '5' });
    await editingItem(page, 'Copy Range');
    await expect(statusBox(page)).toHaveText('Range Copy Mode: Click timeline to select start column');
    await timelineClick(page, 14);
    await expect(statusBox(page)).toHaveText('Start: Column 14. Click timeline to select end column.');
    await timelineClick(page, 10);
    await expect(statusBox(page)).toHaveText('Copied 5 column(s). Use Paste Range to paste.');
    await expect(highlight(page)).toBeVisible();
    expect((await highlight(page).boundingBox()).width).toBeCloseTo(100, 0);
    // No note dialog opened for the header clicks, and the mode ends by itself.
    await expect(page.locator('.note-dialog')).toHaveCount(0);
    await expect(statusBox(page)).toBeHidden({ timeout: 5000 });
    await expect(highlight(page)).toBeHidden();
    expect(await page.evaluate(() => window.State.rangeSelection.copiedData.startCol)).toBe(10);

    await editingItem(page, 'Paste Range');
    await expect(statusBox(page)).toHaveText('Range Paste Mode: Click timeline to paste 5 column(s). Press Escape to cancel.');
    await timelineClick(page, 40);
    await expect(messageText(page)).toHaveText('This will overwrite 1 existing cell(s). Continue?');
    await expect(highlight(page)).toBeVisible();
    await answer(page, 'Cancel');
    await expect(highlight(page)).toBeHidden();
    expect((await record(page, 'Curtain', 42)).water).toBe(5);
    await timelineClick(page, 30);
    await expect(messageText(page)).toHaveText('Paste 1 cell(s) across 5 column(s)?');
    await answer(page, 'OK');
    await expect(statusBox(page)).toHaveText('Range pasted successfully!');
    expect((await record(page, 'Curtain', 32)).water).toBe(2);
    expect(await historyDescriptions(page)).toEqual(['Paste Range 1 cell(s)']);
    await expect(statusBox(page)).toBeHidden({ timeout: 5000 });
  });

  test('a paste with nothing copied, or past the grid end, is refused; Escape cancels a mode', async ({ page }) => {
    await editingItem(page, 'Paste Range');
    await expect(messageText(page)).toHaveText('No range data to paste. Please copy a range first.');
    await answer(page, 'OK');
    await expect(statusBox(page)).toBeHidden();

    await setCell(page, 'Curtain', 12, { water: 2, text: '2' });
    await page.evaluate(async () => {
      window.State.rangeSelection.copiedData = (await import('./document/clipboard-items.js')).copyRange(10, 29);
      (await import('./editor/editing/range-modes.js')).startRangePasteMode();
    });
    const last = await page.evaluate(() => window.State.totalCols - 1);
    await page.locator('#gridArea').evaluate((element) => { element.scrollLeft = element.scrollWidth; });
    await timelineClick(page, last - 10);
    await expect(messageText(page)).toHaveText(`Cannot paste range: would extend beyond column ${last}`);
    await answer(page, 'OK');
    await expect(statusBox(page)).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(statusBox(page)).toBeHidden();
    expect(await page.evaluate(() => window.State.rangeSelection.active)).toBe(false);
  });

  test('export and import: the range file goes out as a download and comes back into paste mode', async ({ page }) => {
    await setCell(page, 'Ring 4 -> B', 21, { water: 4, text: '4' });
    await setCell(page, 'Back Row', 22, { color: '#00AA00', hex: '00AA00' });
    await editingItem(page, 'Export Range');
    await expect(statusBox(page)).toHaveText('Range Export: Click timeline to select start column.');
    await timelineClick(page, 20);
    await expect(statusBox(page)).toHaveText('Export Start: Column 20. Click timeline to select end column.');
    const download = page.waitForEvent('download');
    await timelineClick(page, 23);
    await expect(statusBox(page)).toHaveText('Exporting 4 column(s)...');
    const file = await download;
    expect(file.suggestedFilename()).toBe('RangeExport-RangeExport.json');
    const text = await (await file.createReadStream()).toArray().then((chunks) => Buffer.concat(chunks).toString('utf8'));
    const exported = JSON.parse(text);
    expect([exported.startCol, exported.endCol, exported.cells.length]).toEqual([20, 23, 2]);
    expect(text).toContain('\n  "cells": [');

    // A new show reads the file back and pastes the same rows.
    await page.reload();
    await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
    let chooser = page.waitForEvent('filechooser');
    await editingItem(page, 'Import Range');
    await (await chooser).setFiles({ name: 'range.json', mimeType: 'application/json', buffer: Buffer.from(text) });
    await expect(statusBox(page)).toHaveText('Range Paste Mode: Click timeline to paste 4 column(s). Press Escape to cancel.');
    await timelineClick(page, 50);
    await answer(page, 'OK');
    expect((await record(page, 'Ring 4 -> B', 51)).water).toBe(4);
    expect((await record(page, 'Back Row', 52)).color).toBe('#00AA00');

    // A file whose item is not what a range copy writes is refused whole.
    chooser = page.waitForEvent('filechooser');
    await editingItem(page, 'Import Range');
    const bad = { ...exported, cells: [...exported.cells, { type: 'water', value: 9, row: 3, col: 21 }] };
    await (await chooser).setFiles({ name: 'bad.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(bad)) });
    await expect(messageText(page)).toHaveText('Invalid Range Export file.');
    await answer(page, 'OK');
    chooser = page.waitForEvent('filechooser');
    await editingItem(page, 'Import Range');
    await (await chooser).setFiles({ name: 'none.json', mimeType: 'application/json', buffer: Buffer.from('{"startCol": 1}') });
    await expect(messageText(page)).toHaveText('Invalid Range Export file: missing cells data.');
  });

  test('inside the shell the range file goes through the native save and open dialogs', async ({ page }) => {
    await page.addInitScript(() => {
      const files = new Map();
      window.shellCalls = [];
      window.tq5Shell = {
        async invoke(command, args) {
          window.shellCalls.push([command, args]);
          if (command === 'dialog.save') return '/shows/out.json';
          if (command === 'dialog.open') return '/shows/out.json';
          if (command === 'fs.writeTextFile') { files.set(args.path, args.contents); return null; }
          if (command === 'fs.rename') { files.set(args.newPath, files.get(args.path)); files.delete(args.path); return null; }
          if (command === 'fs.readTextFile') return files.get(args.path);
          if (command === 'fs.exists') return files.has(args.path);
          return null;
        },
        async listen() { return () => {}; },
      };
    });
    await page.reload();
    await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
    await setCell(page, 'Curtain', 5, { water: 1, text: '1' });
    await editingItem(page, 'Export Range');
    await timelineClick(page, 5);
    await timelineClick(page, 6);
    await expect(messageText(page)).toHaveText('Range exported to:\n/shows/out.json');
    await answer(page, 'OK');
    const save = await page.evaluate(() => window.shellCalls.find(([command]) => command === 'dialog.save')[1]);
    expect(save).toEqual({ defaultPath: 'RangeExport-RangeExport.json', filters: [{ name: 'JSON Files', extensions: ['json'] }] });
    await editingItem(page, 'Import Range');
    await expect(statusBox(page)).toHaveText('Range Paste Mode: Click timeline to paste 2 column(s). Press Escape to cancel.');
    const open = await page.evaluate(() => window.shellCalls.find(([command]) => command === 'dialog.open')[1]);
    expect(open).toEqual({ filters: [{ name: 'JSON Files', extensions: ['json'] }], multiple: false });
  });
});
