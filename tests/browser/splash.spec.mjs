import { test, expect } from '@playwright/test';

// Milliseconds from navigation start until the overlay left the document, as recorded by
// an observer installed before the page's own scripts.
async function splashLifetime(page) {
  await page.waitForFunction(() => window.splashRemovedAt !== undefined, null, { timeout: 6000 });
  return page.evaluate(() => window.splashRemovedAt);
}

test.describe('splash screen', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      let seen = false;
      new MutationObserver((_, observer) => {
        const present = document.getElementById('splash-screen') !== null;
        seen ||= present;
        if (seen && !present) {
          window.splashRemovedAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { childList: true, subtree: true });
    });
  });

  test('stays at least 1.5 s after a quick load, and a reload shows none', async ({ page }) => {
    await page.goto('index.html');
    await expect(page.locator('#splash-screen')).toBeVisible();
    await expect(page.locator('.splash-version')).toHaveText('Build 2 - v3.3.0 (05.18.26)');
    const lifetime = await splashLifetime(page);
    expect(lifetime).toBeGreaterThanOrEqual(1450);
    expect(lifetime).toBeLessThan(3200);
    expect(await page.evaluate(() => sessionStorage.getItem('splashHidden'))).toBe('true');

    await page.reload();
    expect(await page.locator('#splash-screen').count()).toBe(0);
  });

  test('disappears about 3 s after start when the load event never comes', async ({ page }) => {
    // Hold the logo so the load event waits for it far longer than the splash may stay.
    await page.route('**/images/TQ5-Logo.png', () => {});
    await page.goto('index.html', { waitUntil: 'commit' });
    const lifetime = await splashLifetime(page);
    expect(lifetime).toBeGreaterThanOrEqual(2900);
    expect(lifetime).toBeLessThan(3600);
  });

  test('page identifies its version', async ({ page }) => {
    await page.goto('index.html');
    await expect(page).toHaveTitle('ZARN TQ5 v3.3.0');
    await expect(page.locator('meta[name="version"]')).toHaveAttribute('content', '3.3.0');
    expect(await page.evaluate(() => typeof window.tq5Shell)).toBe('undefined');
  });
});
