import { test, expect } from '@playwright/test';

// The CTL review dialog and the CTL download in a plain browser, reached the way the menu bar
// and an embedding page reach them: "MENU_REVIEW_CTL" and "MENU_EXPORT_CTL" on the page's bus.

async function openEditor(page) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
}

// A small show: Back Row red at 3.0 s, Module 2 blue at 4.0 s, Ring 1 -> A at level 3 at 5.0 s.
async function paintSmallShow(page) {
  await page.evaluate(async () => {
    const { findRowByLabel } = await import('./document/grid-rows.js');
    const { invalidateCaches } = await import('./document/command-cache.js');
    const { cellForEdit } = await import('./document/cell-edit.js');
    Object.assign(cellForEdit(findRowByLabel('Back Row'), 30), { color: '#FF0000', hex: 'FF0000' });
    Object.assign(cellForEdit(findRowByLabel('Module 2'), 40), { color: '#0000FF', hex: '0000FF' });
    cellForEdit(findRowByLabel('Ring 1 -> A'), 50).water = 3;
    invalidateCaches(0);
  });
}

const post = (page, type) => page.evaluate((messageType) => window.postMessage({ type: messageType }, '*'), type);

const dialog = (page) => page.locator('#ctlReviewDialog');

test('the review shows the file with its command count, colours and a working search', async ({ page }) => {
  await openEditor(page);
  await paintSmallShow(page);
  await post(page, 'MENU_REVIEW_CTL');
  const box = dialog(page);
  await expect(box.locator('h2')).toHaveText('CTL File Review - Commands = 12');
  await expect(box.locator('.ctl-header-line')).toHaveText('Created by ZARN Vellicor v3.1.0');
  await expect(box.locator('.ctl-line').nth(2)).toHaveText('00:03.0 057-FF0000');
  expect(await box.locator('.ctl-header-line').evaluate((el) => [getComputedStyle(el).color, getComputedStyle(el).fontStyle]))
    .toEqual(['rgb(136, 136, 136)', 'italic']);
  const styleOf = (locator) => locator.evaluate((el) => [getComputedStyle(el).color, getComputedStyle(el).fontWeight]);
  const command = (text) => box.locator('.ctl-cmd').filter({ hasText: text });
  expect(await styleOf(command('099-000'))).toEqual(['rgb(255, 68, 68)', '700']);
  expect(await styleOf(command('001-019'))).toEqual(['rgb(68, 136, 255)', '400']);
  expect(await styleOf(command('255-000'))).toEqual(['rgb(221, 221, 221)', '400']);
  expect(await styleOf(command('057-FF0000'))).toEqual(['rgb(68, 255, 68)', '400']);
  expect(await styleOf(command('057-FF0000').locator('.ctl-hex'))).toEqual(['rgb(255, 0, 0)', '700']);
  expect(await styleOf(box.locator('.ctl-time').first())).toEqual(['rgb(170, 170, 170)', '400']);

  const search = box.getByPlaceholder('Search commands... (e.g., 017, FF0000, RESET)');
  await expect(search).toBeFocused();
  const result = box.locator('.ctl-review-result');
  await search.fill('ff0000');
  await expect(result).toHaveText('1 match');
  await expect(result).toHaveCSS('color', 'rgb(68, 255, 68)');
  await expect(box.locator('.ctl-match')).toHaveText(['057-FF0000']);
  await search.fill('000000');
  await expect(result).toHaveText('7 matches');
  await expect(box.locator('.ctl-match')).toHaveCount(7);
  // Time stamps are not searched.
  await search.fill('00:03');
  await expect(result).toHaveText('No matches');
  await expect(result).toHaveCSS('color', 'rgb(255, 68, 68)');
  await expect(box.locator('.ctl-match')).toHaveCount(0);
  await search.fill('');
  await expect(result).toHaveText('');
  await search.fill('018');
  await search.press('Enter');
  await expect(result).toHaveText('2 matches');
  await expect(box.locator('.ctl-current')).toHaveText('018-000000');
});

test('a long file: matches far down are highlighted when they scroll into sight, and Enter steps to them', async ({ page }) => {
  await openEditor(page);
  // Back Row red and blue by turns every other column: about 300 lines.
  await page.evaluate(async () => {
    const { findRowByLabel } = await import('./document/grid-rows.js');
    const { invalidateCaches } = await import('./document/command-cache.js');
    const { cellForEdit } = await import('./document/cell-edit.js');
    const row = findRowByLabel('Back Row');
    for (let col = 2; col < State.gridEls[row].length; col += 2) {
      const hex = col % 4 === 0 ? 'FF0000' : '0000FF';
      Object.assign(cellForEdit(row, col), { color: `#${hex}`, hex });
    }
    invalidateCaches(0);
  });
  await post(page, 'MENU_REVIEW_CTL');
  const box = dialog(page);
  const lines = box.locator('.ctl-review-text .ctl-line');
  await expect(lines).toHaveCount(1 + 1 + 299);
  const search = box.locator('.ctl-review-input');
  await search.fill('0000FF');
  await expect(box.locator('.ctl-review-result')).toHaveText('150 matches');
  const lastCommand = lines.last().locator('.ctl-cmd');
  await expect(lastCommand).toHaveText('057-0000FF');
  await box.locator('.ctl-review-text').evaluate((text) => { text.scrollTop = text.scrollHeight; });
  await expect(lastCommand).toHaveClass(/\bctl-match\b/);
  // Enter steps through the matches from the first.
  await search.press('Enter');
  await search.press('Enter');
  await expect(box.locator('.ctl-current')).toHaveCount(1);
  await expect(lines.nth(4).locator('.ctl-cmd')).toHaveClass(/\bctl-current\b/);
  await expect(lines.nth(4)).toHaveText('00:00.6 057-0000FF');
});

test('the legend opens and closes on its toggle', async ({ page }) => {
  await openEditor(page);
  await post(page, 'MENU_REVIEW_CTL');
  const box = dialog(page);
  const toggle = box.getByRole('button', { name: /Color Code Legend/ });
  await expect(toggle).toHaveText('📖 Color Code Legend ▶');
  await expect(box.locator('.ctl-legend')).toBeHidden();
  await toggle.click();
  await expect(toggle).toHaveText('📖 Color Code Legend ▼');
  await expect(box.locator('.ctl-legend-entry')).toHaveText([
    'RESETReset / 099-000', 'FWC-001Fireworks Sync', '128-XXXWave Commands', '001-099Water Commands', '089/090Wave Timers',
    '034-018Sweep Controls', '117-127Gradient Timers', '017-FF0000Lighting (Code-Color)', '00:00.0Timestamps',
  ]);
  await toggle.click();
  await expect(toggle).toHaveText('📖 Color Code Legend ▶');
  await expect(box.locator('.ctl-legend')).toBeHidden();
});

test('the dialog closes on ✕, on a click outside its box and on Escape, and owns the keyboard while open', async ({ page }) => {
  await openEditor(page);
  const box = dialog(page);
  await post(page, 'MENU_REVIEW_CTL');
  await box.getByRole('button', { name: 'Close' }).click();
  await expect(box).toHaveCount(0);

  await post(page, 'MENU_REVIEW_CTL');
  await expect(box).toBeVisible();
  await page.mouse.click(5, 5);
  await expect(box).toHaveCount(0);

  await post(page, 'MENU_REVIEW_CTL');
  await expect(box).toBeVisible();
  // "C" toggles the palette window in the editor; with the review open it does nothing.
  const paletteWindow = page.locator('#paletteWin');
  await expect(paletteWindow).toBeHidden();
  await box.locator('.ctl-review-text').click();
  await page.keyboard.press('c');
  await expect(paletteWindow).toBeHidden();
  await page.keyboard.press('Escape');
  await expect(box).toHaveCount(0);
  await page.keyboard.press('c');
  await expect(paletteWindow).toBeVisible();
});

test('the text is shown as text: a version text with markup stays text', async ({ page }) => {
  await openEditor(page);
  await page.evaluate(() => window.postMessage({ type: 'SET_VERSION', version: '<img src=x onerror="window.hit=1">' }, '*'));
  await post(page, 'MENU_REVIEW_CTL');
  const header = dialog(page).locator('.ctl-header-line');
  await expect(header).toHaveText('Created by ZARN Vellicor v<img src=x onerror="window.hit=1">');
  expect(await dialog(page).locator('img').count()).toBe(0);
  expect(await page.evaluate(() => window.hit)).toBeUndefined();
});

test('Export CTL in a browser downloads "<song>.ctl", or "sequence.ctl" without a song', async ({ page }) => {
  await openEditor(page);
  await paintSmallShow(page);
  const expected = await page.evaluate(() => window.CTLGenerator.generateCTLFile());
  const [download] = await Promise.all([page.waitForEvent('download'), post(page, 'MENU_EXPORT_CTL')]);
  expect(download.suggestedFilename()).toBe('sequence.ctl');
  const { readFile } = await import('node:fs/promises');
  expect(await readFile(await download.path(), 'utf8')).toBe(expected);

  await page.evaluate(() => window.setCurrentAudioFile('Evening Show.mp3'));
  const [named] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => window.CTLGenerator.downloadCTLFile())]);
  expect(named.suggestedFilename()).toBe('Evening Show.ctl');
});
