// The settings store outlives the process; the temporary page store does not.
import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import { test } from 'node:test';
import { DesktopSession, makeHome } from './desktop-session.mjs';

test('localStorage survives a restart with the same profile, sessionStorage starts empty', async () => {
  const home = await makeHome();
  const value = `saved-${Date.now()}`;
  try {
    const first = await DesktopSession.launch({ home });
    await first.waitForLoad();
    await first.evaluate(`localStorage.setItem('tq5.persistence-check', '${value}'); sessionStorage.setItem('temporary', 'yes')`);
    const firstExit = await first.close();
    assert.deepEqual(firstExit, { code: 0, signal: null });

    const second = await DesktopSession.launch({ home });
    try {
      await second.waitForLoad();
      const stores = await second.evaluate(`({
        kept: localStorage.getItem('tq5.persistence-check'),
        temporary: sessionStorage.getItem('temporary'),
      })`);
      assert.deepEqual(stores, { kept: value, temporary: null });
    } finally {
      await second.close();
    }
  } finally {
    await rm(home, { recursive: true, force: true });
  }
});
