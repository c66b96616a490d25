// Playback and transport in browser mode with generated songs: loading, the column commands
// sent while playing, loops, the end of the song, rates, seeks and the refusals.
import { test, expect } from '@playwright/test';
import { audioFixture, fillEveryColumnAndRecord, openPageWithSong } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1600, height: 1000 } });

const playerTime = (page) => page.evaluate(() => AudioMod.getTime());
const isPlaying = (page) => page.evaluate(() => State.isPlaying);
const dialogText = (page) => page.locator('#messageModalContent').textContent();

test.describe('loading a song', () => {
  test('the grid, total time and time display follow the song', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    const shown = await page.evaluate(() => ({
      columns: State.gridEls[0].length,
      totalCols: State.totalCols,
      duration: State.durationSec,
      total: document.getElementById('totalTimeLabel').textContent,
      time: document.getElementById('timeLabel').textContent,
      editable: document.getElementById('timeLabel').isContentEditable,
      tip: document.getElementById('timeLabel').title,
      decoded: AudioMod.getDecodedBuffer() !== null,
    }));
    expect(shown.duration).toBeCloseTo(12.34, 2);
    expect(shown.columns).toBe(Math.ceil(shown.duration * 10));
    expect(shown.totalCols).toBe(shown.columns + 2);
    expect(shown).toMatchObject({ total: 'Total Time: 0:12.3', time: '0:00.0', editable: true, tip: 'Type time and Enter', decoded: true });
  });

  test('refusals: no audio file, a song without length, unsaved changes kept on Cancel', async ({ page }) => {
    await openPageWithSong(page, 'tone-3s.ogg');
    const columnsBefore = await page.evaluate(() => State.gridEls[0].length);

    await page.setInputFiles('#fileInput', { name: 'show.fountain', mimeType: 'application/json', buffer: Buffer.from('{}') });
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toBe('Please select an audio file');
    await page.locator('#messageModalButtons button').first().click();

    await page.setInputFiles('#fileInput', audioFixture('empty.wav'));
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toMatch(/^Error loading files: .*no playable length/);
    await page.locator('#messageModalButtons button').first().click();
    expect(await page.evaluate(() => State.gridEls[0].length)).toBe(columnsBefore);

    await page.evaluate(() => { State.hasUnsavedChanges = true; });
    await page.setInputFiles('#fileInput', audioFixture('tone-12.34s.wav'));
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toMatch(/unsaved changes/);
    await page.locator('#messageModalButtons button', { hasText: 'Cancel' }).click();
    await page.waitForTimeout(300);
    expect(await page.evaluate(() => [State.gridEls[0].length, State.hasUnsavedChanges])).toEqual([columnsBefore, true]);
  });
});

test.describe('seeking', () => {
  test('typed times, End, nudges and limits land inside the grid', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    const label = page.locator('#timeLabel');
    const typeTime = async (text) => {
      await label.click();
      await label.evaluate((element, value) => { element.textContent = value; }, text);
      await label.press('Enter');
      return playerTime(page);
    };
    expect(await typeTime('0:05.3')).toBeCloseTo(5.3, 3);
    expect(await typeTime('7')).toBeCloseTo(7, 3);
    expect(await typeTime('1:75')).toBeCloseTo(7, 3);
    expect(await typeTime('1:00')).toBeCloseTo(12.34, 2);
    await page.evaluate(() => seekTo(-3));
    expect(await playerTime(page)).toBe(0);
    await page.locator('#toEnd').click();
    const end = await page.evaluate(() => ({ t: AudioMod.getTime(), columns: State.gridEls[0].length }));
    expect(Math.floor(end.t * 10)).toBeLessThan(end.columns);
    await page.evaluate(() => seekTo(1.24));
    await page.keyboard.press('ArrowRight');
    expect(await playerTime(page)).toBeCloseTo(1.3, 5);
    await page.keyboard.press('ArrowRight');
    expect(await playerTime(page)).toBeCloseTo(1.4, 5);
    await page.evaluate(() => seekTo(0.04));
    await page.keyboard.press('ArrowLeft');
    expect(await playerTime(page)).toBe(0);
    expect(await label.textContent()).toBe('0:00.0');
  });
});

test.describe('playing', () => {
  test('every column from the start to a pause arrives once, in order, and the playhead moves', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await fillEveryColumnAndRecord(page);
    await page.evaluate(() => seekTo(1.0));
    await page.keyboard.press('Space');
    await expect.poll(() => isPlaying(page)).toBe(true);
    await page.waitForTimeout(2500);
    const moving = await page.evaluate(() => document.getElementById('phWave').style.transform);
    // P is ignored while playing.
    await page.keyboard.press('p');
    await page.keyboard.press('Space');
    const pausedAt = await playerTime(page);
    const played = await page.evaluate(() => window.playedColumns);
    const last = Math.floor(pausedAt * 10);
    expect(played).toEqual(Array.from({ length: last - 10 + 1 }, (_, i) => 10 + i));
    expect(Number(/translateX\(([\d.]+)px\)/.exec(moving)[1])).toBeGreaterThan(140 + 200 * 1.5);
    expect(await page.evaluate(() => window.busRecords.includes('stop_playback'))).toBe(true);
    // Edit mode: 150 ms later the playhead returns to the last edited column (the seek to 1.0 s).
    await expect.poll(() => playerTime(page)).toBeCloseTo(1.0, 3);
  });

  test('a loop region repeats its columns on every pass', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await fillEveryColumnAndRecord(page);
    const band = await page.locator('#waveBand').boundingBox();
    const xOf = (t) => band.x + 140 + 200 * t;
    await page.keyboard.down('Shift');
    await page.mouse.move(xOf(1.0), band.y + 20);
    await page.mouse.down();
    await page.mouse.move(xOf(1.5), band.y + 20, { steps: 4 });
    await page.mouse.move(xOf(2.0), band.y + 20, { steps: 4 });
    await page.mouse.up();
    await page.keyboard.up('Shift');
    await page.keyboard.press('l');
    await expect.poll(() => isPlaying(page)).toBe(true);
    await page.waitForTimeout(2600);
    await page.keyboard.press('l');
    expect(await isPlaying(page)).toBe(false);
    const played = await page.evaluate(() => window.playedColumns);
    const pass = Array.from({ length: 10 }, (_, i) => 10 + i);
    expect(played.slice(0, 20)).toEqual([...pass, ...pass]);
    expect(Math.max(...played)).toBeLessThanOrEqual(19);
  });

  test('at the end of the song playback goes on from the start', async ({ page }) => {
    await openPageWithSong(page, 'tone-3s.ogg');
    await fillEveryColumnAndRecord(page);
    await page.evaluate(() => seekTo(2.0));
    await page.keyboard.press('Space');
    await expect.poll(() => page.evaluate(() => window.busRecords.includes('audio_ended')), { timeout: 5000 }).toBe(true);
    await expect.poll(() => isPlaying(page)).toBe(true);
    await page.waitForTimeout(400);
    const played = await page.evaluate(() => window.playedColumns);
    const restart = played.indexOf(0);
    expect(played.slice(0, restart)).toEqual(Array.from({ length: 10 }, (_, i) => 20 + i));
    expect(played.slice(restart, restart + 3)).toEqual([0, 1, 2]);
    await page.keyboard.press('Space');
  });

  test('rate 0.5 halves the speed of the song and the playhead', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    const advance = async () => {
      await page.evaluate(() => seekTo(0));
      await page.keyboard.press('Space');
      await expect.poll(() => isPlaying(page)).toBe(true);
      const start = await page.evaluate(() => [AudioMod.getTime(), performance.now()]);
      await page.waitForTimeout(1500);
      const end = await page.evaluate(() => [AudioMod.getTime(), performance.now(), document.getElementById('phWave').style.transform]);
      await page.keyboard.press('Space');
      return { speed: (end[0] - start[0]) / ((end[1] - start[1]) / 1000), playheadX: Number(/translateX\(([\d.]+)px\)/.exec(end[2])[1]) - 140, time: end[0] };
    };
    const normal = await advance();
    await page.evaluate(() => document.querySelector('#audioDropdown [data-rate="0.5"]').click());
    const half = await advance();
    expect(half.speed / normal.speed).toBeGreaterThan(0.4);
    expect(half.speed / normal.speed).toBeLessThan(0.6);
    expect(Math.abs(half.playheadX / 200 - half.time)).toBeLessThan(0.1);
  });
});
