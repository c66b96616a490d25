// Closing the main window as a window manager does (WM_DELETE_WINDOW): with unsaved changes the
// page asks first, and staying keeps the show; without them the window closes at once.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';
import { pressInDialog } from './open-dialog.mjs';

const WINDOW_TITLE = 'TQ5-Desktop';
const LEAVE_QUESTION = '^Javascript Confirm';
const askToClose = () => execFileSync('/usr/bin/python3', [fileURLToPath(new URL('./wm-close.py', import.meta.url)), WINDOW_TITLE]);

async function editorWithUserInput() {
  const session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.State?.gridEls?.length === 63');
  // The web view asks before leaving only a page the user has interacted with.
  for (const type of ['mousePressed', 'mouseReleased']) {
    await session.cdp.send('Input.dispatchMouseEvent', { type, x: 800, y: 700, button: 'left', clickCount: 1 });
  }
  return session;
}

test('with unsaved changes a close asks first: staying keeps the show, leaving ends the app', async () => {
  const session = await editorWithUserInput();
  try {
    await session.evaluate('State.hasUnsavedChanges = true');
    askToClose();
    await pressInDialog(LEAVE_QUESTION, 'Escape');
    assert.equal(await session.waitFor('document.visibilityState === "visible" && State.hasUnsavedChanges'), true);
    assert.equal(session.hasExited, false, 'the window stays open');

    askToClose();
    await pressInDialog(LEAVE_QUESTION, 'Return');
    assert.deepEqual(await session.exited, { code: 0, signal: null });
  } finally {
    await session.close();
  }
});

test('without unsaved changes a close ends the app at once', async () => {
  const session = await editorWithUserInput();
  try {
    askToClose();
    assert.deepEqual(await session.exited, { code: 0, signal: null });
  } finally {
    await session.close();
  }
});
