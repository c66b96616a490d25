// The stored window size is given back to the main window when the page starts: as stored,
// limited to the screen, and not at all when it is too small to be a size the user chose.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { DesktopSession, readUntil } from './desktop-session.mjs';

const windowSize = (session) => session.evaluate("tq5Shell.invoke('window.innerSize')");

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Stores `stored` (a JSON text), reloads the page and answers the window's size after its start.
// The page asks for the size while it starts, so a query after the start is answered after it;
// a size that should change is still read until it has (the window system may lag).
async function restartWith(session, stored, expected) {
  const before = await windowSize(session);
  await session.evaluate(`window.beforeReload = true; localStorage.setItem('windowSize', ${JSON.stringify(stored)}); location.reload()`);
  await session.waitFor('window.beforeReload === undefined && window.AudioGridAPI?.initialized === true');
  if (same(before, expected)) return windowSize(session);
  return readUntil(() => windowSize(session), (size) => same(size, expected));
}

test('a stored window size is restored at start, clamped to the screen, and ignored when tiny or unreadable', async () => {
  const session = await DesktopSession.launch();
  try {
    await session.waitForLoad();
    const screen = await session.evaluate('({ width: screen.availWidth, height: screen.availHeight })');
    const cases = [
      // [stored text, window size expected after the restart]
      [JSON.stringify({ width: 1100, height: 700 }), { width: 1100, height: 700 }],
      [JSON.stringify({ width: 5000, height: 4000 }), { width: Math.min(5000, screen.width), height: Math.min(4000, screen.height) }],
      [JSON.stringify({ width: 900, height: 650 }), { width: 900, height: 650 }],
      [JSON.stringify({ width: 160, height: 28 }), { width: 900, height: 650 }],
      ['{"width":', { width: 900, height: 650 }],
    ];
    for (const [stored, expected] of cases) {
      assert.deepEqual(await restartWith(session, stored, expected), expected, stored);
    }
  } finally {
    await session.close();
  }
});
