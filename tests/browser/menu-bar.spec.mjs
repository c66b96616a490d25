import { test, expect } from '@playwright/test';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { audioFixture } from './audio-fixtures.mjs';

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
  // An item is enabled exactly when its action may run.
  const states = await page.evaluate(async () => {
    const { isActionEnabled } = await import('/core/actions.js');
    return [...document.querySelectorAll('#menuBar [data-action]')]
      .map((item) => [item.id, item.disabled, !isActionEnabled(item.dataset.action)]);
  });
  expect(states.length).toBe(28);
  for (const [id, disabled, refused] of states) expect(disabled, id).toBe(refused);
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
  // It ends by playing a song, which takes a while on a busy machine.
  test.slow();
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
  // Q closes it from the slider too.
  await page.keyboard.press('q');
  await slide(-2.25);
  await page.keyboard.press('q');
  await expect(dialog).toBeHidden();
  expect(await offset()).toBe(5);

  // While playing, the playheads are drawn at the song's time plus the saved offset.
  await page.setInputFiles('#fileInput', audioFixture('tone-12.34s.wav'));
  await page.waitForFunction(() => AudioMod.getDuration() > 12);
  await page.click('#messageModalButtons button');
  await page.keyboard.press('Space');
  const lead = await page.evaluate(async () => {
    const { onPlaybackFrame } = await import('/editor/playback/playback.js');
    return new Promise((settle) => {
      const stop = onPlaybackFrame(({ audioTime, drawnTime }) => {
        if (audioTime <= 0) return;
        stop();
        settle(drawnTime - audioTime);
      });
    });
  });
  await page.keyboard.press('Space');
  expect(lead).toBeGreaterThan(4.8);
  expect(lead).toBeLessThan(5.2);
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

test('training: the strip, the current lesson loaded unplayed, a click plays from 2 s, Ctrl+click marks, closing pauses',
  async ({ page, context }) => {
    // Making the video and playing it take a while on a busy machine.
    test.slow();
    // A 4-second video stands in for every lesson on the video server.
    const folder = await mkdtemp(join(tmpdir(), 'tq5-training-'));
    const videoFile = join(folder, 'lesson.webm');
    await promisify(execFile)('ffmpeg', ['-loglevel', 'error', '-f', 'lavfi', '-i', 'testsrc=duration=4:size=160x90:rate=10',
      '-c:v', 'libvpx', videoFile]);
    const video = await readFile(videoFile);
    await rm(folder, { recursive: true, force: true });
    const requested = [];
    await context.route('https://videos.test/video/**', (route) => {
      requested.push(decodeURIComponent(new URL(route.request().url()).pathname));
      // Byte ranges, as a video server answers them, so the player can seek.
      const [, from, to] = /bytes=(\d+)-(\d*)/.exec(route.request().headers().range ?? '') ?? [];
      if (from === undefined) return route.fulfill({ contentType: 'video/webm', headers: { 'Accept-Ranges': 'bytes' }, body: video });
      const end = to ? Number(to) : video.length - 1;
      return route.fulfill({
        status: 206, contentType: 'video/webm', body: video.subarray(Number(from), end + 1),
        headers: { 'Accept-Ranges': 'bytes', 'Content-Range': `bytes ${from}-${end}/${video.length}` },
      });
    });
    await context.route('https://tq5.test/download', (route) => route.fulfill({ contentType: 'text/html', body: 'download' }));
    await page.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', 'yes');
      localStorage.setItem('training.videoServer', 'https://videos.test');
      localStorage.setItem('training.downloadPage', 'https://tq5.test/download');
      localStorage.setItem('currentTrainingLesson', '3');
      localStorage.setItem('watchedLessons', '[1]');
    });
    await openEditor(page);
    await page.click('#trainingMenuBtn');
    const thumbs = page.locator('#trainingStrip .training-thumb');
    const player = page.locator('#trainingVideo');
    const stored = () => page.evaluate(() => [localStorage.getItem('currentTrainingLesson'), localStorage.getItem('watchedLessons')]);
    const playerState = () => player.evaluate((v) => ({ src: v.getAttribute('src'), paused: v.paused, at: v.currentTime }));
    await expect(thumbs).toHaveCount(25);
    await expect(thumbs.nth(3)).toHaveText('Lesson 4Markers');
    await expect(thumbs.nth(3)).toHaveClass(/current/);
    await expect(thumbs.nth(1)).toHaveClass(/watched/);
    await expect(thumbs.nth(24)).toHaveClass(/download/);
    await expect(page.locator('#trainingLessonTitle')).toHaveText('Markers');
    expect(await playerState()).toMatchObject({ src: 'https://videos.test/video/Lesson_4.mp4', paused: true, at: 0 });
    // The strip's arrows: back is off at the start, on once the strip has moved.
    await expect(page.locator('#trainingStripBack')).toBeDisabled();
    await page.click('#trainingStripForward');
    await expect(page.locator('#trainingStripBack')).toBeEnabled();

    await thumbs.nth(0).click();
    await expect(page.locator('#trainingLessonTitle')).toHaveText('Welcome To TQ5');
    await expect.poll(async () => (await playerState()).paused).toBe(false);
    expect((await playerState()).at).toBeGreaterThanOrEqual(2);
    expect(requested).toContain('/video/Lesson_ 1.mp4');
    await thumbs.nth(5).click({ modifiers: ['Control'] });
    expect(await stored()).toEqual(['0', '[1,5]']);
    await expect(thumbs.nth(5)).toHaveClass(/watched/);
    await expect(thumbs.nth(0)).toHaveClass(/current/);


    await page.locator('#trainingWindow .info-dialog-close').click();
    await expect(page.locator('#trainingOverlay')).toBeHidden();
    expect((await playerState()).paused).toBe(true);
    await page.click('#trainingMenuBtn');
    expect(await playerState()).toMatchObject({ src: 'https://videos.test/video/Lesson_%201.mp4', paused: true });

    const opened = context.waitForEvent('page');
    await thumbs.nth(24).click();
    const downloadPage = await opened;
    await downloadPage.waitForLoadState();
    expect(downloadPage.url()).toBe('https://tq5.test/download');
    expect(await stored()).toEqual(['0', '[1,5]']);
    await page.click('#trainingOverlay', { position: { x: 5, y: 5 } });
    await expect(page.locator('#trainingOverlay')).toBeHidden();
  });
