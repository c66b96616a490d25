// Markers and the beat detection dialog as the user meets them: M, double-click, dragging,
// Shift+press on a marker, right-click, previous/next, Shift+B and the View menu's hiding, saving
// and loading; the dialog with its methods, messages, progress and Cancel.
import { test, expect } from '@playwright/test';
import { monoWav } from './audio-fixtures.mjs';

const SONG_SEC = 10;

// Tall enough that both bands are in sight under the simulator.
test.use({ viewport: { width: 1400, height: 1000 } });

// A mono 16-bit WAV with a 10 ms 1 kHz click every 0.5 s from 0.5 s on (120 BPM).
function clickTrackWav(seconds, rate = 8000) {
  const samples = new Float32Array(Math.round(seconds * rate));
  const burst = Math.round(0.01 * rate);
  for (let beat = 0.5; beat < seconds - 0.1; beat += 0.5) {
    const at = Math.round(beat * rate);
    for (let i = 0; i < burst; i += 1) samples[at + i] = 0.8 * Math.sin((2 * Math.PI * 1000 * i) / rate);
  }
  return monoWav(samples, rate);
}

const messageText = (page) => page.locator('#messageModalContent .message-text');
async function dismissMessage(page) {
  await page.locator('#messageModalButtons button').first().click();
  await expect(page.locator('#messageModal')).toBeHidden();
}

async function openEditor(page) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
}

async function openSong(page) {
  await openEditor(page);
  await page.setInputFiles('#fileInput', { name: 'clicks.wav', mimeType: 'audio/wav', buffer: clickTrackWav(SONG_SEC) });
  await expect(messageText(page)).toHaveText('Audio file loaded: clicks.wav');
  await dismissMessage(page);
  await page.waitForFunction(() => window.AudioMod.getSongSamples() !== null);
}

const markerLines = (page) => page.locator('#waveInner .marker');
const markerList = (page) => page.evaluate(async () => {
  const { useService } = await import('./core/services.js');
  return useService('markers').list().map(({ time, type }) => [Math.round(time * 1000) / 1000, type]);
});
const seekTo = (page, t) => page.evaluate((time) => window.seekTo(time, false), t);
const playerTime = (page) => page.evaluate(() => Math.round(window.AudioMod.getTime() * 1000) / 1000);

// The page position of time t on the waveform band (the band scrolled to its start).
async function bandPoint(page, t, band = '#waveBand') {
  const box = await page.locator(band).boundingBox();
  return { x: box.x + 140 + 200 * t, y: box.y + box.height / 2 };
}

test.describe('marker gestures', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => localStorage.removeItem('markerDefaultColor'));
    await openSong(page);
  });

  test('M drops a marker of the default colour at the current time, with its tooltip', async ({ page }) => {
    await seekTo(page, 1.5);
    await page.keyboard.press('m');
    await expect(markerLines(page)).toHaveCount(1);
    const line = markerLines(page).first();
    await expect(line).toHaveClass(/marker-green/);
    await expect(line).toHaveAttribute('title', 'Marker @ 0:01.5');
    const box = await line.boundingBox();
    expect(Math.round(box.x - (await bandPoint(page, 0)).x + 140)).toBe(440);
    expect(box.width).toBe(4);
    expect(await page.evaluate(() => window.State.hasUnsavedChanges)).toBe(true);
  });

  test('a double-click on either band drops a marker at the clicked time', async ({ page }) => {
    const wave = await bandPoint(page, 1);
    await page.mouse.dblclick(wave.x, wave.y);
    expect(await markerList(page)).toEqual([[1, 'green']]);
    // Its clicks also seek there.
    expect(await playerTime(page)).toBe(1);
    // From 2 s on the first click scrolls the band; the marker still goes where it was clicked.
    const ticks = await bandPoint(page, 3, '#markerBand');
    await page.mouse.dblclick(ticks.x, ticks.y);
    expect(await markerList(page)).toEqual([[1, 'green'], [3, 'green']]);
    expect(await page.evaluate(() => document.getElementById('waveBand').scrollLeft)).toBeGreaterThan(0);
  });

  test('Shift+press on a marker moves the default colour on and leaves the marker as it is', async ({ page }) => {
    await page.evaluate(() => localStorage.setItem('markerDefaultColor', 'yellow'));
    await seekTo(page, 1);
    await page.keyboard.press('m');
    await expect(markerLines(page).first()).toHaveClass(/marker-yellow/);
    // The playhead stands over the new marker and takes the pointer there: move it away.
    await seekTo(page, 3);
    const at = await bandPoint(page, 1);
    await page.keyboard.down('Shift');
    await page.mouse.click(at.x + 2, at.y);
    await page.keyboard.up('Shift');
    expect(await page.evaluate(() => localStorage.getItem('markerDefaultColor'))).toBe('red');
    await expect(markerLines(page).first()).toHaveClass(/marker-yellow/);
    // No loop region was started by the Shift+press.
    await expect(page.locator('.loop-region:visible')).toHaveCount(0);
    await seekTo(page, 2);
    await page.keyboard.press('m');
    expect(await markerList(page)).toEqual([[1, 'yellow'], [2, 'red']]);
    expect(await playerTime(page)).toBe(2);
  });

  test('dragging a marker moves it without seeking; it stops at time 0; right-click removes it', async ({ page }) => {
    await seekTo(page, 1);
    await page.keyboard.press('m');
    await seekTo(page, 4);
    const from = await bandPoint(page, 1);
    await page.mouse.move(from.x + 2, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 52, from.y, { steps: 4 });
    await page.mouse.move(from.x + 102, from.y, { steps: 4 });
    await page.mouse.up();
    expect(await markerList(page)).toEqual([[1.5, 'green']]);
    await expect(markerLines(page).first()).toHaveAttribute('title', 'Marker @ 0:01.5');
    expect(await playerTime(page)).toBe(4);

    const again = await bandPoint(page, 1.5);
    await page.mouse.move(again.x + 2, again.y);
    await page.mouse.down();
    await page.mouse.move(again.x - 600, again.y, { steps: 5 });
    await page.mouse.up();
    expect(await markerList(page)).toEqual([[0, 'green']]);

    const atZero = await bandPoint(page, 0);
    await page.mouse.click(atZero.x + 2, atZero.y, { button: 'right' });
    await expect(markerLines(page)).toHaveCount(0);
    expect(await markerList(page)).toEqual([]);
  });

  test('a click on a marker without moving seeks there like any band click', async ({ page }) => {
    await seekTo(page, 2);
    await page.keyboard.press('m');
    await seekTo(page, 5);
    const at = await bandPoint(page, 2);
    await page.mouse.click(at.x + 1, at.y);
    expect(await playerTime(page)).toBe(2.005);
    expect(await markerList(page)).toEqual([[2, 'green']]);
  });

  test('previous and next marker jump between markers', async ({ page }) => {
    for (const t of [1, 3, 6]) {
      await seekTo(page, t);
      await page.keyboard.press('m');
    }
    await seekTo(page, 3);
    await page.locator('#nextMarker').click();
    expect(await playerTime(page)).toBe(6);
    await page.locator('#nextMarker').click();
    expect(await playerTime(page)).toBe(6);
    await page.locator('#prevMarker').click();
    expect(await playerTime(page)).toBe(3);
    await page.locator('#prevMarker').click();
    expect(await playerTime(page)).toBe(1);
  });

  test('Shift+Left takes the column the playhead is in by floor(t × 10), like every other time', async ({ page }) => {
    await page.evaluate(async () => {
      const { Water } = await import('./document/water-levels.js');
      const { cellForEdit } = await import('./document/cell-edit.js');
      const ring = window.findRowByLabel('Ring 1 -> A');
      Water.set(cellForEdit(ring, 5), 2);
      Water.set(cellForEdit(ring, 12), 3);
    });
    // 1.26 s is in column 12: the edit before it is column 5, not column 12 itself.
    await seekTo(page, 1.26);
    await page.keyboard.press('Shift+ArrowLeft');
    expect(await playerTime(page)).toBe(0.5);
  });

  test('Shift+B hides and shows beat and lyric markers; the View menu hides every marker', async ({ page }) => {
    await page.evaluate(async () => {
      const { useService } = await import('./core/services.js');
      useService('markers').replace([{ time: 1, type: 'green' }, { time: 2, type: 'orange' }, { time: 3, type: 'lrc' }]);
    });
    await expect(markerLines(page)).toHaveCount(3);
    await page.keyboard.press('Shift+B');
    await expect(page.locator('#waveInner .marker:visible')).toHaveCount(1);
    await expect(page.locator('#waveInner .marker:visible')).toHaveClass(/marker-green/);
    await page.keyboard.press('Shift+B');
    await expect(page.locator('#waveInner .marker:visible')).toHaveCount(3);
    await page.evaluate(() => window.postMessage({ type: 'update_view_state', viewState: { beatMarkers: false } }, '*'));
    await expect(page.locator('#waveInner .marker:visible')).toHaveCount(0);
    await page.evaluate(() => window.postMessage({ type: 'update_view_state', viewState: { beatMarkers: true } }, '*'));
    await expect(page.locator('#waveInner .marker:visible')).toHaveCount(3);
  });

  test('of an hour of beats only those near the view are drawn; scrolling draws the others', async ({ page }) => {
    await page.evaluate(async () => {
      const { rebuildGrid } = await import('./app/editor-start.js');
      const { useService } = await import('./core/services.js');
      rebuildGrid(3600);
      useService('markers').addMany(Array.from({ length: 10000 }, (_, i) => ({ time: i * 0.36, type: 'orange', bpm: 167 })));
    });
    const drawnTimes = () => page.locator('#waveInner .marker').evaluateAll((lines) => lines.map((line) => Number(line.dataset.time)));
    const before = await drawnTimes();
    expect(before.length).toBeGreaterThan(5);
    expect(before.length).toBeLessThan(100);
    expect(Math.max(...before)).toBeLessThan(30);
    await page.evaluate(() => { document.getElementById('waveBand').scrollLeft = 140 + 200 * 1000; });
    await expect.poll(async () => (await drawnTimes()).filter((t) => t >= 1000 && t <= 1003).length).toBeGreaterThan(5);
    expect((await drawnTimes()).some((t) => t < 30)).toBe(false);
    expect(await page.evaluate(async () => (await import('./core/services.js')).useService('markers').list().length)).toBe(10000);
  });

  test('markers are saved with the show and drawn again when it is loaded; a new song has none', async ({ page }) => {
    await seekTo(page, 1.2);
    await page.keyboard.press('m');
    const saved = await page.evaluate(() => window.generateFountainData().markers);
    expect(saved).toEqual([{ time: 1.2, type: 'green' }]);
    await page.evaluate(async (markers) => {
      const document = { ...window.generateFountainData(), markers };
      await window.loadFountainData(document).settled;
    }, [2.5, { time: 4, type: 'orange' }, { time: 5, type: 'red' }]);
    expect(await markerList(page)).toEqual([[2.5, 'green'], [4, 'orange'], [5, 'red']]);
    await expect(markerLines(page)).toHaveCount(3);
    await expect(markerLines(page).nth(1)).toHaveAttribute('title', 'Beat @ 0:04.0');
    await page.setInputFiles('#fileInput', { name: 'other.wav', mimeType: 'audio/wav', buffer: clickTrackWav(4) });
    await dismissMessage(page);
    await expect(markerLines(page)).toHaveCount(0);
  });
});

test.describe('the beat detection dialog', () => {
  test('without a decoded song it only says why', async ({ page }) => {
    await openEditor(page);
    await page.keyboard.press('b');
    await expect(messageText(page)).toHaveText('Beat detection requires full audio decoding, which is disabled for files over 50 MB.');
    await dismissMessage(page);
    await expect(page.locator('#beatDetectionDialog')).toHaveCount(0);
  });

  test('the methods show their controls; Cancel and Escape close it; opening again replaces it', async ({ page }) => {
    await openSong(page);
    await page.keyboard.press('b');
    const dialog = page.locator('#beatDetectionDialog');
    await expect(dialog.locator('h2')).toHaveText('Beat Detection');
    const method = dialog.locator('select[name="method"]');
    await expect(method.locator('option')).toHaveText(['Peak Picking (Energy Bands)', 'Vocal Changes', 'Lyrics File (LRC/TXT)']);
    await expect(dialog.locator('select[name="band"] option')).toHaveText([
      'Overall (Full Spectrum)', 'Bass (20-250 Hz)', 'Mid (250-2000 Hz)', 'Treble (2000-20000 Hz)']);
    await expect(dialog.locator('input[name="sensitivity"]')).toHaveValue('6');
    await expect(dialog.getByText('Less Beats')).toBeVisible();
    await expect(dialog.getByText('More Beats')).toBeVisible();
    await expect(dialog.getByText('Upload Lyrics File:')).toBeHidden();
    await method.selectOption('lyrics');
    await expect(dialog.getByText('Upload Lyrics File:')).toBeVisible();
    await expect(dialog.getByText('Supports LRC format with timestamps: [00:12.34]')).toBeVisible();
    await expect(dialog.getByText('Frequency Focus:')).toBeHidden();
    await expect(dialog.getByText('Sensitivity:')).toBeHidden();
    await method.selectOption('vocal');
    await expect(dialog.getByText('Frequency Focus:')).toBeHidden();
    await page.getByRole('button', { name: 'Cancel' }).click();
    await expect(dialog).toHaveCount(0);

    await page.locator('#audioMenuBtn').hover();
    await page.locator('#audioDropdown').getByText('Beat Detection').click();
    await expect(dialog).toHaveCount(1);
    await page.evaluate(async () => (await import('./editor/markers/beat-detection-dialog.js')).showBeatDetectionDialog());
    await expect(dialog).toHaveCount(1);
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);
  });

  test('energy detection places beat markers and reports the tempo; Clear Markers keeps hand markers', async ({ page }) => {
    await openSong(page);
    await seekTo(page, 0.2);
    await page.keyboard.press('m');
    await page.keyboard.press('b');
    await page.getByRole('button', { name: 'Detect Beats' }).click();
    await expect(messageText(page)).toHaveText('Placed 19 beat markers (estimated 120 BPM).');
    await dismissMessage(page);
    await expect(page.locator('#waveInner .marker-orange')).toHaveCount(19);
    await expect(page.locator('#waveInner .marker-orange').first()).toHaveAttribute('title', 'Beat @ 0:00.5 (120 BPM)');
    await expect(page.locator('#analysisProgress')).toHaveCount(0);

    await page.keyboard.press('b');
    await page.getByRole('button', { name: 'Clear Markers' }).click();
    await expect(messageText(page)).toHaveText('All beat markers cleared.');
    await dismissMessage(page);
    expect(await markerList(page)).toEqual([[0.2, 'green']]);
  });

  test('the lyrics method: a file is needed; its lines become lyric markers and notes', async ({ page }) => {
    await openSong(page);
    await page.keyboard.press('b');
    const dialog = page.locator('#beatDetectionDialog');
    await dialog.locator('select[name="method"]').selectOption('lyrics');
    await page.getByRole('button', { name: 'Detect Beats' }).click();
    await expect(messageText(page)).toHaveText('Please select a lyrics file.');
    await dismissMessage(page);
    await expect(dialog).toHaveCount(1);
    const lrc = '[ar:Tester]\n[00:03.50]Hello\n[00:01.00]First line\n[00:30.00]Too late\n';
    await dialog.locator('input[type="file"]').setInputFiles({ name: 'song.lrc', mimeType: 'text/plain', buffer: Buffer.from(lrc) });
    await page.getByRole('button', { name: 'Detect Beats' }).click();
    await expect(messageText(page)).toHaveText('Placed 2 lyric markers from file.\n\n'
      + '1 lyric line lies past the end of the song (from 0:31.0) and was not placed.');
    await dismissMessage(page);
    await expect(dialog).toHaveCount(0);
    expect(await markerList(page)).toEqual([[2, 'lrc'], [4.5, 'lrc']]);
    await expect(page.locator('#waveInner .marker-lrc').last()).toHaveAttribute('title', 'Lyric @ 0:04.5: Hello');
    const header = page.locator(`.grid-row[data-row="${await page.evaluate(() => window.findRowByLabel('WATER | Notes'))}"] .cell[data-col="45"]`);
    await expect(header).toHaveText('✏️');
    await expect(header).toHaveAttribute('title', 'Hello');
  });

  test('a long analysis shows its progress and Cancel stops it without touching the markers', async ({ page }) => {
    await openSong(page);
    // The samples of a 20-minute song in place of the short one's.
    await page.evaluate(async () => {
      const { songSamplesOfBuffer } = await import('./document/song-samples.js');
      const rate = 44100;
      const buffer = new AudioBuffer({ length: 20 * 60 * rate, sampleRate: rate, numberOfChannels: 1 });
      const samples = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i += 22050) samples[i] = 0.9;
      const song = songSamplesOfBuffer(buffer);
      window.AudioMod.getSongSamples = () => song;
    });
    await page.keyboard.press('b');
    await page.locator('select[name="method"]').selectOption('vocal');
    await page.getByRole('button', { name: 'Detect Beats' }).click();
    const progress = page.locator('#analysisProgress');
    await expect(progress).toContainText('Detecting vocal changes…');
    await progress.getByRole('button', { name: 'Cancel' }).click();
    await expect(progress).toHaveCount(0);
    expect(await page.evaluate(async () => (await import('./editor/markers/beat-detection-dialog.js')).isBeatDetectionRunning()))
      .toBe(false);
    await expect(page.locator('#messageModal')).toBeHidden();
    expect(await markerList(page)).toEqual([]);
  });
});
