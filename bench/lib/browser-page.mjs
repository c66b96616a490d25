// Opens the page in Debian's Chromium for a page benchmark: serves page/ on loopback,
// launches the browser, runs `measure(page)` and always closes both again.
import { chromium } from '@playwright/test';
import { startServer } from '../../scripts/serve.mjs';

const BROWSER_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--enable-precise-memory-info',
  '--js-flags=--expose-gc',
];

// A blank document of the page's origin, for benchmarks that import modules only.
export const BLANK_DOCUMENT = 'bench.html';

export async function withBrowserPage({ path = 'index.html', viewport = { width: 1600, height: 1000 } }, measure) {
  const server = await startServer(0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: BROWSER_ARGS });
  try {
    const page = await browser.newPage({ viewport });
    await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
    await page.route(`${base}${BLANK_DOCUMENT}`, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html>' }));
    await page.goto(`${base}${path}`);
    return await measure(page, base);
  } finally {
    await browser.close();
    server.close();
  }
}
