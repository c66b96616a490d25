// Reading a WAV song without decoding it whole: its header (where the samples lie and how
// they are stored) and the conversion of any run of whole frames to float samples per
// channel. PCM integers of 8, 16, 24 and 32 bits and floats of 32 and 64 bits, plain or in
// the extensible format. Pure; free of the DOM.

/**
 * @typedef {{
 *   sampleRate: number, channelCount: number, bitsPerSample: number, isFloat: boolean,
 *   blockAlign: number, dataOffset: number, frameCount: number,
 * }} WavLayout
 */

const PCM = 1;
const IEEE_FLOAT = 3;
const EXTENSIBLE = 0xfffe;
const CHUNK_HEADER = 8;
// Bytes read at once while looking for the sample data (larger chunks before it are skipped).
export const WAV_HEAD_BYTES = 4096;

const text4 = (/** @type {DataView} */ view, /** @type {number} */ at) => String.fromCharCode(
  view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));

/**
 * The layout of a WAV file read through `read(start, end)` (bytes of the file), or null when
 * it is not a WAV of a supported sample format. A data chunk whose size is unknown or larger
 * than the file (a recording cut short) ends at the file's end.
 * @param {(start: number, end: number) => Promise<Uint8Array>} read
 * @param {number} fileSize
 * @returns {Promise<WavLayout | null>}
 */
export async function readWavLayout(read, fileSize) {
  const head = await read(0, 12);
  if (head.length < 12) return null;
  const riff = new DataView(head.buffer, head.byteOffset, head.length);
  if (text4(riff, 0) !== 'RIFF' || text4(riff, 8) !== 'WAVE') return null;
  let format = null;
  for (let at = 12; at + CHUNK_HEADER <= fileSize;) {
    const bytes = await read(at, Math.min(fileSize, at + WAV_HEAD_BYTES));
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
    const id = text4(view, 0);
    const size = view.getUint32(4, true);
    if (id === 'fmt ') {
      if (bytes.length < CHUNK_HEADER + 16) return null;
      format = formatOf(view);
    } else if (id === 'data') {
      if (format === null) return null;
      const dataOffset = at + CHUNK_HEADER;
      const dataBytes = Math.min(size, fileSize - dataOffset);
      return { ...format, dataOffset, frameCount: Math.floor(dataBytes / format.blockAlign) };
    }
    at += CHUNK_HEADER + size + (size % 2);
  }
  return null;
}

/** @param {DataView} view a view from the start of the "fmt " chunk */
function formatOf(view) {
  let tag = view.getUint16(8, true);
  const channelCount = view.getUint16(10, true);
  const sampleRate = view.getUint32(12, true);
  const blockAlign = view.getUint16(20, true);
  const bitsPerSample = view.getUint16(22, true);
  if (tag === EXTENSIBLE && view.byteLength >= CHUNK_HEADER + 26) tag = view.getUint16(CHUNK_HEADER + 24, true);
  const isFloat = tag === IEEE_FLOAT;
  const supported = (tag === PCM && [8, 16, 24, 32].includes(bitsPerSample)) || (isFloat && [32, 64].includes(bitsPerSample));
  if (!supported || channelCount < 1 || sampleRate < 1 || blockAlign !== channelCount * (bitsPerSample / 8)) return null;
  return { sampleRate, channelCount, bitsPerSample, isFloat, blockAlign };
}

// Reads sample `at` (a byte offset) of each stored format as a float in [-1, 1).
const SAMPLE_READERS = {
  'int8': (/** @type {DataView} */ v, /** @type {number} */ at) => (v.getUint8(at) - 128) / 128,
  'int16': (/** @type {DataView} */ v, /** @type {number} */ at) => v.getInt16(at, true) / 32768,
  'int24': (/** @type {DataView} */ v, /** @type {number} */ at) => ((v.getInt8(at + 2) << 16) | v.getUint16(at, true)) / 8388608,
  'int32': (/** @type {DataView} */ v, /** @type {number} */ at) => v.getInt32(at, true) / 2147483648,
  'float32': (/** @type {DataView} */ v, /** @type {number} */ at) => v.getFloat32(at, true),
  'float64': (/** @type {DataView} */ v, /** @type {number} */ at) => v.getFloat64(at, true),
};

// Typed-array views read 16-bit integers and 32-bit floats a whole run at a time, far faster
// than sample by sample; they read in the machine's byte order, so only where it is the WAV's
// (little-endian) one.
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
const TYPED_VIEWS = {
  'int16': { View: Int16Array, scale: 1 / 32768 },
  'float32': { View: Float32Array, scale: 1 },
};

/**
 * The float samples of each channel (or of the first `wanted` ones) of whole frames stored in
 * `bytes` (interleaved, as in the data chunk); a trailing partial frame is left out.
 * @param {Uint8Array} bytes
 * @param {WavLayout} layout
 * @param {number} [wanted]
 * @returns {Float32Array[]}
 */
export function framesOfWavBytes(bytes, layout, wanted = layout.channelCount) {
  const { channelCount, bitsPerSample, isFloat, blockAlign } = layout;
  const converted = Math.min(channelCount, wanted);
  const frames = Math.floor(bytes.length / blockAlign);
  const format = `${isFloat ? 'float' : 'int'}${bitsPerSample}`;
  const typed = TYPED_VIEWS[format];
  if (LITTLE_ENDIAN && typed !== undefined && bytes.byteOffset % typed.View.BYTES_PER_ELEMENT === 0) {
    const stored = new typed.View(bytes.buffer, bytes.byteOffset, frames * channelCount);
    return Array.from({ length: converted }, (_, c) => {
      const channel = new Float32Array(frames);
      for (let f = 0, at = c; f < frames; f += 1, at += channelCount) channel[f] = stored[at] * typed.scale;
      return channel;
    });
  }
  const readSample = SAMPLE_READERS[format];
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  const width = bitsPerSample / 8;
  return Array.from({ length: converted }, (_, c) => {
    const channel = new Float32Array(frames);
    for (let f = 0, at = c * width; f < frames; f += 1, at += blockAlign) channel[f] = readSample(view, at);
    return channel;
  });
}
