// The video recording's pure rules (target path, format, frame fit, end of song) and the sink
// that writes its pieces through the shell as they arrive.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  frameFit, preferredRecordingType, recordingFileName, recordingTargetPath, songHasEnded,
} from '../../page/document/recording-file.js';
import { createRecordingSink, writeRecordingTo } from '../../page/document/recording-sink.js';

test('the recording goes beside the song, named after it', () => {
  const cases = [
    ['D:\\Music\\Song.mp3', 'Song.mp3', 'D:\\Music/Song-recording.webm'],
    ['/home/me/My.Song.wav', 'My.Song.wav', '/home/me/My.Song-recording.webm'],
    [null, 'Song.mp3', 'Song-recording.webm'],
    ['Song.mp3', 'Song.mp3', 'Song-recording.webm'],
    [null, null, 'recording-recording.webm'],
    [null, '', 'recording-recording.webm'],
  ];
  for (const [path, name, target] of cases) {
    assert.equal(recordingTargetPath(path, recordingFileName(name)), target, `${path} / ${name}`);
  }
});

test('the recorder asks for VP9 and falls back to VP8', () => {
  assert.equal(preferredRecordingType(() => true), 'video/webm;codecs=vp9,opus');
  assert.equal(preferredRecordingType((type) => type.includes('vp8')), 'video/webm;codecs=vp8,opus');
});

test('the simulator image is scaled into the frame and centred', () => {
  assert.deepEqual(frameFit(960, 300), { scale: 2, x: 0, y: 240, width: 1920, height: 600 });
  assert.deepEqual(frameFit(500, 540), { scale: 2, x: 460, y: 0, width: 1000, height: 1080 });
});

test('the song counts as ended within a tenth of a second of its end', () => {
  assert.equal(songHasEnded(3, 2.95), true);
  assert.equal(songHasEnded(3, 2.85), false);
  assert.equal(songHasEnded(0, 0), false);
});

// A shell whose fs operations keep files as byte arrays; `failFrom` makes the n-th write and
// the ones after it fail, `failRename` makes the rename fail.
function byteShell({ failFrom = Infinity, failRename = null } = {}) {
  const files = new Map();
  let writes = 0;
  const shell = {
    files,
    text: (path) => Buffer.from(files.get(path) ?? []).toString(),
    async invoke(command, args) {
      switch (command) {
        case 'fs.writeFile': {
          writes += 1;
          if (writes >= failFrom) throw 'Failed to write file: disk full';
          const bytes = Buffer.from(args.data, 'base64');
          files.set(args.path, args.append ? Buffer.concat([files.get(args.path) ?? Buffer.alloc(0), bytes]) : bytes);
          return null;
        }
        case 'fs.readFile': return files.get(args.path).toString('base64');
        case 'fs.rename':
          if (failRename) throw failRename;
          files.set(args.newPath, files.get(args.path));
          files.delete(args.path);
          return null;
        case 'fs.remove': files.delete(args.path); return null;
        default: throw `unknown ${command}`;
      }
    },
  };
  return shell;
}

const pieces = (...texts) => texts.map((text) => new Blob([text]));

test('pieces are appended in order to a partial file, which becomes the target at the end', async () => {
  const shell = byteShell();
  const sink = createRecordingSink(shell, '/m/Song-recording.webm');
  for (const piece of pieces('ab', 'cd', 'ef')) sink.append(piece);
  assert.deepEqual(await sink.finish(), { ok: true });
  assert.equal(shell.text('/m/Song-recording.webm'), 'abcdef');
  assert.deepEqual([...shell.files.keys()], ['/m/Song-recording.webm']);
});

test('after a failed write nothing recorded is lost, and it can be written elsewhere', async () => {
  const shell = byteShell({ failFrom: 2 });
  const sink = createRecordingSink(shell, '/m/Song-recording.webm');
  for (const piece of pieces('ab', 'cd', 'ef')) sink.append(piece);
  assert.deepEqual(await sink.finish(), { ok: false, error: 'Failed to write file: disk full' });
  assert.equal(shell.files.has('/m/Song-recording.webm'), false, 'no half file under the final name');
  const recording = await sink.recorded('video/webm');
  assert.equal(await recording.text(), 'abcdef');
  assert.equal(recording.type, 'video/webm');
  await sink.discard();
  assert.equal(shell.files.size, 0);
});

test('a failed rename is reported and the recording is still there to save elsewhere', async () => {
  const shell = byteShell({ failRename: 'Failed to rename: /m/x.part: Permission denied' });
  const sink = createRecordingSink(shell, '/m/x');
  for (const piece of pieces('ab', 'cd')) sink.append(piece);
  assert.deepEqual(await sink.finish(), { ok: false, error: 'Failed to rename: /m/x.part: Permission denied' });
  assert.equal(await (await sink.recorded('video/webm')).text(), 'abcd');
});

test('a whole recording is written elsewhere in slices', async () => {
  const shell = byteShell();
  assert.deepEqual(await writeRecordingTo(shell, '/other/r.webm', new Blob(['0123456789']), 4), { ok: true });
  assert.equal(shell.text('/other/r.webm'), '0123456789');
  assert.deepEqual(await writeRecordingTo(shell, '/other/e.webm', new Blob([])), { ok: false, error: 'nothing was recorded' });
});
