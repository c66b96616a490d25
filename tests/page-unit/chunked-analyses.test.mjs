// The song analyses read their samples chunk by chunk: the same samples give the same markers,
// tempo and column figures however the source cuts them, an hour-long song is analysed to the
// end without any array as long as the song, and a cancelled run closes the song's stream.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { energyBeatSteps, vocalOnsetSteps, STEP_SAMPLES } from '../../page/document/beat-detection.js';
import { vocalAnalysisSteps, VOCAL_METHOD } from '../../page/document/vocal-analysis.js';
import { tempoAt } from '../../page/document/tempo-detection.js';
import { runInSlices, isAbort } from '../../page/document/chunked-work.js';
import { songSamplesOfChannels, songSamplesOfReader } from '../../page/document/song-samples.js';

const RATE = 8000;
const drain = (steps) => runInSlices(steps, { pause: async () => {} });

// One frame of a song that repeats every 3 s: a 1 kHz click every 0.5 s, a voice-like tone in
// the first 1.2 s, and a little noise; stereo channels differ.
const PERIOD_SEC = 3;
function frame(i, channel) {
  const t = (i % (PERIOD_SEC * RATE)) / RATE;
  const sinceBeat = t % 0.5;
  const click = sinceBeat < 0.02 ? 0.8 * Math.sin(2 * Math.PI * 1000 * sinceBeat) : 0;
  const voice = t % 3 < 1.2 ? 0.3 * Math.sin(2 * Math.PI * (channel === 0 ? 440 : 330) * t) : 0;
  const noise = 0.01 * ((((i % (PERIOD_SEC * RATE)) * 2654435761) >>> 0) / 2 ** 32 - 0.5);
  return click + voice + noise;
}

const channelsOf = (frames, count) => Array.from({ length: count }, (_, c) => Float32Array.from({ length: frames }, (_, i) => frame(i, c)));

// The same samples, cut by the source into chunks of `size` frames whatever the reader asks.
function cutInto(channels, size) {
  const whole = songSamplesOfChannels(channels, RATE);
  return { ...whole, chunks: (options = {}) => whole.chunks({ ...options, maxFrames: size }) };
}

test('every analysis gives the same result however the source cuts the samples', async () => {
  // Long enough that the beat detection's steps of 32768 frames meet chunk edges.
  const frames = Math.round(STEP_SAMPLES * 1.6);
  const channels = channelsOf(frames, 2);
  const columns = Math.floor(frames / (RATE / 10));
  const analyses = [
    ['energy, full spectrum', (song) => drain(energyBeatSteps(song, { band: 'overall', sensitivity: 6 }))],
    ['energy, bass band', (song) => drain(energyBeatSteps(song, { band: 'bass', sensitivity: 8 }))],
    ['vocal onsets', (song) => drain(vocalOnsetSteps(song))],
    ['pitch per column', (song) => drain(vocalAnalysisSteps({ method: VOCAL_METHOD.PITCH, song, startSample: 1234, endSample: frames, columns }))],
    ['loudness per column', (song) => drain(vocalAnalysisSteps({ method: VOCAL_METHOD.RMS, song, startSample: 0, endSample: frames, columns }))],
    ['tempo', (song) => tempoAt(song, 1.37, song.durationSec)],
  ];
  for (const [name, analyse] of analyses) {
    const whole = await analyse(songSamplesOfChannels(channels, RATE));
    const found = Array.isArray(whole) ? whole.length : (whole.count ?? whole.bpm);
    assert.ok(found > 0, `${name}: found something in one chunk (${JSON.stringify(whole).slice(0, 80)})`);
    for (const size of [7, 1000, 4097, STEP_SAMPLES + 1]) {
      assert.deepEqual(await analyse(cutInto(channels, size)), whole, `${name} in chunks of ${size}`);
    }
  }
});

// An hour at 8 kHz whose chunks are made as they are read (the samples never exist whole);
// records the longest chunk it handed out.
function hourLongSong() {
  const frameCount = 3600 * RATE;
  const period = channelsOf(PERIOD_SEC * RATE, 1)[0];
  const song = {
    sampleRate: RATE, channelCount: 1, frameCount, durationSec: 3600, longestChunk: 0,
    async* chunks({ fromFrame = 0, toFrame = frameCount, maxFrames = 1 << 20 } = {}) {
      for (let start = fromFrame; start < Math.min(toFrame, frameCount); start += maxFrames) {
        const samples = new Float32Array(Math.min(maxFrames, toFrame - start, frameCount - start));
        for (let i = 0; i < samples.length; i += 1) samples[i] = period[(start + i) % period.length];
        song.longestChunk = Math.max(song.longestChunk, samples.length);
        yield { startFrame: start, channels: [samples] };
      }
    },
  };
  return song;
}

// Runs `work` while recording the length of every Float32Array and Float64Array it allocates
// (views of existing memory are not allocations); answers [result, longest].
async function withAllocationsRecorded(work) {
  const originals = { Float32Array, Float64Array };
  let longest = 0;
  for (const [name, Original] of Object.entries(originals)) {
    globalThis[name] = class extends Original {
      constructor(...args) {
        super(...args);
        if (!(args[0] instanceof ArrayBuffer)) longest = Math.max(longest, this.length);
      }
    };
  }
  try {
    return [await work(), longest];
  } finally {
    Object.assign(globalThis, originals);
  }
}

test('an hour-long song is analysed to the end with progress, holding per-window figures only', async () => {
  for (const [name, makeSteps, windowSec] of [
    ['energy', (song) => energyBeatSteps(song, { sensitivity: 6 }), 0.05],
    ['vocal', (song) => vocalOnsetSteps(song), 0.005],
  ]) {
    const song = hourLongSong();
    const progress = [];
    let clock = 0;
    const [times, longest] = await withAllocationsRecorded(() => runInSlices(makeSteps(song), {
      now: () => { clock += 1; return clock; }, sliceMs: 10, pause: async () => {}, onProgress: (p) => progress.push(p),
    }));
    assert.ok(progress.length > 20 && progress.every((p, i) => i === 0 || p >= progress[i - 1]), `${name}: progress`);
    // The song repeats every 3 s: a minute near its end has the times of a minute near its start.
    const minute = (from) => times.filter((t) => t >= from && t < from + 60).map((t) => Math.round((t - from) * 1e6));
    assert.ok(minute(30).length > 10, `${name}: ${minute(30).length} times in a minute`);
    assert.deepEqual(minute(3510), minute(30), `${name}: the last minutes`);
    // No array the analysis made is longer than one figure per window (plus a few), nor than
    // a chunk the song handed out: far below the song's 28.8 million frames.
    const windows = 3600 / windowSec;
    assert.ok(longest <= Math.max(windows + 8, song.longestChunk), `${name}: longest array ${longest}`);
    assert.ok(song.longestChunk <= 1 << 16, `${name}: longest chunk ${song.longestChunk}`);
  }
});

test('a cancelled run closes the song\'s stream', async () => {
  const whole = songSamplesOfChannels(channelsOf(STEP_SAMPLES * 3, 1), RATE);
  let closed = 0;
  const song = {
    ...whole,
    async* chunks(options) {
      try {
        yield* whole.chunks({ ...options, maxFrames: 1000 });
      } finally {
        closed += 1;
      }
    },
  };
  const controller = new AbortController();
  let clock = 0;
  await assert.rejects(runInSlices(vocalOnsetSteps(song), {
    now: () => { clock += 1; return clock; }, sliceMs: 2, pause: async () => controller.abort(), signal: controller.signal,
  }), (error) => isAbort(error));
  assert.equal(closed, 1);
});

test('a song read on demand asks for the next chunk as it hands one out, never further ahead, and drops it when the reader stops', async () => {
  const asked = [];
  let failNext = false;
  const song = songSamplesOfReader({ sampleRate: RATE, channelCount: 1, frameCount: 10 }, async (start, stop) => {
    asked.push(start);
    await new Promise((done) => { setImmediate(done); });
    if (failNext) throw new Error('read after the reader stopped');
    return [new Float32Array(stop - start).fill(start)];
  });
  const handedOut = [];
  for await (const chunk of song.chunks({ maxFrames: 3 })) {
    handedOut.push([chunk.startFrame, chunk.channels[0].length, [...asked]]);
  }
  assert.deepEqual(handedOut, [[0, 3, [0, 3]], [3, 3, [0, 3, 6]], [6, 3, [0, 3, 6, 9]], [9, 1, [0, 3, 6, 9]]]);
  // A reader that stops early: the chunk read ahead fails unheard.
  asked.length = 0;
  for await (const chunk of song.chunks({ maxFrames: 4 })) {
    failNext = true;
    if (chunk.startFrame === 0) break;
  }
  assert.deepEqual(asked, [0, 4]);
});
