// Reading a song's frames in order out of its chunks: each read copies the next frames (one
// channel, or the mean of all channels) into an array of the caller's, so a reader holds at most
// one chunk of the song at a time. The analyses keep their own state from read to read.
// Pure; free of the DOM.

// Frames a reader asks of the source at a time.
export const READ_FRAMES = 1 << 16;

/**
 * Mixes channels[c][start + i] for i in [from, to) into out[i]: the mean of the channels.
 * @param {Float32Array[]} channels
 * @param {number} start
 * @param {Float32Array} out
 * @param {number} from
 * @param {number} to
 */
export function mixDown(channels, start, out, from, to) {
  if (channels.length === 1) {
    out.set(channels[0].subarray(start + from, start + to), from);
    return;
  }
  const scale = 1 / channels.length;
  for (let i = from; i < to; i += 1) {
    let sum = 0;
    for (const channel of channels) sum += channel[start + i];
    out[i] = sum * scale;
  }
}

/**
 * @typedef {{
 *   read: (out: Float32Array, at: number, count: number) => Promise<number>,
 *   close: () => Promise<void>,
 * }} FrameReader
 */

/**
 * A reader of frames [fromFrame, toFrame) of the song, in order: `read(out, at, count)` copies
 * the next `count` frames into out[at …) and answers how many it copied (fewer only past
 * toFrame). A source that ends before toFrame fails the read.
 * `channel` picks one channel; without it the channels are mixed to their mean. `close()` ends
 * the reading early (a cancelled analysis), so the source can let go of what it holds.
 * @param {import('./song-samples.js').SongSamples} song
 * @param {{ fromFrame?: number, toFrame?: number, channel?: number, maxFrames?: number }} [options]
 * @returns {FrameReader}
 */
export function frameReader(song, { fromFrame = 0, toFrame = song.frameCount, channel, maxFrames = READ_FRAMES } = {}) {
  const last = Math.min(toFrame, song.frameCount);
  const source = song.chunks({ fromFrame, toFrame, maxFrames })[Symbol.asyncIterator]();
  /** @type {Float32Array[]} */
  let channels = [];
  let chunkStart = fromFrame;
  let position = fromFrame;
  let finished = false;
  return {
    async read(out, at, count) {
      let done = 0;
      while (done < count) {
        const chunkLength = channels[0]?.length ?? 0;
        if (position >= chunkStart + chunkLength) {
          const next = finished ? null : await source.next();
          if (next === null || next.done === true) {
            finished = true;
            break;
          }
          ({ startFrame: chunkStart, channels } = next.value);
          continue;
        }
        const offset = position - chunkStart;
        const take = Math.min(count - done, chunkStart + chunkLength - position);
        const from = at + done;
        if (channel === undefined) mixDown(channels, offset - from, out, from, from + take);
        else out.set((channels[channel] ?? channels[0]).subarray(offset, offset + take), from);
        done += take;
        position += take;
      }
      if (done < count && position < last) throw new Error(`the song's samples end at frame ${position} of ${last}`);
      return done;
    },
    async close() {
      finished = true;
      channels = [];
      await source.return?.();
    },
  };
}
