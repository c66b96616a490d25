import { test, expect } from '@playwright/test';

// The splash decides with setTimeout and performance.now, so it runs on Playwright's clock,
// paused before the page starts: the page's own time moves only when the test moves it.
// The load event is held back by holding the logo's request until the test lets it through.
async function openWithHeldLoad(page) {
  await page.clock.install({ time: 0 });
  await page.clock.pauseAt(10_000);
  let releaseLogo;
  await page.route('**/images/TQ5-Logo.png', (route) => { releaseLogo = () => route.continue(); });
  await page.goto('index.html', { waitUntil: 'domcontentloaded' });
  await expect.poll(() => releaseLogo !== undefined).toBe(true);
  return async () => {
    releaseLogo();
    // Load handlers have run once the document is complete; the page's clock has not moved.
    await expect.poll(() => page.evaluate(() => document.readyState)).toBe('complete');
  };
}

// Whether the overlay is still shown, and whether the splash has stored that it is done.
const splashState = (page) => page.evaluate(() => [
  document.getElementById('splash-screen') !== null,
  sessionStorage.getItem('splashHidden') === 'true',
]);

test.describe('splash screen', () => {
  // [when the load event comes, steps]; a step is [what happens, overlay still shown after it,
  // done stored], where a number runs the page's clock to that many ms after the splash
  // started and 'load' lets the load event come at the current time. The clock runs a
  // zero-delay timer set inside another timer 1 ms later, hence the removal at 3001.
  const cases = [
    ['at once', [['load', true, true], [1499, true, true], [1500, false, true]]],
    ['after 1 s', [[1000, true, false], ['load', true, true], [1499, true, true], [1500, false, true]]],
    ['after 2 s', [[1499, true, false], [2000, true, false], ['load', false, true]]],
    ['never', [[1500, true, false], [2999, true, false], [3000, true, true], [3001, false, true]]],
  ];
  for (const [loadComes, steps] of cases) {
    test(`load event ${loadComes}: shown at least 1.5 s, at most until load or 3 s; a reload shows none`, async ({ page }) => {
      const letLoadCome = await openWithHeldLoad(page);
      await expect(page.locator('.splash-version')).toHaveText('Build 2 - v3.3.0 (05.18.26)');
      let elapsed = 0;
      for (const [step, shown, done] of steps) {
        if (step === 'load') {
          await letLoadCome();
          // Timers due now, such as a removal without delay, run.
          await page.clock.runFor(0);
        } else {
          await page.clock.runFor(step - elapsed);
          elapsed = step;
        }
        expect(await splashState(page), `${step} (ms since start)`).toEqual([shown, done]);
      }

      await page.reload({ waitUntil: 'domcontentloaded' });
      expect(await page.locator('#splash-screen').count()).toBe(0);
    });
  }

  test('page identifies its version', async ({ page }) => {
    await page.goto('index.html');
    await expect(page).toHaveTitle('ZARN TQ5 v3.3.0');
    await expect(page.locator('meta[name="version"]')).toHaveAttribute('content', '3.3.0');
    expect(await page.evaluate(() => typeof window.tq5Shell)).toBe('undefined');
  });
});
