import { inflateSync } from 'node:zlib';
import { test, expect } from '@playwright/test';

// The red, green and blue of a one-pixel PNG screenshot (8-bit RGB or RGBA, one row).
function rgbOfPixel(png) {
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const row = inflateSync(Buffer.concat(data));
  return [row[1], row[2], row[3]];
}

async function openEditor(page, { markerMode } = {}) {
  await page.addInitScript((stored) => {
    sessionStorage.setItem('splashHidden', 'true');
    if (stored !== undefined) localStorage.setItem('markerMode', stored);
  }, markerMode);
  await page.goto('index.html');
  await page.waitForFunction(() => document.querySelectorAll('#rows .grid-row').length > 0);
}

test.describe('editor layout after start', () => {
  test.use({ viewport: { width: 1700, height: 1200 } });

  test('empty 600-column grid and the start-up texts', async ({ page }) => {
    await openEditor(page);
    const grid = await page.evaluate(() => ({
      totalCols: State.totalCols,
      rowsInModel: State.gridEls.length,
      columnsPerRow: [...new Set(State.gridEls.map((cells) => cells.length))],
      rowElements: document.querySelectorAll('#rows .grid-row').length,
      stripWidth: document.getElementById('rows').getBoundingClientRect().width,
      waterCanvas: document.querySelector('#simulatorContainer #waterCanvas') !== null,
    }));
    expect(grid).toEqual({
      totalCols: 602, rowsInModel: 63, columnsPerRow: [600], rowElements: 63, stripWidth: 140 + 600 * 20, waterCanvas: true,
    });
    await expect(page.locator('#timeLabel')).toHaveText('0:00.0');
    await expect(page.locator('#totalTimeLabel')).toHaveText('Total Time: 0:00.0');
    await expect(page.locator('#statusValue')).toHaveText('Editing');
    await expect(page.locator('#statusValue')).toHaveClass(/\bediting\b/);
    await expect(page.locator('#songNameValue')).toHaveText('No audio loaded');
    await expect(page.locator('#gpuStatus')).toHaveText('JS');
    await expect(page.locator('#statusBar')).toContainText('Build 2 - v3.3.0 (05.18.26)');
    await expect(page.locator('#backVar')).toHaveText('-10s');
    await expect(page.locator('#fwdVar')).toHaveText('+10s');
    await expect(page.locator('#audioDropdown button.selected')).toHaveText('Normal');
    await expect(page.locator('#playbackDropdown button.active')).toHaveText('Show All');
    expect(await page.locator('#frame').evaluate((frame) => frame.getBoundingClientRect().height)).toBe(350);
    await expect(page.locator('#controls')).toBeHidden();
  });

  test('rows: names, time cells, hatched column 0, hidden child rows', async ({ page }) => {
    await openEditor(page);
    const rows = await page.evaluate(() => {
      const rowEl = (index) => document.querySelector(`#rows .grid-row[data-row="${index}"]`);
      const cell0 = (index) => rowEl(index).querySelector('.cell[data-col="0"]');
      const index = (label) => findRowByLabel(label);
      return {
        names: [...document.querySelectorAll('#rows .name-cell')].slice(0, 3).map((n) => n.textContent.replace(/^[▸]/, '')),
        timeCells: document.querySelectorAll('#rows .time-cell').length,
        ring3Class: cell0(index('Ring 3 -> A')).className,
        backRowClass: cell0(index('Back Row')).className,
        backRowTitle: cell0(index('Back Row')).title,
        resetText: cell0(index('Reset Fountain')).textContent,
        resetClass: cell0(index('Reset Fountain')).className,
        headerClass: cell0(0).className,
        childHidden: rowEl(index('Module 4 - Right Side')).classList.contains('hidden'),
        speedHidden: rowEl(index('Speed')).classList.contains('hidden'),
        groupShown: !rowEl(index('Module 4')).classList.contains('hidden'),
      };
    });
    expect(rows).toEqual({
      names: ['WATER | Notes', 'Wave', 'Ring 1 -> A'],
      timeCells: 63,
      ring3Class: 'cell column0-init',
      backRowClass: 'cell column0-init',
      backRowTitle: 'Black (#000000) - Initialization',
      resetText: 'X',
      resetClass: 'cell column0-reset',
      headerClass: 'cell',
      childHidden: true,
      speedHidden: true,
      groupShown: true,
    });
  });
});

test.describe('edit and marker mode', () => {
  const cases = [
    // [stored "markerMode", marker mode at start]
    ['true', true],
    ['TRUE', false],
    ['1', false],
    ['garbage', false],
    [undefined, false],
  ];
  for (const [stored, markerMode] of cases) {
    test(`stored ${JSON.stringify(stored)} starts in ${markerMode ? 'marker' : 'edit'} mode`, async ({ page }) => {
      await openEditor(page, { markerMode: stored });
      expect(await page.evaluate(() => State.markerMode)).toBe(markerMode);
      const button = page.locator('#modeToggleBtn');
      await expect(button).toHaveAttribute('title', markerMode ? 'Switch to Edit Mode' : 'Switch to Marker Mode');
      await expect(button.locator('img')).toHaveAttribute('src', markerMode ? 'images/marker_mode.png' : 'images/edit_mode.png');
    });
  }

  test('the mode button flips the mode and stores it', async ({ page }) => {
    await openEditor(page);
    const button = page.locator('#modeToggleBtn');
    await button.click();
    expect(await page.evaluate(() => [State.markerMode, localStorage.getItem('markerMode')])).toEqual([true, 'true']);
    await expect(button).toHaveAttribute('title', 'Switch to Edit Mode');
    await button.click();
    expect(await page.evaluate(() => [State.markerMode, localStorage.getItem('markerMode')])).toEqual([false, 'false']);
    await expect(button.locator('img')).toHaveAttribute('src', 'images/edit_mode.png');
  });
});

test.describe('grid frame grab bar', () => {
  // Tall enough for a 750 px frame under the full simulator panel.
  test.use({ viewport: { width: 1700, height: 1500 } });

  const frameHeight = (page) => page.locator('#frame').evaluate((frame) => frame.getBoundingClientRect().height);

  // Presses the grab bar and moves the pointer by `movement` pixels, then releases.
  const dragGrab = (page, movement) => page.evaluate((dy) => {
    const grab = document.getElementById('grab');
    const { x, y } = grab.getBoundingClientRect();
    const at = (clientY) => ({ bubbles: true, button: 0, clientX: x + 50, clientY, pointerId: 1 });
    grab.dispatchEvent(new PointerEvent('pointerdown', at(y + 5)));
    window.dispatchEvent(new PointerEvent('pointermove', at(y + 5 + dy)));
    window.dispatchEvent(new PointerEvent('pointerup', at(y + 5 + dy)));
  }, movement);

  test('a real drag resizes the frame and selection returns afterwards', async ({ page }) => {
    await openEditor(page);
    const box = await page.locator('#grab').boundingBox();
    await page.mouse.move(box.x + 100, box.y + 7);
    await page.mouse.down();
    await page.mouse.move(box.x + 100, box.y + 107, { steps: 4 });
    expect(await page.evaluate(() => document.body.style.userSelect)).toBe('none');
    await page.mouse.up();
    expect(await frameHeight(page)).toBe(450);
    expect(await page.evaluate(() => document.body.style.userSelect)).toBe('');
  });

  test('limits: never taller than 750 px, never below 220 px, 350 px after a reload', async ({ page }) => {
    await openEditor(page);
    const cases = [
      // [movement from the current height, drawn height]
      [2000, 750],
      [-2000, 220],
      [100, 320],
      [-150, 220],
      [530, 750],
    ];
    for (const [movement, height] of cases) {
      await dragGrab(page, movement);
      expect(await frameHeight(page), `drag by ${movement}`).toBe(height);
    }
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#rows .grid-row').length > 0);
    expect(await frameHeight(page)).toBe(350);
  });
});

test.describe('toolbar dropdowns', () => {
  test.use({ viewport: { width: 1700, height: 1200 } });

  test('open on hover, stay open when the pointer returns within 200 ms, close after it', async ({ page }) => {
    // The close delay runs on Playwright's clock, paused once the editor is up: the list's
    // time moves only by the amounts below, however slowly the machine runs.
    await page.clock.install();
    await openEditor(page);
    await page.clock.pauseAt(await page.evaluate(() => Date.now()) + 10_000);
    const dropdowns = [
      ['#undoMenuBtn', '#waveDropdown'],
      ['#audioMenuBtn', '#audioDropdown'],
      ['#editingMenuBtn', '#editingDropdown'],
      ['#playbackMenuBtn', '#playbackDropdown'],
    ];
    // [pointer event and where, ms the clock then runs, list open after it]
    const steps = [
      [['mouseleave', 'button'], 199, true],
      [['mouseenter', 'list'], 1000, true], // came back in time: open well past the delay
      [['mouseleave', 'list'], 199, true],
      [null, 1, false], // gone for 200 ms: closed
    ];
    for (const [button, list] of dropdowns) {
      await page.hover(button);
      await expect(page.locator(list)).toBeVisible();
      for (const [event, ms, open] of steps) {
        if (event) {
          const [type, where] = event;
          await page.evaluate(([eventType, selector]) => document.querySelector(selector).dispatchEvent(new MouseEvent(eventType)),
            [type, { button, list }[where]]);
        }
        await page.clock.runFor(ms);
        const shown = await page.locator(list).evaluate((element) => getComputedStyle(element).display !== 'none');
        expect(shown, `${list} after ${event?.join(' on the ') ?? 'waiting'} and ${ms} ms`).toBe(open);
      }
      await page.mouse.move(5, 5);
    }
  });

  test('an item runs its action and closes the list at once', async ({ page }) => {
    await openEditor(page);
    await page.evaluate(async () => {
      const { findAction } = await import('/core/actions.js');
      window.rates = [];
      findAction('setPlaybackRate').perform = (rate) => window.rates.push(rate);
    });
    await page.hover('#audioMenuBtn');
    await page.click('#audioDropdown >> text=50% Slower');
    await expect(page.locator('#audioDropdown')).toBeHidden();
    await expect(page.locator('#audioDropdown button.selected')).toHaveText('50% Slower');
    expect(await page.evaluate(() => window.rates)).toEqual([0.5]);

    await page.hover('#playbackMenuBtn');
    await page.click('#playbackDropdown >> text=Just Water');
    await expect(page.locator('#playbackDropdown')).toBeHidden();
    await expect(page.locator('#playbackDropdown button.active')).toHaveText('Just Water');
    const mode = await page.evaluate(async () => {
      const view = await import('/editor/playback/playback-view.js');
      return [view.getPlaybackViewMode(), view.categoriesCollapsedForPlayback()];
    });
    expect(mode).toEqual(['just-water', ['lights', 'functions']]);
  });
});

test.describe('collapsing and expanding rows', () => {
  test.use({ viewport: { width: 1700, height: 1400 } });

  // Displayed row labels, top to bottom; the names column shows the same rows as the grid, each
  // name at the height of its row.
  const shownLabels = async (page) => {
    const { rows, names } = await page.evaluate(() => {
      const shown = (selector) => [...document.querySelectorAll(selector)]
        .map((el) => [getRowLabel(Number(el.dataset.row)), Math.round(el.getBoundingClientRect().top)]);
      return { rows: shown('#rows .grid-row:not(.hidden)'), names: shown('#rows .name-row:not(.hidden)') };
    });
    expect(names).toEqual(rows);
    return rows.map(([label]) => label);
  };
  const clickName = (page, label) => page.evaluate((rowLabel) => {
    document.querySelector(`#rows .name-row[data-row="${findRowByLabel(rowLabel)}"] .name-cell`).click();
  }, label);

  test('category headers and group rows toggle their rows', async ({ page }) => {
    await openEditor(page);
    const atStart = await shownLabels(page);
    expect(atStart).toHaveLength(36);
    expect(atStart).not.toContain('Speed');
    expect(atStart).not.toContain('Light 1');

    await clickName(page, 'WATER | Notes');
    let shown = await shownLabels(page);
    expect(shown.slice(0, 3)).toEqual(['WATER | Notes', 'LIGHTS', 'Module 1']);
    expect(shown).toHaveLength(36 - 20); // Wave, 12 ring/candelabra/sweep rows, Sweep Controls, 6 formations

    await clickName(page, 'WATER | Notes');
    expect(await shownLabels(page)).toEqual(atStart);

    await clickName(page, 'Sweep Controls');
    shown = await shownLabels(page);
    expect(shown.slice(shown.indexOf('Sweeps -> B'), shown.indexOf('Peacock'))).toEqual(
      ['Sweeps -> B', 'Sweep Controls', 'Speed', 'Direction', 'Distance']);
    await clickName(page, 'Sweep Controls');
    expect(await shownLabels(page)).toEqual(atStart);

    await clickName(page, 'FUNCTIONS');
    shown = await shownLabels(page);
    expect(shown.slice(-2)).toEqual(['Back Row', 'FUNCTIONS']);
    await clickName(page, 'FUNCTIONS');
    expect((await shownLabels(page)).slice(-2)).toEqual(['Reset Fountain', 'Fireworks Sync']);
  });

  test('Shift+Down and Shift+Up open and close the module groups only', async ({ page }) => {
    await openEditor(page);
    await page.locator('body').press('Shift+ArrowDown');
    let shown = await shownLabels(page);
    expect(shown).toContain('Module 1 - Left Side');
    expect(shown).toContain('Module 7 - Right Side');
    expect(shown).not.toContain('Light 1');
    expect(await page.evaluate(() => document.querySelector(
      `#rows .name-row[data-row="${findRowByLabel('Module 3')}"]`).classList.contains('open'))).toBe(true);
    await page.locator('body').press('Shift+ArrowUp');
    shown = await shownLabels(page);
    expect(shown).not.toContain('Module 1 - Left Side');
    expect(shown).toHaveLength(36);
  });

  test('a row shown after a collapse draws its cells with their content', async ({ page }) => {
    await openEditor(page);
    await clickName(page, 'LIGHTS');
    await page.evaluate(async () => {
      const { refreshColumns } = await import('/editor/grid/grid-view.js');
      const { cellForEdit } = await import('/document/cell-edit.js');
      const cell = cellForEdit(findRowByLabel('Back Row'), 5);
      Object.assign(cell, { color: '#FF0000', hex: 'FF0000', title: 'Red (#FF0000)' });
      refreshColumns(5, 5);
    });
    await clickName(page, 'LIGHTS');
    const drawn = await page.evaluate(() => {
      const cell = document.querySelector(`#rows .grid-row[data-row="${findRowByLabel('Back Row')}"] .cell[data-col="5"]`);
      return [getComputedStyle(cell).backgroundColor, cell.title];
    });
    expect(drawn).toEqual(['rgb(255, 0, 0)', 'Red (#FF0000)']);
  });
});

test.describe('horizontal scrolling of a one-hour grid', () => {
  test.use({ viewport: { width: 1700, height: 1200 } });

  test('cells anywhere along the grid are drawn at their column with their content', async ({ page }) => {
    await openEditor(page);
    const built = await page.evaluate(async () => {
      const { rebuildGrid } = await import('/app/editor-start.js');
      const { cellForEdit } = await import('/document/cell-edit.js');
      rebuildGrid(3600);
      const ring = findRowByLabel('Ring 1 -> A');
      Object.assign(cellForEdit(ring, 35999), { water: 4, text: '4', marks: new Set(['water-filled']) });
      Object.assign(cellForEdit(ring, 18000), { water: 0, text: '0', marks: new Set(['water-filled']) });
      Object.assign(cellForEdit(findRowByLabel('Back Row'), 35990), { color: '#00FF00', hex: '00FF00' });
      return {
        columns: State.gridEls[0].length,
        stripWidth: document.getElementById('rows').getBoundingClientRect().width,
      };
    });
    expect(built).toEqual({ columns: 36000, stripWidth: 140 + 36000 * 20 });

    // At several scroll positions the cell under a point of the Ring 1 -> A row is the column
    // that the geometry puts there.
    const probes = await page.evaluate(async () => {
      const area = document.getElementById('gridArea');
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const row = document.querySelector(`#rows .grid-row[data-row="${findRowByLabel('Ring 1 -> A')}"]`);
      const results = [];
      const maxScroll = area.scrollWidth - area.clientWidth;
      for (const scrollLeft of [0, 12345, 359990, maxScroll / 2, maxScroll]) {
        area.scrollLeft = scrollLeft;
        await frame();
        const areaBox = area.getBoundingClientRect();
        const rowBox = row.getBoundingClientRect();
        const x = areaBox.left + 700;
        const hit = document.elementFromPoint(x, rowBox.top + 10);
        const expectedCol = Math.floor((area.scrollLeft + 700 - 140) / 20);
        results.push([Number(hit?.dataset.col), expectedCol]);
      }
      return { results, cellElements: document.querySelectorAll('#rows .cell').length };
    });
    for (const [drawnCol, expectedCol] of probes.results) expect(drawnCol).toBe(expectedCol);
    // Virtualised: a few hundred elements per row at most, never one per column.
    expect(probes.cellElements).toBeLessThan(63 * 300);

    const farEnd = await page.evaluate(() => {
      const drawn = (label, col) => document.querySelector(`#rows .grid-row[data-row="${findRowByLabel(label)}"] .cell[data-col="${col}"]`);
      const area = document.getElementById('gridArea').getBoundingClientRect();
      const level = drawn('Ring 1 -> A', 35999);
      const box = level.getBoundingClientRect();
      return {
        text: level.textContent,
        className: level.className,
        inSight: box.left >= area.left && box.right <= area.right + 1,
        colour: getComputedStyle(drawn('Back Row', 35990)).backgroundColor,
      };
    });
    expect(farEnd).toEqual({ text: '4', className: 'cell water-filled', inSight: true, colour: 'rgb(0, 255, 0)' });
  });

  test('after a long wheel scroll a click paints the cell under the pointer, drawn inside the row\'s grid lines', async ({ page }) => {
    await openEditor(page);
    await page.evaluate(async () => {
      const { rebuildGrid } = await import('/app/editor-start.js');
      rebuildGrid(3600);
      State.activeColor = '#FF0000';
    });
    await page.locator('.name-row', { hasText: 'WATER | Notes' }).locator('.name-cell').click();
    const area = await page.locator('#gridArea').boundingBox();
    await page.mouse.move(area.x + area.width / 2, area.y + 100);
    for (let turn = 0; turn < 20; turn += 1) await page.mouse.wheel(5000, 0);
    const scrollLeft = () => page.evaluate(() => document.getElementById('gridArea').scrollLeft);
    await expect.poll(scrollLeft).toBeGreaterThan(50000);
    let settled = -1;
    await expect.poll(async () => {
      const [before, now] = [settled, await scrollLeft()];
      settled = now;
      return now === before;
    }).toBe(true);

    const row = await page.locator(`.grid-row[data-row="${await page.evaluate(() => findRowByLabel('Back Row'))}"]`).boundingBox();
    const col = Math.floor((settled + 700 - 140) / 20);
    const cellLeft = area.x + 140 + col * 20 - settled;
    await page.mouse.click(cellLeft + 10, row.y + 10);
    await expect.poll(() => page.evaluate((c) => State.gridEls[findRowByLabel('Back Row')][c].color, col)).toBe('#FF0000');

    // Read back from the screen, with the pointer away so that no hover highlight covers the
    // row: the painted cell, then the empty cell after it with the grid lines at its right and
    // bottom edge.
    await page.mouse.move(1, 1);
    const pixel = async (x, y) => rgbOfPixel(await page.screenshot({ clip: { x, y, width: 1, height: 1 } }));
    await expect.poll(() => pixel(cellLeft + 10, row.y + 10)).toEqual([255, 0, 0]);
    expect(await pixel(cellLeft + 30, row.y + 10)).toEqual([0x8b, 0x8b, 0x8b]);
    expect(await pixel(cellLeft + 39, row.y + 10)).toEqual([0x1f, 0x1f, 0x1f]);
    expect(await pixel(cellLeft + 30, row.y + 19)).toEqual([0x1f, 0x1f, 0x1f]);
  });

  test('a change made off screen is drawn when its column scrolls back into sight', async ({ page }) => {
    await openEditor(page);
    const drawn = await page.evaluate(async () => {
      const { rebuildGrid } = await import('/app/editor-start.js');
      const { refreshColumns, refreshCell } = await import('/editor/grid/grid-view.js');
      const { cellForEdit } = await import('/document/cell-edit.js');
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      rebuildGrid(3600);
      const area = document.getElementById('gridArea');
      const row = findRowByLabel('Ring 5 -> B');
      const cellAt = (col) => document.querySelector(`#rows .grid-row[data-row="${row}"] .cell[data-col="${col}"]`);
      const seen = {};
      // On screen: refreshCell redraws at once.
      Object.assign(cellForEdit(row, 10), { water: 2, text: '2', marks: new Set(['water-filled']) });
      refreshCell(row, 10);
      seen.onScreen = cellAt(10).textContent;
      // Off screen: the change waits in the model and shows when the column returns.
      area.scrollLeft = 400000;
      await frame();
      Object.assign(cellForEdit(row, 10), { water: 5, text: '5' });
      Object.assign(cellForEdit(row, 11), { water: 1, text: '1', marks: new Set(['water-filled']) });
      refreshColumns(10, 11);
      area.scrollLeft = 0;
      await frame();
      seen.afterReturn = [cellAt(10).textContent, cellAt(11).textContent];
      return seen;
    });
    expect(drawn).toEqual({ onScreen: '2', afterReturn: ['5', '1'] });
  });
});
