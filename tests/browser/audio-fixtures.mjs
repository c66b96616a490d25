// The audio fixtures of the browser tests, made once by scripts/make-audio-fixtures before the
// tests start (global-setup.mjs).
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
export const AUDIO_FIXTURE_FOLDER = resolve(root, 'tests/fixtures/audio');
export const MAKE_AUDIO_FIXTURES = resolve(root, 'scripts/make-audio-fixtures');

export function audioFixture(name) {
  return resolve(AUDIO_FIXTURE_FOLDER, name);
}

/**
 * Writes the 44-byte header of a 16-bit PCM WAV into `view` (from its start): `frames` frames
 * of `channels` channels at `rate`, and `extraBytes` more in the RIFF chunk after the data (a
 * chunk of padding). Self-contained, so a page can run it too: `page.addScriptTag({ content:
 * \`window.writeWavHeader = ${writeWavHeader}\` })`.
 * @param {DataView} view
 * @param {{ rate: number, channels: number, frames: number, extraBytes?: number }} shape
 */
export function writeWavHeader(view, { rate, channels, frames, extraBytes = 0 }) {
  const text = (at, value) => [...value].forEach((char, i) => view.setUint8(at + i, char.charCodeAt(0)));
  const dataBytes = frames * channels * 2;
  text(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes + extraBytes, true);
  text(8, 'WAVEfmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, channels, true);
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * channels * 2, true);
  view.setUint16(32, channels * 2, true);
  view.setUint16(34, 16, true);
  text(36, 'data');
  view.setUint32(40, dataBytes, true);
}

/**
 * A mono 16-bit PCM WAV file of samples in −1…1.
 * @param {Float32Array} samples
 * @param {number} rate
 * @returns {Buffer}
 */
export function monoWav(samples, rate) {
  const wav = Buffer.alloc(44 + samples.length * 2);
  writeWavHeader(new DataView(wav.buffer, wav.byteOffset, wav.length), { rate, channels: 1, frames: samples.length });
  samples.forEach((value, i) => wav.writeInt16LE(Math.round(Math.max(-1, Math.min(1, value)) * 32767), 44 + i * 2));
  return wav;
}

// Opens the page without its splash and loads the song at `path` through the page's file chooser.
export async function openPageWithSongAt(page, path) {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioMod !== undefined && document.getElementById('ticks')?.dataset.originX !== undefined);
  await page.setInputFiles('#fileInput', path);
  await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 20000 });
  await page.locator('#messageModalButtons button').first().click();
}

// The same with one of the generated fixtures.
export async function openPageWithSong(page, fixtureName) {
  await openPageWithSongAt(page, audioFixture(fixtureName));
}

// A water level in every column of one row, so every played column has a command; and a
// recorder of the played columns (`window.playedColumns`) and of every bus record's type
// (`window.busRecords`).
export async function fillEveryColumnAndRecord(page) {
  await page.evaluate(async () => {
    const { findRowByLabel } = await import('./document/grid-rows.js');
    const { invalidateCaches } = await import('./document/command-cache.js');
    const { cellForEdit } = await import('./document/cell-edit.js');
    const ring = findRowByLabel('Ring 1 -> A');
    for (let col = 1; col < State.gridEls[ring].length; col += 1) cellForEdit(ring, col).water = 1 + (col % 2);
    invalidateCaches(0);
    window.playedColumns = [];
    window.busRecords = [];
    window.addEventListener('message', (event) => {
      const record = event.data;
      if (record?.type === 'ctl_commands' && record.data?.isPlayback) window.playedColumns.push(record.data.column);
      if (record?.type) window.busRecords.push(record.type);
    });
  });
}

// Records the player's time as it pauses; answers a function that waits for that time. Read
// afterwards, the player's time may have moved on: in edit mode the playhead returns to the
// last edited column shortly after a pause.
export async function recordPauseTime(page) {
  await page.evaluate(() => {
    const player = AudioMod.getAudioElement();
    player.addEventListener('pause', () => { window.pausedAt = player.currentTime; });
  });
  return async () => {
    await page.waitForFunction(() => window.pausedAt !== undefined);
    return page.evaluate(() => window.pausedAt);
  };
}

// Pixels of the waveform's colour on the waveform band.
export const wavePixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('wave');
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  let count = 0;
  for (let i = 0; i < data.length; i += 4) if (data[i] === 0x66 && data[i + 1] === 0xc2 && data[i + 2] === 0xff) count += 1;
  return count;
});
