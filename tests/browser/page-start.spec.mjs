// How the page starts: where the settings store is denied, and the page-wide names it publishes.
import { test, expect } from '@playwright/test';

test('where the settings store is denied the simulator and the editor still start with their defaults', async ({ page }) => {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(() => {
    sessionStorage.setItem('splashHidden', 'true');
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() { throw new DOMException('The document is sandboxed and lacks the allow-same-origin flag.', 'SecurityError'); },
    });
  });
  await page.goto('index.html');
  await page.waitForFunction(() => window.SimulatorAPI?.initialized === true && window.State?.gridEls?.[0]?.length === 600);
  await expect(page.locator('#simulatorContainer')).toHaveCSS('height', '450px');
  await expect(page.locator('#backVar')).toHaveText('-10s');
  await expect(page.locator('#fwdVar')).toHaveText('+10s');
  expect(await page.evaluate(() => State.markerMode)).toBe(false);
  // A change that would be stored is kept for this run only, without an error.
  await page.click('#modeToggleBtn');
  expect(await page.evaluate(() => State.markerMode)).toBe(true);
  expect(errors).toEqual([]);
});

test('the page-wide names are the objects the modules use', async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
  const same = await page.evaluate(async () => {
    const pairs = [
      ['State', './document/state.js'], ['Grid', './document/grid.js'], ['CTLGenerator', './document/ctl-generator.js'],
      ['CommandCache', './document/command-cache.js'], ['findRowByLabel', './document/grid-rows.js'],
      ['customAlert', './ui/message-dialog.js'], ['AudioMod', './editor/playback/audio-module.js'],
      ['renderToColumn', './editor/render-to-column.js'], ['seekTo', './editor/playback/transport.js'],
      ['saveFountainFile', './document/fountain-storage.js'], ['ColorLib', './lib/color.js'],
    ];
    const answers = {};
    for (const [name, path] of pairs) answers[name] = window[name] === (await import(path))[name];
    return answers;
  });
  expect(Object.entries(same).filter(([, isSame]) => !isSame).map(([name]) => name)).toEqual([]);
  expect(await page.evaluate(() => ['SimulatorAPI', 'SimulatorCTL', 'SimulatorCore', 'TQ5Bridge', 'TQ5State']
    .filter((name) => typeof window[name] !== 'object'))).toEqual([]);
});

test('leaving with unsaved changes asks first; without them it does not', async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.dismiss();
  });
  const openEditor = async () => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    // The browser asks before leaving only a page the user has interacted with.
    await page.mouse.click(700, 700);
  };
  await page.goto('index.html');
  await openEditor();
  await page.reload();
  await openEditor();
  expect(asked).toEqual([]);

  await page.evaluate(() => { State.hasUnsavedChanges = true; });
  await page.close({ runBeforeUnload: true });
  await expect.poll(() => asked).toEqual(['beforeunload']);
  expect(page.isClosed()).toBe(false);
  expect(await page.evaluate(() => State.hasUnsavedChanges)).toBe(true);
});
