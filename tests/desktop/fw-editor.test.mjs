// The fireworks zone editor in the desktop shell: an audio path handed over through the
// settings store opens at load (read through the shell although no dialog chose it) and is
// forgotten; the zone is saved through the native save dialog beside the song; Back returns to
// the editor.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';
import { pressInDialog } from './open-dialog.mjs';

const FIXTURES = resolve('tests/fixtures/audio');
const LOAD_TIMEOUT_MS = 30000;

let session;
let scratch;

before(async () => {
  execFileSync(resolve('scripts/make-audio-fixtures'), [FIXTURES], { stdio: 'ignore' });
  scratch = await mkdtemp(join(tmpdir(), 'tq5-fw-editor-'));
  session = await DesktopSession.launch();
  await session.waitForLoad();
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

const text = (id) => session.evaluate(`document.getElementById('${id}').textContent`);

async function pressF() {
  for (const type of ['keyDown', 'keyUp']) {
    await session.cdp.send('Input.dispatchKeyEvent', {
      type, key: 'f', code: 'KeyF', text: type === 'keyDown' ? 'f' : undefined, windowsVirtualKeyCode: 70,
    });
  }
}

// A click on the waveform at a share of its width.
const clickWaveAt = (share) => session.evaluate(`(() => {
  const canvas = document.getElementById('waveCanvas');
  const box = canvas.getBoundingClientRect();
  canvas.dispatchEvent(new MouseEvent('click', { bubbles: true, clientX: box.left + ${share} * box.width, clientY: box.top + 10 }));
  return true;
})()`);

test('a handed-over path opens at load and is forgotten; the zone is saved beside the song; Back returns', async () => {
  const song = join(scratch, 'FW-Handed Over.wav');
  await copyFile(join(FIXTURES, 'tone-10s.wav'), song);
  await session.evaluate(`localStorage.setItem('fw_pending_path', ${JSON.stringify(song)})`);
  await session.cdp.send('Page.navigate', { url: 'tq5://app/fw-editor.html' });
  const loaded = '✅ FW-Handed Over.wav (0:10.0) — click to seek, F to mark zone';
  await session.waitFor(`location.pathname === '/fw-editor.html'
    && document.getElementById('statusText')?.textContent === ${JSON.stringify(loaded)}`, LOAD_TIMEOUT_MS)
    .catch(async (error) => {
      error.message += `; status: ${await text('statusText').catch(() => '?')}`;
      throw error;
    });
  assert.equal(await session.evaluate(`localStorage.getItem('fw_pending_path')`), null);
  assert.equal(await session.evaluate('document.title'), 'TQ5 Fireworks Zone Editor');

  await clickWaveAt(0.25);
  await pressF();
  await clickWaveAt(0.75);
  await pressF();
  await session.waitFor(`document.getElementById('statusText').textContent.startsWith('Zone defined (0:05.0)')`);
  await session.evaluate(`(() => { document.getElementById('saveBtn').click(); return true; })()`);
  // The dialog starts at the song's folder with the fountain file's name filled in.
  await pressInDialog('^Save Fountain File$', 'Return');
  const saved = join(scratch, 'FW-Handed Over.fountain');
  await session.waitFor(`document.getElementById('statusText').textContent === ${JSON.stringify(`✅ Saved: ${saved}`)}`);
  const zoneFile = JSON.parse(await readFile(saved, 'utf8'));
  const { fwSkipZone, ...settings } = zoneFile.settings;
  assert.deepEqual(settings, { totalCols: 102, durationSec: 10, fwMode: true });
  // A quarter and three quarters of the window's width, whatever it is.
  assert.ok(Math.abs(fwSkipZone.startSec - 2.5) < 1e-9 && Math.abs(fwSkipZone.endSec - 7.5) < 1e-9, JSON.stringify(fwSkipZone));
  assert.equal(zoneFile.audioFile, 'FW-Handed Over.wav');

  await session.evaluate(`(() => { document.getElementById('backBtn').click(); return true; })()`);
  await session.waitFor(`location.pathname !== '/fw-editor.html' && document.getElementById('menuBar') !== null`);
  assert.doesNotMatch(session.output, /❌ Page:/);
});
