// The fountain file that carries only a fireworks zone, and where it is saved. The main editor
// reads it like any fountain file and passes over its fireworks fields. Pure.
import { totalColsForDuration } from '../document/grid-constants.js';
import { fountainPathFor } from '../document/current-song.js';

export const ZONE_FILE_DIALOG = Object.freeze({
  title: 'Save Fountain File',
  filters: [{ name: 'Fountain File', extensions: ['fountain'] }],
});
export const DOWNLOADED_STATUS = '✅ Downloaded .fountain file';

/**
 * The zone file's document, its members in the file's order.
 * @param {{ durationSec: number, start: number, end: number, audioName: string }} zone
 */
export function zoneFileDocument({ durationSec, start, end, audioName }) {
  return {
    grid: {},
    markers: [],
    notes: {},
    settings: {
      totalCols: totalColsForDuration(durationSec),
      durationSec,
      fwMode: true,
      fwSkipZone: { startSec: start, endSec: end },
    },
    audioFile: audioName,
    version: 1,
    fwZoneOnly: true,
  };
}

/**
 * The zone file's text: its document as JSON with two-space indentation.
 * @param {Parameters<typeof zoneFileDocument>[0]} zone
 * @returns {string}
 */
export function zoneFileText(zone) {
  return JSON.stringify(zoneFileDocument(zone), null, 2);
}

/**
 * Where the save dialog starts, or the download's name: the audio file's path (or, without
 * one, its name) with its last extension replaced by ".fountain".
 * @param {string | null} audioPath
 * @param {string} audioName
 * @returns {string}
 */
export function zoneFilePathFor(audioPath, audioName) {
  return fountainPathFor(audioPath ?? audioName);
}

export const savedStatus = (path) => `✅ Saved: ${path}`;
export const saveFailedStatus = (reason) => `⚠ Could not save the fountain file: ${reason}`;

/**
 * The question asked before a zone file replaces a fountain file already at `path`.
 * @param {string} path
 * @returns {string}
 */
export function replaceQuestion(path) {
  return `${path} already exists.\n\nSaving replaces it with a file that holds only the fireworks zone; `
    + 'any show saved in it will be lost.\n\nReplace it?';
}
