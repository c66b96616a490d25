// Opening a song: the grid as soon as its length is known, the waveform when its figures come
// from the worker, a newer song's figures never mixed with an older one's, and the song's
// samples read in pieces the same as a whole decode.
import { test, expect } from '@playwright/test';
import { audioFixture, openPageWithSong, wavePixels, writeWavHeader } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1600, height: 1000 } });

// Chooses a song in the page's file chooser and dismisses the message that follows.
async function choose(page, name) {
  await page.setInputFiles('#fileInput', audioFixture(name));
  await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 20000 });
  await page.locator('#messageModalButtons button').first().click();
}

test('the grid comes at once, the waveform with its figures; a replaced song\'s late figures are dropped', async ({ page }) => {
  // Holds back the figures every waveform worker answers until the test lets them through.
  await page.addInitScript(() => {
    window.heldFigures = [];
    const NativeWorker = window.Worker;
    window.Worker = class extends NativeWorker {
      set onmessage(handler) {
        super.onmessage = (event) => (event.data?.type === 'figures' ? window.heldFigures.push(() => handler(event)) : handler(event));
      }

      get onmessage() {
        return super.onmessage;
      }
    };
  });
  await openPageWithSong(page, 'tone-10s.wav');
  await expect.poll(() => page.evaluate(() => window.heldFigures.length)).toBe(1);
  expect(await page.evaluate(() => State.gridEls[0].length)).toBe(100);
  expect(await wavePixels(page)).toBe(0);

  await choose(page, 'tone-3s.mp3');
  expect(await page.evaluate(() => Math.round(State.durationSec))).toBe(3);
  await expect.poll(() => page.evaluate(() => window.heldFigures.length)).toBe(2);
  await page.evaluate(() => window.heldFigures[0]());
  expect(await wavePixels(page), 'the first song\'s figures are not drawn').toBe(0);

  await page.evaluate(() => window.heldFigures[1]());
  await expect.poll(() => wavePixels(page)).toBeGreaterThan(1000);
  // Drawn for the second song: its 3 s fill the band's 600 px, nothing beyond.
  const drawnColumns = await page.evaluate(() => {
    const canvas = document.getElementById('wave');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const columns = new Set();
    for (let i = 0; i < data.length; i += 4) if (data[i] === 0x66 && data[i + 2] === 0xff) columns.add((i / 4) % canvas.width);
    return { last: Math.max(...columns), width: canvas.width };
  });
  expect(drawnColumns.last).toBeGreaterThan(550);
  expect(drawnColumns.last).toBeLessThan(drawnColumns.width);
});

test('an MP3 read in pieces has the samples of a decode of the whole file', async ({ page }) => {
  test.setTimeout(60000);
  for (const path of [audioFixture('tone-3s.mp3'), '/usr/share/games/asc/music/machine_wars.mp3']) {
    await openPageWithSong(page, path);
    const compared = await page.evaluate(async () => {
      const { byteSourceOf, mp3SongSamples } = await import('./editor/playback/song-stream.js');
      const file = AudioMod.getCurrentFile();
      const pieces = await mp3SongSamples(byteSourceOf(file));
      const whole = await new OfflineAudioContext(pieces.channelCount, 1, pieces.sampleRate).decodeAudioData(await file.arrayBuffer());
      const reference = whole.getChannelData(pieces.channelCount - 1);
      let worst = 0;
      let loudest = 0;
      let frames = 0;
      // Pieces of about 1.5 s, so the song is read in many of them.
      for await (const chunk of pieces.chunks({ maxFrames: 66000 })) {
        const channel = chunk.channels[pieces.channelCount - 1];
        for (let i = 0; i < channel.length; i += 1) {
          worst = Math.max(worst, Math.abs(channel[i] - reference[chunk.startFrame + i]));
          loudest = Math.max(loudest, Math.abs(reference[chunk.startFrame + i]));
        }
        frames += channel.length;
      }
      return { frames, wholeFrames: whole.length, worst, loudest };
    });
    expect(compared.frames, path).toBe(compared.wholeFrames);
    expect(compared.loudest, path).toBeGreaterThan(0.2);
    expect(compared.worst, path).toBeLessThan(0.01);
    await page.goto('about:blank');
  }
});

test('a long song\'s figures arrive from the worker although it answers chunks while the page reads the next', async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  const outcome = await page.evaluate(async () => {
    const { computeSongFigures, FEED_CHUNK_FRAMES } = await import('./editor/timeline/waveform-feed.js');
    const { WaveformFigures } = await import('./editor/timeline/timeline-peaks.js');
    const frames = FEED_CHUNK_FRAMES * 5;
    const channel = new Float32Array(frames).map((_, i) => Math.sin(i / 7) * ((i % 9000) / 9000));
    const sampleRate = 8000;
    // A source slow to give each chunk, as a decode is: the worker's answers come while nobody waits.
    const song = {
      sampleRate, channelCount: 1, frameCount: frames, durationSec: frames / sampleRate,
      async* chunks({ maxFrames }) {
        for (let start = 0; start < frames; start += maxFrames) {
          await new Promise((done) => { setTimeout(done, 100); });
          yield { startFrame: start, channels: [channel.subarray(start, start + maxFrames)] };
        }
      },
    };
    const canvas = { exactWidth: Math.round((frames / sampleRate) * 200), canvasWidth: 4000 };
    const hung = new Promise((done) => { setTimeout(() => done('hung'), 60000); });
    const figures = await Promise.race([computeSongFigures(song, canvas, ['full'], new AbortController().signal), hung]);
    if (figures === 'hung') return 'hung';
    const onPage = new WaveformFigures({ sampleRate, frameCount: frames, durationSec: frames / sampleRate, ...canvas }, ['full']);
    onPage.add(channel);
    const expected = onPage.result().views.full;
    return Array.from(figures.views.full.maxs).every((value, i) => value === expected.maxs[i]) ? 'same' : 'different';
  });
  expect(outcome).toBe('same');
});

test('a WAV song\'s stored bytes go to the worker, which draws the same figures from its first channel as the page would', async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.addScriptTag({ content: `window.writeWavHeader = ${writeWavHeader}` });
  const outcome = await page.evaluate(async () => {
    const { computeSongFigures, FEED_CHUNK_FRAMES } = await import('./editor/timeline/waveform-feed.js');
    const { WaveformFigures, FIRST_VIEWS } = await import('./editor/timeline/timeline-peaks.js');
    const { byteSourceOf, wavSongSamples } = await import('./editor/playback/song-stream.js');
    // A stereo 16-bit WAV of two and a half feed chunks; the right channel is louder, so figures
    // taken from it would differ.
    const frames = Math.round(FEED_CHUNK_FRAMES * 2.5);
    const sampleRate = 22050;
    const bytes = new Uint8Array(44 + frames * 4);
    const view = new DataView(bytes.buffer);
    window.writeWavHeader(view, { rate: sampleRate, channels: 2, frames });
    for (let i = 0; i < frames; i += 1) {
      view.setInt16(44 + i * 4, Math.round(Math.sin(i / 11) * ((i % 7000) / 7000) * 12000), true);
      view.setInt16(46 + i * 4, Math.round(Math.sin(i / 5) * 30000), true);
    }
    const song = await wavSongSamples(byteSourceOf(new Blob([bytes])));
    const canvas = { exactWidth: Math.round((frames / sampleRate) * 200), canvasWidth: 4000 };
    const figures = await computeSongFigures(song, canvas, FIRST_VIEWS, new AbortController().signal);
    const onPage = new WaveformFigures({ sampleRate, frameCount: frames, durationSec: frames / sampleRate, ...canvas }, FIRST_VIEWS);
    for await (const chunk of song.chunks({ maxChannels: 1 })) onPage.add(chunk.channels[0]);
    const expected = onPage.result().views;
    const same = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);
    return {
      sentAsBytes: song.wav !== undefined,
      full: same(figures.views.full.maxs, expected.full.maxs) && same(figures.views.full.mins, expected.full.mins),
      rms: same(figures.views.rms, expected.rms),
      scope: same(figures.views.scope, expected.scope),
      loudest: Math.max(...figures.views.full.maxs),
    };
  });
  expect(outcome).toMatchObject({ sentAsBytes: true, full: true, rms: true, scope: true });
  expect(outcome.loudest).toBeLessThan(0.4);
});
