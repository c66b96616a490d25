import { test, expect } from '@playwright/test';

// Milliseconds the overlay stayed in the document, from its parsing to its removal, as
// recorded by an observer installed before the page's own scripts.
async function splashLifetime(page) {
  await page.waitForFunction(() => window.splashRemovedAt !== undefined, null, { timeout: 8000 });
  return page.evaluate(() => window.splashRemovedAt - window.splashAddedAt);
}

// Timers fire late on a busy machine; the upper bounds allow for that, the lower ones do not.
const TIMER_SLACK_MS = 1000;

test.describe('splash screen', () => {
  test.beforeEach(async ({ page }) => {
    await page.addInitScript(() => {
      new MutationObserver((_, observer) => {
        const present = document.getElementById('splash-screen') !== null;
        if (present && window.splashAddedAt === undefined) window.splashAddedAt = performance.now();
        if (window.splashAddedAt !== undefined && !present) {
          window.splashRemovedAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { childList: true, subtree: true });
    });
  });

  test('stays at least 1.5 s after a quick load, and a reload shows none', async ({ page }) => {
    await page.goto('index.html', { waitUntil: 'commit' });
    await expect(page.locator('.splash-version')).toHaveText('Build 2 - v3.3.0 (05.18.26)');
    const lifetime = await splashLifetime(page);
    expect(lifetime).toBeGreaterThanOrEqual(1490);
    expect(lifetime).toBeLessThan(3000 + TIMER_SLACK_MS);
    expect(await page.evaluate(() => sessionStorage.getItem('splashHidden'))).toBe('true');

    await page.reload();
    expect(await page.locator('#splash-screen').count()).toBe(0);
  });

  test('disappears about 3 s after start when the load event never comes', async ({ page }) => {
    // Hold the logo so the load event waits for it far longer than the splash may stay.
    await page.route('**/images/TQ5-Logo.png', () => {});
    await page.goto('index.html', { waitUntil: 'commit' });
    const lifetime = await splashLifetime(page);
    expect(lifetime).toBeGreaterThanOrEqual(2990);
    expect(lifetime).toBeLessThan(3000 + TIMER_SLACK_MS);
  });

  test('page identifies its version', async ({ page }) => {
    await page.goto('index.html');
    await expect(page).toHaveTitle('ZARN TQ5 v3.3.0');
    await expect(page.locator('meta[name="version"]')).toHaveAttribute('content', '3.3.0');
    expect(await page.evaluate(() => typeof window.tq5Shell)).toBe('undefined');
  });
});
