// Recording a short song in the built shell: the record button, shown by the embedding page's
// message, records the simulator while the song plays once, and a playable WebM appears beside
// the song under its final name only.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';
import { chooseInOpenDialog } from './open-dialog.mjs';

let session;
let scratch;

const dialogText = () => session.evaluate(`document.getElementById('messageModal').hidden ? null
  : document.getElementById('messageModalContent').textContent`);

// The recorder's message; a message of another room that comes first (the quiet update check
// after start, say) is answered so the recorder's can show.
async function recorderMessage(timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const text = await dialogText();
    if (text !== null && /^(Recording|Error saving|Warning)/.test(text)) return text;
    if (text !== null) await session.evaluate(`document.querySelector('#messageModalButtons button').click()`);
    await new Promise((done) => { setTimeout(done, 100); });
  }
  throw new Error('the recorder showed no message');
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-desktop-recording-'));
  execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', join(scratch, 'Short Song.wav'), 'synth', '3', 'sine', '440', 'vol', '0.3']);
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.AudioMod !== undefined && window.tq5Shell !== undefined');
  await session.evaluate(`(() => { document.getElementById('openMenuBtn').click(); return true; })()`);
  await chooseInOpenDialog(join(scratch, 'Short Song.wav'));
  await session.waitFor('AudioMod.getCurrentFile() !== null && !document.getElementById("messageModal").hidden', 15000);
  await session.evaluate(`document.querySelector('#messageModalButtons button').click()`);
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

test('a recording of a 3 s song is a playable WebM beside it', async () => {
  await session.evaluate(`window.postMessage({ type: 'MENU_RECORD_VIDEO' }, '*')`);
  assert.equal(await session.evaluate(`document.getElementById('recordBtn').hidden`), false);
  await session.clickElement('recordBtn');
  const target = join(scratch, 'Short Song-recording.webm');
  // The song plays once from the start, the recording stops at its end and is written.
  const message = await recorderMessage(60000);
  assert.equal(message, `Recording saved successfully!\n\nFile: ${target}`, session.output);
  assert.equal(await session.evaluate('State.isPlaying'), false, 'the song played once');
  assert.equal(await session.evaluate(`document.getElementById('recordBtn').style.filter`), '');
  assert.deepEqual((await readdir(scratch)).sort(), ['Short Song-recording.webm', 'Short Song.wav']);

  const probe = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-show_streams', '-show_format', '-of', 'json', target]).toString());
  const kinds = probe.streams.map((stream) => `${stream.codec_type}:${stream.codec_name}`);
  assert.ok(kinds.includes('video:vp9') || kinds.includes('video:vp8'), kinds.join(' '));
  const video = probe.streams.find((stream) => stream.codec_type === 'video');
  assert.deepEqual([video.width, video.height], [1920, 1080]);
  assert.ok(kinds.includes('audio:opus'), kinds.join(' '));
  // The whole file decodes.
  execFileSync('ffmpeg', ['-v', 'error', '-i', target, '-f', 'null', '-']);
  await session.evaluate(`document.querySelector('#messageModalButtons button').click()`);
  assert.equal(await dialogText(), null);
});
