// The simulator panel's badge and its two dialogs: level of detail with its presets and
// stored rate, and the water and background brightness with their stored percentages.
import { test, expect } from '@playwright/test';

async function open(page, stored = {}) {
  await page.clock.install();
  await page.addInitScript((settings) => {
    sessionStorage.setItem('splashHidden', 'true');
    for (const [key, value] of Object.entries(settings)) localStorage.setItem(key, value);
  }, stored);
  await page.goto('index.html');
  expect(await page.evaluate(() => window.SimulatorAPI?.initialized)).toBe(true);
}

const stored = (page, key) => page.evaluate((name) => localStorage.getItem(name), key);
const lod = (page) => page.evaluate(() => ({
  rate: SimulatorAPI.levelOfDetail.baseSpawnRate,
  peacockLimit: SimulatorAPI.levelOfDetail.limits.peacock,
  peacockSpares: SimulatorAPI.particlePools.peacock.maxSize,
}));

test.describe('simulator panel controls', () => {
  test('the badge shows frames per second, particles and the rate, and opens the level-of-detail dialog', async ({ page }) => {
    await open(page);
    await page.evaluate(() => window.postMessage({
      type: 'ctl_commands', target: 'water', data: { commands: ['001-021'], lightingCommands: [], isPlayback: true },
    }, '*'));
    await page.clock.runFor(1300);
    await expect(page.locator('#fps')).toHaveText(/^(5[5-9]|6[0-5])$/);
    expect(Number(await page.locator('#particleCount').textContent())).toBeGreaterThan(100);
    await expect(page.locator('#lod-count')).toHaveText('150');

    const dialog = page.locator('#lodDialog');
    await expect(dialog).not.toHaveClass(/\bshow\b/);
    await page.locator('#stats').click();
    await expect(dialog).toHaveClass(/\bshow\b/);
    await expect(dialog).toContainText('Particle Performance');
    await expect(page.locator('#lodSlider')).toHaveValue('150');
    await expect(page.locator('#lodValue')).toHaveText('150 pps');
    await page.locator('#lodClose').click();
    await expect(dialog).not.toHaveClass(/\bshow\b/);
    await page.locator('#stats').click();
    await page.keyboard.press('Escape');
    await expect(dialog).not.toHaveClass(/\bshow\b/);
  });

  test('presets and the slider apply the rate at once and store it', async ({ page }) => {
    const logged = [];
    page.on('console', (message) => logged.push(message.text()));
    await open(page);
    await page.locator('#stats').click();
    await page.getByRole('button', { name: 'Low (120)' }).click();
    expect(await lod(page)).toEqual({ rate: 120, peacockLimit: 1500, peacockSpares: 1875 });
    expect(await stored(page, 'waterSimLOD')).toBe('120');
    await expect(page.locator('#lodValue')).toHaveText('120 pps');
    await page.clock.runFor(300);
    await expect(page.locator('#lod-count')).toHaveText('120');

    await page.locator('#lodSlider').fill('200');
    expect((await lod(page)).rate).toBe(200);
    expect(await stored(page, 'waterSimLOD')).toBe('200');
    expect(logged).toContain('🎛️ Preset LOD set: 120');
    expect(logged).toContain('🎛️ Manual LOD set: 200');

    // A click on the backdrop, outside the box, closes the dialog.
    await page.mouse.click(5, 600);
    await expect(page.locator('#lodDialog')).not.toHaveClass(/\bshow\b/);
  });

  test('a stored rate within 100–240 is applied before the pools are made; anything else gives 150', async ({ page }) => {
    await open(page, { waterSimLOD: '200' });
    expect(await lod(page)).toEqual({ rate: 200, peacockLimit: 2500, peacockSpares: 2500 });
    await open(page, { waterSimLOD: '90' });
    expect((await lod(page)).rate).toBe(150);
  });

  test('the brightness dialog sets and stores both brightnesses', async ({ page }) => {
    await open(page);
    const dialog = page.locator('#brightnessDialog');
    await expect(page.locator('#waterBrightnessBtn')).toHaveAttribute('title', 'Water Brightness');
    await page.locator('#waterBrightnessBtn').click();
    await expect(dialog).toHaveClass(/\bvisible\b/);
    await expect(page.locator('#brightnessOverlay')).toHaveClass(/\bvisible\b/);
    for (const text of ['Water Brightness:', 'Background Brightness:', '0% Dark', '100% Normal', '200% Bright']) {
      await expect(dialog).toContainText(text);
    }
    await page.locator('#simulatorBrightnessSlider').fill('150');
    await page.locator('#backgroundBrightnessSlider').fill('0');
    await expect(page.locator('#simulatorBrightnessValue')).toHaveText('150%');
    await expect(page.locator('#backgroundBrightnessValue')).toHaveText('0%');
    expect(await page.evaluate(() => ({ ...SimulatorAPI.brightness }))).toEqual({ water: 1.5, background: 0 });
    expect([await stored(page, 'waterBrightness'), await stored(page, 'backgroundBrightness')]).toEqual(['150', '0']);
    await page.locator('#brightnessOverlay').click({ position: { x: 5, y: 5 } });
    await expect(dialog).not.toHaveClass(/\bvisible\b/);

    // The background is drawn again at once, black at 0 %.
    await page.clock.runFor(100);
    const corner = await page.evaluate(() => [...document.getElementById('waterCanvas').getContext('2d').getImageData(2, 2, 1, 1).data]);
    expect(corner.slice(0, 3)).toEqual([0, 0, 0]);

    await page.evaluate(() => window.postMessage({ type: 'show_brightness_dialog', target: 'water' }, '*'));
    await expect(dialog).toHaveClass(/\bvisible\b/);
    await page.locator('#closeBrightnessBtn').click();
    await expect(dialog).not.toHaveClass(/\bvisible\b/);
    await page.locator('#waterBrightnessBtn').click();
    await page.keyboard.press('Escape');
    await expect(dialog).not.toHaveClass(/\bvisible\b/);
  });

  test('stored brightness is applied at start; hovering the badge tells an embedding page', async ({ page }) => {
    await open(page, { waterBrightness: '40', backgroundBrightness: '250' });
    expect(await page.evaluate(() => ({ ...SimulatorAPI.brightness }))).toEqual({ water: 0.4, background: 1 });
    await expect(page.locator('#simulatorBrightnessSlider')).toHaveValue('40');
    await expect(page.locator('#backgroundBrightnessValue')).toHaveText('100%');

    await page.evaluate(() => {
      window.hoverMessages = [];
      window.addEventListener('message', (event) => {
        if (event.data?.type === 'fps_hover') window.hoverMessages.push(event.data.data.hovering);
      });
    });
    await page.locator('#stats').hover();
    await page.mouse.move(5, 700);
    expect(await page.evaluate(() => window.hoverMessages)).toEqual([true, false]);
  });
});
