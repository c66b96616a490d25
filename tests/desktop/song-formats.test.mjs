// Every kind of song the open dialog offers plays in the shell: files sox and ffmpeg made in
// each format, and a real Ogg Vorbis song from Debian's drascula-music that the web view's
// media player refuses (it then plays from its decoded samples).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';
import { chooseInOpenDialog } from './open-dialog.mjs';

const FIXTURES = resolve('tests/fixtures/audio');
const REAL_OGG = '/usr/share/scummvm/drascula/audio/track1.ogg';

let session;
let scratch;

// A copy of the song alone in a folder of its own, so the dialog's name completion has nothing
// else to offer.
async function alone(path) {
  const folder = join(scratch, String(Math.random()).slice(2));
  await mkdir(folder);
  const copy = join(folder, basename(path));
  await copyFile(path, copy);
  return copy;
}

before(async () => {
  execFileSync(resolve('scripts/make-audio-fixtures'), [FIXTURES], { stdio: 'ignore' });
  scratch = await mkdtemp(join(tmpdir(), 'tq5-song-formats-'));
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.AudioMod !== undefined && window.tq5Shell !== undefined');
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

async function pressSpace() {
  for (const type of ['keyDown', 'keyUp']) {
    await session.cdp.send('Input.dispatchKeyEvent', { type, key: ' ', code: 'Space', windowsVirtualKeyCode: 32 });
  }
}

// Opens the song through the native dialog, answers the message that says it loaded, starts
// playback with Space and answers how far the player's clock got, or the message the user was
// shown instead.
async function openAndPlay(song) {
  const path = await alone(song);
  await session.evaluate(`(() => { State.hasUnsavedChanges = false; document.getElementById('openMenuBtn').click(); return true; })()`);
  await chooseInOpenDialog(path);
  const name = path.split('/').pop();
  await session.waitFor(`AudioMod.getCurrentFile()?.name === ${JSON.stringify(name)}
    && document.getElementById('messageModalContent').textContent.includes(${JSON.stringify(`Audio file loaded: ${name}`)})`, 15000);
  await session.evaluate(`(() => { document.querySelector('#messageModalButtons button').click(); return true; })()`);
  await session.waitFor(`document.getElementById('messageModal').hidden`);
  await pressSpace();
  const heard = await session.waitFor(`(() => {
    const modal = document.getElementById('messageModal');
    if (!modal.hidden) return { message: modal.textContent };
    return AudioMod.getTime() > 0.5 ? { playedTo: AudioMod.getTime() } : null;
  })()`, 15000);
  await session.evaluate('(() => { AudioGridAPI.pause(); return true; })()');
  return heard;
}

test('songs in every offered format play', async () => {
  const songs = ['tone-12.34s.wav', ...['ogg', 'mp3', 'flac', 'm4a', 'aac'].map((format) => `tone-3s.${format}`)];
  for (const song of songs) {
    const heard = await openAndPlay(join(FIXTURES, song));
    assert.ok(heard.playedTo > 0.5, `${song}: ${JSON.stringify(heard)}`);
  }
});

test('a real Ogg Vorbis song that the media player refuses plays from its decoded samples', async () => {
  const heard = await openAndPlay(REAL_OGG);
  assert.ok(heard.playedTo > 0.5, JSON.stringify(heard));
  assert.equal(await session.evaluate('AudioMod.getAudioElement() instanceof HTMLMediaElement'), false,
    'the decoded samples play, not the media element');
});
