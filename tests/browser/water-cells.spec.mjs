// Water cells, sweeps, notes and the Spout/Helix exclusion as the user meets them: the level
// menu and the digit keys, blocked cells, the sweep controls and their summary, "BPM To Tempo"
// and the vocal analysis on a generated song, notes in the WATER header and its collapsed icons.
import { test, expect } from '@playwright/test';
import { monoWav } from './audio-fixtures.mjs';

const SPOUT_MESSAGE = 'Cannot set Spout level - Helix is active. Set Helix to level 0 first.';

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
});

const rowOf = (page, label) => page.evaluate((l) => window.findRowByLabel(l), label);
async function cell(page, label, col) {
  return page.locator(`.grid-row[data-row="${await rowOf(page, label)}"] .cell[data-col="${col}"]`);
}
const menu = (page, id) => page.locator(`#${id}`);
const messageText = (page) => page.locator('#messageModalContent .message-text');
async function dismissMessage(page) {
  await page.locator('#messageModalButtons button').first().click();
  await expect(page.locator('#messageModal')).toBeHidden();
}
// Selects the rectangle between two cells, as a drag over the grid would.
async function select(page, [fromLabel, fromCol], [toLabel, toCol]) {
  await page.evaluate(async ([a, ac, b, bc]) => {
    const { refreshAll } = await import('./editor/grid/grid-view.js');
    window.State.selection = {
      active: true, start: { row: window.findRowByLabel(a), col: ac }, end: { row: window.findRowByLabel(b), col: bc },
    };
    refreshAll();
  }, [fromLabel, fromCol, toLabel, toCol]);
}
const historyDescriptions = (page) => page.evaluate(async () => (await import('./document/undo-history.js'))
  .historyEntries().map(({ description }) => description));
async function openSweepRows(page) {
  await page.locator(`.name-row[data-row="${await rowOf(page, 'Sweep Controls')}"] .name-cell`).click();
}

// A mono 16-bit WAV of a click track: a 30 ms Hann-windowed 1 kHz burst on every beat.
function clickTrackWav(bpm, seconds, rate = 8000) {
  const count = Math.round(seconds * rate);
  const samples = new Float32Array(count);
  const burst = Math.round(0.03 * rate);
  for (let beat = 0.25; beat < seconds; beat += 60 / bpm) {
    const at = Math.round(beat * rate);
    for (let i = 0; i < burst && at + i < count; i += 1) {
      samples[at + i] = 0.8 * (0.5 - 0.5 * Math.cos((2 * Math.PI * i) / burst)) * Math.sin((2 * Math.PI * 1000 * i) / rate);
    }
  }
  return monoWav(samples, rate);
}

test.describe('water levels', () => {
  test('the level menu sets a level; a cell with a level opens none; Escape closes the menu', async ({ page }) => {
    await (await cell(page, 'Ring 3 -> A', 5)).click();
    const levels = menu(page, 'waterLevelMenu');
    await expect(levels.locator('.water-menu-item')).toHaveText(['5', '4', '3', '2', '1', '0']);
    await expect(levels.locator('[title="Paste from clipboard"]')).toHaveCount(0);
    await levels.getByRole('button', { name: '3' }).click();
    await expect(levels).toHaveCount(0);
    const ring = await cell(page, 'Ring 3 -> A', 5);
    await expect(ring).toHaveText('3');
    await expect(ring).toHaveClass(/water-filled/);
    expect(await historyDescriptions(page)).toEqual(['Water • Ring 3 -> A @ Level 3']);

    await ring.click();
    await expect(levels).toHaveCount(0);
    await (await cell(page, 'Curtain', 6)).click();
    await expect(levels).toHaveCount(1);
    await page.keyboard.press('Escape');
    await expect(levels).toHaveCount(0);

    // A digit key while the menu is open sets the menu's cell.
    await (await cell(page, 'Curtain', 6)).click();
    await page.keyboard.press('4');
    await expect(await cell(page, 'Curtain', 6)).toHaveText('4');
    await expect(levels).toHaveCount(0);
  });

  test('the paste button shows while the cell clipboard holds data and pastes at its cell', async ({ page }) => {
    await page.evaluate(async () => {
      const { provideService } = await import('./core/services.js');
      window.pastedAt = [];
      provideService('clipboard', { paste: () => window.pastedAt.push({ ...window.State.selection.start }) });
      window.State.clip = { w: 1, h: 1, data: [[{ type: 'water', value: 2 }]] };
    });
    await (await cell(page, 'Doves', 4)).click();
    const paste = menu(page, 'waterLevelMenu').locator('[title="Paste from clipboard"]');
    await expect(paste).toHaveText('📋');
    await paste.click();
    await expect(menu(page, 'waterLevelMenu')).toHaveCount(0);
    expect(await page.evaluate(() => window.pastedAt)).toEqual([{ row: await rowOf(page, 'Doves'), col: 4 }]);
    expect(await page.evaluate(() => window.State.selection.active)).toBe(false);
  });

  test('a digit key sets the selection in one undo step', async ({ page }) => {
    await select(page, ['Ring 3 -> A', 10], ['Ring 3 -> B', 12]);
    await page.keyboard.press('4');
    for (const label of ['Ring 3 -> A', 'Ring 3 -> B']) {
      for (const col of [10, 11, 12]) await expect(await cell(page, label, col)).toHaveText('4');
    }
    expect(await historyDescriptions(page)).toEqual(['Water • 6 cell(s) @ Level 4']);

    await page.keyboard.press('Control+z');
    const items = page.locator('#undoHistoryDialog .undo-item');
    await expect(items).toHaveCount(1);
    await items.first().click();
    for (const col of [10, 11, 12]) await expect(await cell(page, 'Ring 3 -> B', col)).toHaveText('');
    expect(await page.evaluate(() => window.State.gridEls[window.findRowByLabel('Ring 3 -> A')][11].water)).toBeUndefined();
  });

  test('Spout is blocked while Helix is active', async ({ page }) => {
    await (await cell(page, 'Helix', 10)).click();
    await menu(page, 'waterLevelMenu').getByRole('button', { name: '3' }).click();
    const spout = await cell(page, 'Spout', 12);
    await expect(spout).toHaveClass(/blocked-cell/);
    await expect(spout).toHaveAttribute('title', SPOUT_MESSAGE);
    await expect(await cell(page, 'Spout', 9)).not.toHaveClass(/blocked-cell/);

    // A blocked cell refuses the menu.
    await spout.click();
    await expect(menu(page, 'waterLevelMenu')).toHaveCount(0);

    // A level over Helix and Spout: the Helix cells take it, the Spout cells are listed.
    await select(page, ['Helix', 14], ['Spout', 20]);
    await page.keyboard.press('2');
    await expect(messageText(page)).toHaveText(
      'Cannot set water level on 7 cell(s) due to Spout/Helix conflict:\n'
        + 'Spout at column 14\nSpout at column 15\nSpout at column 16\nSpout at column 17\nSpout at column 18\n...',
    );
    await dismissMessage(page);
    await page.keyboard.press('Escape');
    await expect(await cell(page, 'Helix', 17)).toHaveText('2');
    await expect(await cell(page, 'Spout', 17)).toHaveText('');

    // Helix back to 0 frees Spout from that column on.
    await (await cell(page, 'Helix', 30)).click();
    await menu(page, 'waterLevelMenu').getByRole('button', { name: '0' }).click();
    await expect(await cell(page, 'Spout', 29)).toHaveClass(/blocked-cell/);
    await expect(await cell(page, 'Spout', 30)).not.toHaveClass(/blocked-cell/);
    await (await cell(page, 'Spout', 31)).click();
    await menu(page, 'waterLevelMenu').getByRole('button', { name: '5' }).click();
    await expect(await cell(page, 'Helix', 33)).toHaveClass(/blocked-cell/);
    await expect(await cell(page, 'Helix', 33)).toHaveAttribute('title', 'Cannot set Helix level - Spout is active. Set Spout to level 0 first.');

    // A right-click clears a level (and with it the blocking it caused).
    await (await cell(page, 'Spout', 31)).click({ button: 'right' });
    await expect(await cell(page, 'Spout', 31)).toHaveText('');
    await expect(await cell(page, 'Helix', 33)).not.toHaveClass(/blocked-cell/);
    expect((await historyDescriptions(page)).at(-1)).toBe('Clear • Spout');
  });
});

test.describe('sweep controls', () => {
  test('menus set speed and direction; the summary shows "S" with its title; right-clicks clear', async ({ page }) => {
    await openSweepRows(page);
    await (await cell(page, 'Speed', 8)).click();
    const sweep = menu(page, 'sweepControlsMenu');
    await expect(sweep.locator('.water-menu-label')).toHaveText([
      '0 - Stop', '1 - Largo', '2 - Adagio', '3 - Andante', '4 - Moderato', '5 - Allegretto', '6 - Allegro', '7 - Presto',
      'BPM To Tempo',
    ]);
    await sweep.getByRole('button', { name: '3 - Andante' }).click();
    const speed = await cell(page, 'Speed', 8);
    await expect(speed).toHaveText('3');
    await expect(speed).toHaveAttribute('title', 'Andante');
    const summary = await cell(page, 'Sweep Controls', 8);
    await expect(summary).toHaveText('S');
    await expect(summary).toHaveAttribute('title', 'Speed=3 (Andante)');
    await expect(summary).toHaveClass(/sweep-speed-active/);
    await expect(await cell(page, 'Sweep Controls', 20)).toHaveClass(/sweep-speed-active/);
    await expect(await cell(page, 'Sweep Controls', 7)).not.toHaveClass(/sweep-speed-active/);

    await (await cell(page, 'Direction', 8)).click();
    await expect(sweep.locator('.water-menu-label')).toHaveText(['Together', 'Opposed']);
    await sweep.getByRole('button', { name: 'Opposed' }).click();
    await expect(summary).toHaveAttribute('title', 'Speed=3 (Andante), Direction=O (Opposed)');
    await (await cell(page, 'Distance', 8)).click();
    await expect(sweep.locator('.water-menu-label')).toHaveText(['Long', 'Short']);
    await page.keyboard.press('Escape');
    await expect(sweep).toHaveCount(0);

    await speed.click({ button: 'right' });
    await expect(speed).toHaveText('');
    await expect(summary).toHaveAttribute('title', 'Direction=O (Opposed)');
    await expect(await cell(page, 'Sweep Controls', 20)).not.toHaveClass(/sweep-speed-active/);
    await summary.click({ button: 'right' });
    await expect(summary).toHaveText('');
    await expect(await cell(page, 'Direction', 8)).toHaveText('');
    expect(await historyDescriptions(page)).toEqual([
      'Sweep Speed • Andante', 'Sweep Direction • Opposed', 'Clear Sweep Control', 'Clear Sweep Controls',
    ]);
  });

  test('"BPM To Tempo" without a song says so', async ({ page }) => {
    await openSweepRows(page);
    await (await cell(page, 'Speed', 8)).click();
    await menu(page, 'sweepControlsMenu').getByRole('button', { name: 'BPM To Tempo' }).click();
    await expect(messageText(page)).toHaveText(
      'Not enough audio remaining. Please move to an earlier position in the track (need at least 2 seconds).',
    );
  });

  test('"BPM To Tempo" and the vocal analysis on a 120 BPM click track', async ({ page }) => {
    await page.setInputFiles('#fileInput', { name: 'clicks.wav', mimeType: 'audio/wav', buffer: clickTrackWav(120, 10) });
    await page.locator('#messageModal').waitFor({ state: 'visible' });
    await page.locator('#messageModalButtons button').first().click();
    await page.waitForFunction(() => window.AudioMod.getSongSamples() !== null);
    await page.evaluate(() => window.AudioMod.setTime(1));

    await openSweepRows(page);
    const speed = await cell(page, 'Speed', 10);
    await speed.click();
    await menu(page, 'sweepControlsMenu').getByRole('button', { name: 'BPM To Tempo' }).click();
    await expect(speed).toHaveText('4');
    await expect(speed).toHaveAttribute('title', 'Moderato (120 BPM)');
    expect(await historyDescriptions(page)).toEqual(['Sweep Speed • Moderato (120 BPM)']);

    // A selection of the "Speed" row only offers the vocal analysis.
    await select(page, ['Speed', 20], ['Speed', 49]);
    await (await cell(page, 'Speed', 49)).click();
    const vocal = menu(page, 'vocalInterpretMenu');
    await expect(vocal.locator('.water-menu-heading')).toHaveText('Interpret 30 columns');
    await expect(vocal.locator('.water-menu-label')).toHaveText(['🎵 Pitch Inflection', '⚡ RMS Energy', 'Cancel']);
    await expect(vocal.locator('.water-menu-hint')).toHaveText(['Match vocal pitch changes', 'Match vocal volume dynamics']);
    await vocal.getByRole('button', { name: /RMS Energy/ }).click();
    await expect(messageText(page)).toHaveText(
      'RMS energy interpretation complete!\nAnalyzed 30 columns and set speeds based on vocal volume dynamics.',
    );
    await dismissMessage(page);
    const written = await page.evaluate(() => window.State.gridEls[window.findRowByLabel('Speed')]
      .slice(20, 50).flatMap((c) => (c.scSpeed === undefined ? [] : [[c.col, c.scSpeed, c.title]])));
    expect(written.length).toBeGreaterThan(0);
    expect(written[0][0]).toBe(20);
    written.forEach(([col], i) => { if (i > 0) expect(col - written[i - 1][0]).toBeGreaterThanOrEqual(7); });
    expect((await historyDescriptions(page)).slice(1)).toEqual([`Sweep Speed • RMS Energy (${written.length} cell(s))`]);

  });
});

test.describe('notes and the collapsed WATER header', () => {
  test('a note is cut to 50 characters; a 45-character note is shown with its line break', async ({ page }) => {
    const header = await cell(page, 'WATER | Notes', 6);
    await header.click();
    const dialog = page.locator('#noteDialog');
    await expect(dialog.locator('h2')).toHaveText('Enter note (max 50 chars)');
    const input = dialog.locator('input');
    await expect(input).toHaveAttribute('maxlength', '50');
    await expect(input).toHaveAttribute('placeholder', 'Type your note...');
    await input.pressSequentially('x'.repeat(60));
    await expect(input).toHaveValue('x'.repeat(50));
    await dialog.getByRole('button', { name: 'OK' }).click();
    await expect(dialog).toHaveCount(0);
    await expect(header).toHaveText('✏️');
    await expect(header).toHaveAttribute('title', `${'x'.repeat(30)}\n${'x'.repeat(20)}`);

    const text45 = 'The fountain rises with the chorus and falls.';
    expect(text45).toHaveLength(45);
    const other = await cell(page, 'WATER | Notes', 9);
    await other.click();
    await dialog.locator('input').fill(text45);
    await dialog.locator('input').press('Enter');
    await expect(other).toHaveAttribute('title', `${text45.slice(0, 30)}\n${text45.slice(30)}`);
    expect(await page.evaluate(() => window.generateFountainData().notes[9])).toBe(`${text45.slice(0, 30)}\n${text45.slice(30)}`);

    // Editing offers the note without its line break; an empty note removes it; Cancel keeps it.
    await other.click();
    await expect(dialog.locator('input')).toHaveValue(text45);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expect(other).toHaveText('✏️');
    await other.click();
    await dialog.locator('input').fill('');
    await dialog.getByRole('button', { name: 'OK' }).click();
    await expect(other).toHaveText('');
    await expect(other).not.toHaveAttribute('title', /./);
  });

  test('selected lyric words become the note at once', async ({ page }) => {
    await page.evaluate(async () => {
      const { provideService } = await import('./core/services.js');
      let selected = true;
      provideService('lyricsHelper', {
        hasSelectedLyrics: () => selected,
        placeSelectedLyrics: () => { selected = false; return '🎤 world Hello'; },
      });
    });
    const header = await cell(page, 'WATER | Notes', 12);
    await header.click();
    await expect(page.locator('#noteDialog')).toHaveCount(0);
    await expect(header).toHaveText('✏️');
    await expect(header).toHaveAttribute('title', '🎤 world Hello');
    await header.click();
    await expect(page.locator('#noteDialog')).toHaveCount(1);
  });

  test('a collapsed WATER header shows the water icon and hides the note under it', async ({ page }) => {
    await (await cell(page, 'Ring 1 -> A', 7)).click();
    await menu(page, 'waterLevelMenu').getByRole('button', { name: '2' }).click();
    const header = await cell(page, 'WATER | Notes', 7);
    await header.click();
    await page.locator('#noteDialog input').fill('Hit');
    await page.locator('#noteDialog input').press('Enter');
    await expect(header).toHaveText('✏️');

    const waterName = page.locator(`.name-row[data-row="${await rowOf(page, 'WATER | Notes')}"] .name-cell`);
    await waterName.click();
    await expect(header).toHaveClass(/water-icon-water/);
    await expect(header).toHaveAttribute('title', 'Water active in this column');
    await expect(header).toHaveText('');
    await expect(await cell(page, 'WATER | Notes', 8)).not.toHaveClass(/water-icon/);
    await waterName.click();
    // A wave range starting in a column shows the wave icon there.
    await page.evaluate(async () => {
      const { addMark, CELL_MARK } = await import('./document/cell-record.js');
      const { refreshAll } = await import('./editor/grid/grid-view.js');
      addMark((await import('./document/cell-edit.js')).cellForEdit(window.findRowByLabel('Wave'), 8), CELL_MARK.WAVE_START_MARKER);
      refreshAll();
    });
    await waterName.click();
    await expect(await cell(page, 'WATER | Notes', 8)).toHaveClass(/water-icon-wave/);
    await expect(await cell(page, 'WATER | Notes', 8)).toHaveAttribute('title', 'Wave active in this column');
    await waterName.click();
    await expect(header).not.toHaveClass(/water-icon/);
    await expect(header).toHaveText('✏️');
    await expect(header).toHaveAttribute('title', 'Hit');
  });
});
