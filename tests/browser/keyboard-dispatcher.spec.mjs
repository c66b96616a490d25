import { test, expect } from '@playwright/test';

// Every action a key may start is replaced by a recorder, so a test sees which actions ran.
// Only Escape keeps its own work too (clearing the selection); the others would open dialogs.
const RECORDED_ACTIONS = [
  'escape', 'collapseAllAndPlay', 'save', 'refreshSimulator', 'undoHistory', 'copy', 'cut', 'paste',
  'clearCellUnderPointer', 'clearSelectionAndReset', 'setLevel', 'playPause', 'preview', 'dropMarker',
  'seekPreviousEdit', 'nudge', 'applyGradient', 'toggleBeatMarkers', 'beatDetection', 'sequenceSave',
  'togglePalette', 'toggleActiveWater', 'toggleAudioSync', 'toggleEyedropper', 'fadeUp', 'fadeDown',
  'fillSelection', 'toggleLoop', 'waveDialog',
];

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => document.querySelectorAll('#rows .grid-row').length > 0);
  await page.evaluate(async (names) => {
    const { findAction, addChainStep } = await import('/core/actions.js');
    window.ran = [];
    // Escape keeps its own steps and gains a recording one; the others only record.
    addChainStep('escape', () => window.ran.push('escape'));
    for (const name of names.filter((other) => other !== 'escape')) {
      findAction(name).perform = (arg) => window.ran.push(arg === undefined ? name : `${name} ${arg}`);
    }
  }, RECORDED_ACTIONS);
});

const ran = (page) => page.evaluate(() => window.ran.splice(0));

test('keys reach their actions in the dispatcher order', async ({ page }) => {
  const cases = [
    // [key pressed on the page, actions run]
    ['Space', ['playPause']],
    ['Shift+Space', ['collapseAllAndPlay']],
    ['Control+s', ['save']],
    // S saves a sequence only while a selection is active.
    ['s', []],
    ['Shift+3', ['setLevel 3']],
    ['Numpad4', ['setLevel 4']],
    ['NumpadSubtract', ['clearSelectionAndReset']],
    ['Delete', ['clearCellUnderPointer']],
    ['ArrowLeft', ['nudge -0.1']],
    ['Shift+ArrowLeft', ['seekPreviousEdit']],
    ['Shift+b', ['toggleBeatMarkers']],
    ['b', ['beatDetection']],
    ['w', ['waveDialog']],
    ['l', ['toggleLoop']],
    ['k', []],
    // Last: the undo history dialog it opens keeps the keyboard while open.
    ['Control+z', ['undoHistory']],
  ];
  for (const [key, actions] of cases) {
    await page.locator('body').press(key);
    expect(await ran(page), key).toEqual(actions);
  }
  await page.evaluate(() => { window.State.selection.active = true; });
  await page.locator('body').press('s');
  expect(await ran(page), 's with a selection').toEqual(['sequenceSave']);
});

test('in a text box keys type text; Escape still clears the selection', async ({ page }) => {
  await page.evaluate(async () => {
    const box = document.createElement('div');
    box.className = 'note-dialog';
    box.innerHTML = '<input id="noteText" type="text">';
    document.body.appendChild(box);
    const { refreshAll } = await import('/editor/grid/grid-view.js');
    State.selection = { active: true, start: { row: 2, col: 3 }, end: { row: 4, col: 6 } };
    refreshAll();
  });
  await expect(page.locator('#rows .cell.selected')).toHaveCount(12);
  const input = page.locator('#noteText');
  await input.focus();
  for (const key of ['Space', 's', '3', 'Control+s', 'w']) await input.press(key);
  await expect(input).toHaveValue(' s3w');
  expect(await ran(page)).toEqual([]);

  await input.press('Escape');
  expect(await ran(page)).toEqual(['escape']);
  expect(await page.evaluate(() => State.selection.active)).toBe(false);
  await expect(page.locator('#rows .cell.selected')).toHaveCount(0);
});

test('the time display, while it takes a typed time, is a text-entry target too', async ({ page }) => {
  const time = page.locator('#timeLabel');
  // Editable as it is while a loaded song is stopped.
  await time.evaluate((label) => { label.contentEditable = 'true'; });
  await time.focus();
  await time.press('Space');
  await time.press('p');
  expect(await ran(page)).toEqual([]);
});

test('an open dialog keeps the keys to itself', async ({ page }) => {
  await page.evaluate(() => {
    customConfirm('Really?');
  });
  await expect(page.locator('#messageModal')).toBeVisible();
  // Once the dialog has put the focus on its first button, Space would press that button, as
  // in any dialog; letters must still not reach the editor.
  await expect(page.locator('#messageModal button').first()).toBeFocused();
  await page.keyboard.press('s');
  await page.keyboard.press('p');
  expect(await ran(page)).toEqual([]);
  await page.keyboard.press('Escape');
  await expect(page.locator('#messageModal')).toBeHidden();
  expect(await ran(page)).toEqual([]);

  await page.click('#shortcutsMenuBtn');
  await page.keyboard.press('m');
  expect(await ran(page)).toEqual([]);
});

test.describe('shortcuts dialog', () => {
  test('shows the five lists with bold key parts', async ({ page }) => {
    await page.click('#shortcutsMenuBtn');
    const dialog = page.locator('#shortcuts-dialog');
    await expect(dialog).toBeVisible();
    await expect(dialog.locator('h3')).toHaveText(['Grid Functions', 'Waveform', 'Water Controls', 'Wave Control', 'Color Palette']);
    const lines = await dialog.locator('li').evaluateAll((items) => items.map((item) => [item.querySelector('b')?.textContent ?? null, item.textContent]));
    expect(lines).toHaveLength(20 + 3 + 4 + 1 + 6);
    expect(lines).toContainEqual(['Space', 'Space = Play/Pause (when not typing)']);
    expect(lines).toContainEqual(['Ctrl/Cmd + C / X / V', 'Ctrl/Cmd + C / X / V = copy / cut / paste']);
    expect(lines).toContainEqual([null, 'Shift + Drag on the timeline = Create a loop']);
    expect(lines).toContainEqual(['Shift + Option + Click', 'Shift + Option + Click = Pick color from cell (direct color grab)']);
  });

  test('closes with OK, Escape or a click beside it; opening again replaces it', async ({ page }) => {
    const dialog = page.locator('#shortcuts-dialog');
    const closers = [
      async () => dialog.locator('button', { hasText: 'OK' }).click(),
      async () => page.keyboard.press('Escape'),
      async () => page.mouse.click(5, 5),
    ];
    for (const close of closers) {
      await page.click('#shortcutsMenuBtn');
      await expect(dialog).toBeVisible();
      await close();
      await expect(dialog).toHaveCount(0);
    }
    await page.evaluate(async () => {
      const { showShortcutsDialog } = await import('/editor/shortcuts-dialog.js');
      showShortcutsDialog();
      showShortcutsDialog();
    });
    await expect(dialog).toHaveCount(1);
    // the hidden trigger opens it as well, still only once
    await page.evaluate(() => document.getElementById('shortcutsBtn').click());
    await expect(dialog).toHaveCount(1);
  });
});
