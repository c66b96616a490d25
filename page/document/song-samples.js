// `SongSamples`: how the analyses and the waveform read a song's samples. A song is never
// required to be held whole: its samples arrive in chunks of bounded length, in order, from one
// source (a streamed decode or a decoded buffer), and a short span is read the same way.
// Pure; free of the DOM.

/**
 * One run of consecutive frames: `channels[c][i]` is frame `startFrame + i` of channel c.
 * @typedef {{ startFrame: number, channels: Float32Array[] }} SampleChunk
 */

/**
 * @typedef {{
 *   sampleRate: number,
 *   channelCount: number,
 *   frameCount: number,
 *   durationSec: number,
 *   chunks: (options?: { fromFrame?: number, toFrame?: number, maxFrames?: number }) => AsyncIterable<SampleChunk>,
 * }} SongSamples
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
    async (start, stop) => channels.map((channel) => channel.subarray(start, stop)));
}

/**
 * The song's samples read on demand: `readFrames(start, stop)` answers frames [start, stop)
 * of every channel, and is asked for at most `maxFrames` frames at a time.
 * @param {{ sampleRate: number, channelCount: number, frameCount: number }} shape
 * @param {(start: number, stop: number) => Promise<Float32Array[]>} readFrames
 * @returns {SongSamples}
 */
export function songSamplesOfReader({ sampleRate, channelCount, frameCount }, readFrames) {
  return {
    sampleRate,
    channelCount,
    frameCount,
    durationSec: frameCount / sampleRate,
    async* chunks({ fromFrame = 0, toFrame = frameCount, maxFrames = DEFAULT_CHUNK_FRAMES } = {}) {
      const end = Math.min(toFrame, frameCount);
      for (let start = Math.max(0, fromFrame); start < end; start += maxFrames) {
        yield { startFrame: start, channels: await readFrames(start, Math.min(end, start + maxFrames)) };
      }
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
