import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readWavLayout, framesOfWavBytes } from '../../page/document/wav-pcm.js';
import { readSpan, songSamplesOfReader } from '../../page/document/song-samples.js';

const reader = (bytes) => async (start, end) => bytes.subarray(start, Math.min(end, bytes.length));

test('WAV songs of every stored sample format read as sox reads them, in any chunking', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'tq5-wav-'));
  try {
    const cases = [
      // [sox encoding options, channels, extra options]
      [['-e', 'unsigned-integer', '-b', '8'], 1],
      [['-e', 'signed-integer', '-b', '16'], 2],
      [['-e', 'signed-integer', '-b', '24'], 2],
      [['-e', 'signed-integer', '-b', '32'], 1],
      [['-e', 'floating-point', '-b', '32'], 3], // three channels: the extensible format
      [['-e', 'floating-point', '-b', '64'], 1],
    ];
    for (const [encoding, channels] of cases) {
      const wav = join(folder, 'song.wav');
      const raw = join(folder, 'song.f32');
      execFileSync('sox', ['-n', '-r', '8000', '-c', String(channels), ...encoding, wav, 'synth', '0.3', 'sine', '300', 'sine', '1300', 'vol', '0.9']);
      execFileSync('sox', [wav, '-t', 'raw', '-e', 'floating-point', '-b', '32', '-L', raw]);
      const bytes = new Uint8Array(readFileSync(wav));
      const expected = new Float32Array(new Uint8Array(readFileSync(raw)).buffer);
      const layout = await readWavLayout(reader(bytes), bytes.length);
      const label = `${encoding.join(' ')} × ${channels}`;
      assert.equal(layout.sampleRate, 8000, label);
      assert.equal(layout.channelCount, channels, label);
      assert.equal(layout.frameCount, 2400, label);
      const whole = framesOfWavBytes(bytes.subarray(layout.dataOffset), layout);
      for (let c = 0; c < channels; c += 1) {
        const ref = expected.filter((_, i) => i % channels === c);
        const worst = ref.reduce((most, v, i) => Math.max(most, Math.abs(v - whole[c][i])), 0);
        assert.ok(worst < 1e-6 || (encoding.includes('8') && worst < 0.01), `${label} channel ${c}: off by ${worst}`);
      }
      // Bytes at an odd place in memory are read sample by sample: the same samples.
      const unaligned = new Uint8Array(bytes.length - layout.dataOffset + 1).subarray(1);
      unaligned.set(bytes.subarray(layout.dataOffset));
      assert.deepEqual(framesOfWavBytes(unaligned, layout), whole, `${label} at an odd offset`);
      // Read on demand in chunks of any size: the same samples.
      const { dataOffset, blockAlign } = layout;
      const song = songSamplesOfReader(layout, async (start, stop, channelCount) => framesOfWavBytes(
        bytes.subarray(dataOffset + start * blockAlign, dataOffset + stop * blockAlign), layout, channelCount));
      for (const maxFrames of [1, 77, 2400]) {
        const parts = [];
        for await (const chunk of song.chunks({ fromFrame: 5, toFrame: 2300, maxFrames })) parts.push(...chunk.channels[channels - 1]);
        assert.deepEqual(Float32Array.from(parts), whole[channels - 1].subarray(5, 2300), `${label} in chunks of ${maxFrames}`);
      }
      assert.deepEqual(await readSpan(song, 100, 180, 0), whole[0].subarray(100, 180));
      // A reader of the first channel alone gets just that one.
      const firstOnly = [];
      for await (const chunk of song.chunks({ maxFrames: 77, maxChannels: 1 })) {
        assert.equal(chunk.channels.length, 1, label);
        firstOnly.push(...chunk.channels[0]);
      }
      assert.deepEqual(Float32Array.from(firstOnly), whole[0], `${label}, first channel alone`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a WAV header: chunks before the data are skipped, a data size past the end is cut, others are refused', async () => {
  const header = (format, dataSize, extra = new Uint8Array(0)) => {
    const bytes = new Uint8Array(44 + extra.length + 8 + 10);
    const view = new DataView(bytes.buffer);
    const put = (at, text) => [...text].forEach((ch, i) => view.setUint8(at + i, ch.charCodeAt(0)));
    put(0, 'RIFF');
    put(8, 'WAVE');
    put(12, 'LIST');
    view.setUint32(16, extra.length, true); // an odd size is padded by one byte
    bytes.set(extra, 20);
    const fmt = 20 + extra.length + (extra.length % 2);
    put(fmt, 'fmt ');
    view.setUint32(fmt + 4, 16, true);
    view.setUint16(fmt + 8, format, true);
    view.setUint16(fmt + 10, 1, true);
    view.setUint32(fmt + 12, 22050, true);
    view.setUint16(fmt + 20, 2, true);
    view.setUint16(fmt + 22, 16, true);
    put(fmt + 24, 'data');
    view.setUint32(fmt + 28, dataSize, true);
    return bytes;
  };
  const read = async (bytes) => readWavLayout(reader(bytes), bytes.length);
  const plain = header(1, 0xffffffff, new Uint8Array(5));
  assert.deepEqual(await read(plain), {
    sampleRate: 22050, channelCount: 1, bitsPerSample: 16, isFloat: false, blockAlign: 2, dataOffset: 58, frameCount: 4, // 9 bytes of data to the end
  });
  assert.equal((await read(header(1, 4))).frameCount, 2);
  assert.equal(await read(header(2, 4)), null, 'ADPCM is not read');
  assert.equal(await read(new TextEncoder().encode('ID3 not a wave file at all')), null);
});
