// Playback and transport in browser mode with generated songs: loading, the column commands
// sent while playing, loops, the end of the song, rates, seeks and the refusals.
import { test, expect } from '@playwright/test';
import { audioFixture, fillEveryColumnAndRecord, openPageWithSong, recordPauseTime } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1600, height: 1000 } });

const playerTime = (page) => page.evaluate(() => AudioMod.getTime());
const isPlaying = (page) => page.evaluate(() => State.isPlaying);
const dialogText = (page) => page.locator('#messageModalContent').textContent();
// The drawn playhead in seconds of song (the band starts 140 px in, 200 px a second), the
// player's time and rate, read in a frame right after the page has drawn the playhead in it.
const playheadAndPlayer = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve({
  playhead: (Number(/translateX\(([\d.]+)px\)/.exec(document.getElementById('phWave').style.transform)[1]) - 140) / 200,
  time: AudioMod.getTime(),
  rate: AudioMod.getAudioElement().playbackRate,
}))));
// Generous: audio runs on the real clock, and a busy machine starts and moves it late.
const AUDIO_TIMEOUT = { timeout: 20000 };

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
    }));
    expect(shown.duration).toBeCloseTo(12.34, 2);
    expect(shown.columns).toBe(Math.ceil(shown.duration * 10));
    expect(shown.totalCols).toBe(shown.columns + 2);
    expect(shown).toMatchObject({ total: 'Total Time: 0:12.3', time: '0:00.0', editable: true, tip: 'Type time and Enter' });
    await page.waitForFunction(() => AudioMod.getSongSamples()?.durationSec > 12.3);
  });

  test('refusals: no audio file, a song without length, unsaved changes kept on Cancel', async ({ page }) => {
    await openPageWithSong(page, 'tone-3s.ogg');
    const columnsBefore = await page.evaluate(() => State.gridEls[0].length);
    // Counts the songs the page starts loading.
    await page.evaluate(() => {
      window.songLoads = 0;
      const loadFile = AudioMod.loadFile;
      AudioMod.loadFile = (...args) => {
        window.songLoads += 1;
        return loadFile(...args);
      };
    });
    const songLoads = () => page.evaluate(() => window.songLoads);

    await page.setInputFiles('#fileInput', { name: 'show.fountain', mimeType: 'application/json', buffer: Buffer.from('{}') });
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toBe('Please select an audio file');
    await page.locator('#messageModalButtons button').first().click();

    expect(await songLoads()).toBe(0);

    await page.setInputFiles('#fileInput', audioFixture('empty.wav'));
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toMatch(/^Error loading files: .*no playable length/);
    await page.locator('#messageModalButtons button').first().click();
    expect(await page.evaluate(() => State.gridEls[0].length)).toBe(columnsBefore);
    expect(await songLoads()).toBe(1);

    await page.evaluate(() => { State.hasUnsavedChanges = true; });
    await page.setInputFiles('#fileInput', audioFixture('tone-12.34s.wav'));
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dialogText(page)).toMatch(/unsaved changes/);
    await page.locator('#messageModalButtons button', { hasText: 'Cancel' }).click();
    // The answer is given in the click, so a load would have started by now.
    await expect(page.locator('#messageModal')).toBeHidden();
    expect(await songLoads()).toBe(1);
    expect(await page.evaluate(() => [State.gridEls[0].length, State.hasUnsavedChanges])).toEqual([columnsBefore, true]);
  });
});

test.describe('seeking', () => {
  test('typed times, End, nudges and limits land inside the grid', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    const label = page.locator('#timeLabel');
    const typeTime = async (text) => {
      await label.dblclick();
      await expect(label).toBeFocused();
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

test.describe('the time display', () => {
  test('a click plays or pauses; a double-click opens it for typing where the song stood', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await page.evaluate(() => seekTo(4));
    const label = page.locator('#timeLabel');
    const playing = () => page.evaluate(() => State.isPlaying);
    await label.click();
    await expect.poll(playing).toBe(true);
    await label.click();
    await expect.poll(playing).toBe(false);
    await page.evaluate(() => seekTo(4));
    await label.dblclick();
    await expect(label).toBeFocused();
    expect(await label.evaluate((element) => element.isContentEditable)).toBe(true);
    expect(await page.evaluate(() => ({ playing: State.isPlaying, paused: AudioMod.getAudioElement().paused, t: AudioMod.getTime() })))
      .toEqual({ playing: false, paused: true, t: 4 });
  });
});

test.describe('playing', () => {
  test('every column from the start to a pause arrives once, in order, and the playhead moves', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await fillEveryColumnAndRecord(page);
    const pauseTime = await recordPauseTime(page);
    await page.evaluate(() => seekTo(1.0));
    await page.keyboard.press('Space');
    await expect.poll(() => isPlaying(page)).toBe(true);
    // Playing from 1.0 s, the drawn playhead moves on past 2.0 s.
    await expect.poll(async () => (await playheadAndPlayer(page)).playhead, AUDIO_TIMEOUT).toBeGreaterThan(2.0);
    // P is ignored while playing.
    await page.keyboard.press('p');
    await page.keyboard.press('Space');
    const pausedAt = await pauseTime();
    const played = await page.evaluate(() => window.playedColumns);
    const last = Math.floor(pausedAt * 10);
    expect(last).toBeGreaterThanOrEqual(20);
    expect(played).toEqual(Array.from({ length: last - 10 + 1 }, (_, i) => 10 + i));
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
    // Two jumps back: the region's first column has come a third time.
    const starts = () => page.evaluate(() => window.playedColumns.filter((column) => column === 10).length);
    await expect.poll(starts, AUDIO_TIMEOUT).toBeGreaterThanOrEqual(3);
    await page.keyboard.press('l');
    expect(await isPlaying(page)).toBe(false);
    const played = await page.evaluate(() => window.playedColumns);
    const pass = Array.from({ length: 10 }, (_, i) => 10 + i);
    expect(played.slice(0, 21)).toEqual([...pass, ...pass, 10]);
    expect(Math.max(...played)).toBeLessThanOrEqual(19);
  });

  test('at the end of the song playback goes on from the start', async ({ page }) => {
    await openPageWithSong(page, 'tone-3s.ogg');
    await fillEveryColumnAndRecord(page);
    await page.evaluate(() => seekTo(2.0));
    await page.keyboard.press('Space');
    await expect.poll(() => page.evaluate(() => window.busRecords.includes('audio_ended')), AUDIO_TIMEOUT).toBe(true);
    await expect.poll(() => isPlaying(page)).toBe(true);
    // Columns played since the restart at column 0.
    const sinceRestart = () => page.evaluate(() => {
      const restart = window.playedColumns.indexOf(0);
      return restart < 0 ? 0 : window.playedColumns.length - restart;
    });
    await expect.poll(sinceRestart, AUDIO_TIMEOUT).toBeGreaterThanOrEqual(3);
    const played = await page.evaluate(() => window.playedColumns);
    const restart = played.indexOf(0);
    // The player gives the song's length, so the last column is whatever its grid ends with.
    const columns = await page.evaluate(() => State.gridEls[0].length);
    expect(played.slice(0, restart)).toEqual(Array.from({ length: columns - 20 }, (_, i) => 20 + i));
    expect(played.slice(restart, restart + 3)).toEqual([0, 1, 2]);
    await page.keyboard.press('Space');
  });

  test('rate 0.5 sets the player to half speed, and the playhead keeps to the song at each rate', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    // [rate chosen in the menu (none: the one at start), the player's rate]
    const cases = [[null, 1], ['0.5', 0.5], ['1', 1]];
    for (const [chosen, rate] of cases) {
      if (chosen) await page.evaluate((value) => document.querySelector(`#audioDropdown [data-rate="${value}"]`).click(), chosen);
      await page.evaluate(() => seekTo(0));
      await page.keyboard.press('Space');
      await expect.poll(() => isPlaying(page)).toBe(true);
      await expect.poll(() => playerTime(page), AUDIO_TIMEOUT).toBeGreaterThan(0.5);
      const shown = await playheadAndPlayer(page);
      await page.keyboard.press('Space');
      expect(shown.rate, `rate ${chosen}`).toBe(rate);
      expect(Math.abs(shown.playhead - shown.time), `rate ${chosen}: playhead ${shown.playhead} s, song ${shown.time} s`).toBeLessThan(0.1);
    }
  });
});
