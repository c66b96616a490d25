// The page's diagnostics as shipped: no crash logger and no memory item, while uncaught errors
// and unhandled failures are still written to the console, and a failure is marked handled.
import { test, expect } from '@playwright/test';

test('shipped build: no crash logger or memory item; failures reach the console and are handled', async ({ page }) => {
  const pageErrors = [];
  const consoleErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioMod !== undefined);
  expect(await page.evaluate(() => 'CrashLogger' in window)).toBe(false);
  await expect(page.locator('#memoryMonitorItem')).toBeHidden();

  await page.evaluate(() => { Promise.reject(new Error('lost promise')); });
  await expect.poll(() => consoleErrors.find((text) => text.startsWith('❌ Unhandled failure:'))).toContain('lost promise');
  await page.evaluate(() => { setTimeout(() => { throw new Error('thrown later'); }); });
  await expect.poll(() => consoleErrors.find((text) => text.startsWith('❌ Uncaught error:'))).toContain('thrown later');
  expect(pageErrors).toEqual(['thrown later']);
});
