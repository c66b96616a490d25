// The extended palette: opening, the Crayola search and picks, pinning and the outside-click
// guard, its stored position and width, and the Color Hunt tab against a routed palette site.
import { test, expect } from '@playwright/test';

const SITE_PAGES = 'https://colorhunt.co/palettes/**';
const CORS = { 'access-control-allow-origin': '*' };

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
});

// The palette site is never reached: tests that need it route it again (the latest route wins).
async function load(page, stored = {}) {
  await page.route(SITE_PAGES, (route) => route.abort('blockedbyclient'));
  await page.addInitScript((entries) => {
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, JSON.stringify(value));
  }, stored);
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63);
}

const popup = (page) => page.locator('#modPopup');
const crayolaNames = (page) => popup(page).locator('.crayola-entry .crayola-name');
const cards = (page) => popup(page).locator('.hunt-card');
const openAt = (page, x, y) => page.evaluate(async (pointer) => {
  const { useService } = await import('./core/services.js');
  useService('extendedPalette').open(pointer);
}, { x, y });
const service = (page, method) => page.evaluate(async (name) => {
  const { useService } = await import('./core/services.js');
  return useService('extendedPalette')[name]();
}, method);
const current = (page) => page.evaluate(() => ({ colour: window.State.activeColor, name: window.State.activeColorName }));
const stored = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k)), key);
const box = async (page) => {
  const { x, y, width } = await popup(page).boundingBox();
  return { left: Math.round(x), top: Math.round(y), width: Math.round(width) };
};

// Drags from the middle of `locator` by (dx, dy) with the left button.
async function drag(page, locator, dx, dy) {
  const { x, y, width, height } = await locator.boundingBox();
  const start = { x: x + width / 2, y: y + height / 2 };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + dx / 2, start.y + dy / 2);
  await page.mouse.move(start.x + dx, start.y + dy);
  await page.mouse.up();
}

test('the Crayola tab searches by name and colour; a pick makes the colour current, closes and clears the selection', async ({ page }) => {
  await load(page);
  await openAt(page, 200, 150);
  await expect(popup(page)).toBeVisible();
  await expect(popup(page).locator('.ext-title')).toHaveText('Palette');
  await expect(popup(page).locator('.ext-tab')).toHaveText(['Crayola', 'Color Hunt']);
  await expect(popup(page).locator('.ext-tab.active')).toHaveText('Crayola');
  expect(await box(page)).toMatchObject({ left: 210, top: 160 });
  await expect(crayolaNames(page)).toHaveCount(133);

  const search = popup(page).getByPlaceholder('Search Crayola name or color…');
  await search.fill('blue');
  await expect(crayolaNames(page).first()).toHaveText('Blizzard Blue');
  expect((await crayolaNames(page).allTextContents()).slice(0, 3)).toEqual(['Blizzard Blue', 'Blue', 'Blue Bell']);
  await expect(crayolaNames(page).filter({ hasText: /^Cadet Blue$/ })).toHaveCount(1);
  await search.fill('#1f75');
  await expect(crayolaNames(page)).toHaveText(['Blue']);
  const blue = popup(page).locator('.crayola-entry');
  await expect(blue).toHaveAttribute('title', 'Blue (#1F75FE)');
  await expect(blue.locator('.crayola-chip')).toHaveCSS('background-color', 'rgb(31, 117, 254)');

  await page.evaluate(() => { window.State.selection = { active: true, start: { row: 3, col: 4 }, end: { row: 5, col: 9 } }; });
  await blue.click();
  await expect(popup(page)).toBeHidden();
  expect(await current(page)).toEqual({ colour: '#1F75FE', name: 'Blue' });
  expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
  expect(await page.evaluate(() => [window.getColorNameFromHex('1f75fe'), window.getColorNameFromHex('#123456')])).toEqual(['Blue', null]);

  // Reopening starts afresh on the Crayola tab with the whole list.
  await openAt(page, 200, 150);
  await popup(page).locator('.ext-tab', { hasText: 'Color Hunt' }).click();
  await openAt(page, 200, 150);
  await expect(popup(page).locator('.ext-tab.active')).toHaveText('Crayola');
  await expect(crayolaNames(page)).toHaveCount(133);
  await expect(popup(page).getByPlaceholder('Search Crayola name or color…')).toHaveValue('');
});

test('the palette window\'s button opens it by the pointer; a pick shows in the window', async ({ page }) => {
  await load(page);
  await page.evaluate(async () => (await import('./core/services.js')).useService('palette').toggle());
  const button = page.locator('#palPalette');
  await button.click();
  await expect(popup(page)).toBeVisible();
  // 10 px right of or left of the pointer (the button's middle), below or above it.
  const { x, y, width, height } = await button.boundingBox();
  const pointer = { x: x + width / 2, y: y + height / 2 };
  const shown = await popup(page).boundingBox();
  const near = (value, options) => options.some((option) => Math.abs(value - option) <= 1);
  expect(near(shown.x, [pointer.x + 10, pointer.x - 10 - shown.width])).toBe(true);
  expect(near(shown.y, [pointer.y + 10, pointer.y - 10 - shown.height])).toBe(true);

  await popup(page).getByPlaceholder('Search Crayola name or color…').fill('Wisteria');
  await popup(page).locator('.crayola-entry').click();
  await expect(popup(page)).toBeHidden();
  await expect(page.locator('#hex')).toHaveValue('CDA4DE');
  await expect(page.locator('#currentColorSwatch')).toHaveAttribute('title', 'Current Color: Wisteria (#CDA4DE)');
  expect(await current(page)).toEqual({ colour: '#CDA4DE', name: 'Wisteria' });
});

test('a stored Crayola list replaces the shown one', async ({ page }) => {
  await load(page, { 'crayola.swatches': [{ name: 'Studio Teal', hex: '#008080' }, { name: 'Stage Red', hex: 'cc0000' }] });
  await openAt(page, 100, 100);
  await expect(crayolaNames(page)).toHaveText(['Studio Teal', 'Stage Red']);
  await expect(popup(page).locator('.crayola-entry').nth(1)).toHaveAttribute('title', 'Stage Red (#CC0000)');
});

test('Shift+click on a swatch opens the popup by the pointer and does nothing else; Escape and × close it', async ({ page }) => {
  await load(page);
  await page.evaluate(() => {
    const swatch = Object.assign(document.createElement('div'), { className: 'swatch', id: 'testSwatch' });
    Object.assign(swatch.style, { position: 'fixed', left: '300px', top: '200px', width: '30px', height: '20px', zIndex: 5 });
    window.swatchClicks = 0;
    swatch.addEventListener('click', () => { window.swatchClicks += 1; });
    document.body.appendChild(swatch);
  });
  await page.locator('#testSwatch').click({ modifiers: ['Shift'], position: { x: 10, y: 10 } });
  await expect(popup(page)).toBeVisible();
  expect(await box(page)).toMatchObject({ left: 320, top: 220 });
  expect(await page.evaluate(() => window.swatchClicks)).toBe(0);
  expect(await service(page, 'isOpen')).toBe(true);

  await page.keyboard.press('Escape');
  await expect(popup(page)).toBeHidden();
  expect(await service(page, 'isOpen')).toBe(false);

  await page.locator('#testSwatch').click({ modifiers: ['Shift'] });
  await popup(page).getByPlaceholder('Search Crayola name or color…').fill('red');
  await page.keyboard.press('Escape'); // from inside the search field too
  await expect(popup(page)).toBeHidden();

  for (const closer of ['.ext-header .ext-close', '.ext-pane:not([hidden]) .ext-close']) {
    await openAt(page, 50, 50);
    await popup(page).locator(closer).click();
    await expect(popup(page)).toBeHidden();
  }
  await page.locator('#testSwatch').click();
  expect(await page.evaluate(() => window.swatchClicks)).toBe(1);
});

test('unpinned, clicks outside reach nothing; pinned, they pass and a pick keeps the popup open', async ({ page }) => {
  await load(page);
  await page.evaluate(() => {
    window.gridEvents = [];
    for (const type of ['pointerdown', 'click', 'contextmenu']) {
      document.getElementById('rows').addEventListener(type, () => window.gridEvents.push(type));
    }
  });
  const gridCell = page.locator('.grid-row .cell[data-col="30"]').nth(20);
  await openAt(page, 600, 100);
  const pin = popup(page).locator('.ext-pin');
  await expect(pin).toHaveAttribute('title', 'Keep palette open after color selection');
  await expect(pin.locator('img')).toHaveAttribute('src', 'images/pin.png');

  await gridCell.click();
  await gridCell.click({ button: 'right' });
  expect(await page.evaluate(() => window.gridEvents)).toEqual([]);
  await expect(popup(page)).toBeVisible();

  await pin.click();
  await expect(pin).toHaveAttribute('title', 'Palette will stay open (click to unpin)');
  expect(await service(page, 'isPinned')).toBe(true);
  await gridCell.click();
  expect(await page.evaluate(() => window.gridEvents)).toEqual(['pointerdown', 'click']);

  await popup(page).locator('.crayola-entry', { hasText: /^Mahogany$/ }).click();
  await expect(popup(page)).toBeVisible();
  expect(await current(page)).toEqual({ colour: '#CD4A4C', name: 'Mahogany' });
  await pin.click();
  await expect(pin).toHaveAttribute('title', 'Keep palette open after color selection');
  await popup(page).locator('.crayola-entry', { hasText: /^Sepia$/ }).click();
  await expect(popup(page)).toBeHidden();
  expect(await current(page)).toEqual({ colour: '#A5694F', name: 'Sepia' });
});

test('a stored position wins over the pointer; dragging the header stores the released, clamped position', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await load(page, { 'extendedPalette.position': { left: 40, top: 50 } });
  await openAt(page, 1000, 700);
  expect(await box(page)).toMatchObject({ left: 40, top: 50 });

  await drag(page, popup(page).locator('.ext-title'), 100, 80);
  expect(await box(page)).toMatchObject({ left: 140, top: 130 });
  expect(await stored(page, 'extendedPalette.position')).toEqual({ left: 140, top: 130 });

  await drag(page, popup(page).locator('.ext-title'), -600, -400);
  expect(await stored(page, 'extendedPalette.position')).toEqual({ left: 0, top: 0 });
  expect(await box(page)).toMatchObject({ left: 0, top: 0 });

  // A press on a header button does not drag.
  const before = await box(page);
  await drag(page, popup(page).locator('.ext-pin'), 200, 200);
  expect(await box(page)).toEqual(before);
});

test('without a stored position the popup opens by the pointer, flipped and kept inside near the edges', async ({ page }) => {
  await page.setViewportSize({ width: 1000, height: 700 });
  await load(page);
  await openAt(page, 950, 680);
  const { left, top, width } = await box(page);
  const { height } = await popup(page).boundingBox();
  expect(left).toBe(950 - 10 - width);
  expect(top).toBe(Math.round(680 - 10 - height));
});

test('the resize handle sets the width within 300–1200 px and stores it', async ({ page }) => {
  await page.setViewportSize({ width: 1700, height: 800 });
  await load(page, { 'extendedPalette.position': { left: 10, top: 10 } });
  await openAt(page, 0, 0);
  const handle = popup(page).locator('.ext-resize');
  const start = (await box(page)).width;
  await drag(page, handle, 100, 0);
  expect((await box(page)).width).toBe(start + 100);
  await drag(page, handle, 2000 - start - 100, 0);
  expect((await box(page)).width).toBe(1200);
  expect(await stored(page, 'extendedPalette.dimensions')).toEqual({ width: 1200 });

  await page.keyboard.press('Escape');
  await openAt(page, 0, 0);
  expect((await box(page)).width).toBe(1200);
  await drag(page, popup(page).locator('.ext-resize'), -1500, 0);
  expect((await box(page)).width).toBe(300);
  expect(await stored(page, 'extendedPalette.dimensions')).toEqual({ width: 300 });
});

test('Color Hunt shows the site\'s JSON palettes after a loading line; a block pick carries no name', async ({ page }) => {
  await load(page);
  let answer;
  const answered = new Promise((resolve) => { answer = resolve; });
  const asked = [];
  await page.route(SITE_PAGES, async (route) => {
    asked.push({ url: route.request().url(), accept: route.request().headers().accept });
    await answered;
    await route.fulfill({
      headers: { ...CORS, 'content-type': 'application/json' },
      body: JSON.stringify({
        palettes: [
          { title: 'Midnight <b>Sea</b>', colors: ['0B132B', '#1C2541', 'javascript:alert(1)', '3A506B'] },
          { colors: ['#5BC0BE', 'nothing'] },
        ],
      }),
    });
  });
  await openAt(page, 100, 100);
  await popup(page).locator('.ext-tab', { hasText: 'Color Hunt' }).click();
  const theme = popup(page).locator('select.hunt-theme');
  await expect(theme).toHaveValue('popular');
  await expect(theme.locator('option')).toHaveCount(19);
  await expect(theme.locator('option').nth(1)).toHaveText('New & Trending');
  await expect(popup(page).locator('.hunt-message')).toHaveText('Loading popular palettes...');
  answer();
  await expect(cards(page).locator('.hunt-card-name')).toHaveText(['Midnight <b>Sea</b>', 'popular Palette 2']);
  await expect(cards(page).first().locator('.hunt-block')).toHaveCount(3);
  await expect(popup(page).locator('.hunt-card b')).toHaveCount(0);
  await expect(popup(page).locator('.hunt-notice')).toBeHidden();
  expect(asked[0].url).toBe('https://colorhunt.co/palettes/popular');
  expect(asked[0].accept).toContain('application/json');

  const block = cards(page).nth(1).locator('.hunt-block');
  await expect(block).toHaveAttribute('title', '#5BC0BE (#5BC0BE)');
  await block.click();
  await expect(popup(page)).toBeHidden();
  expect(await current(page)).toEqual({ colour: '#5BC0BE', name: null });
});

test('an HTML answer gives its palette cards and nothing in it ever runs', async ({ page }) => {
  await load(page);
  await page.route(SITE_PAGES, (route) => route.fulfill({
    headers: { ...CORS, 'content-type': 'text/html' },
    body: `<!DOCTYPE html><html><head><script>window.pwned = 'script';</script></head><body>
      <img src="/missing.png" onerror="window.pwned = 'img'">
      <div class="item"><div class="palette">
        <div data-color="#112233"></div><div data-hex="445566"></div><div data-color="#12"></div>
      </div></div>
      <div data-palette="x"><span style="background-color: rgb(255, 0, 128)"></span><span style="background: #00ff00"></span></div>
      <div class="item"><p>no colours</p></div>
      <div class="palette"><div data-hex="ABCDEF" onmouseover="window.pwned = 'hover'"></div></div>
    </body></html>`,
  }));
  await openAt(page, 100, 100);
  await popup(page).locator('.ext-tab', { hasText: 'Color Hunt' }).click();
  await expect(cards(page).locator('.hunt-card-name')).toHaveText(['Popular 1', 'Popular 2', 'Popular 3']);
  const titles = await cards(page).locator('.hunt-block').evaluateAll((blocks) => blocks.map((b) => b.title));
  expect(titles).toEqual(['#112233 (#112233)', '#445566 (#445566)', '#FF0080 (#FF0080)', '#00FF00 (#00FF00)', '#ABCDEF (#ABCDEF)']);
  await cards(page).nth(2).locator('.hunt-block').hover();
  expect(await page.evaluate(() => window.pwned)).toBeUndefined();
  expect(await page.evaluate(() => document.querySelectorAll('#modPopup script, .hunt-list img, [onerror], [onmouseover]').length)).toBe(0);
});

test('a failed request shows the curated notice for 2 s and the built-in palettes', async ({ page }) => {
  await page.clock.install();
  await load(page);
  // From here the page's time moves only when the test moves it.
  await page.clock.pauseAt(Date.now() + 60_000);
  await page.route(SITE_PAGES, (route) => route.abort('connectionrefused'));
  await openAt(page, 100, 100);
  await popup(page).locator('.ext-tab', { hasText: 'Color Hunt' }).click();
  const notice = popup(page).locator('.hunt-notice');
  await expect(notice).toHaveText('Using curated palettes');
  await expect(notice).toHaveCSS('color', 'rgb(251, 191, 36)');
  await expect(cards(page)).toHaveCount(30);
  await expect(cards(page).first().locator('.hunt-card-name')).toHaveText('Popular Palette 1');
  const firstColours = await cards(page).first().locator('.hunt-block').evaluateAll((blocks) => blocks.map((b) => b.title));
  expect(firstColours).toEqual(['#222831 (#222831)', '#393E46 (#393E46)', '#00ADB5 (#00ADB5)', '#EEEEEE (#EEEEEE)']);
  await page.clock.runFor(1900);
  await expect(notice).toBeVisible();
  await page.clock.runFor(200);
  await expect(notice).toBeHidden();

  await popup(page).locator('select.hunt-theme').selectOption('colorful');
  await expect(cards(page)).toHaveCount(8);
  await expect(cards(page).first().locator('.hunt-card-name')).toHaveText('Colorful Palette 1');
  await expect(cards(page).first().locator('.hunt-block').first()).toHaveAttribute('title', '#667EEA (#667EEA)');
  await expect(notice).toBeVisible();
});

test('an error status and a site address that is not https give the built-in palettes', async ({ page }) => {
  await load(page, {});
  let requests = 0;
  await page.route(SITE_PAGES, (route) => {
    requests += 1;
    return route.fulfill({ status: 500, headers: CORS, body: '{"palettes":[{"colors":["#FFFFFF"]}]}' });
  });
  await openAt(page, 100, 100);
  await popup(page).locator('.ext-tab', { hasText: 'Color Hunt' }).click();
  await expect(cards(page).first().locator('.hunt-card-name')).toHaveText('Popular Palette 1');
  expect(requests).toBe(1);

  await page.evaluate(() => localStorage.setItem('extendedPalette.siteAddress', 'http://colorhunt.co'));
  await popup(page).locator('select.hunt-theme').selectOption('neon');
  await expect(cards(page).first().locator('.hunt-card-name')).toHaveText('Neon Palette 1');
  expect(requests).toBe(1);
});
