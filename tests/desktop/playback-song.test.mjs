// A song opened through the native dialog of the built shell: it reaches the page under the
// shell's own song address (ranges served, other addresses refused), loads, and while it plays
// the native "ctl-commands" events arrive for the played columns.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';
import { chooseInOpenDialog } from './open-dialog.mjs';

let session;
let scratch;
let songPath;

function fixture(name) {
  const folder = resolve('tests/fixtures/audio');
  execFileSync(resolve('scripts/make-audio-fixtures'), [folder], { stdio: 'ignore' });
  return join(folder, name);
}

// Playback needs a user gesture in the web view, as a key press gives.
async function evaluateWithGesture(expression) {
  const { result, exceptionDetails } = await session.cdp.send('Runtime.evaluate', {
    expression, awaitPromise: true, returnByValue: true, userGesture: true,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
  return result.value;
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-desktop-song-'));
  songPath = join(scratch, 'Desktop Song.wav');
  await copyFile(fixture('tone-12.34s.wav'), songPath);
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.AudioMod !== undefined && window.tq5Shell !== undefined');
  await session.evaluate(`(() => { document.getElementById('openMenuBtn').click(); return true; })()`);
  await chooseInOpenDialog(songPath);
  await session.waitFor('AudioMod.getCurrentFile() !== null && !document.getElementById("messageModal").hidden', 15000);
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

describe('a song opened in the shell', () => {
  test('loads from the shell’s song address with its show paths', async () => {
    const loaded = await session.evaluate(`({
      url: AudioMod.getCurrentFile().url,
      columns: State.gridEls[0].length,
      message: document.getElementById('messageModalContent').textContent,
    })`);
    assert.match(loaded.url, /^tq5:\/\/app\/song\/[0-9a-f]{48}\/Desktop%20Song\.wav$/);
    assert.equal(loaded.columns, 124);
    await session.waitFor('AudioMod.getSongSamples() !== null');
    assert.equal(loaded.message, 'Audio file loaded: Desktop Song.wav\nNo sequence data found - starting fresh');
    await session.evaluate(`document.querySelector('#messageModalButtons button').click()`);
  });

  test('the player seeks in the served song; unknown addresses and unchosen files are refused', async () => {
    const answers = await session.evaluate(`(async () => {
      const url = AudioMod.getCurrentFile().url;
      const whole = await fetch(url).then((r) => r.arrayBuffer());
      // The seek ends when the player has the song's data at 8.5 s.
      const player = AudioMod.getAudioElement();
      const seeked = new Promise((done) => player.addEventListener('seeked', done, { once: true }));
      AudioMod.setTime(8.5);
      await Promise.race([seeked, new Promise((done) => setTimeout(done, 20000))]);
      const seekedTo = AudioMod.getTime();
      const seeking = player.seeking;
      AudioMod.setTime(0);
      const forged = url.replace(/song\\/[0-9a-f]+\\//, 'song/' + '0'.repeat(48) + '/');
      const refused = await fetch(forged).then((r) => 'status ' + r.status, (e) => 'failed');
      const unchosen = await tq5Shell.invoke('song.serve', { path: '/etc/passwd' }).catch((e) => String(e));
      return {
        size: whole.byteLength, seekedTo, seeking, refused, unchosen,
      };
    })()`);
    assert.equal(answers.size, 197484);
    assert.equal(answers.seeking, false);
    assert.equal(answers.seekedTo, 8.5);
    assert.equal(answers.refused, 'failed');
    assert.equal(answers.unchosen, 'Failed to serve song: the file was not chosen in the open dialog');
  });

  test('during playback send_ctl_commands events arrive for the columns with commands', async () => {
    const events = await evaluateWithGesture(`(async () => {
      const { findRowByLabel } = await import('./document/grid-rows.js');
      const { invalidateCaches } = await import('./document/command-cache.js');
      const { cellForEdit } = await import('./document/cell-edit.js');
      const ring = findRowByLabel('Ring 1 -> A');
      for (const col of [12, 15, 18, 21]) cellForEdit(ring, col).water = 3;
      invalidateCaches(0);
      const received = [];
      const unlisten = await tq5Shell.listen('ctl-commands', (payload) => received.push(payload));
      seekTo(1.0);
      togglePlay();
      // Play until the last marked column has come through; a busy machine may start late.
      const deadline = Date.now() + 20000;
      while (!received.some((payload) => payload.column >= 21) && Date.now() < deadline) {
        await new Promise((done) => setTimeout(done, 50));
      }
      togglePlay();
      unlisten();
      return received.map((payload) => ({ column: payload.column, commands: payload.commands }));
    })()`);
    const columns = events.map((event) => event.column);
    assert.deepEqual(columns.filter((column) => [12, 15, 18, 21].includes(column)), [12, 15, 18, 21]);
    for (const event of events.filter((e) => [12, 15, 18, 21].includes(e.column))) {
      assert.ok(event.commands.some((command) => command.startsWith('001-')), `column ${event.column}: ${event.commands}`);
    }
    assert.deepEqual(columns, [...columns].sort((a, b) => a - b), 'in column order');
  });
});
