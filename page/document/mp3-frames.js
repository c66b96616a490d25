// Finding the frames of an MP3 song (MPEG audio, layers I–III) so it can be decoded piece by
// piece: the tag before the audio is skipped, every frame's header gives its length, and a
// first frame that only describes the stream (a "Xing" or "Info" frame) is left out. When
// that frame carries the encoder's delay and padding, the song's samples start after the delay
// and end before the padding, as in a decode of the whole file. Pure; free of the DOM.

/**
 * @typedef {{ sampleRate: number, channelCount: number, samplesPerFrame: number, frameCount: number, skip: number, offsets: Float64Array, end: number }} Mp3Layout
 * `offsets[k]` is the byte where audio frame k starts; the frames end at `end`; song frame 0
 * is decoded sample `skip`.
 */

// Bit rates in kb/s by [MPEG-1, MPEG-2/2.5] and layer; index 0 is "free", 15 is invalid.
const BIT_RATES = {
  1: { 1: [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448],
    2: [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384],
    3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320] },
  2: { 1: [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256],
    2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
    3: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160] },
};
const SAMPLE_RATES = { 3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000] };
// Bytes read at once while walking the frames.
export const MP3_SCAN_BYTES = 1 << 16;
const MAX_FRAME_BYTES = 2881;
// Samples the decoder itself delays its output by.
export const MP3_DECODER_DELAY = 529;
// Encoders whose tag in the stream's description gives the delay and padding.
const ENCODER_TAGS = ['LAME', 'Lavf', 'Lavc'];

/**
 * The header of the frame at `at`, or null when no frame starts there.
 * @param {Uint8Array} bytes
 * @param {number} at
 */
export function mp3FrameHeader(bytes, at) {
  if (at + 4 > bytes.length || bytes[at] !== 0xff || (bytes[at + 1] & 0xe0) !== 0xe0) return null;
  const versionBits = (bytes[at + 1] >> 3) & 3;
  const layer = 4 - ((bytes[at + 1] >> 1) & 3);
  const bitRateIndex = bytes[at + 2] >> 4;
  const rateIndex = (bytes[at + 2] >> 2) & 3;
  if (versionBits === 1 || layer === 4 || bitRateIndex === 0 || bitRateIndex === 15 || rateIndex === 3) return null;
  const mpeg1 = versionBits === 3;
  const bitRate = BIT_RATES[mpeg1 ? 1 : 2][layer][bitRateIndex] * 1000;
  const sampleRate = SAMPLE_RATES[versionBits][rateIndex];
  const padding = (bytes[at + 2] >> 1) & 1;
  const channelCount = (bytes[at + 3] >> 6) === 3 ? 1 : 2;
  const samplesPerFrame = layer === 1 ? 384 : layer === 3 && !mpeg1 ? 576 : 1152;
  const frameBytes = layer === 1
    ? (Math.floor((12 * bitRate) / sampleRate) + padding) * 4
    : Math.floor(((samplesPerFrame / 8) * bitRate) / sampleRate) + padding;
  return { sampleRate, channelCount, samplesPerFrame, frameBytes, layer, mpeg1 };
}

// Where the audio starts: after an ID3v2 tag (and its footer), if any.
function audioStart(head) {
  if (head.length < 10 || head[0] !== 0x49 || head[1] !== 0x44 || head[2] !== 0x33) return 0;
  const size = ((head[6] & 0x7f) << 21) | ((head[7] & 0x7f) << 14) | ((head[8] & 0x7f) << 7) | (head[9] & 0x7f);
  return 10 + size + ((head[5] & 0x10) ? 10 : 0);
}

// The stream's description in the frame at `at` (null for an audio frame): the encoder's
// delay and padding in samples, 0 when it does not say.
function infoFrame(bytes, at, header) {
  if (header.layer !== 3) return null;
  const sideInfo = header.mpeg1 ? (header.channelCount === 1 ? 17 : 32) : (header.channelCount === 1 ? 9 : 17);
  const tagAt = at + 4 + sideInfo;
  const tag = String.fromCharCode(...bytes.subarray(tagAt, tagAt + 4));
  if (tag !== 'Xing' && tag !== 'Info') return null;
  const flags = bytes[tagAt + 7];
  // Frame count, byte count, table of contents, quality: present by flag.
  const lameAt = tagAt + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
  const delayAt = lameAt + 21;
  if (!ENCODER_TAGS.includes(String.fromCharCode(...bytes.subarray(lameAt, lameAt + 4))) || delayAt + 3 > bytes.length) return { delay: 0, padding: 0 };
  return {
    delay: (bytes[delayAt] << 4) | (bytes[delayAt + 1] >> 4),
    padding: ((bytes[delayAt + 1] & 0x0f) << 8) | bytes[delayAt + 2],
  };
}

/**
 * Walks the frames of an MP3 read through `read(start, end)`; null when it is not MPEG audio
 * of one sample rate and channel layout throughout (such a song is decoded whole instead).
 * Bytes after the last whole frame (a closing tag) are left out.
 * @param {(start: number, end: number) => Promise<Uint8Array>} read
 * @param {number} fileSize
 * @returns {Promise<Mp3Layout | null>}
 */
export async function readMp3Layout(read, fileSize) {
  let at = audioStart(await read(0, 10));
  let offsets = new Float64Array(1024);
  let count = 0;
  let first = null;
  let info = null;
  let block = /** @type {Uint8Array} */ (new Uint8Array(0));
  let blockStart = at;
  while (at < fileSize) {
    const blockEnd = blockStart + block.length;
    if (at + 4 > blockEnd || (at + MAX_FRAME_BYTES > blockEnd && blockEnd < fileSize)) {
      block = await read(at, Math.min(fileSize, at + MP3_SCAN_BYTES));
      blockStart = at;
    }
    const header = mp3FrameHeader(block, at - blockStart);
    if (header === null || at + header.frameBytes > fileSize) break;
    if (first === null) {
      first = header;
      info = infoFrame(block, at - blockStart, header);
      if (info !== null) {
        at += header.frameBytes;
        continue;
      }
    } else if (header.sampleRate !== first.sampleRate || header.channelCount !== first.channelCount || header.samplesPerFrame !== first.samplesPerFrame) {
      return null;
    }
    if (count === offsets.length) {
      const grown = new Float64Array(count * 2);
      grown.set(offsets);
      offsets = grown;
    }
    offsets[count] = at;
    count += 1;
    at += header.frameBytes;
  }
  if (first === null || count === 0) return null;
  const decoded = count * first.samplesPerFrame;
  const skip = info !== null && info.delay > 0 ? Math.min(decoded, info.delay + MP3_DECODER_DELAY) : 0;
  const padding = info !== null && info.delay > 0 ? Math.max(0, info.padding - MP3_DECODER_DELAY) : 0;
  return {
    sampleRate: first.sampleRate,
    channelCount: first.channelCount,
    samplesPerFrame: first.samplesPerFrame,
    frameCount: Math.max(0, decoded - skip - padding),
    skip,
    offsets: offsets.slice(0, count),
    end: at,
  };
}

/**
 * The MP3 frames to decode for song frames [start, stop): `primed` frames before the first
 * one needed are decoded too and dropped, so the decoder's carried state (the bit reservoir
 * and the overlap of the previous frame) is rebuilt at a piece's start. The decoder's own
 * delay moves a frame's samples later, so one more frame is decoded at the end.
 * @param {Mp3Layout} layout
 * @param {number} start
 * @param {number} stop
 * @param {number} primed
 */
export function mp3Piece(layout, start, stop, primed) {
  const count = layout.offsets.length;
  const spf = layout.samplesPerFrame;
  const from = Math.max(0, Math.floor((start + layout.skip) / spf) - primed);
  const to = Math.min(count, Math.ceil((stop + layout.skip) / spf) + 1);
  return {
    byteStart: layout.offsets[from],
    byteEnd: to < count ? layout.offsets[to] : layout.end,
    // Song frame of the piece's first decoded sample.
    firstFrame: from * spf - layout.skip,
  };
}
