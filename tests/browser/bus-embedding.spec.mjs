import { test, expect } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { join, normalize } from 'node:path';

// The page framed by a parent page. Both are served from made-up origins through request
// interception: different origins of one site, so that the frame keeps its settings store
// (browsers may deny storage to frames of another site). The parent posts typed records into
// the frame; they count only when its origin is allowed.
const PAGE_ORIGIN = 'http://app.tq5.test';
const FOREIGN_ORIGIN = 'http://host.tq5.test';
const pageDir = fileURLToPath(new URL('../../page/', import.meta.url));

async function openFramedPage(page, { parentOrigin, allowList }) {
  await page.route(`${PAGE_ORIGIN}/**`, (route) => {
    const path = normalize(decodeURIComponent(new URL(route.request().url()).pathname)).replace(/^[/\\]+/, '');
    return route.fulfill({ path: join(pageDir, path) });
  });
  await page.route(`${parentOrigin}/parent.html`, (route) => route.fulfill({
    contentType: 'text/html',
    body: `<!doctype html><iframe id="app" src="${PAGE_ORIGIN}/index.html" width="1200" height="800"></iframe>`,
  }));
  await page.addInitScript(([origin, list]) => {
    if (location.origin !== origin) return;
    try {
      sessionStorage.setItem('splashHidden', 'true');
      if (list === null) localStorage.removeItem('embeddingAllowedOrigins');
      else localStorage.setItem('embeddingAllowedOrigins', list);
    } catch {
      // A frame of another site may have no storage at all; the page must start anyway.
    }
  }, [PAGE_ORIGIN, allowList]);
  await page.goto(`${parentOrigin}/parent.html`);
  const frame = page.frame({ url: `${PAGE_ORIGIN}/index.html` });
  await frame.waitForFunction(() => typeof window.TQ5Bridge === 'object');
  // A plain listener, registered the way any page script may do it.
  await frame.evaluate(() => {
    window.receivedTypes = [];
    window.addEventListener('message', (event) => window.receivedTypes.push(event.data?.type));
  });
  return frame;
}

const cases = [
  // [what, parent origin, allow-list setting or null, accepted]
  ['a foreign parent with no allow-list is ignored', FOREIGN_ORIGIN, null, false],
  ['a foreign parent missing from the allow-list is ignored', FOREIGN_ORIGIN, '["https://elsewhere.example"]', false],
  ['a foreign parent on the allow-list is obeyed', FOREIGN_ORIGIN, `["${FOREIGN_ORIGIN}"]`, true],
  ['a same-origin parent is obeyed without a list', PAGE_ORIGIN, null, true],
  ['a parent of another site, where the frame may be denied storage, is ignored', 'http://embedder.test', null, false],
];

for (const [what, parentOrigin, allowList, accepted] of cases) {
  test(what, async ({ page }) => {
    const frame = await openFramedPage(page, { parentOrigin, allowList });
    const titleBefore = await frame.evaluate(() => document.title);

    await page.evaluate(() => {
      document.getElementById('app').contentWindow.postMessage({ type: 'SET_VERSION', version: '7.7.7' }, '*');
    });
    // Posts between windows arrive as tasks in order: once a later post from the parent
    // that every case accepts (plain text) has arrived, the record has been handled.
    await page.evaluate(() => document.getElementById('app').contentWindow.postMessage('after', '*'));
    await frame.waitForFunction(() => window.receivedTypes.length > 0 && window.receivedTypes.at(-1) === undefined);

    const seen = await frame.evaluate(() => ({ title: document.title, types: window.receivedTypes }));
    if (accepted) {
      expect(seen.title).toBe('ZARN TQ5 v7.7.7 - Cuing Grid');
      expect(seen.types).toEqual(['SET_VERSION', undefined]);
    } else {
      expect(seen.title).toBe(titleBefore);
      expect(seen.types).toEqual([undefined]);
    }
  });
}

test('a trusted embedding page opens and saves through its own messages, and drives the view', async ({ page }) => {
  const frame = await openFramedPage(page, { parentOrigin: FOREIGN_ORIGIN, allowList: `["${FOREIGN_ORIGIN}"]` });
  // The embedding page records what the frame sends and answers save requests as saved.
  await page.evaluate(() => {
    window.fromFrame = [];
    window.addEventListener('message', (event) => {
      window.fromFrame.push({ type: event.data?.type, origin: event.origin, fileName: event.data?.fileName });
      if (event.data?.type === 'fountain_save_request') {
        event.source.postMessage({ type: 'fountain_save_result', fileName: event.data.fileName, success: true }, event.origin);
      }
    });
  });
  const toFrame = (record) => page.evaluate((r) => document.getElementById('app').contentWindow.postMessage(r, '*'), record);

  await toFrame({ type: 'MENU_OPEN' });
  await expect.poll(() => page.evaluate(() => window.fromFrame)).toEqual([
    { type: 'fountain_open_request', origin: PAGE_ORIGIN, fileName: undefined },
  ]);

  const saved = await frame.evaluate(async () => {
    window.setCurrentAudioFile('Framed Song.mp3');
    State.hasUnsavedChanges = true;
    return { saved: await window.saveFountainFile(), unsaved: State.hasUnsavedChanges };
  });
  expect(saved).toEqual({ saved: true, unsaved: false });
  expect(await page.evaluate(() => window.fromFrame.at(-1))).toEqual(
    { type: 'fountain_save_request', origin: PAGE_ORIGIN, fileName: 'Framed Song.fountain' },
  );

  await toFrame({ type: 'update_view_state', viewState: { waveform: false } });
  await expect.poll(() => frame.evaluate(() => getComputedStyle(document.getElementById('wave')).opacity)).toBe('0');

  await frame.evaluate(() => { State.lastEditedColumn = 50; });
  await toFrame({ type: 'return_to_last_edit' });
  await expect.poll(() => frame.evaluate(() => {
    const band = document.getElementById('waveBand');
    return Math.round(band.scrollLeft - Math.max(0, 140 + 5 * 200 - band.clientWidth / 2));
  })).toBe(0);
});
