// A song's samples read from its file on demand, never held whole: the bytes come from the
// chosen File in slices or from the shell's song address by byte ranges. A WAV's samples are
// converted chunk by chunk as a reader asks for them; an MP3 is cut at its frames into pieces
// that the web view's decoder decodes one at a time. A song of another format (Ogg, FLAC, AAC)
// is decoded whole by the web view, when small enough, each time it is read, and only while it
// is read.
import { songSamplesOfBuffer, songSamplesOfReader } from '../../document/song-samples.js';
import { readWavLayout, framesOfWavBytes } from '../../document/wav-pcm.js';
import { readMp3Layout, mp3Piece } from '../../document/mp3-frames.js';

// Larger songs of a format the page cannot read in pieces are not decoded at all.
export const DECODE_LIMIT_BYTES = 52428800;
const PARTIAL_CONTENT = 206;
// MP3 frames decoded before a piece's first one and dropped (see mp3Piece).
export const MP3_PRIMING_FRAMES = 4;

/**
 * @typedef {{ size: number, read: (start: number, end: number) => Promise<Uint8Array> }} ByteSource
 */

// One request of the song address. The first is answered as a Blob, so a body sent whole (an
// address that ignores ranges) stays out of the page's heap; once the address has answered a
// range, ranges are taken as bytes straight away. XMLHttpRequest, as the shell's own scheme
// refuses fetch.
function request(url, range, responseType) {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('GET', url);
    xhr.responseType = responseType;
    xhr.setRequestHeader('Range', `bytes=${range[0]}-${range[1] - 1}`);
    xhr.onload = () => (xhr.status < 400 ? resolve(xhr) : reject(new Error(`the song could not be read (${xhr.status})`)));
    xhr.onerror = () => reject(new Error('the song could not be read'));
    xhr.send();
  });
}

const bytesOfBlob = async (blob, start, end) => new Uint8Array(await blob.slice(start, end).arrayBuffer());

/**
 * The bytes of a song: a File (or Blob) from the page's chooser, or { url, size } served by
 * the shell. An address that answers a range with the whole body is read from that body.
 * @param {any} file
 * @returns {ByteSource}
 */
export function byteSourceOf(file) {
  if (typeof file.url !== 'string') return { size: file.size, read: (start, end) => bytesOfBlob(file, start, end) };
  let whole = null;
  let rangesAnswered = false;
  return {
    size: file.size,
    async read(start, end) {
      if (end <= start) return new Uint8Array(0);
      if (whole !== null) return bytesOfBlob(whole, start, end);
      const answer = await request(file.url, [start, end], rangesAnswered ? 'arraybuffer' : 'blob');
      if (answer.status !== PARTIAL_CONTENT) {
        whole = answer.response instanceof Blob ? answer.response : new Blob([answer.response]);
        return bytesOfBlob(whole, start, end);
      }
      rangesAnswered = true;
      return new Uint8Array(answer.response instanceof Blob ? await answer.response.arrayBuffer() : answer.response);
    },
  };
}

/**
 * The samples of a WAV song read from its bytes on demand, or null when it is not a WAV the
 * page reads.
 * @param {ByteSource} source
 */
export async function wavSongSamples(source) {
  const layout = await readWavLayout((start, end) => source.read(start, end), source.size);
  if (layout === null || layout.frameCount === 0) return null;
  const { dataOffset, blockAlign } = layout;
  const readBytes = (start, stop) => source.read(dataOffset + start * blockAlign, dataOffset + stop * blockAlign);
  const samples = songSamplesOfReader(layout, async (start, stop, channelCount) => framesOfWavBytes(await readBytes(start, stop), layout, channelCount));
  return { ...samples, wav: { layout, readBytes } };
}

/**
 * The samples of an MP3 song decoded piece by piece at its own rate, or null when it is not an
 * MP3 the page can cut. A piece is decoded on its own, so each starts with a few primed frames
 * (dropped) that rebuild the decoder's state; the encoder's delay at the song's start is kept.
 * @param {ByteSource} source
 */
export async function mp3SongSamples(source) {
  const layout = await readMp3Layout((start, end) => source.read(start, end), source.size);
  if (layout === null || typeof OfflineAudioContext !== 'function') return null;
  const decoder = new OfflineAudioContext(layout.channelCount, 1, layout.sampleRate);
  return songSamplesOfReader(layout, async (start, stop, channelCount) => {
    const piece = mp3Piece(layout, start, stop, MP3_PRIMING_FRAMES);
    const bytes = await source.read(piece.byteStart, piece.byteEnd);
    const decoded = await decoder.decodeAudioData(bytes.buffer.byteLength === bytes.length ? bytes.buffer : bytes.slice().buffer);
    const skip = start - piece.firstFrame;
    return Array.from({ length: channelCount }, (_, c) => {
      const channel = new Float32Array(stop - start);
      const from = decoded.getChannelData(Math.min(c, decoded.numberOfChannels - 1));
      channel.set(from.subarray(skip, skip + channel.length));
      return channel;
    });
  });
}

/**
 * Decodes a whole small song through the web view's decoder at the audio context's rate; null
 * when it is too large or cannot be decoded.
 * @param {BaseAudioContext} context
 * @param {any} file
 * @returns {Promise<AudioBuffer | null>}
 */
export async function decodeWhole(context, file) {
  if (!(file.size <= DECODE_LIMIT_BYTES)) return null;
  try {
    const source = byteSourceOf(file);
    return await context.decodeAudioData((await source.read(0, file.size)).buffer);
  } catch (error) {
    console.warn(`⚠️ the song could not be decoded: ${error?.message ?? error}`);
    return null;
  }
}

/**
 * The samples of a song of another format, decoded again whenever they are read: `first` is
 * a decode already made, read once by the first reader (the waveform) and then let go.
 * @param {BaseAudioContext} context
 * @param {any} file
 * @param {AudioBuffer} first
 */
export function redecodedSongSamples(context, file, first) {
  let held = first;
  return {
    sampleRate: first.sampleRate,
    channelCount: first.numberOfChannels,
    frameCount: first.length,
    durationSec: first.length / first.sampleRate,
    async* chunks(options) {
      const buffer = held ?? await decodeWhole(context, file);
      held = null;
      if (buffer === null) throw new Error('the song could not be decoded again');
      yield* songSamplesOfBuffer(buffer).chunks(options);
    },
  };
}

/**
 * Reads the song's samples for the analyses and the waveform: in pieces for a WAV or an MP3,
 * else from a whole decode of a small song; null when none can read it.
 * @param {BaseAudioContext} context
 * @param {any} file
 */
export async function songSamplesOfFile(context, file) {
  const source = byteSourceOf(file);
  for (const pieces of [wavSongSamples, mp3SongSamples]) {
    const samples = await pieces(source).catch(() => null);
    if (samples !== null) return samples;
  }
  const decoded = await decodeWhole(context, file);
  return decoded === null ? null : redecodedSongSamples(context, file, decoded);
}
