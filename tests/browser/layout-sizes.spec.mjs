import { test, expect } from '@playwright/test';
import config from './playwright.config.mjs';

// Scrollbars take room as in the desktop window: headless Chromium hides them by default.
test.use({ launchOptions: { ...config.use.launchOptions, ignoreDefaultArgs: ['--hide-scrollbars'] } });

test.afterEach(async ({ page }, testInfo) => {
  if (testInfo.status !== testInfo.expectedStatus) {
    await testInfo.attach('window', { body: await page.screenshot(), contentType: 'image/png' });
  }
});

const FRAME_MIN = 220;
const FRAME_MAX = 750;
const EDITOR_PADDING = 8;

async function open(page, panelHeight) {
  await page.addInitScript((height) => {
    sessionStorage.setItem('splashHidden', 'true');
    localStorage.setItem('simResizerHeight', String(height));
  }, panelHeight);
  await page.goto('index.html');
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true
    && document.querySelectorAll('#rows .grid-row').length > 0);
}

// Bounding boxes of the named elements, with the grid area's inner size (without its scrollbar).
const geometry = (page) => page.evaluate(() => {
  const ids = ['app', 'simulatorContainer', 'waterSimulator', 'waterCanvas', 'frame', 'gridArea', 'grab', 'rows',
    'phGrid', 'phWave', 'waveBand', 'virtualScrollbar', 'statusBar'];
  const boxes = {};
  for (const id of ids) {
    const { left, right, top, bottom, width, height } = document.getElementById(id).getBoundingClientRect();
    boxes[id] = { left, right, top, bottom, width, height };
  }
  const area = document.getElementById('gridArea');
  boxes.gridInner = {
    left: boxes.gridArea.left, right: boxes.gridArea.left + area.clientWidth,
    top: boxes.gridArea.top, bottom: boxes.gridArea.top + area.clientHeight,
  };
  boxes.nativeScrollbars = { vertical: area.offsetWidth - area.clientWidth, horizontal: area.offsetHeight - area.clientHeight };
  boxes.bandWidth = document.getElementById('waveBand').clientWidth;
  return boxes;
});

// Drags the grab bar until the frame asks for `height` px (the drawn height may be less).
const askFrameHeight = (page, height) => page.evaluate((wanted) => {
  const grab = document.getElementById('grab');
  const { x, y } = grab.getBoundingClientRect();
  const drawn = document.getElementById('frame').getBoundingClientRect().height;
  const at = (clientY) => ({ bubbles: true, button: 0, clientX: x + 50, clientY, pointerId: 1 });
  grab.dispatchEvent(new PointerEvent('pointerdown', at(y + 5)));
  window.dispatchEvent(new PointerEvent('pointermove', at(y + 5 + wanted - drawn)));
  window.dispatchEvent(new PointerEvent('pointerup', at(y + 5 + wanted - drawn)));
}, height);

const scrollTo = (page, id, property, value) => page.evaluate(([elementId, key, to]) => {
  document.getElementById(elementId)[key] = to;
}, [id, property, value]);

// The grid playhead covers every row in sight of the grid area.
function expectPlayheadOverShownRows(box, label) {
  const shownTop = Math.max(box.gridInner.top, box.rows.top);
  const shownBottom = Math.min(box.gridInner.bottom, box.rows.bottom);
  expect(box.phGrid.top, `${label}: playhead top`).toBeLessThanOrEqual(shownTop + 0.5);
  expect(box.phGrid.bottom, `${label}: playhead bottom`).toBeGreaterThanOrEqual(shownBottom - 0.5);
}

test.describe('layout at window sizes, simulator panel heights and grab-bar positions', () => {
  const cases = [
    // [window width, window height, simulator panel height]
    [1280, 720, 200],
    [1280, 720, 450],
    [1280, 800, 200],
    [1600, 1000, 450],
    [1600, 1000, 300],
    [1920, 1200, 200],
    [1920, 1200, 450],
  ];
  for (const [width, height, panelHeight] of cases) {
    test(`${width}×${height}, simulator panel ${panelHeight} px`, async ({ page }) => {
      await page.setViewportSize({ width, height });
      await open(page, panelHeight);

      // The fountain is drawn 1600 px wide about the panel's centre, as tall as the panel.
      const start = await geometry(page);
      const panel = start.simulatorContainer;
      const panelCentre = (panel.left + panel.right) / 2;
      for (const id of ['waterSimulator', 'waterCanvas']) {
        expect(start[id].width, `${id} width`).toBeCloseTo(1600, 0);
        expect((start[id].left + start[id].right) / 2, `${id} centre`).toBeCloseTo(panelCentre, 0);
        expect(start[id].top, `${id} top`).toBeCloseTo(panel.top, 0);
        expect(start[id].height, `${id} height`).toBeCloseTo(panelHeight, 0);
      }

      // The fixed bars lie below the scrolling stack, and neither covers the other.
      expect(start.app.bottom).toBeLessThanOrEqual(start.virtualScrollbar.top);
      expect(start.virtualScrollbar.bottom).toBeLessThanOrEqual(start.statusBar.top);
      // Only the grid's vertical scrollbar; bands and grid show the same width of the timeline.
      expect(start.nativeScrollbars).toEqual({ vertical: 12, horizontal: 0 });
      expect(start.bandWidth).toBe(start.gridInner.right - start.gridInner.left);

      for (const asked of [FRAME_MIN, 350, FRAME_MAX]) {
        const label = `frame ${asked} px`;
        await askFrameHeight(page, asked);
        await scrollTo(page, 'app', 'scrollTop', 0);
        const top = await geometry(page);
        // The asked height where the window has room for it, else what room there is, never
        // less than the minimum.
        const room = top.virtualScrollbar.top - EDITOR_PADDING - top.frame.top;
        expect(top.frame.height, label).toBeCloseTo(Math.max(FRAME_MIN, Math.min(asked, room)), 0);

        // Scrolled to its end, the stack shows the whole frame above the fixed bars.
        await scrollTo(page, 'app', 'scrollTop', 1e6);
        const end = await geometry(page);
        expect(end.frame.top, label).toBeGreaterThanOrEqual(end.app.top);
        expect(end.grab.bottom, label).toBeLessThanOrEqual(Math.min(end.app.bottom, end.virtualScrollbar.top));
        expect(end.frame.right, label).toBeLessThanOrEqual(width);

        // The grid playhead spans the rows in sight, scrolled to the first rows and to the last.
        expectPlayheadOverShownRows(end, `${label}, first rows`);
        await scrollTo(page, 'gridArea', 'scrollTop', 1e6);
        expectPlayheadOverShownRows(await geometry(page), `${label}, last rows`);
        await scrollTo(page, 'gridArea', 'scrollTop', 0);
      }
    });
  }
});

test.describe('grid playhead and horizontal scrolling', () => {
  test.use({ viewport: { width: 1600, height: 1000 } });

  // Songs whose end lies part-way into the last column: the end is a few pixels before the
  // strip's end, where the bands' scroll leaves it at their right edge.
  for (const duration of [60.05, 93.37]) {
    test(`after End the grid playhead stands in sight, in line with the band's (${duration} s)`, async ({ page }) => {
      await open(page, 200);
      await page.evaluate(async (seconds) => {
        const { rebuildGrid } = await import('/app/editor-start.js');
        rebuildGrid(seconds);
      }, duration);
      await page.click('#toEnd');
      await expect.poll(() => page.evaluate(() => document.getElementById('gridArea').scrollLeft)).toBeGreaterThan(0);
      const box = await geometry(page);
      expect(box.phGrid.left).toBeCloseTo(box.phWave.left, 0);
      expect(box.phGrid.left).toBeGreaterThanOrEqual(box.gridInner.left);
      expect(box.phGrid.right).toBeLessThanOrEqual(box.gridInner.right);
      expectPlayheadOverShownRows(box, 'at the end');
    });
  }

  test('the wheel and the virtual scrollbar scroll the grid and the bands', async ({ page }) => {
    await open(page, 200);
    const scrolls = () => page.evaluate(() => ['gridArea', 'waveBand', 'markerBand']
      .map((id) => document.getElementById(id).scrollLeft));

    const grid = await page.locator('#gridArea').boundingBox();
    await page.mouse.move(grid.x + grid.width / 2, grid.y + grid.height / 2);
    await page.mouse.wheel(600, 0);
    await expect.poll(async () => new Set(await scrolls()).size === 1 && (await scrolls())[0] > 0).toBe(true);
    const afterWheel = (await scrolls())[0];

    const thumb = await page.locator('.virtual-scrollbar-thumb').boundingBox();
    await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
    await page.mouse.down();
    await page.mouse.move(thumb.x + thumb.width / 2 + 300, thumb.y + thumb.height / 2, { steps: 4 });
    await page.mouse.up();
    await expect.poll(async () => {
      const [gridLeft, waveLeft, tickLeft] = await scrolls();
      return gridLeft > afterWheel && waveLeft === gridLeft && tickLeft === gridLeft;
    }).toBe(true);
  });
});
