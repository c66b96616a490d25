import { test, expect } from '@playwright/test';
import { wavePixels } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1600, height: 1100 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => document.getElementById('ticks')?.dataset.originX !== undefined);
});

const scrollPositions = (page) => page.evaluate(() => ({
  wave: document.getElementById('waveBand').scrollLeft,
  ticks: document.getElementById('markerBand').scrollLeft,
  grid: document.getElementById('gridArea').scrollLeft,
  tickOrigin: Number(document.getElementById('ticks').dataset.originX),
}));

// Waits until the three strips stand at one position and answers it.
async function settledPosition(page) {
  await expect.poll(async () => {
    const { wave, ticks, grid } = await scrollPositions(page);
    return wave === ticks && ticks === grid;
  }).toBe(true);
  return scrollPositions(page);
}

// Rebuilds the grid and bands for a song of the given length, as a song load does.
const loadSongOfLength = (page, seconds) => page.evaluate(async (durationSec) => {
  const { rebuildGrid } = await import('./app/editor-start.js');
  rebuildGrid(durationSec);
}, seconds);

async function dragThumb(page, dx) {
  const thumb = page.locator('.virtual-scrollbar-thumb');
  const box = await thumb.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + dx / 2, box.y + box.height / 2, { steps: 3 });
  await page.mouse.move(box.x + box.width / 2 + dx, box.y + box.height / 2, { steps: 3 });
  await page.mouse.up();
}

test.describe('the bands and the grid scroll as one', () => {
  test('through the virtual scrollbar, the grid and the wheel over a band', async ({ page }) => {
    await loadSongOfLength(page, 300);
    const routes = [
      ['virtual scrollbar', () => dragThumb(page, 400)],
      ['wheel over the grid', async () => {
        const grid = await page.locator('#gridArea').boundingBox();
        await page.mouse.move(grid.x + 600, grid.y + 100);
        await page.mouse.wheel(1500, 0);
      }],
      ['wheel over the waveform band', async () => {
        const band = await page.locator('#waveBand').boundingBox();
        await page.mouse.move(band.x + 600, band.y + 20);
        await page.mouse.wheel(-2200, 0);
      }],
      ['wheel over the tick band', async () => {
        const band = await page.locator('#markerBand').boundingBox();
        await page.mouse.move(band.x + 600, band.y + 10);
        await page.mouse.wheel(700, 0);
      }],
    ];
    let previous = (await scrollPositions(page)).grid;
    for (const [route, scroll] of routes) {
      await scroll();
      await expect.poll(async () => (await scrollPositions(page)).grid, { message: route }).not.toBe(previous);
      const settled = await settledPosition(page);
      expect(settled.tickOrigin, `${route}: the tick canvas covers the span in sight`).toBe(Math.max(0, Math.floor(settled.ticks - 140)));
      previous = settled.grid;
    }
  });

  test('the virtual scrollbar thumb follows the grid and a drag to the end reaches it', async ({ page }) => {
    await loadSongOfLength(page, 120);
    const thumbLeft = () => page.locator('.virtual-scrollbar-thumb').evaluate((thumb) => new DOMMatrix(getComputedStyle(thumb).transform).m41);
    expect(await thumbLeft()).toBe(0);
    await page.evaluate(() => { document.getElementById('gridArea').scrollLeft = 10000; });
    await expect.poll(thumbLeft).toBeGreaterThan(0);
    await dragThumb(page, 3000);
    const end = await page.evaluate(() => {
      const grid = document.getElementById('gridArea');
      return grid.scrollWidth - grid.clientWidth;
    });
    await expect.poll(async () => (await scrollPositions(page)).grid).toBe(end);
  });

  test('an hour-long song: canvases stay drawable and the ticks at the end are drawn', async ({ page }) => {
    await loadSongOfLength(page, 3600);
    const sizes = await page.evaluate(() => ({
      wave: document.getElementById('wave').width,
      waveShown: document.getElementById('wave').getBoundingClientRect().width,
      ticks: document.getElementById('ticks').width,
      strip: document.getElementById('tickInner').getBoundingClientRect().width,
      band: document.getElementById('markerBand').clientWidth,
    }));
    expect(sizes.wave).toBe(32000);
    expect(sizes.waveShown).toBe(720000);
    expect(sizes.strip).toBe(720140);
    expect(sizes.ticks).toBeLessThanOrEqual(sizes.band + 2);
    await dragThumb(page, 2000);
    const settled = await settledPosition(page);
    expect(settled.grid).toBeGreaterThan(700000);
    // The label of the last second is drawn, light on the dark tick background.
    const brightPixels = await page.evaluate(() => {
      const canvas = document.getElementById('ticks');
      const { data } = canvas.getContext('2d').getImageData(canvas.width - 60, 0, 60, 14);
      let bright = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] > 150 && data[i + 2] > 150) bright += 1;
      return bright;
    });
    expect(brightPixels).toBeGreaterThan(10);
  });
});

test.describe('playheads', () => {
  // Screen distance of each playhead from the waveform band's visible left edge.
  const playheadOffsets = (page) => page.evaluate(() => {
    const left = document.getElementById('waveBand').getBoundingClientRect().left;
    return ['phWave', 'phTicks', 'phGrid'].map((id) => Math.round(document.getElementById(id).getBoundingClientRect().left - left));
  });

  test('placement before and after the lock time', async ({ page }) => {
    await loadSongOfLength(page, 120);
    const cases = [
      // [how, time, playhead distance from the band's left edge]
      ['seek', 0, 140],
      ['seek', 1.5, 140 + 300], // below the lock on a wide band: cannot be centred, the view stays at 0
      ['seek', 2, 200],
      ['seek', 45.3, 200],
      ['band click', 1, 140 + 200],
      ['band click', 30, 400],
      ['band click', 2, 400],
    ];
    for (const [how, t, offset] of cases) {
      await page.evaluate(async ([kind, time]) => {
        const bands = await import('./editor/timeline/timeline-bands.js');
        bands.showTimeCentred(0);
        if (kind === 'seek') bands.showTimeCentred(time);
        else bands.showTimeAfterBandClick(time);
      }, [how, t]);
      await settledPosition(page);
      expect(await playheadOffsets(page), `${how} at ${t} s`).toEqual([offset, offset, offset]);
    }
  });

  test('playback keeps the playhead in view once it passes the lock', async ({ page }) => {
    await loadSongOfLength(page, 120);
    const offsets = await page.evaluate(async () => {
      const bands = await import('./editor/timeline/timeline-bands.js');
      const seen = [];
      for (let frame = 0; frame <= 600; frame += 1) {
        bands.followPlayback(frame / 60);
        if (frame % 120 === 0) {
          const band = document.getElementById('waveBand');
          seen.push(Math.round(140 + bands.getLastPlayheadX() - band.scrollLeft));
        }
      }
      return { seen, width: document.getElementById('waveBand').clientWidth };
    });
    // The view eases after the playhead, so it rides a few pixels beyond the target distance.
    const ride = Math.max(80, offsets.width - Math.min(1200, 0.75 * offsets.width));
    expect(offsets.seen[0]).toBe(140);
    for (const offset of offsets.seen.slice(2)) {
      expect(offset - ride).toBeGreaterThanOrEqual(0);
      expect(offset - ride).toBeLessThanOrEqual(20);
    }
  });
});

test.describe('waveform band', () => {
  test('a song is drawn once its figures arrive; a song without samples shows the placeholder', async ({ page }) => {
    await loadSongOfLength(page, 20);
    expect(await wavePixels(page)).toBe(0);
    await page.evaluate(async () => {
      const bands = await import('./editor/timeline/timeline-bands.js');
      const { songSamplesOfChannels } = await import('./document/song-samples.js');
      const channel = Float32Array.from({ length: 8000 * 20 }, (_, i) => 0.6 * Math.sin(i / 7));
      bands.setWaveformSamples(Promise.resolve(songSamplesOfChannels([channel, channel], 8000)));
    });
    await expect.poll(() => wavePixels(page)).toBeGreaterThan(4000 * 20);

    for (const spectrum of ['low', 'rms']) {
      await page.evaluate(async (s) => (await import('./editor/timeline/timeline-bands.js')).applyViewState({ spectrum: s }), spectrum);
      await expect.poll(() => wavePixels(page), spectrum).toBeGreaterThan(4000); // a filtered view comes in a pass of its own
    }
    await page.evaluate(async () => (await import('./editor/timeline/timeline-bands.js')).applyViewState({ waveform: false }));
    await expect(page.locator('#wave')).toHaveCSS('opacity', '0');

    await page.evaluate(async () => (await import('./editor/timeline/timeline-bands.js')).setWaveformSamples(Promise.resolve(null)));
    expect(await wavePixels(page)).toBe(0);
    const placeholderPixels = await page.evaluate(() => {
      const canvas = document.getElementById('wave');
      const { data } = canvas.getContext('2d').getImageData(canvas.width / 2 - 150, 0, 300, 50);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i + 2] > 0x50) count += 1;
      return count;
    });
    expect(placeholderPixels).toBeGreaterThan(100);
  });
});
