// The Lyrics Helper as the user meets it: the window from the toolbar and the embedding page's
// menu message, pasted text as word buttons with their gaps and spacer rows, the order of
// selection, placing the words as a WATER header note, going back to the text to correct it,
// and the window's stored position.
import { test, expect } from '@playwright/test';

test.use({ viewport: { width: 1400, height: 1000 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
});

const palette = (page) => page.locator('#lyricsPalette');
const input = (page) => page.locator('#lyricsInput');
const word = (page, text) => page.locator('#clickableText .lyric-word', { hasText: new RegExp(`^${text}$`) });
async function headerCell(page, col) {
  const row = await page.evaluate(() => window.findRowByLabel('WATER | Notes'));
  return page.locator(`.grid-row[data-row="${row}"] .cell[data-col="${col}"]`);
}
async function openWithText(page, text) {
  await page.locator('#lyricsMenuBtn').click();
  await expect(palette(page)).toBeVisible();
  await input(page).fill(text);
}

test('the toolbar button and the menu message show and hide the window, which keeps its words', async ({ page }) => {
  await expect(palette(page)).toBeHidden();
  await page.locator('#lyricsMenuBtn').click();
  await expect(palette(page)).toBeVisible();
  await expect(palette(page).locator('.lyrics-title')).toHaveText('Lyrics Helper');
  await expect(palette(page).getByText('Enter lyrics text:')).toBeVisible();
  await expect(input(page)).toHaveAttribute('placeholder', 'Paste or type lyrics here...');
  await expect(input(page)).toBeFocused();
  await input(page).fill('la la');
  await word(page, 'la').first().click();
  await palette(page).getByRole('button', { name: '×' }).click();
  await expect(palette(page)).toBeHidden();
  await page.evaluate(() => window.postMessage({ type: 'MENU_LYRICS_HELPER' }, '*'));
  await expect(palette(page)).toBeVisible();
  await expect(word(page, 'la').first()).toHaveClass(/selected/);
  await page.evaluate(() => window.postMessage({ type: 'MENU_LYRICS_HELPER' }, '*'));
  await expect(palette(page)).toBeHidden();
});

test('pasted lines become rows of word buttons: single blanks stay, longer runs go, blank lines are spacers', async ({ page }) => {
  await openWithText(page, 'Hello  big world\n\nsecond line\n');
  await expect(input(page)).toBeHidden();
  await expect(page.locator('#clickableText .lyric-word')).toHaveText(['Hello', 'big', 'world', 'second', 'line']);
  const rows = await page.locator('#clickableText .lyrics-row').evaluateAll((lines) => lines.map((line) => (
    line.classList.contains('lyrics-spacer') ? '—'
      : Array.from(line.childNodes, (node) => (node.nodeType === Node.TEXT_NODE ? node.textContent : `[${node.textContent}]`)).join(''))));
  expect(rows).toEqual(['[Hello][big] [world]', '—', '[second] [line]']);
  const width = await palette(page).evaluate((box) => box.getBoundingClientRect().width);
  expect(width).toBeGreaterThanOrEqual(320);
  expect(width).toBeLessThanOrEqual(1000);
});

test('selected words are placed in the order chosen as a WATER header note and turn grey', async ({ page }) => {
  await openWithText(page, 'Hello big world');
  await word(page, 'world').click();
  await word(page, 'Hello').click();
  await expect(word(page, 'world')).toHaveClass(/selected/);
  expect(await page.evaluate(async () => {
    const { useService } = await import('./core/services.js');
    return [useService('lyricsHelper').hasSelectedLyrics(), useService('lyricsHelper').getSelectedLyricsText()];
  })).toEqual([true, 'world Hello']);
  const header = await headerCell(page, 14);
  await header.click();
  await expect(page.locator('#noteDialog')).toHaveCount(0);
  await expect(header).toHaveText('✏️');
  await expect(header).toHaveAttribute('title', '🎤 world Hello');
  await expect(word(page, 'world')).toHaveClass(/placed/);
  await expect(word(page, 'Hello')).toHaveClass(/placed/);
  await expect(word(page, 'big')).not.toHaveClass(/placed|selected/);

  // A placed word can be selected and placed again; with nothing selected the note dialog opens.
  await word(page, 'world').click();
  await expect(word(page, 'world')).toHaveClass(/selected/);
  const other = await headerCell(page, 20);
  await other.click();
  await expect(other).toHaveAttribute('title', '🎤 world');
  await other.click();
  await expect(page.locator('#noteDialog')).toHaveCount(1);
});

test('Edit text goes back to the text; an unchanged text keeps the word states, a corrected one starts afresh', async ({ page }) => {
  await openWithText(page, 'Helo world');
  await word(page, 'world').click();
  await palette(page).getByRole('button', { name: '✎ Edit text' }).click();
  await expect(input(page)).toBeVisible();
  await expect(input(page)).toHaveValue('Helo world');
  await expect(input(page)).toBeFocused();
  await palette(page).getByRole('button', { name: '✓ Show words' }).click();
  await expect(input(page)).toBeHidden();
  await expect(word(page, 'world')).toHaveClass(/selected/);

  await palette(page).getByRole('button', { name: '✎ Edit text' }).click();
  await input(page).fill('Hello world');
  // While correcting, the text box stays until it is left.
  await expect(input(page)).toBeVisible();
  // Leaving the text box anywhere shows the words again.
  await page.locator('#statusBar').click();
  await expect(page.locator('#clickableText .lyric-word')).toHaveText(['Hello', 'world']);
  await expect(word(page, 'world')).not.toHaveClass(/selected/);

  // Emptying the text brings the text box back for good.
  await palette(page).getByRole('button', { name: '✎ Edit text' }).click();
  await input(page).fill('');
  await page.locator('#statusBar').click();
  await expect(input(page)).toBeVisible();
  await expect(palette(page).getByRole('button', { name: '✓ Show words' })).toBeHidden();
  await expect(page.locator('#clickableText .lyric-word')).toHaveCount(0);
});

test('dragging the header moves the window inside the page and stores where it stands', async ({ page }) => {
  await page.locator('#lyricsMenuBtn').click();
  const header = palette(page).locator('.lyrics-header');
  const start = await header.boundingBox();
  await page.mouse.move(start.x + 60, start.y + 10);
  await page.mouse.down();
  await page.mouse.move(start.x - 200, start.y - 300, { steps: 5 });
  await page.mouse.up();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('zarn_lyrics_palette_position')));
  const box = await palette(page).boundingBox();
  expect(stored).toEqual({ x: Math.round(box.x), y: Math.round(box.y) });
  // Dragged far past the top-left corner, it stops there.
  await page.mouse.move(box.x + 60, box.y + 10);
  await page.mouse.down();
  await page.mouse.move(-500, -500, { steps: 5 });
  await page.mouse.up();
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('zarn_lyrics_palette_position')))).toEqual({ x: 0, y: 0 });
  // Hidden and shown again, it comes back where it was left, also after a reload.
  await page.locator('#lyricsMenuBtn').click();
  await page.locator('#lyricsMenuBtn').click();
  expect(await palette(page).boundingBox()).toMatchObject({ x: 0, y: 0 });
  await page.reload();
  await page.waitForFunction(() => window.AudioGridAPI?.initialized === true);
  await page.locator('#lyricsMenuBtn').click();
  expect(await palette(page).boundingBox()).toMatchObject({ x: 0, y: 0 });
});

test('without a stored position the window opens at 580, 680, kept inside the page', async ({ page }) => {
  await page.locator('#lyricsMenuBtn').click();
  const box = await palette(page).boundingBox();
  expect(box.x).toBe(580);
  expect(box.y + box.height).toBeLessThanOrEqual(1000);
  expect(box.y).toBe(Math.min(680, 1000 - box.height));
});
