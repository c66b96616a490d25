import { test, expect } from '@playwright/test';

// The wave row is row 1 of the grid; its cells are found by their column.
const WAVE_ROW = 1;
const waveCell = (page, col) => page.locator(`.grid-row[data-row="${WAVE_ROW}"] .cell[data-col="${col}"]`);
const dialog = (page) => page.locator('#waveBuilderDialog');
const message = (page) => page.locator('#messageModal');
const badge = (page) => page.locator('#waveStepBadge');
const option = (page, kind, value) => dialog(page).locator(`.wave-option[data-${kind}="${value}"]`);

// Tall enough to show the wave row above the status bar.
test.use({ viewport: { width: 1600, height: 1000 } });

test.beforeEach(async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && document.querySelector('#rows .grid-row'));
  // Every bus message, as the simulator would receive it.
  await page.evaluate(() => {
    window.busMessages = [];
    window.addEventListener('message', (event) => {
      if (event.data?.type) window.busMessages.push(JSON.parse(JSON.stringify(event.data)));
    });
  });
});

const takeMessages = (page, type) => page.evaluate((wanted) => {
  const taken = window.busMessages.filter((m) => m.type === wanted);
  window.busMessages = window.busMessages.filter((m) => m.type !== wanted);
  return taken;
}, type);

// Presses on one wave cell and drags along the row to another.
async function dragSelect(page, fromCol, toCol) {
  const from = await waveCell(page, fromCol).boundingBox();
  const to = await waveCell(page, toCol).boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 4 });
  await page.mouse.up();
}

const waveState = (page, from, to) => page.evaluate(([a, b]) => {
  const cells = window.State.gridEls[1].slice(a, b + 1);
  return cells.map((cell) => (cell.waveStart === undefined ? null : [cell.waveStart, cell.waveEnd]));
}, [from, to]);

async function expectMessage(page, text) {
  await expect(message(page)).toBeVisible();
  await expect(page.locator('#messageModalContent')).toHaveText(text);
  await page.locator('#messageModalButtons button').first().click();
  await expect(message(page)).toBeHidden();
}

test('W with no wave cells selected says so', async ({ page }) => {
  await page.locator('body').press('w');
  await expectMessage(page, 'No wave cells selected. Please select cells first.');
  await expect(dialog(page)).toHaveCount(0);
});

test('a wave built over a dragged selection marks its range, reopens from its W, shortens and is removed', async ({ page }) => {
  await dragSelect(page, 3, 22);
  await expect(page.locator(`.grid-row[data-row="${WAVE_ROW}"] .cell.wave-selected`)).toHaveCount(20);

  await page.locator('body').press('w');
  await expect(dialog(page).locator('h2')).toHaveText('Wave Builder');
  await expect(option(page, 'group', 'all')).toHaveClass(/active/);
  await expect(dialog(page).locator('.wave-total')).toHaveText('Total Wave Time: 0:02.0');
  await option(page, 'direction', 'ltr').click();
  await option(page, 'action', 'wave').click();
  await expect(dialog(page).locator('.wave-total')).toHaveText('Total Wave Time: 0:03.0');
  await dialog(page).getByRole('button', { name: 'Add Wave' }).click();
  await expect(dialog(page)).toHaveCount(0);

  await expect(waveCell(page, 3)).toHaveText('W');
  await expect(waveCell(page, 3)).toHaveClass(/wave-start-marker/);
  await expect(waveCell(page, 32)).toHaveClass(/wave-marked/);
  await expect(waveCell(page, 33)).not.toHaveClass(/wave-marked/);
  await expect(page.locator('.cell.wave-selected')).toHaveCount(0);
  const commands = await page.evaluate(() => window.CTLGenerator.generateColumnCommands(3));
  expect(commands).toEqual(expect.arrayContaining(['090-400', '255-016']));
  expect(await page.evaluate(() => window.State.hasUnsavedChanges)).toBe(true);
  // The edit renders the start column, which starts the wave's animation.
  const animations = await takeMessages(page, 'wave_animation');
  expect(animations.at(-1)).toMatchObject({
    source: 'r25_wave_builder', target: 'water',
    data: { action1: { modules: [], group: 'all', direction: 'ltr', action: 'wave', pulsate: 0 }, duration: 3 },
  });

  // Reopened from its W: the same choices, the same time; 1 s less shortens the range.
  await waveCell(page, 3).click();
  await expect(dialog(page)).toBeVisible();
  await expect(option(page, 'direction', 'ltr')).toHaveClass(/active/);
  await expect(option(page, 'action', 'wave')).toHaveClass(/active/);
  await expect(dialog(page).locator('.wave-total')).toHaveText('Total Wave Time: 0:03.0');
  await expect(dialog(page).locator('.wave-slider-value').nth(1)).toHaveText('0.0s');
  await dialog(page).locator('input[name="adjust"]').fill('-10');
  await expect(dialog(page).locator('.wave-slider-value').nth(1)).toHaveText('-1.0s');
  await expect(dialog(page).locator('.wave-total')).toHaveText('Total Wave Time: 0:02.0');
  await dialog(page).getByRole('button', { name: 'Add Wave' }).click();
  expect(await waveState(page, 22, 23)).toEqual([[3, 22], null]);
  await expect(waveCell(page, 23)).not.toHaveClass(/wave-marked/);

  // Alt+click takes one cell out; a right click removes the rest of the range.
  await waveCell(page, 10).click({ modifiers: ['Alt'] });
  expect(await waveState(page, 9, 11)).toEqual([[3, 22], null, [3, 22]]);
  await waveCell(page, 15).click({ button: 'right' });
  expect((await waveState(page, 3, 22)).every((range) => range === null)).toBe(true);
  await expect(waveCell(page, 3)).toHaveText('');
  await expect(waveCell(page, 3)).not.toHaveClass(/wave-start-marker/);
  expect(await takeMessages(page, 'wave_stop')).toContainEqual({ type: 'wave_stop', source: 'r25_wave_builder', target: 'water' });
});

test('the dialog keeps its rules, closes by Escape, Cancel or a click outside, and stays inside the window', async ({ page }) => {
  await dragSelect(page, 5, 9);
  await page.locator('body').press('*');
  await expect(dialog(page)).toBeVisible();
  // Action 1 starts on "All": every other group is disabled in action 2 too.
  await dialog(page).getByRole('button', { name: 'Action 2' }).click();
  await expect(option(page, 'group', 'odd')).toBeDisabled();
  await option(page, 'group', 'all').click();
  await expect(option(page, 'group', 'all')).toHaveClass(/active/);
  // Module 3 in action 1 clears the groups of both actions and disables every group.
  await dialog(page).getByRole('button', { name: 'Action 1' }).click();
  await option(page, 'module', '3').click();
  await expect(option(page, 'module', '3')).toHaveClass(/active/);
  await expect(option(page, 'group', 'all')).not.toHaveClass(/active/);
  await expect(option(page, 'group', 'odd')).toBeDisabled();
  await dialog(page).getByRole('button', { name: 'Action 2' }).click();
  await expect(option(page, 'group', 'all')).not.toHaveClass(/active/);
  await expect(option(page, 'group', 'all')).toBeDisabled();
  // Fireworks 0.3 s: Off cannot be chosen.
  await dialog(page).locator('input[name="fireworks"]').fill('3');
  await expect(dialog(page).locator('.wave-slider-value').first()).toHaveText('0.3s');
  await expect(option(page, 'action', 'all-off')).toBeDisabled();
  await expect(dialog(page).locator('.wave-slider-value').nth(2)).toHaveText('+0s');
  await expect(dialog(page)).toContainText('Adds to 5 second base playback');
  // Grid input is blocked while the dialog is open.
  expect(await page.evaluate(async () => (await import('/editor/grid/grid-pointer.js')).isGridPointerBlocked())).toBe(true);

  // Dragged far off by its header, it stays inside the window.
  const header = dialog(page).locator('h2');
  const start = await header.boundingBox();
  await page.mouse.move(start.x + 20, start.y + 5);
  await page.mouse.down();
  await page.mouse.move(start.x + 5000, start.y + 5000, { steps: 3 });
  await page.mouse.up();
  const box = await dialog(page).locator('.wave-builder').boundingBox();
  const viewport = page.viewportSize();
  expect(box.x + box.width).toBeLessThanOrEqual(viewport.width + 0.5);
  expect(box.y + box.height).toBeLessThanOrEqual(viewport.height + 0.5);
  await expect(dialog(page)).toBeVisible();

  await page.keyboard.press('Escape');
  await expect(dialog(page)).toHaveCount(0);
  expect(await waveState(page, 5, 9)).toEqual([null, null, null, null, null]);
  // The selection stays until Escape reaches the editor.
  await expect(page.locator('.cell.wave-selected')).toHaveCount(5);

  await page.locator('body').press('w');
  await dialog(page).getByRole('button', { name: 'Cancel' }).click();
  await expect(dialog(page)).toHaveCount(0);
  await page.locator('body').press('w');
  await page.mouse.click(3, 3);
  await expect(dialog(page)).toHaveCount(0);
  expect(await page.evaluate(async () => (await import('/editor/grid/grid-pointer.js')).isGridPointerBlocked())).toBe(false);

  await page.locator('body').press('Escape');
  await expect(page.locator('.cell.wave-selected')).toHaveCount(0);
});

test('a new range stops before the next range', async ({ page }) => {
  await dragSelect(page, 20, 24);
  await page.locator('body').press('w');
  await dialog(page).getByRole('button', { name: 'Add Wave' }).click();
  // 10 cells plus a travelling second would reach column 29; it stops at 19.
  await dragSelect(page, 10, 19);
  await page.locator('body').press('w');
  await option(page, 'direction', 'rtl').click();
  await option(page, 'action', 'wave').click();
  await dialog(page).getByRole('button', { name: 'Add Wave' }).click();
  expect(await waveState(page, 19, 20)).toEqual([[10, 19], [20, 24]]);
  expect(await page.evaluate(() => JSON.parse(window.State.gridEls[1][10].waveConfig).timer)).toBe(1);
});

test('importing a wave sequence: a bad file is refused, a good one places its steps', async ({ page }) => {
  await dragSelect(page, 30, 31);
  await page.locator('body').press('w');
  const mode = dialog(page).locator('select');
  await expect(mode.locator('option')).toHaveText(['Group Valves', 'Import Sequence']);

  const importFile = async (name, text) => {
    const chooser = page.waitForEvent('filechooser');
    await mode.selectOption('Import Sequence');
    await (await chooser).setFiles({ name, mimeType: 'text/csv', buffer: Buffer.from(text) });
  };
  await importFile('bad.csv', '0,1,2\n700,701,750\n1,0,1\n');
  await expectMessage(page,
    'Error importing sequence: Invalid template file: CTL address "750" in column 3 must be between 700-749');
  await expect(mode).toHaveValue('Group Valves');
  await expect(dialog(page)).toBeVisible();

  await importFile('steps.csv', '0,1,2\n700,701,702\n\n1,,0\n0,1,\n');
  await expectMessage(page, 'Wave sequence imported! Click on wave cells to apply steps.');
  await expect(dialog(page)).toHaveCount(0);
  await expect(badge(page)).toHaveText('1 of 2 Steps');
  // Centred above the time display.
  const badgeBox = await badge(page).boundingBox();
  const timeBox = await page.locator('#timeLabel').boundingBox();
  expect(badgeBox.y + badgeBox.height).toBeLessThanOrEqual(timeBox.y + 1);

  await takeMessages(page, 'apply_ctl_command');
  await waveCell(page, 40).click();
  await expect(waveCell(page, 40)).toHaveText('I');
  await expect(waveCell(page, 40)).toHaveClass(/import-marked/);
  expect((await takeMessages(page, 'apply_ctl_command')).map(({ source, target, data }) => [source, target, data])).toEqual([
    ['r25_import_sequence', 'water', { address: '700', value: '1' }],
    ['r25_import_sequence', 'water', { address: '702', value: '0' }],
  ]);
  await expect(badge(page)).toHaveText('2 of 2 Steps');
  await waveCell(page, 40).click(); // already a step: nothing
  await expect(badge(page)).toHaveText('2 of 2 Steps');
  await waveCell(page, 41).click();
  await expect(badge(page)).toBeHidden();
  expect(await page.evaluate(() => [40, 41].map((c) => [window.State.gridEls[1][c].waveCtl, window.State.gridEls[1][c].importStep])))
    .toEqual([['700-001 702-000', 1], ['700-000 701-001', 2]]);
  expect(await page.evaluate(() => window.CTLGenerator.generateColumnCommands(41))).toEqual(['700-000', '701-001']);

  // Clicks on wave cells select again; a right click removes a step and closes its valves.
  await takeMessages(page, 'apply_ctl_command');
  await waveCell(page, 45).click();
  await expect(waveCell(page, 45)).toHaveClass(/wave-selected/);
  await waveCell(page, 40).click({ button: 'right' });
  await expect(waveCell(page, 40)).toHaveText('');
  expect((await takeMessages(page, 'apply_ctl_command')).map(({ data }) => data))
    .toEqual([{ address: '700', value: '0' }, { address: '702', value: '0' }]);
});

test('inside the shell: the native dialog asks for "CSV Files"; cancelling returns the drop-down to Group Valves', async ({ page }) => {
  // A stand-in shell: the first open dialog is cancelled, the second picks a file.
  await page.evaluate(() => {
    window.shellCalls = [];
    let opened = 0;
    window.tq5Shell = {
      invoke: async (command, args) => {
        window.shellCalls.push([command, args]);
        if (command === 'dialog.open') return (opened += 1) === 1 ? null : 'C:\\shows\\steps.csv';
        if (command === 'fs.readTextFile') return '0,1\n710,711\n1,1\n';
        throw new Error(`unexpected ${command}`);
      },
    };
  });
  await dragSelect(page, 30, 31);
  await page.locator('body').press('w');
  const mode = dialog(page).locator('select');
  await mode.selectOption('Import Sequence');
  await expect(mode).toHaveValue('Group Valves');
  await expect(dialog(page)).toBeVisible();
  await expect(message(page)).toBeHidden();

  await mode.selectOption('Import Sequence');
  await expectMessage(page, 'Wave sequence imported! Click on wave cells to apply steps.');
  await expect(badge(page)).toHaveText('1 of 1 Steps');
  expect(await page.evaluate(() => window.shellCalls)).toEqual([
    ['dialog.open', { filters: [{ name: 'CSV Files', extensions: ['csv'] }], multiple: false }],
    ['dialog.open', { filters: [{ name: 'CSV Files', extensions: ['csv'] }], multiple: false }],
    ['fs.readTextFile', { path: 'C:\\shows\\steps.csv' }],
  ]);
});

test('the preview animates the wave, sends the columns without wave codes and ends on its timers', async ({ page }) => {
  await page.clock.install();
  await page.reload();
  await page.waitForFunction(() => window.State?.gridEls?.length === 63 && document.querySelector('#rows .grid-row'));
  await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 1000);
  await page.evaluate(() => {
    window.busMessages = [];
    window.addEventListener('message', (event) => {
      if (event.data?.type) window.busMessages.push(JSON.parse(JSON.stringify(event.data)));
    });
  });
  // A level inside the previewed span, and a range whose wave codes the preview must hold back.
  await page.evaluate(async () => {
    const { cellForEdit, markCellsChanged } = await import('/document/cell-edit.js');
    const { addWaveRange } = await import('/document/wave-edits.js');
    const ring = cellForEdit(window.findRowByLabel('Ring 1 -> A'), 12);
    ring.water = 3;
    markCellsChanged([ring], 12);
    const action = (fields) => ({ individual: [], group: null, direction: 'none', action: null, pulsate: 0, ...fields });
    addWaveRange(17, { action1: action({ group: 'all', action: 'all-on' }), action2: action({}), timer: 0.2, startCol: 17 });
  });
  await takeMessages(page, 'wave_animation');
  await dragSelect(page, 10, 14);
  await page.locator('body').press('w');
  await option(page, 'direction', 'ltr').click();
  await option(page, 'action', 'wave').click();
  await takeMessages(page, 'ctl_commands');
  await dialog(page).getByRole('button', { name: 'Preview' }).click();
  await expect(dialog(page).getByRole('button', { name: 'Add Wave' })).toBeDisabled();
  const [animation] = await takeMessages(page, 'wave_animation');
  expect(animation).toMatchObject({
    source: 'r25_wave_builder', target: 'water',
    data: { duration: 1.5, duringWavePreview: true, action1: { group: 'all', direction: 'ltr', action: 'wave' } },
  });

  await page.clock.runFor(1000);
  const columns = await takeMessages(page, 'ctl_commands');
  expect(columns.map((m) => m.data.column)).toEqual([10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]);
  expect(columns.every((m) => m.data.duringWavePreview === true)).toBe(true);
  expect(columns.find((m) => m.data.column === 12).data.commands).toEqual(['001-019']);
  expect(await page.evaluate(() => window.CTLGenerator.generateColumnCommands(17))).toEqual(['255-001']);
  expect(columns.find((m) => m.data.column === 17).data.commands).toEqual([]);
  // 1.5 s plus 3 s for a travelling wave: the animation stops at 4.5 s, the audio at 5 s.
  await page.clock.runFor(3400);
  expect(await takeMessages(page, 'wave_stop')).toHaveLength(0);
  await page.clock.runFor(200);
  expect(await takeMessages(page, 'wave_stop')).toHaveLength(1);
  await expect(dialog(page).getByRole('button', { name: 'Add Wave' })).toBeDisabled();
  await page.clock.runFor(500);
  await expect(dialog(page).getByRole('button', { name: 'Add Wave' })).toBeEnabled();
  // The simulator is rendered at the first column without starting the wave again.
  expect(await takeMessages(page, 'wave_animation')).toHaveLength(0);
  expect((await takeMessages(page, 'ctl_commands')).at(-1).data.column).toBe(10);

  // Closing the dialog stops a running preview.
  await dialog(page).getByRole('button', { name: 'Preview' }).click();
  await dialog(page).getByRole('button', { name: 'Cancel' }).click();
  expect(await takeMessages(page, 'wave_stop')).toHaveLength(1);
  await page.clock.runFor(6000);
  expect(await takeMessages(page, 'wave_stop')).toHaveLength(0);
});

test('an animation that cannot start says why and leaves Add Wave usable', async ({ page }) => {
  await page.evaluate(async () => {
    const { provideService } = await import('/core/services.js');
    provideService('WaveAnimationAPI', {
      triggerWaveAnimation: () => { throw new Error('no valves'); },
      stopWaveAnimation: () => {},
    });
  });
  await dragSelect(page, 10, 12);
  await page.locator('body').press('w');
  await dialog(page).getByRole('button', { name: 'Preview' }).click();
  await expectMessage(page, 'Error previewing wave animation: no valves');
  await expect(dialog(page).getByRole('button', { name: 'Add Wave' })).toBeEnabled();
  expect(await takeMessages(page, 'ctl_commands')).toEqual([]);
});
