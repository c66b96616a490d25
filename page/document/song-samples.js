// `SongSamples`: how the analyses and the waveform read a song's samples. A song is never
// required to be held whole: its samples arrive in chunks of bounded length, in order, from one
// source (a streamed decode or a decoded buffer), and a short span is read the same way.
// Pure; free of the DOM.

/**
 * One run of consecutive frames: `channels[c][i]` is frame `startFrame + i` of channel c.
 * `owned` chunks hold arrays made for this chunk alone, which a reader may keep or hand to a
 * worker; others are views of samples the source keeps.
 * @typedef {{ startFrame: number, channels: Float32Array[], owned: boolean }} SampleChunk
 */

/**
 * @typedef {{
 *   sampleRate: number,
 *   channelCount: number,
 *   frameCount: number,
 *   durationSec: number,
 *   chunks: (options?: ChunkOptions) => AsyncIterable<SampleChunk>,
 *   wav?: { layout: import('./wav-pcm.js').WavLayout, readBytes: (startFrame: number, stopFrame: number) => Promise<Uint8Array> },
 * }} SongSamples
 * `wav`, where present, reads a WAV song's stored bytes of frames [startFrame, stopFrame), so
 * a worker can convert them itself (framesOfWavBytes with `layout`).
 */

/**
 * Which frames a reader asks for, at most how many at a time, and at most how many channels
 * (the first ones; a reader of the first channel alone spares the others' conversion).
 * @typedef {{ fromFrame?: number, toFrame?: number, maxFrames?: number, maxChannels?: number }} ChunkOptions
 */

// Frames of one chunk when the reader does not ask for another size: about 20 s at 48 kHz.
export const DEFAULT_CHUNK_FRAMES = 1 << 20;

/**
 * The song's samples from an already decoded buffer (an AudioBuffer or anything with its
 * `sampleRate`, `numberOfChannels`, `length` and `getChannelData`); the chunks are views, not
 * copies.
 * @param {{ sampleRate: number, numberOfChannels: number, length: number, getChannelData: (c: number) => Float32Array }} buffer
 * @returns {SongSamples}
 */
export function songSamplesOfBuffer(buffer) {
  const channels = Array.from({ length: buffer.numberOfChannels }, (_, c) => buffer.getChannelData(c));
  return songSamplesOfChannels(channels, buffer.sampleRate);
}

/**
 * The song's samples from whole channels held in memory.
 * @param {Float32Array[]} channels
 * @param {number} sampleRate
 * @returns {SongSamples}
 */
export function songSamplesOfChannels(channels, sampleRate) {
  const frameCount = channels[0]?.length ?? 0;
  return songSamplesOfReader({ sampleRate, channelCount: channels.length, frameCount },
    async (start, stop, channelCount) => channels.slice(0, channelCount).map((channel) => channel.subarray(start, stop)),
    { ownArrays: false });
}

/**
 * Calls `read(start, stop)` for the runs [start, stop) of at most `step` frames from `from` to
 * `end`, in order, and yields `{ start, value }` with each answer. The next run is asked for as
 * soon as one is handed out, so reading it overlaps the consumer's work on this one; at most
 * two answers are held.
 * @template T
 * @param {number} from
 * @param {number} end
 * @param {number} step
 * @param {(start: number, stop: number) => Promise<T>} read
 * @returns {AsyncGenerator<{ start: number, value: T }>}
 */
export async function* readAhead(from, end, step, read) {
  const ask = (start) => (start < end ? read(start, Math.min(end, start + step)) : null);
  let start = Math.max(0, from);
  let next = ask(start);
  try {
    while (next !== null) {
      const value = await next;
      next = ask(start + step);
      yield { start, value };
      start += step;
    }
  } finally {
    // A consumer that stops early leaves the run read ahead unread; its failure is nobody's.
    next?.catch(() => {});
  }
}

/**
 * The song's samples read on demand: `readFrames(start, stop, channelCount)` answers frames
 * [start, stop) of the first `channelCount` channels, and is asked for at most `maxFrames`
 * frames at a time, one chunk ahead of the reader (see readAhead); `ownArrays` says its arrays
 * are fresh for each call.
 * @param {{ sampleRate: number, channelCount: number, frameCount: number }} shape
 * @param {(start: number, stop: number, channelCount: number) => Promise<Float32Array[]>} readFrames
 * @param {{ ownArrays?: boolean }} [options]
 * @returns {SongSamples}
 */
export function songSamplesOfReader({ sampleRate, channelCount, frameCount }, readFrames, { ownArrays = true } = {}) {
  return {
    sampleRate,
    channelCount,
    frameCount,
    durationSec: frameCount / sampleRate,
    async* chunks({ fromFrame = 0, toFrame = frameCount, maxFrames = DEFAULT_CHUNK_FRAMES, maxChannels = channelCount } = {}) {
      const channels = Math.max(1, Math.min(channelCount, maxChannels));
      const runs = readAhead(fromFrame, Math.min(toFrame, frameCount), maxFrames, (start, stop) => readFrames(start, stop, channels));
      for await (const { start, value } of runs) yield { startFrame: start, channels: value, owned: ownArrays };
    },
  };
}

/**
 * Reads frames [fromFrame, toFrame) of channel `channel` into one array: for the short spans an
 * analysis looks at (a few seconds), never for a whole long song.
 * @param {SongSamples} song
 * @param {number} fromFrame
 * @param {number} toFrame
 * @param {number} [channel]
 * @returns {Promise<Float32Array>}
 */
export async function readSpan(song, fromFrame, toFrame, channel = 0) {
  const start = Math.max(0, Math.floor(fromFrame));
  const end = Math.min(song.frameCount, Math.floor(toFrame));
  const span = new Float32Array(Math.max(0, end - start));
  for await (const chunk of song.chunks({ fromFrame: start, toFrame: end })) {
    const source = chunk.channels[channel] ?? chunk.channels[0];
    const skip = Math.max(0, start - chunk.startFrame);
    const usable = source.subarray(skip, Math.min(source.length, end - chunk.startFrame));
    span.set(usable, chunk.startFrame + skip - start);
  }
  return span;
}
