// What the status text says while an audio file is opened, and when it is ready or has failed.
// Pure.
import { fmt } from '../document/time-text.js';

export const INITIAL_STATUS = 'Open an FW- audio file to begin.';
export const READING_STATUS = 'Reading file…';
export const LOADING_STATUS = 'Loading…';
export const SCANNING_STATUS = 'Scanning audio duration…';
export const DECODING_STATUS = 'Decoding audio for waveform — please wait…';
export const BUILDING_STATUS = 'Building waveform…';

// A waveform covering less than this share of the song carries a note saying so.
export const FULL_DECODE_SHARE = 0.99;

export const readFailedStatus = (reason) => `⚠ Could not read file: ${reason}`;
export const decodeFailedStatus = (reason) => `⚠ Decode error: ${reason}`;
export const openFailedStatus = (reason) => `⚠ Could not show the open dialog: ${reason}`;
export const playFailedStatus = (reason) => `⚠ Could not play: ${reason}`;

/**
 * The status of a file whose length could not be found (0, unknown or endless): it cannot be
 * fitted to the window or marked.
 * @param {string} name
 * @returns {string}
 */
export const noLengthStatus = (name) => `⚠ ${name} has no length that can be played. Open another audio file.`;

/**
 * The status once the waveform is drawn; a waveform that covers less than 99 % of the song
 * says how much it shows.
 * @param {string} name
 * @param {number} durationSec
 * @param {number} decodedSec
 * @returns {string}
 */
export function loadedStatus(name, durationSec, decodedSec) {
  const partial = decodedSec < FULL_DECODE_SHARE * durationSec
    ? ` (waveform shows first ${fmt(decodedSec)} — full audio plays correctly)`
    : '';
  return `✅ ${name} (${fmt(durationSec)})${partial} — click to seek, F to mark zone`;
}
