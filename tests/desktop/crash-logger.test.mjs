// The page's crash logger against the built shell: events logged in a burst reach
// "crash_log.txt" in the application data folder as the whole log, one line each.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession, readUntil } from './desktop-session.mjs';

let session;

before(async () => {
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.tq5Shell !== undefined');
});

after(async () => {
  await session?.close();
});

test('a burst of events is written as the whole log', async () => {
  // The shipped build has no crash logger; the test makes one over the real shell.
  await session.evaluate(`(async () => {
    const { createCrashLogger } = await import('./core/crash-log.js');
    const logger = createCrashLogger({ shell: tq5Shell, heap: () => performance.memory });
    logger.log('APP', 'Started', { platform: navigator.platform });
    logger.log('PLAYBACK', 'Start', { position: '0s' });
    logger.log('PLAYBACK', 'Stop');
    return true;
  })()`);
  const file = join(session.home, '.local/share/com.zarn.tq5desktop/crash_log.txt');
  const text = await readUntil(() => readFile(file, 'utf8').catch(() => ''), (content) => content.split('\n').length === 3, 15000);
  const lines = text.split('\n');
  assert.equal(lines.length, 3, text);
  assert.match(lines[0], /^\d{4}-\d\d-\d\dT[\d:.]+Z \[APP\] Started \| \{"platform":"[^"]*"\} \| Memory: \d+MB\/\d+MB$/);
  assert.match(lines[1], /\[PLAYBACK\] Start \| \{"position":"0s"\} \| Memory: /);
  assert.match(lines[2], /\[PLAYBACK\] Stop \| Memory: \d+MB\/\d+MB$/);
});
