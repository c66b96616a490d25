// The rules of a video recording of the show that need no DOM: where the file goes, which
// format the recorder is asked for, how the simulator's image fits the fixed frame, and when
// the song counts as ended.
import { fileNameOf, withoutLastExtension } from './current-song.js';

export const RECORDING_FRAME = Object.freeze({ width: 1920, height: 1080 });
export const CAPTURE_FPS = 60;
export const VIDEO_BITS_PER_SECOND = 20_000_000;
export const CHUNK_INTERVAL_MS = 100;
export const PLAY_START_DELAY_MS = 500;
export const END_CHECK_MS = 100;
export const STOP_DELAY_MS = 500;
export const END_MARGIN_SEC = 0.1;
export const RECORDING_TYPE = 'video/webm';
export const RECORDING_SUFFIX = '-recording.webm';
// Chunks are written under this name beside the target and renamed at the end, so the target
// name only ever holds a finished recording.
export const PARTIAL_SUFFIX = '.part';
const PREFERRED_TYPES = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus'];

/**
 * The recording's file name: the song's file name without its last extension, or
 * "recording", then "-recording.webm".
 * @param {string | null | undefined} songFileName
 * @returns {string}
 */
export function recordingFileName(songFileName) {
  const base = typeof songFileName === 'string' && songFileName !== '' ? withoutLastExtension(fileNameOf(songFileName)) : '';
  return `${base === '' ? 'recording' : base}${RECORDING_SUFFIX}`;
}

/**
 * Where the recording is written: the folder of the song's path (the part before its last "/"
 * or "\"), "/" and the recording's file name; without a folder the file name alone.
 * "D:\Music\Song.mp3" → "D:\Music/Song-recording.webm".
 * @param {string | null | undefined} songPath
 * @param {string} name the recording's file name
 * @returns {string}
 */
export function recordingTargetPath(songPath, name) {
  const path = typeof songPath === 'string' ? songPath : '';
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut > 0 ? `${path.slice(0, cut)}/${name}` : name;
}

/**
 * The recorder format: VP9 with Opus when the web view records it, else VP8 with Opus.
 * @param {(type: string) => boolean} isTypeSupported
 * @returns {string}
 */
export function preferredRecordingType(isTypeSupported) {
  return PREFERRED_TYPES.find((type) => isTypeSupported(type)) ?? PREFERRED_TYPES[PREFERRED_TYPES.length - 1];
}

/**
 * How the simulator panel's image sits in the frame: scaled to fit, centred, black bars.
 * @param {number} panelWidth
 * @param {number} panelHeight
 * @returns {{ scale: number, x: number, y: number, width: number, height: number }}
 */
export function frameFit(panelWidth, panelHeight) {
  const { width, height } = RECORDING_FRAME;
  const scale = Math.min(width / panelWidth, height / panelHeight);
  return {
    scale, x: (width - panelWidth * scale) / 2, y: (height - panelHeight * scale) / 2,
    width: panelWidth * scale, height: panelHeight * scale,
  };
}

/**
 * Whether the song has played to its end.
 * @param {number} durationSec
 * @param {number} timeSec
 * @returns {boolean}
 */
export function songHasEnded(durationSec, timeSec) {
  return durationSec > 0 && timeSec >= durationSec - END_MARGIN_SEC;
}
