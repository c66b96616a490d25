// A real song, not a tone: an MP3 of Debian's asc-music package (installed by scripts/setup)
// is opened in the page, and its duration, grid, waveform and a second of playback checked.
import { existsSync } from 'node:fs';
import { test, expect } from '@playwright/test';
import { fillEveryColumnAndRecord, openPageWithSongAt, recordPauseTime } from './audio-fixtures.mjs';
import { mp3DurationSec } from './mp3-frames.mjs';

const SONG = '/usr/share/games/asc/music/machine_wars.mp3';

test.use({ viewport: { width: 1600, height: 1000 } });

test.describe('a real song from the asc-music package', () => {
  test.skip(!existsSync(SONG), `the Debian package asc-music is not installed (${SONG} is missing); scripts/setup installs it`);

  test('opens with the right length and a drawn waveform, and a second of it plays its columns', async ({ page }) => {
    test.setTimeout(60000);
    await openPageWithSongAt(page, SONG);
    const expectedSec = mp3DurationSec(SONG);
    const loaded = await page.evaluate(() => ({
      duration: State.durationSec,
      columns: State.gridEls[0].length,
      total: document.getElementById('totalTimeLabel').textContent,
    }));
    await page.waitForFunction(() => AudioMod.getSongSamples() !== null);
    expect(Math.abs(loaded.duration - expectedSec)).toBeLessThan(0.15);
    expect(loaded.columns).toBe(Math.ceil(loaded.duration * 10));
    const minutes = Math.floor(Math.round(loaded.duration * 10) / 600);
    expect(loaded.total).toMatch(new RegExp(`^Total Time: ${minutes}:\\d\\d\\.\\d$`));

    // The drawn waveform follows the music: the height of the drawn line per pixel column
    // varies widely (a tone or a flat line would not).
    const columnHeights = () => page.evaluate(() => {
      const canvas = document.getElementById('wave');
      const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      const columnHeights = [];
      for (let x = 0; x < width; x += 1) {
        let drawn = 0;
        for (let y = 0; y < height; y += 1) {
          const at = (y * width + x) * 4;
          if (data[at + 2] > 180 && data[at] < 160) drawn += 1;
        }
        columnHeights.push(drawn);
      }
      return columnHeights.sort((a, b) => a - b);
    });
    // The waveform is drawn once its figures arrive.
    const quantile = (heights, q) => heights[Math.floor(q * (heights.length - 1))];
    await expect.poll(async () => quantile(await columnHeights(), 0.99), { timeout: 20000 }).toBeGreaterThan(25);
    const heights = await columnHeights();
    expect(quantile(heights, 0.9) - quantile(heights, 0.1)).toBeGreaterThan(8);

    await fillEveryColumnAndRecord(page);
    const pauseTime = await recordPauseTime(page);
    await page.evaluate(() => seekTo(60));
    await page.keyboard.press('Space');
    await expect.poll(() => page.evaluate(() => State.isPlaying)).toBe(true);
    // A second of song: ten columns from 60.0 s (a busy machine may take longer to play it).
    await expect.poll(() => page.evaluate(() => window.playedColumns.length), { timeout: 20000 }).toBeGreaterThanOrEqual(10);
    await page.keyboard.press('Space');
    const pausedAt = await pauseTime();
    const played = await page.evaluate(() => window.playedColumns);
    const last = Math.floor(pausedAt * 10);
    expect(last).toBeGreaterThanOrEqual(609);
    expect(played).toEqual(Array.from({ length: last - 600 + 1 }, (_, i) => 600 + i));
  });
});
