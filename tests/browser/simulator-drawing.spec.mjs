// What the simulator draws: lit water, the back-row wash, a peacock beam and a travelling
// wave, read from the canvas's pixels. Time is driven by Playwright's clock, so every frame
// the test relies on has been drawn before a pixel is read.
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

function post(page, type, data) {
  return page.evaluate(([messageType, messageData]) => window.postMessage({
    type: messageType, source: 'audio', target: 'water', data: messageData,
  }, '*'), [type, data]);
}

const column = (commands, lightingCommands = []) => ({ column: 10, time: 1, commands, lightingCommands, isPlayback: true });
const entry = (module, hex) => ({ module, hex, command: '', row: 0, col: 0 });

// How many pixels of a logical rectangle of the surface are of a kind, counted in the page.
function countPixels(page, [x, y, width, height], kind) {
  return page.evaluate(([left, top, w, h, name]) => {
    const kinds = {
      lit: (r, g, b) => Math.max(r, g, b) > 80,
      red: (r, g, b) => r > 120 && r > 2 * g && r > 2 * b,
      green: (r, g, b) => g > 100 && g > 2 * r && g > 1.5 * b,
      blue: (r, g, b) => b > 80 && b > 2 * Math.max(r, g),
      litNotBlue: (r, g, b) => Math.max(r, g, b) > 80 && !(b > 2 * Math.max(r, g)),
    };
    const canvas = document.getElementById('waterCanvas');
    const dpr = canvas.width / 1600;
    const data = canvas.getContext('2d').getImageData(left * dpr, top * dpr, w * dpr, h * dpr).data;
    let found = 0;
    for (let i = 0; i < data.length; i += 4) if (kinds[name](data[i], data[i + 1], data[i + 2])) found++;
    return found;
  }, [x, y, width, height, kind]);
}

test.describe('simulator drawing', () => {
  test('a lit module shows its colour in its water, and dark modules show none', async ({ page }) => {
    await open(page);
    await post(page, 'ctl_commands', column(['005-021', '005-037', '303-FF0000', '311-FF0000']));
    await page.clock.runFor(1500);
    expect(await countPixels(page, [540, 100, 140, 290], 'red')).toBeGreaterThan(150);
    expect(await countPixels(page, [1110, 100, 140, 290], 'lit')).toBe(0);
    expect(await page.evaluate(() => SimulatorAPI.particlePools.module.activeCount)).toBeGreaterThan(100);
  });

  test('the back-row light washes the water from behind while the module lights are off', async ({ page }) => {
    await open(page);
    const stripsOff = [entry('Spout/Helix Left', '000000'), entry('Spout/Helix Right', '000000')];
    await post(page, 'ctl_commands', column(['001-021', '001-037'], stripsOff));
    await page.clock.runFor(1500);
    const water = [150, 300, 1300, 95];
    expect(await countPixels(page, water, 'lit')).toBe(0);
    await post(page, 'ctl_commands', column([], [entry('Back Row', '0000FF')]));
    await page.clock.runFor(200);
    const blue = await countPixels(page, water, 'blue');
    expect(blue).toBeGreaterThan(300);
    expect(await countPixels(page, water, 'litNotBlue')).toBeLessThan(blue / 20);
  });

  test('a peacock fixture lights the fan only within its beam', async ({ page }) => {
    await open(page);
    await post(page, 'ctl_commands', column(['010-005', '539-00FF00']));
    await page.clock.runFor(2000);
    // Fixture 4 sits on nozzle 8 (810.8, 351.2) and points 73.5° up and to the right.
    const inBeam = [835, 180, 50, 60];
    const outside = [560, 150, 120, 120]; // seen from the fixture: 123° to 162°
    const particlesOutside = await page.evaluate(([left, top, w, h]) => {
      const { x, y, activeCount } = SimulatorAPI.particlePools.peacock;
      let inside = 0;
      for (let i = 0; i < activeCount; i++) if (x[i] >= left && x[i] < left + w && y[i] >= top && y[i] < top + h) inside++;
      return inside;
    }, outside);
    expect(await countPixels(page, inBeam, 'green')).toBeGreaterThan(40);
    expect(particlesOutside).toBeGreaterThan(10);
    expect(await countPixels(page, outside, 'lit')).toBe(0);
  });

  test('a wave travels along the curtain from left to right', async ({ page }) => {
    await open(page);
    const white = [1, 2, 3, 4, 5, 6, 7].map((n) => entry(`Module ${n}`, 'FFFFFF'));
    await post(page, 'ctl_commands', column([], white));
    await post(page, 'wave_animation', {
      action1: { modules: [], group: 'all', direction: 'ltr', action: 'wave', pulsate: 0 },
      action2: { modules: [], group: null, direction: null, action: null, pulsate: 0 },
      duration: 5.3,
      duringWavePreview: false,
    });
    // Lit curtain pixels in the left, middle and right thirds of the curtain.
    const thirds = async () => [
      await countPixels(page, [163, 150, 420, 235], 'lit'),
      await countPixels(page, [590, 150, 420, 235], 'lit'),
      await countPixels(page, [1017, 150, 420, 235], 'lit'),
    ];
    await page.clock.runFor(1000);
    const early = await thirds();
    await page.clock.runFor(1800);
    const middle = await thirds();
    await page.clock.runFor(1800);
    const late = await thirds();
    expect(early[0]).toBeGreaterThan(100);
    expect(early[2]).toBe(0);
    expect(middle[1]).toBeGreaterThan(100);
    expect(late[2]).toBeGreaterThan(100);
    expect(late[0]).toBe(0);
  });
});

test.describe('simulator drawing on a high-density display', () => {
  test.use({ deviceScaleFactor: 2 });

  test('water is drawn at both levels of detail, the reduced one from a layer at logical resolution', async ({ page }) => {
    await open(page);
    await post(page, 'ctl_commands', column(['005-021', '005-037', '303-FF0000', '311-FF0000']));
    await page.clock.runFor(1500);
    expect(await page.evaluate(() => document.getElementById('waterCanvas').width)).toBe(3200);
    expect(await countPixels(page, [540, 100, 140, 290], 'red')).toBeGreaterThan(4 * 150);
    await page.locator('#stats').click();
    await page.getByRole('button', { name: 'High (240)' }).click();
    await page.locator('#lodClose').click();
    await page.clock.runFor(500);
    expect(await countPixels(page, [540, 100, 140, 290], 'red')).toBeGreaterThan(4 * 150);
    expect(await countPixels(page, [1110, 100, 140, 290], 'lit')).toBe(0);
  });
});
