import { test, expect } from '@playwright/test';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
});

test('typed records reach listeners synchronously, in registration order', async ({ page }) => {
  const seen = await page.evaluate(() => {
    const log = [];
    window.addEventListener('message', (e) => log.push(['first', e.data.type, e.origin === location.origin, e.source === window]));
    window.addEventListener('message', (e) => log.push(['second', e.data.type]));
    window.postMessage({ type: 'ctl_commands', target: 'water' }, '*');
    log.push(['after post']);
    return log;
  });
  expect(seen).toEqual([['first', 'ctl_commands', true, true], ['second', 'ctl_commands'], ['after post']]);
});

test('records without a type and plain text take the browser route, asynchronously', async ({ page }) => {
  const synchronous = await page.evaluate(() => {
    window.heard = [];
    window.addEventListener('message', (e) => window.heard.push(e.data));
    window.postMessage({ target: 'water' }, '*');
    window.postMessage('text', '*');
    return window.heard.length;
  });
  expect(synchronous).toBe(0);
  await expect.poll(() => page.evaluate(() => window.heard)).toEqual([{ target: 'water' }, 'text']);
});
