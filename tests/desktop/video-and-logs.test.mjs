// The native log and FFmpeg commands of the built shell, called from the page: the log files in
// the application data folder, a WebM converted to MP4 by the real FFmpeg, and a short screen
// recording of the virtual display.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { DesktopSession } from './desktop-session.mjs';

const run = promisify(execFile);

let session;
let scratch;

const invoke = (command, args = {}) =>
  session.evaluate(`tq5Shell.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)})
    .then((value) => ({ value }), (error) => ({ error: String(error) }))`);

async function streamsOf(file) {
  const { stdout } = await run('ffprobe', ['-v', 'error', '-show_entries', 'stream=codec_type,codec_name,width,height',
    '-of', 'json', file]);
  return JSON.parse(stdout).streams;
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-video-'));
  session = await DesktopSession.launch();
  await session.waitForLoad();
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

test('the log commands replace their files in the application data folder with exactly the content', async () => {
  const folder = join(session.home, '.local/share/com.zarn.tq5desktop');
  assert.deepEqual(await invoke('write_crash_log', { content: 'line 1\nline 2 ✅' }), { value: null });
  assert.deepEqual(await invoke('write_drift_log', { content: 'a' }), { value: null });
  assert.deepEqual(await invoke('write_drift_log', { content: 'b' }), { value: null });
  assert.equal(await readFile(join(folder, 'crash_log.txt'), 'utf8'), 'line 1\nline 2 ✅');
  assert.equal(await readFile(join(folder, 'drift.txt'), 'utf8'), 'b');
});

test('convert_webm_to_mp4 writes an H.264 and AAC MP4 with its index at the front beside the WebM', async () => {
  const webm = join(scratch, 'take 1.webm');
  await run('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc=size=160x120:rate=10', '-f', 'lavfi',
    '-i', 'sine=frequency=440:sample_rate=48000', '-t', '1', '-c:v', 'libvpx-vp9', '-c:a', 'libopus', webm]);
  const mp4 = join(scratch, 'take 1.mp4');
  assert.deepEqual(await invoke('convert_webm_to_mp4', { webmPath: webm }), { value: mp4 });
  assert.deepEqual(await streamsOf(mp4), [
    { codec_name: 'h264', codec_type: 'video', width: 160, height: 120 },
    { codec_name: 'aac', codec_type: 'audio' },
  ]);
  const bytes = await readFile(mp4);
  assert.ok(bytes.indexOf('moov') < bytes.indexOf('mdat'), 'the index comes before the media data');
  assert.ok((await stat(webm)).isFile(), 'the WebM stays');
  const missing = join(scratch, 'missing.webm');
  assert.deepEqual(await invoke('convert_webm_to_mp4', { webmPath: missing }), { error: `WebM file not found: ${missing}` });
});

test('a screen recording of the display runs from start to stop and leaves an MP4 of the asked size', async () => {
  const output = join(scratch, 'screen.mp4');
  assert.deepEqual(await invoke('start_ffmpeg_recording', { outputPath: output, width: 320, height: 200, fps: 10 }),
    { value: null });
  assert.deepEqual(await invoke('check_recording_status'), { value: true });
  assert.deepEqual(await invoke('stop_ffmpeg_recording'), { value: null });
  assert.deepEqual(await invoke('check_recording_status'), { value: false });
  assert.deepEqual(await invoke('stop_ffmpeg_recording'), { error: 'No recording in progress' });
  // FFmpeg finished the file when asked: it has its index and the frames of the first second at least.
  assert.deepEqual(await streamsOf(output), [{ codec_name: 'h264', codec_type: 'video', width: 320, height: 200 }]);
  const { stdout } = await run('ffprobe', ['-v', 'error', '-count_packets', '-show_entries', 'stream=nb_read_packets',
    '-of', 'csv=p=0', output]);
  assert.ok(Number(stdout) >= 5, `${stdout.trim()} frames`);
});
