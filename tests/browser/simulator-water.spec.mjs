import { test, expect } from '@playwright/test';

const WATER_CONTROLS = [
  'r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'candOdd', 'candEven', 'swOdd', 'swEven',
  'peacockHeight', 'helixHeight', 'spoutHeight', 'dovesHeight', 'bazHeight', 'curtainDuration',
];

async function open(page, storedPanelHeight) {
  await page.addInitScript((height) => {
    sessionStorage.setItem('splashHidden', 'true');
    if (height !== undefined) localStorage.setItem('simResizerHeight', height);
  }, storedPanelHeight);
  await page.goto('index.html');
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true);
}

function sendCommands(page, commands) {
  return page.evaluate((list) => window.postMessage({
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: { column: 10, time: 1, commands: list, lightingCommands: [], duringWavePreview: false, isPlayback: true },
  }, '*'), commands);
}

// Lit pixels in the column of module 1 (centre 230 px) above its water line (395 px).
function litPixelsAboveModule1(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('waterCanvas');
    const dpr = canvas.width / 1600;
    const image = canvas.getContext('2d').getImageData(150 * dpr, 250 * dpr, 160 * dpr, 140 * dpr);
    let lit = 0;
    for (let i = 0; i < image.data.length; i += 4) {
      if (Math.max(image.data[i], image.data[i + 1], image.data[i + 2]) > 80) lit++;
    }
    return lit;
  });
}

test.describe('fountain simulator', () => {
  test('ring 1 A rises above module 1 on "001-021" and comes down on "001-016"', async ({ page }) => {
    await open(page);
    await sendCommands(page, ['301-FFFFFF', '309-FFFFFF']);
    // Lights alone light nothing there: ten frames drawn with them show no lit pixel.
    await page.evaluate(async () => {
      for (let frame = 0; frame < 10; frame++) await new Promise((resolve) => requestAnimationFrame(resolve));
    });
    expect(await litPixelsAboveModule1(page)).toBe(0);

    await sendCommands(page, ['001-021']);
    // The water moves at most a short step a frame; a busy machine draws fewer frames.
    await expect.poll(() => litPixelsAboveModule1(page), { timeout: 15000 }).toBeGreaterThan(200);
    expect(await page.evaluate(() => SimulatorAPI.controls.get('r1o'))).toBe(5);

    await sendCommands(page, ['001-016']);
    expect(await page.evaluate(() => SimulatorAPI.controls.get('r1o'))).toBe(0);
    await expect.poll(() => litPixelsAboveModule1(page), { timeout: 15000 }).toBe(0);
  });

  test('"reset_animation" sets every water control to 0', async ({ page }) => {
    await open(page);
    await sendCommands(page, ['001-021', '003-037', '006-019', '008-020', '010-003', '011-002', '013-004', '007-021', '015-002']);
    const before = await page.evaluate((ids) => ids.map((id) => SimulatorAPI.controls.get(id)), WATER_CONTROLS);
    expect(before.filter((value) => value !== 0).length).toBe(9);
    await page.evaluate(() => window.postMessage({ type: 'reset_animation', source: 'audio', target: 'water' }, '*'));
    const after = await page.evaluate((ids) => ids.map((id) => SimulatorAPI.controls.get(id)), WATER_CONTROLS);
    expect(after).toEqual(WATER_CONTROLS.map(() => 0));
  });

  test('an idle fountain is not redrawn; water and a resize of the surface draw it again', async ({ page }) => {
    await open(page);
    // Counts the backgrounds the canvas receives over 20 frames: the background image is copied
    // onto the whole surface (a five-argument drawImage).
    const fillsOverFrames = () => page.evaluate(async () => {
      const ctx = document.getElementById('waterCanvas').getContext('2d');
      const drawImage = ctx.drawImage;
      let fills = 0;
      ctx.drawImage = (...args) => {
        if (args.length === 5) fills += 1;
        drawImage.apply(ctx, args);
      };
      for (let frame = 0; frame < 20; frame++) await new Promise((resolve) => requestAnimationFrame(resolve));
      delete ctx.drawImage;
      return fills;
    });
    const topLeftPixel = () => page.evaluate(() => [
      ...document.getElementById('waterCanvas').getContext('2d').getImageData(2, 2, 1, 1).data,
    ]);
    // Start-up may size the surface once more; after that the idle fountain stays undrawn.
    await expect.poll(fillsOverFrames, { timeout: 5000 }).toBe(0);
    const background = await topLeftPixel();
    expect(background.slice(0, 3)).not.toEqual([0, 0, 0]);

    const twoFrames = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await twoFrames();
    expect(await topLeftPixel()).toEqual(background);

    // A context that comes back blank is drawn again although the fountain is idle.
    await expect.poll(fillsOverFrames, { timeout: 5000 }).toBe(0);
    await page.evaluate(() => {
      const canvas = document.getElementById('waterCanvas');
      const ctx = canvas.getContext('2d');
      ctx.save();
      ctx.fillStyle = '#000000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.restore();
    });
    await twoFrames();
    expect((await topLeftPixel()).slice(0, 3)).toEqual([0, 0, 0]);
    await page.evaluate(() => document.getElementById('waterCanvas').dispatchEvent(new Event('contextrestored')));
    await twoFrames();
    expect(await topLeftPixel()).toEqual(background);

    await sendCommands(page, ['001-021']);
    await expect.poll(fillsOverFrames, { timeout: 5000 }).toBe(20);
  });

  test('the surface is 1600 × 450 logical pixels backed at the device pixel ratio', async ({ page }) => {
    await open(page);
    const surface = await page.evaluate(() => {
      const canvas = document.getElementById('waterCanvas');
      return {
        backing: [canvas.width, canvas.height],
        shown: [canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height],
        dpr: SimulatorCore.simDPR,
        names: ['SimulatorCore', 'SimulatorCTL', 'SimulatorAPI', 'resetAllSystems', 'resetFountainDisplay']
          .filter((name) => window[name] === undefined),
      };
    });
    expect(surface.backing).toEqual([1600 * surface.dpr, 450 * surface.dpr]);
    expect(surface.shown).toEqual([1600, 450]);
    expect(surface.names).toEqual([]);
  });

  test('the panel opens at its stored height when it is within 200–450 px', async ({ page }) => {
    for (const [stored, height, frameWidth] of [['300', 300, 2400], ['150', 450, 1600], ['500', 450, 1600]]) {
      await open(page, stored);
      const panel = await page.evaluate(() => ({
        height: document.getElementById('simulatorContainer').clientHeight,
        frameWidth: document.getElementById('waterSimulator').offsetWidth,
        shownCanvasHeight: document.getElementById('waterCanvas').getBoundingClientRect().height,
      }));
      expect(panel.height, stored).toBe(height);
      expect(panel.frameWidth, stored).toBe(frameWidth);
      expect(panel.shownCanvasHeight, stored).toBeCloseTo(height, 0);
    }
  });

  test('dragging the resizer changes the panel height within its limits and remembers it', async ({ page }) => {
    await open(page);
    const bar = await page.locator('#simResizer').boundingBox();
    const x = bar.x + bar.width / 2;
    const y = bar.y + bar.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x, y - 120, { steps: 4 });
    await page.mouse.up();
    expect(await page.evaluate(() => localStorage.getItem('simResizerHeight'))).toBe('330');
    await page.mouse.move(x, y - 120);
    await page.mouse.down();
    await page.mouse.move(x, y - 600, { steps: 4 });
    await page.mouse.up();
    expect(await page.evaluate(() => document.getElementById('simulatorContainer').clientHeight)).toBe(200);
    expect(await page.evaluate(() => localStorage.getItem('simResizerHeight'))).toBe('200');
  });

  test('popup mode shows the backdrop photograph behind a transparent surface', async ({ page }) => {
    await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
    await page.goto('index.html?mode=popup');
    await page.waitForFunction(() => window.SimulatorAPI?.initialized === true);
    const popup = await page.evaluate(async () => ({
      bodyClass: document.body.classList.contains('popup-mode'),
      backdrop: document.getElementById('waterSimulator').style.backgroundImage,
      imageStatus: (await fetch('images/Tarrow_Bluff.jpg')).status,
      transparent: document.getElementById('waterCanvas').getContext('2d').getContextAttributes().alpha,
    }));
    expect(popup).toEqual({ bodyClass: true, backdrop: 'url("images/Tarrow_Bluff.jpg")', imageStatus: 200, transparent: true });
  });
});
