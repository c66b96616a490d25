// The fountain file on the page in a plain browser: a show handed over by an embedding page is
// loaded (or refused with the grid kept), Ctrl+S offers the show as a download, and the
// click-debug display follows the rendered column.
import { test, expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { audioFixture } from './audio-fixtures.mjs';

async function open(page) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => typeof window.saveFountainFile === 'function' && typeof window.renderToColumn === 'function');
}

const helixLevel = (page, col) => page.evaluate((column) => window.State.gridEls[window.findRowByLabel('Helix')][column].water ?? null, col);

async function dismissMessage(page) {
  const text = await page.locator('#messageModalContent .message-text').textContent();
  await page.locator('#messageModalButtons button').first().click();
  return text;
}

test.describe('fountain file in the browser', () => {
  test('a show sent by an embedding page is loaded; a broken one is refused and the grid kept', async ({ page }) => {
    await open(page);
    const post = (content) => page.evaluate((text) => window.postMessage({ type: 'fountain_file_loaded', isAudio: false, content: text }, '*'), content);
    await post(JSON.stringify({ audioFile: 'Sent Song', grid: { Helix: { 12: { water: 4 } } } }));
    expect(await helixLevel(page, 12)).toBe(4);
    expect(await page.evaluate(() => window.getCurrentFileName())).toBe('Sent Song');

    const broken = [
      ['{"grid": ', /^Error loading fountain file: /],
      [JSON.stringify({ grid: { Helix: { 12: { water: 9 } } } }), /^Error loading fountain file: row "Helix" column 12 has an invalid "water": 9$/],
    ];
    for (const [content, message] of broken) {
      await post(content);
      await expect(page.locator('#messageModal')).toBeVisible();
      expect(await dismissMessage(page)).toMatch(message);
      expect(await helixLevel(page, 12)).toBe(4);
    }
  });

  test('Ctrl+S asks for a song first, then offers the show as a download', async ({ page }) => {
    await open(page);
    await page.keyboard.press('Control+s');
    await expect(page.locator('#messageModal')).toBeVisible();
    expect(await dismissMessage(page)).toBe('Please load an audio file first to establish the fountain file name.');

    await page.evaluate(async () => {
      const { cellForEdit } = await import('./document/cell-edit.js');
      window.setCurrentAudioFile('Browser Song.mp3');
      cellForEdit(window.findRowByLabel('Helix'), 30).water = 2;
      window.invalidateCaches(30);
    });
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
    expect(download.suggestedFilename()).toBe('Browser Song.fountain');
    const text = await (await download.createReadStream()).toArray().then((chunks) => Buffer.concat(chunks).toString('utf8'));
    expect(JSON.parse(text).grid.Helix['30']).toEqual({ water: 2 });
    expect(await page.evaluate(() => localStorage.getItem('fountain_Browser Song'))).toBe(text);
    await expect(page.locator('#statusValue')).toHaveText('Saved');
  });

  test('the click-debug display shows the rendered column and renders it again on a click', async ({ page }) => {
    await open(page);
    await page.evaluate(() => window.postMessage({ type: 'SHOW_DEBUG' }, '*'));
    await page.evaluate(() => window.renderToColumn(555));
    const panel = page.locator('#cellClickDebug');
    await expect(panel).toBeVisible();
    await expect(panel).toContainText('Column: 555');
    await expect(panel).toContainText('Time: 0:55.5');
    await expect(panel).toContainText('No CTL commands at this time');
    await page.evaluate(() => {
      window.renderedColumns = [];
      window.addEventListener('message', (event) => {
        if (event.data?.type === 'ctl_commands') window.renderedColumns.push(event.data.data.column);
      });
    });
    await panel.click();
    expect(await page.evaluate(() => window.renderedColumns)).toEqual([555]);
    await page.evaluate(() => window.renderToColumn(0));
    await expect(panel).toContainText('CTL Commands: 099-000 255-000');
    await page.evaluate(() => window.postMessage({ type: 'HIDE_DEBUG' }, '*'));
    await expect(panel).toBeHidden();
  });

  test('a song chosen with its fountain file opens with its show; a show alone or of another song does not', async ({ page }) => {
    await open(page);
    const song = { name: 'Beach.wav', mimeType: 'audio/wav', buffer: readFileSync(audioFixture('tone-12.34s.wav')) };
    const show = (name, document) => ({ name, mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(document)) });
    const choose = (files) => page.setInputFiles('#fileInput', files);
    const nextMessage = async () => {
      await page.locator('#messageModal').waitFor({ state: 'visible' });
      return dismissMessage(page);
    };

    await choose([show('Beach.fountain', { grid: { Helix: { 12: { water: 4 } } } }), song]);
    await expect.poll(() => helixLevel(page, 12)).toBe(4);
    expect(await page.evaluate(() => ({ song: window.getCurrentFileName(), unsaved: window.State.hasUnsavedChanges })))
      .toEqual({ song: 'Beach', unsaved: false });

    await choose([show('Beach.fountain', { grid: {} })]);
    expect(await nextMessage()).toBe('Please select an audio file');
    expect(await helixLevel(page, 12)).toBe(4);

    await choose([song, show('Other.fountain', { grid: { Helix: { 20: { water: 2 } } } })]);
    expect(await nextMessage()).toBe('Audio file loaded: Beach.wav');
    expect(await helixLevel(page, 20)).toBe(null);

    await choose([song, { name: 'Beach.fountain', mimeType: 'application/json', buffer: Buffer.from('{"grid": ') }]);
    expect(await nextMessage()).toMatch(/^Error loading fountain file: /);
  });
});

