// The length of an MP3 file worked out from its own frame headers (no decoder): the ID3v2 tag
// is skipped, then every MPEG audio frame is walked and its samples counted. Used to check the
// page's decoded duration of a real song against an independent figure.
import { readFileSync } from 'node:fs';

const BITRATES_KBPS = {
  // MPEG-1 Layer III, and MPEG-2 / 2.5 Layer III, by bitrate index.
  1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
  2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
};
const SAMPLE_RATES = { 3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000] };

function id3Length(bytes) {
  if (bytes[0] !== 0x49 || bytes[1] !== 0x44 || bytes[2] !== 0x33) return 0;
  const size = ((bytes[6] & 0x7f) << 21) | ((bytes[7] & 0x7f) << 14) | ((bytes[8] & 0x7f) << 7) | (bytes[9] & 0x7f);
  return 10 + size + ((bytes[5] & 0x10) !== 0 ? 10 : 0);
}

// Seconds of audio in the Layer III frames of the file at `path`.
export function mp3DurationSec(path) {
  const bytes = readFileSync(path);
  let at = id3Length(bytes);
  let samples = 0;
  let sampleRate = 0;
  while (at + 4 <= bytes.length) {
    const [b0, b1, b2] = [bytes[at], bytes[at + 1], bytes[at + 2]];
    const version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const layerIII = ((b1 >> 1) & 3) === 1;
    const bitrate = BITRATES_KBPS[version === 3 ? 1 : 2][b2 >> 4];
    const rate = SAMPLE_RATES[version]?.[(b2 >> 2) & 3];
    if (b0 !== 0xff || (b1 & 0xe0) !== 0xe0 || !layerIII || !bitrate || !rate) {
      at += 1; // not a frame header: resynchronise
      continue;
    }
    const perFrame = version === 3 ? 1152 : 576;
    at += Math.floor(((perFrame / 8) * bitrate * 1000) / rate) + ((b2 >> 1) & 1);
    samples += perFrame;
    sampleRate = rate;
  }
  return sampleRate > 0 ? samples / sampleRate : 0;
}
