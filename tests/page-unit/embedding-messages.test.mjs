import { test, mock } from 'node:test';
import assert from 'node:assert/strict';
import { SAVE_ANSWER_WAIT_MS, createEmbedderService, installEmbeddingHandlers } from '../../page/app/embedding-messages.js';
import { getAppVersion, DEFAULT_APP_VERSION } from '../../page/core/app-version.js';

// A stand-in page: a window that receives its own posts and a document with a title and the
// hidden trigger buttons.
function fakePage() {
  const win = new EventTarget();
  win.location = { origin: 'http://127.0.0.1:1' };
  win.parent = win;
  const clicks = [];
  const triggers = ['sequencesBtn', 'lightHelperBtn', 'shortcutsBtn', 'togglePalette'];
  const document = {
    title: 'ZARN TQ5 v3.3.0',
    getElementById: (id) => (triggers.includes(id) ? { click: () => clicks.push(id) } : null),
  };
  const post = (data) => win.dispatchEvent(Object.assign(new Event('message'), { data, source: win, origin: win.location.origin }));
  return { win, document, clicks, post };
}

test('menu messages click the hidden triggers', () => {
  const page = fakePage();
  globalThis.document = page.document;
  const remove = installEmbeddingHandlers(page.win);
  try {
    for (const type of ['MENU_SEQUENCES', 'MENU_LIGHT_HELPER', 'MENU_SHORTCUTS', 'MENU_PALETTE', 'MENU_UNKNOWN']) page.post({ type });
    assert.deepEqual(page.clicks, ['sequencesBtn', 'lightHelperBtn', 'shortcutsBtn', 'togglePalette']);
  } finally {
    remove();
    delete globalThis.document;
  }
});

test('SET_VERSION sets the version text and the title; a message without a version changes nothing', () => {
  assert.equal(getAppVersion(), DEFAULT_APP_VERSION);
  assert.equal(DEFAULT_APP_VERSION, '3.1.0');
  const page = fakePage();
  globalThis.document = page.document;
  const remove = installEmbeddingHandlers(page.win);
  try {
    const cases = [
      // [version sent, version text after, title after]
      [undefined, '3.1.0', 'ZARN TQ5 v3.3.0'],
      ['', '3.1.0', 'ZARN TQ5 v3.3.0'],
      [{ major: 4 }, '3.1.0', 'ZARN TQ5 v3.3.0'],
      ['4.2.0', '4.2.0', 'ZARN TQ5 v4.2.0 - Cuing Grid'],
      [5, '5', 'ZARN TQ5 v5 - Cuing Grid'],
    ];
    for (const [version, text, title] of cases) {
      page.post({ type: 'SET_VERSION', version });
      assert.equal(getAppVersion(), text, `version ${JSON.stringify(version)}`);
      assert.equal(page.document.title, title, `version ${JSON.stringify(version)}`);
    }
  } finally {
    remove();
    delete globalThis.document;
  }
});

// A framed page whose embedding page is at `parentOrigin` (trusted when it is the page's own)
// and records what the frame posts to it.
function framedPage(parentOrigin) {
  const win = new EventTarget();
  const posted = [];
  win.location = { origin: 'http://app.test', ancestorOrigins: [parentOrigin] };
  win.parent = { postMessage: (record, targetOrigin) => posted.push({ record, targetOrigin }) };
  const fromParent = (data) => win.dispatchEvent(Object.assign(new Event('message'), { data, source: win.parent, origin: parentOrigin }));
  return { win, posted, fromParent };
}

test('a save through the embedding page waits for its answer for that file, at most 7 s', async () => {
  mock.timers.enable({ apis: ['setTimeout', 'Date'] });
  try {
    const page = framedPage('http://app.test');
    const embedder = createEmbedderService(page.win);
    assert.equal(embedder.isPresent(), true);
    const saving = embedder.saveFile('Song.fountain', '{}');
    assert.deepEqual(page.posted.map(({ record, targetOrigin }) => [record.type, record.fileName, targetOrigin]),
      [['fountain_save_request', 'Song.fountain', 'http://app.test']]);
    page.fromParent({ type: 'fountain_save_result', fileName: 'Other.fountain', success: true });
    page.fromParent({ type: 'fountain_save_result', fileName: 'Song.fountain', success: false, error: 'disk full' });
    assert.deepEqual(await saving, { success: false, error: 'disk full' });

    const unanswered = embedder.saveFile('Song.fountain', '{}');
    mock.timers.tick(SAVE_ANSWER_WAIT_MS);
    assert.deepEqual(await unanswered, { success: false, error: 'the surrounding page did not answer' });
  } finally {
    mock.timers.reset();
  }
});

test('an embedding page that is not trusted gets nothing from the frame', async () => {
  const page = framedPage('http://elsewhere.test');
  const embedder = createEmbedderService(page.win);
  assert.equal(embedder.isPresent(), false);
  assert.deepEqual(await embedder.saveFile('Song.fountain', '{}'), { success: false, error: 'the surrounding page cannot be reached' });
  assert.deepEqual(page.posted, []);
});
