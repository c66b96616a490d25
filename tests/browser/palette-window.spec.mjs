import { test, expect } from '@playwright/test';

// Tall enough that the window's default place (60, 680) lies wholly inside the page.
test.use({ viewport: { width: 1600, height: 1100 } });

const V5 = 'palette.swatches.v5';

async function openPage(page, stored = {}) {
  await page.addInitScript((entries) => {
    sessionStorage.setItem('splashHidden', 'true');
    // Only on the first load of the test, so that a reload sees what the page stored.
    if (sessionStorage.getItem('paletteSeeded') === null) {
      sessionStorage.setItem('paletteSeeded', 'yes');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }
  }, stored);
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.Palette !== undefined);
}

const win = (page) => page.locator('#paletteWin');
const swatch = (page, index) => page.locator(`#palette .swatch[data-index="${index}"]`);
const activeColour = (page) => page.evaluate(() => window.State.activeColor);
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
const storedSwatches = async (page) => JSON.parse(await stored(page, V5));
const usePalette = (page, call, ...args) => page.evaluate(async ([name, rest]) => {
  const { useService } = await import('./core/services.js');
  return useService('palette')[name](...rest);
}, [call, args]);

// The state every way of setting a colour ends in.
async function expectCurrentColour(page, colour, tooltip = `Current Color: ${colour}`) {
  await expect.poll(() => activeColour(page)).toBe(colour);
  await expect(page.locator('#hex')).toHaveValue(new RegExp(`^${colour.slice(1)}$`, 'i'));
  await expect(page.locator('#currentColorSwatch')).toHaveAttribute('title', tooltip);
  expect(await stored(page, 'palette.lastColor')).toBe(colour);
}

async function showPalette(page) {
  await page.keyboard.press('c');
  await expect(win(page)).toBeVisible();
}

test.describe('Palette window', () => {
  test('starts hidden with its swatches and #777777; C and the toolbar button toggle it', async ({ page }) => {
    await openPage(page);
    await expect(win(page)).toBeHidden();
    await expect(page.locator('#palette .swatch')).toHaveCount(72);
    await expectCurrentColour(page, '#777777');
    expect(await usePalette(page, 'isShown')).toBe(false);

    await page.keyboard.press('c');
    await expect(win(page)).toBeVisible();
    await expect(win(page)).toHaveCSS('z-index', '9999999');
    expect(await usePalette(page, 'isShown')).toBe(true);
    await page.locator('#togglePaletteMenuBtn').click();
    await expect(win(page)).toBeHidden();
    await page.locator('#togglePaletteMenuBtn').click();
    await expect(win(page)).toBeVisible();
    // Typing C into the hex entry types; it does not hide the window.
    await page.locator('#hex').fill('');
    await page.locator('#hex').press('c');
    await expect(win(page)).toBeVisible();

    await expect(page.locator('#palDragHandle')).toHaveText('Current Color');
    await expect(page.locator('#palEyedropper')).toHaveAttribute('title', 'Pick Color from Cell');
    await expect(page.locator('#palPalette')).toHaveAttribute('title', 'Extended Palette');
    await expect(page.locator('#hex')).toHaveAttribute('placeholder', 'FFFFFF');
    await expect(swatch(page, 0)).toHaveAttribute('title', 'Off (#000000) | Locked');
    await expect(swatch(page, 10)).toHaveAttribute('title', 'Hot Pink (#F5276C) | Locked');
    await expect(swatch(page, 16)).toHaveAttribute('title', 'Blank');
    await expect(swatch(page, 16)).toHaveCSS('border-top-style', 'dashed');
    await expect(swatch(page, 16)).toHaveCSS('background-color', 'rgb(43, 43, 43)');
    // The box shows three rows of swatches and scrolls to the rest.
    const box = await page.locator('.pal-swatch-box').evaluate((el) => ({ client: el.clientHeight, scroll: el.scrollHeight }));
    expect(box.scroll).toBeGreaterThan(box.client * 3);
    // Three rows lie inside the box's content; the fourth starts in its bottom padding.
    const [contentBottom, row3Bottom, row4Top] = await page.evaluate(() => {
      const box = document.querySelector('.pal-swatch-box');
      const rect = (selector) => document.querySelector(selector).getBoundingClientRect();
      const bottom = box.getBoundingClientRect().bottom - box.clientTop - parseFloat(getComputedStyle(box).paddingBottom);
      return [bottom, rect('#palette [data-index="17"]').bottom, rect('#palette [data-index="18"]').top];
    });
    expect(row3Bottom).toBeLessThanOrEqual(contentBottom + 0.01);
    expect(row4Top).toBeGreaterThan(contentBottom);
    expect(await page.evaluate(() => [0, 15, 16, 71].map((i) => window.Palette.isSwatchLocked(document.querySelector(`#palette [data-index="${i}"]`)))))
      .toEqual([true, true, false, false]);

    // The extended palette opens at the pointer.
    await page.evaluate(async () => {
      const { provideService } = await import('./core/services.js');
      window.openedAt = [];
      provideService('extendedPalette', {
        open: (at) => window.openedAt.push(at), close() {}, isOpen: () => false, isPinned: () => false,
      });
    });
    const button = await page.locator('#palPalette').boundingBox();
    const at = { x: Math.round(button.x) + 5, y: Math.round(button.y) + 6 };
    await page.mouse.click(at.x, at.y);
    expect(await page.evaluate(() => window.openedAt)).toEqual([at]);
  });

  test('the hex entry takes six digits only; brightness scales the base colour', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    const hex = page.locator('#hex');
    await hex.fill('');
    await hex.pressSequentially('ff8800');
    await expectCurrentColour(page, '#FF8800');
    await expect(page.locator('#brightnessNum')).toHaveValue('100');

    await hex.fill('');
    await hex.pressSequentially('#ff8800');
    await expect(hex).toHaveValue('#ff880');
    expect(await activeColour(page)).toBe('#FF8800');
    expect(await stored(page, 'palette.lastColor')).toBe('#FF8800');

    await hex.fill('FF8801');
    await expectCurrentColour(page, '#FF8801');
    await page.locator('#brightnessNum').fill('50');
    await expectCurrentColour(page, '#804401');
    await expect(page.locator('#brightness')).toHaveValue('50');
    // The base colour is kept: full brightness gives it back, and numbers above 100 are held to 100.
    await page.locator('#brightnessNum').fill('150');
    await expectCurrentColour(page, '#FF8801');
    await expect(page.locator('#brightnessNum')).toHaveValue('100');
    await page.locator('#brightness').fill('0');
    await expectCurrentColour(page, '#000000');
  });

  test('swatch clicks pick colours; locked swatches refuse right clicks and drops; Shift+click is left alone', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    await swatch(page, 0).click();
    await expectCurrentColour(page, '#000000');
    expect(await page.evaluate(() => window.State.activeColorName)).toBeNull();

    const before = await storedSwatches(page);
    await swatch(page, 0).click({ button: 'right' });
    await expect(swatch(page, 0)).toHaveAttribute('title', 'Off (#000000) | Locked');
    await expect(swatch(page, 0)).toHaveCSS('background-color', 'rgb(0, 0, 0)');
    expect(await storedSwatches(page)).toEqual(before);

    // A colour dragged from the chip fills a user slot but not a locked swatch.
    await page.locator('#hex').fill('ABCDEF');
    await page.locator('#currentColorSwatch').dragTo(swatch(page, 2));
    await page.locator('#currentColorSwatch').dragTo(swatch(page, 16));
    await expect(swatch(page, 16)).toHaveAttribute('title', '#ABCDEF');
    await expect(swatch(page, 2)).toHaveAttribute('title', 'Orange (#FFA500) | Locked');
    expect((await storedSwatches(page)).slice(2, 3)).toEqual(['#FFA500']);

    // Whatever other code does to a locked swatch is undone.
    await swatch(page, 5).evaluate((el) => {
      el.style.background = '#123456';
      el.title = 'changed';
      el.classList.add('blank');
    });
    await expect(swatch(page, 5)).toHaveAttribute('title', 'Blue (#0000FF) | Locked');
    await expect(swatch(page, 5)).toHaveCSS('background-color', 'rgb(0, 0, 255)');
    await expect(swatch(page, 5)).toHaveClass('swatch locked');

    // Shift+click belongs to the extended palette (which then holds the pointer): no pick here.
    await swatch(page, 1).click({ modifiers: ['Shift'] });
    expect(await activeColour(page)).toBe('#ABCDEF');
  });

  test('filling slot 16 survives a reload; right click blanks it; stored v5 content is restored', async ({ page }) => {
    const v5 = new Array(72).fill(null);
    v5[3] = '#ABCDEF';
    v5[20] = '#AAAAAA';
    v5[22] = '#1F75FE';
    await openPage(page, {
      [V5]: JSON.stringify(v5),
      'palette.gradients.v1': JSON.stringify({ 20: { start: 'AAAAAA', end: 'BBBBBB' } }),
    });
    await expect(swatch(page, 3)).toHaveAttribute('title', 'Yellow (#FFFF00) | Locked');
    await expect(swatch(page, 20)).toHaveAttribute('title', 'Gradient: #AAAAAA → #BBBBBB');
    await expect(swatch(page, 22)).toHaveAttribute('title', 'Blue (#1F75FE)');

    await showPalette(page);
    await page.locator('#hex').fill('123456');
    await swatch(page, 16).click();
    await expect(swatch(page, 16)).toHaveAttribute('title', '#123456');
    const written = await storedSwatches(page);
    expect(written.slice(15, 18)).toEqual(['#FFE4B5', '#123456', null]);
    expect(written[3]).toBe('#FFFF00');
    expect(JSON.parse(await stored(page, 'palette.swatches.v4'))[16]).toBe('123456');

    // A gradient swatch picks its start colour and loads both ends.
    await swatch(page, 20).scrollIntoViewIfNeeded();
    await swatch(page, 20).click();
    await expectCurrentColour(page, '#AAAAAA');
    expect(await page.evaluate(() => [window.State.startColor, window.State.endColor])).toEqual(['#AAAAAA', '#BBBBBB']);

    await page.reload();
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    await expect(swatch(page, 16)).toHaveAttribute('title', '#123456');
    await expect(swatch(page, 16)).toHaveCSS('background-color', 'rgb(18, 52, 86)');
    await expect(swatch(page, 20)).toHaveAttribute('title', 'Gradient: #AAAAAA → #BBBBBB');

    await showPalette(page);
    await swatch(page, 16).click({ button: 'right' });
    await expect(swatch(page, 16)).toHaveAttribute('title', 'Blank');
    expect((await storedSwatches(page))[16]).toBeNull();
  });

  test('a named pick names the colour and the slot it fills', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    await usePalette(page, 'pickColour', '#1f75fe', { name: 'Blue' });
    await expectCurrentColour(page, '#1F75FE', 'Current Color: Blue (#1F75FE)');
    expect(await page.evaluate(() => window.State.activeColorName)).toBe('Blue');
    await expect(page.locator('#colorHarmonySection')).toBeVisible();
    await swatch(page, 16).click();
    await expect(swatch(page, 16)).toHaveAttribute('title', 'Blue (#1F75FE)');
    expect(await usePalette(page, 'currentColour')).toBe('#1F75FE');
    // A later unnamed change forgets the name.
    await page.locator('#brightnessNum').fill('50');
    expect(await page.evaluate(() => window.State.activeColorName)).toBeNull();
  });

  test('complementary colours follow a swatch click and are picked in turn', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    await expect(page.locator('#colorHarmonySection')).toBeHidden();
    await swatch(page, 1).click();
    const harmony = page.locator('#colorHarmonySection .swatch');
    await expect(page.locator('#colorHarmonySection')).toContainText('Complementary Colors:');
    const titles = ['Complementary (#00FFFF)', 'Split Comp 1 (#00FF80)', 'Split Comp 2 (#007FFF)', 'Triadic 1 (#00FF00)',
      'Triadic 2 (#0000FF)', 'Analogous (#FF8000)'];
    for (const [i, title] of titles.entries()) await expect(harmony.nth(i)).toHaveAttribute('title', title);
    await expect(harmony.first()).toHaveCSS('width', '32px');
    await expect(harmony.first()).toHaveCSS('height', '32px');
    await harmony.first().click();
    await expectCurrentColour(page, '#00FFFF');
    await expect(harmony.first()).toHaveAttribute('title', 'Complementary (#FF0000)');
    // The chip shows the complementary colours of the current colour too.
    await page.locator('#hex').fill('00FF00');
    await page.locator('#currentColorSwatch').click();
    await expect(harmony.first()).toHaveAttribute('title', 'Complementary (#FF00FF)');
  });

  test('the window shows at 60/680 for a zero position, and a drag is kept inside the page and saved', async ({ page }) => {
    await openPage(page, { palettePosition: JSON.stringify({ left: 0, top: 0 }) });
    await showPalette(page);
    const position = () => win(page).evaluate((el) => ({ left: el.offsetLeft, top: el.offsetTop, width: el.offsetWidth, height: el.offsetHeight }));
    expect(await position()).toMatchObject({ left: 60, top: 680 });

    const handle = await page.locator('#palDragHandle').boundingBox();
    await page.mouse.move(handle.x + 10, handle.y + 5);
    await page.mouse.down();
    await page.mouse.move(handle.x + 3000, handle.y + 3000, { steps: 4 });
    await page.mouse.up();
    const { width, height } = await position();
    const clamped = { left: 1600 - width, top: 1100 - height };
    await expect.poll(position).toMatchObject(clamped);
    expect(JSON.parse(await stored(page, 'palettePosition'))).toEqual(clamped);

    const moved = await page.locator('#palDragHandle').boundingBox();
    await page.mouse.move(moved.x + 10, moved.y + 5);
    await page.mouse.down();
    await page.mouse.move(-500, -500, { steps: 4 });
    await page.mouse.up();
    await expect.poll(position).toMatchObject({ left: 0, top: 0 });

    // Hidden and shown again, it goes back to the stored place ({0, 0} again gives 60/680).
    await page.keyboard.press('c');
    await page.keyboard.press('c');
    expect(await position()).toMatchObject({ left: 60, top: 680 });
  });

  test('the size button cycles four steps', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    const size = page.locator('#palSize');
    const steps = [['Default', 286, 22], ['+10%', 312, 24], ['+20%', 338, 26], ['+30%', 364, 28], ['Default', 286, 22]];
    for (const [i, [label, width, swatchHeight]] of steps.entries()) {
      if (i > 0) await size.click();
      await expect(size).toHaveAttribute('title', `Palette Size: ${label}`);
      await expect(win(page)).toHaveCSS('width', `${width}px`);
      await expect(swatch(page, 0)).toHaveCSS('height', `${swatchHeight}px`);
    }
  });

  test('the eyedropper switches by button and Shift+Alt, and a pick sets the colour everywhere', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    const button = page.locator('#palEyedropper');
    const cell = page.locator('#rows .cell').first();
    await button.click();
    await expect(button).toHaveCSS('background-color', 'rgb(0, 84, 147)');
    await expect(button).toHaveCSS('color', 'rgb(255, 255, 255)');
    await expect(cell).toHaveCSS('cursor', 'crosshair');
    expect(await page.evaluate(() => window.State.eyedropperActive)).toBe(true);

    await page.keyboard.press('Shift+Alt');
    await expect.poll(() => page.evaluate(() => window.State.eyedropperActive)).toBe(false);
    await expect(cell).not.toHaveCSS('cursor', 'crosshair');
    await page.keyboard.press('Shift+Alt');
    await expect.poll(() => usePalette(page, 'isEyedropperOn')).toBe(true);

    await page.locator('#brightnessNum').fill('40');
    expect(await usePalette(page, 'eyedropperPick', 'rgb(171, 205, 239)')).toBe('#ABCDEF');
    await expectCurrentColour(page, '#ABCDEF');
    await expect(page.locator('#brightnessNum')).toHaveValue('100');
    await expect(button).not.toHaveCSS('background-color', 'rgb(0, 84, 147)');
    expect(await usePalette(page, 'isEyedropperOn')).toBe(false);
  });
});

test.describe('Palette window on a short page', () => {
  test.use({ viewport: { width: 1280, height: 720 } });

  test('the default place is pulled inside the page, also when the window grows, without storing it', async ({ page }) => {
    await openPage(page);
    await showPalette(page);
    const bottomGap = () => win(page).evaluate((el) => 720 - (el.offsetTop + el.offsetHeight));
    await expect.poll(bottomGap).toBe(0);
    for (let i = 0; i < 3; i += 1) await page.locator('#palSize').click();
    await swatch(page, 1).click();
    await expect(page.locator('#colorHarmonySection')).toBeVisible();
    await expect.poll(bottomGap).toBe(0);
    expect(await win(page).evaluate((el) => el.offsetLeft)).toBe(60);
    expect(await stored(page, 'palettePosition')).toBeNull();
  });
});
