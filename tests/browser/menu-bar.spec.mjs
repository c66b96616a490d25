import { test, expect } from '@playwright/test';

// The menu bar: its menus and items from the action table, how menus open and close, what each
// item does, and the dialogs it opens (audio sync, system information, training, About), with
// the window size kept in the settings store.

async function openEditor(page, { clock = false } = {}) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  if (clock) await page.clock.install();
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
  // From here on the page's time moves only when the test moves it.
  if (clock) await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 10_000);
}

const openMenu = (page, title) => page.click(`#${title}`);
const choose = async (page, title, item) => {
  await openMenu(page, title);
  await page.click(`#${item}`);
};
const openMenus = (page) => page.$$eval('#menuBar .menu-entry.open > .menu-title', (titles) => titles.map((t) => t.id));
const messageText = (page) => page.locator('#messageModalContent');
const closeMessage = (page) => page.click('#messageModalButtons button');

test('the menus, their items and texts', async ({ page }) => {
  await openEditor(page);
  expect(await page.$$eval('#menuBar .menu-title', (titles) => titles.map((t) => [t.id, t.textContent]))).toEqual([
    ['fileMenuBtn', 'File'], ['viewMenuBtn', 'View'], ['otherMenuBtn', 'Other'], ['trainingMenuBtn', 'Training'],
    ['updateMenuBtn', 'Check for Updates'], ['aboutMenuBtn', 'About'],
  ]);
  const texts = (ids) => page.evaluate((list) => list.map((id) => document.getElementById(id)
    .querySelector('.menu-check').textContent + document.getElementById(id).querySelector('.menu-label').textContent), ids);
  await openMenu(page, 'fileMenuBtn');
  expect(await texts(['menuSubmitSong', 'menuExportFountain', 'menuShareWithOthers', 'menuLoadRecovery', 'menuExportCTL',
    'menuReviewCTL'])).toEqual(['🚀 Submit Song', '💧 Export Fountain File', '🤝 Share With Others', '🔄 Load Recovery File',
    '📤 Export CTL', '👁️ Review CTL']);
  await openMenu(page, 'viewMenuBtn');
  expect(await texts(['menuWaveformSpectrum', 'menuToggleWaveform', 'menuToggleBeatMarkers', 'menuToggleBeatDetection',
    'menuToggleLyricsBtn', 'menuSpectrumFull', 'menuSpectrumLow', 'menuSpectrumMid', 'menuSpectrumVocal', 'menuSpectrumHigh',
    'menuSpectrumRMS', 'menuBandScope'])).toEqual(['Audio Range', '✓ Waveform', '✓ Beat Markers', '✓ Beat Detection',
    '✓ Lyrics', '✓ Full Spectrum', 'Low (20-200 Hz)', 'Mid (200 Hz - 2 kHz)', 'Vocal (300 Hz - 3 kHz)', 'High (2-20 kHz)',
    'RMS Volume', 'Band Scope']);
  await openMenu(page, 'otherMenuBtn');
  expect(await texts(['menuLightHelper', 'menuDebugSubmenu', 'menuDebug', 'menuSystemInfo', 'menuGpuTest']))
    .toEqual(['💡 Light Helper', '🐛 Debug', 'Show Debug', '💻 System Info', '🚀 GPU Test']);
  // An item is enabled exactly when its action is in the table and built; the others are there, disabled.
  const states = await page.evaluate(async () => {
    const { isActionBuilt } = await import('/core/actions.js');
    return [...document.querySelectorAll('#menuBar [data-action]')]
      .map((item) => [item.id, item.disabled, !isActionBuilt(item.dataset.action)]);
  });
  expect(states.length).toBe(28);
  for (const [id, disabled, missing] of states) expect(disabled, id).toBe(missing);
});

test('menus open and close: titles, other titles, clicks outside, Escape, items', async ({ page }) => {
  await openEditor(page);
  await openMenu(page, 'fileMenuBtn');
  expect(await openMenus(page)).toEqual(['fileMenuBtn']);
  await expect(page.locator('#fileMenuBtn')).toHaveClass(/active/);
  await expect(page.locator('#menuExportCTL')).toBeVisible();
  await openMenu(page, 'viewMenuBtn');
  expect(await openMenus(page)).toEqual(['viewMenuBtn']);
  await expect(page.locator('#fileMenuBtn')).not.toHaveClass(/active/);
  await expect(page.locator('#menuExportCTL')).toBeHidden();
  await openMenu(page, 'viewMenuBtn');
  expect(await openMenus(page)).toEqual([]);
  await openMenu(page, 'otherMenuBtn');
  await page.click('#waterCanvas');
  expect(await openMenus(page)).toEqual([]);
  await openMenu(page, 'otherMenuBtn');
  await page.keyboard.press('Escape');
  expect(await openMenus(page)).toEqual([]);
  // A view item leaves its menu open; another item closes it after its action.
  await choose(page, 'viewMenuBtn', 'menuToggleLyricsBtn');
  expect(await openMenus(page)).toEqual(['viewMenuBtn']);
  await page.hover('#menuWaveformSpectrum');
  await page.click('#menuSpectrumLow');
  expect(await openMenus(page)).toEqual(['viewMenuBtn']);
  await choose(page, 'fileMenuBtn', 'menuExportFountain');
  expect(await openMenus(page)).toEqual([]);
  await expect(messageText(page)).toHaveText('Export Fountain File functionality - Coming soon!');
});

test('the View menu changes the view state and moves its check marks', async ({ page }) => {
  await openEditor(page);
  const view = () => page.evaluate(async () => ({ ...(await import('/editor/timeline/timeline-bands.js')).currentViewState }));
  const checked = (id) => page.locator(`#${id} .menu-check`);
  await choose(page, 'viewMenuBtn', 'menuToggleWaveform');
  await expect(page.locator('#wave')).toHaveCSS('opacity', '0');
  await expect(checked('menuToggleWaveform')).toHaveText('');
  await page.click('#menuToggleBeatMarkers');
  await expect(page.locator('#waveInner')).toHaveClass(/markers-hidden/);
  await page.click('#menuToggleBeatDetection');
  await page.click('#menuToggleLyricsBtn');
  expect(await view()).toEqual({
    waveform: false, beatMarkers: false, beatDetection: false, lyrics: false, spectrum: 'full', visualizationMode: 'waveform',
  });
  await page.click('#menuToggleWaveform');
  await expect(page.locator('#wave')).toHaveCSS('opacity', '1');
  await expect(checked('menuToggleWaveform')).toHaveText('✓ ');
  await page.hover('#menuWaveformSpectrum');
  await page.click('#menuSpectrumVocal');
  await expect(checked('menuSpectrumVocal')).toHaveText('✓ ');
  await expect(checked('menuSpectrumFull')).toHaveText('');
  await page.click('#menuBandScope');
  await expect(checked('menuBandScope')).toHaveText('✓ ');
  expect(await view()).toMatchObject({ waveform: true, spectrum: 'vocal', visualizationMode: 'bandscope' });
  await page.click('#menuBandScope');
  expect((await view()).visualizationMode).toBe('waveform');
  // What was out of reach of a menu: the status bar, Active Water, audio sync and the shortcuts.
  await page.click('#menuToggleStatusBar');
  await expect(page.locator('#statusBar')).toBeHidden();
  await page.click('#menuToggleStatusBar');
  await expect(page.locator('#statusBar')).toBeVisible();
  await page.click('#menuActiveWater');
  await expect(page.locator('#activePalette')).toBeVisible();
  await choose(page, 'viewMenuBtn', 'menuShortcuts');
  await expect(page.locator('#shortcuts-dialog')).toBeVisible();
});

test('File and Other items start their actions', async ({ page }) => {
  await openEditor(page);
  await choose(page, 'fileMenuBtn', 'menuLoadRecovery');
  await expect(messageText(page)).toHaveText('No file is currently open.');
  await closeMessage(page);
  const download = page.waitForEvent('download');
  await choose(page, 'fileMenuBtn', 'menuExportCTL');
  expect((await download).suggestedFilename()).toBe('sequence.ctl');
  await choose(page, 'fileMenuBtn', 'menuReviewCTL');
  await expect(page.locator('#ctlReviewDialog')).toBeVisible();
  await page.keyboard.press('Escape');

  await choose(page, 'otherMenuBtn', 'menuLightHelper');
  await expect(page.locator('#lightHelperBtn')).toHaveText('💡 Light Helper ✓');
  expect(await page.evaluate(() => State.lightHelperActive)).toBe(true);
  await choose(page, 'otherMenuBtn', 'menuLightHelper');
  await expect(page.locator('#lightHelperBtn')).toHaveText('💡 Light Helper');

  await openMenu(page, 'otherMenuBtn');
  await page.hover('#menuDebugSubmenu');
  await page.click('#menuDebug');
  await expect(page.locator('#cellClickDebug')).toHaveCSS('display', 'flex');
  await openMenu(page, 'otherMenuBtn');
  await page.hover('#menuDebugSubmenu');
  await expect(page.locator('#menuDebug')).toHaveText('✓ Show Debug');
  await page.click('#menuDebug');
  await expect(page.locator('#cellClickDebug')).toBeHidden();

  await page.evaluate(() => document.getElementById('lightHelperBtn').remove());
  await choose(page, 'otherMenuBtn', 'menuLightHelper');
  await expect(messageText(page)).toHaveText('Light Helper not available. Please make sure the page is fully loaded.');
});

test('audio sync: Q opens it, +4.5 then "+1.0s" gives 5.0s, Save keeps it; Cancel, Q and Reset discard', async ({ page }) => {
  await openEditor(page);
  const dialog = page.locator('#audioSyncPalette');
  const offset = () => page.evaluate(async () => (await import('/editor/playback/playback.js')).getAudioSyncOffset());
  const slide = (value) => page.locator('#audioSyncSlider').fill(String(value));
  await page.keyboard.press('q');
  await expect(dialog).toBeVisible();
  await expect(dialog).toContainText('🎵 Audio Sync Adjustment');
  await expect(page.locator('#audioSyncValue')).toHaveText('0.0s');
  await slide(4.5);
  await expect(page.locator('#audioSyncValue')).toHaveText('4.5s');
  await dialog.getByRole('button', { name: '+1.0s' }).click();
  await expect(page.locator('#audioSyncValue')).toHaveText('5.0s');
  expect(await offset()).toBe(0);
  await dialog.getByRole('button', { name: 'Save' }).click();
  await expect(dialog).toBeHidden();
  expect(await offset()).toBe(5);

  await page.keyboard.press('q');
  await expect(page.locator('#audioSyncValue')).toHaveText('5.0s');
  await dialog.getByRole('button', { name: '-1.0s' }).click();
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  expect(await offset()).toBe(5);
  await page.keyboard.press('q');
  await dialog.getByRole('button', { name: 'Reset' }).click();
  await expect(page.locator('#audioSyncValue')).toHaveText('0.0s');
  await page.keyboard.press('q');
  await expect(dialog).toBeHidden();
  expect(await offset()).toBe(5);
  // Q closes it from the slider too, and the offset is where the playheads are drawn.
  await page.keyboard.press('q');
  await slide(-2.25);
  await page.keyboard.press('q');
  await expect(dialog).toBeHidden();
  expect(await offset()).toBe(5);
});

test('system information: shown loading, filled, rated 100 ms later; exported as pure-ASCII RTF', async ({ browser }) => {
  const context = await browser.newContext({ deviceScaleFactor: 1.25, screen: { width: 1920, height: 1200 }, viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await openEditor(page, { clock: true });
  await openMenu(page, 'otherMenuBtn');
  await page.hover('#menuDebugSubmenu');
  await page.click('#menuSystemInfo');
  const value = (key) => page.locator(`#systemInfo-${key}`);
  await expect(page.locator('#systemInfoDialog h2')).toHaveText('💻 System Information');
  await expect(value('gpu')).toHaveText('Loading...');
  await page.clock.runFor(1);
  await expect(value('scale')).toHaveText('1.25x (125%)');
  await expect(value('screen')).toHaveText('1920 × 1200 pixels');
  await expect(value('rating')).toHaveText('Testing...');
  expect(await value('gpu').textContent()).not.toBe('Loading...');
  await page.clock.runFor(100);
  // The fake clock stands still during the tests, so every test takes 0 ms.
  await expect(value('rating')).toHaveText('100% (Excellent)');
  await page.evaluate(() => { document.getElementById('systemInfo-gpu').textContent = 'Mesa {llvmpipe} \\ Ü'; });
  const download = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Export as RTF' }).click();
  const file = await download;
  expect(file.suggestedFilename()).toBe('system-info.rtf');
  const { readFile } = await import('node:fs/promises');
  const text = await readFile(await file.path(), 'latin1');
  expect(text).toMatch(/^[\x20-\x7e\n]*$/);
  expect(text.split('\n').slice(5, 10)).toEqual([
    '{\\b GPU:}\\tab Mesa \\{llvmpipe\\} \\\\ \\u220?\\par',
    '{\\b Screen Resolution:}\\tab 1920 \\u215? 1200 pixels\\par',
    '{\\b Display Scale:}\\tab 1.25x (125%)\\par',
    '\\par',
    '{\\b Performance Rating:}\\tab 100% (Excellent)\\par',
  ]);
  await page.click('#systemInfoOverlay', { position: { x: 5, y: 5 } });
  await expect(page.locator('#systemInfoDialog')).toBeHidden();
  await context.close();
});

test('About shows the page version; × and the overlay close it', async ({ page }) => {
  await openEditor(page);
  await page.click('#aboutMenuBtn');
  const dialog = page.locator('#aboutDialog');
  await expect(dialog).toContainText('About');
  await expect(dialog.locator('.about-product')).toHaveText('ZARN TQ5');
  await expect(dialog.locator('.about-version')).toHaveText('v3.3.0');
  await expect(dialog.locator('.about-build')).toHaveText('Build 1 - Stable Release');
  await dialog.locator('.info-dialog-close').click();
  await expect(dialog).toBeHidden();
  await page.click('#aboutMenuBtn');
  await page.click('#aboutOverlay', { position: { x: 5, y: 5 } });
  await expect(dialog).toBeHidden();
});

test('the window size is stored once, 500 ms after the last of three quick resizes', async ({ page }) => {
  await openEditor(page, { clock: true });
  const stored = () => page.evaluate(() => localStorage.getItem('windowSize'));
  await page.evaluate(() => {
    window.writes = 0;
    window.resizes = 0;
    window.addEventListener('resize', () => { window.resizes += 1; });
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function counted(key, value) {
      if (key === 'windowSize') window.writes += 1;
      return setItem.call(this, key, value);
    };
  });
  // The clock moves only once the page has seen each resize.
  const resize = async (width, height, count) => {
    await page.setViewportSize({ width, height });
    await expect.poll(() => page.evaluate(() => window.resizes)).toBe(count);
  };
  for (const [index, width] of [900, 1000, 1100].entries()) {
    await resize(width, 700, index + 1);
    await page.clock.runFor(200);
  }
  expect(await stored()).toBeNull();
  await page.clock.runFor(300);
  expect(JSON.parse(await stored())).toEqual({ width: 1100, height: 700 });
  expect(await page.evaluate(() => window.writes)).toBe(1);
  // A squeezed window is not remembered.
  await resize(380, 250, 4);
  await page.clock.runFor(600);
  expect(JSON.parse(await stored())).toEqual({ width: 1100, height: 700 });
});
