// A beat detection run (`detectBPMAndPlaceBeats`): the chosen method finds times on the song's
// first channel, read chunk by chunk from its samples (or reads them from a timed lyrics file), the markers of that family
// are replaced by markers at those times, lyrics also become notes in the WATER header, and
// the result is reported. The analysis runs in slices with progress and can be cancelled;
// the markers are touched only once it has finished, so a cancelled or failed run leaves them
// as they were. The marker band, the message dialog and the tick band are page services.
import { useService } from '../core/services.js';
import { State } from './state.js';
import { fmt } from './time-text.js';
import { runInSlices, isAbort } from './chunked-work.js';
import {
  DETECTION_METHOD, SENSITIVITY, energyBeatSteps, vocalOnsetSteps, estimateBpm,
} from './beat-detection.js';
import { MARKER_FAMILY, MARKER_KIND } from './marker-list.js';
import { parseLrc, planLyrics, noteWithLyric } from './lrc-lyrics.js';
import { WATER_HEADER_ROW, editableNoteText, noteAt, setNotes } from './water-notes.js';

export const BEAT_MESSAGES = Object.freeze({
  needsDecoding: 'Beat detection requires full audio decoding, which is disabled for files over 50 MB.',
  noLyricsFile: 'Please select a lyrics file.',
  noTimestamps: 'No valid timestamps found in lyrics file.',
  noBeats: 'Could not detect any beats in the song.',
  cleared: 'All beat markers cleared.',
  errorPrefix: 'Error detecting BPM: ',
  lyricsPlaced: (count) => `Placed ${count} lyric markers from file.`,
  beatsPlaced: (count, bpm) => `Placed ${count} beat markers (estimated ${bpm} BPM).`,
  lyricsSkipped: (count, from) => `${count} lyric ${count === 1 ? 'line lies' : 'lines lie'} past the end of the song `
    + `(from ${fmt(from)}) and ${count === 1 ? 'was' : 'were'} not placed.`,
});

const alert = (message) => useService('dialog').alert(message);

/**
 * @typedef {import('./song-samples.js').SongSamples} SongSamples
 * @typedef {{ outcome: 'placed' | 'empty' | 'cancelled' | 'failed' | 'stale' | 'refused', count: number,
 *   bpm: number, skipped: number }} RunResult
 * @typedef {{ onProgress?: (progress: number) => void, signal?: AbortSignal, isCurrent?: () => boolean,
 *   runSteps?: typeof runInSlices }} RunOptions
 */

const result = (outcome, count = 0, bpm = 0, skipped = 0) => ({ outcome, count, bpm, skipped });

/**
 * Places lyric markers and notes for the entries of a timed lyrics text; answers the result.
 * @param {string} lyricsText
 * @returns {RunResult}
 */
function placeLyrics(lyricsText) {
  const entries = parseLrc(lyricsText);
  if (entries.length === 0) {
    alert(BEAT_MESSAGES.noTimestamps);
    return result('empty');
  }
  const { placed, skipped } = planLyrics(entries, State.gridEls[WATER_HEADER_ROW]?.length ?? 0);
  const markers = useService('markers');
  markers.removeFamilies([MARKER_FAMILY.LYRIC]);
  markers.addMany(placed.map(({ time, text }) => ({ time, type: MARKER_KIND.LYRIC, text })));
  // One note per column: every lyric of the column after what the column held before.
  const notes = new Map();
  for (const { col, text } of placed) {
    const before = notes.has(col) ? notes.get(col) : editableNoteText(noteAt(col) ?? '');
    notes.set(col, noteWithLyric(before === '' ? null : before, text));
  }
  setNotes([...notes].map(([col, text]) => ({ col, text })));
  useService('ticks').redraw();
  if (placed.length > 0) State.hasUnsavedChanges = true;
  const report = BEAT_MESSAGES.lyricsPlaced(placed.length);
  alert(skipped.length === 0 ? report : `${report}\n\n${BEAT_MESSAGES.lyricsSkipped(skipped.length, skipped[0].time)}`);
  return result('placed', placed.length, 0, skipped.length);
}

/**
 * Runs the energy or vocal method on the song and places beat markers; answers the result.
 * @param {SongSamples} song
 * @param {string} method
 * @param {string} band
 * @param {number} sensitivity
 * @param {RunOptions} options
 * @returns {Promise<RunResult>}
 */
async function placeBeats(song, method, band, sensitivity, { onProgress, signal, isCurrent = () => true, runSteps = runInSlices }) {
  const steps = method === DETECTION_METHOD.VOCAL ? vocalOnsetSteps(song) : energyBeatSteps(song, { band, sensitivity });
  const times = await runSteps(steps, { onProgress, signal });
  // A song opened meanwhile makes the times meaningless for the show now open.
  if (!isCurrent()) return result('stale');
  if (times.length === 0) {
    alert(BEAT_MESSAGES.noBeats);
    return result('empty');
  }
  const bpm = estimateBpm(times);
  const markers = useService('markers');
  markers.removeFamilies([MARKER_FAMILY.BEAT]);
  markers.addMany(times.map((time) => ({ time, type: MARKER_KIND.BEAT, bpm })));
  State.hasUnsavedChanges = true;
  alert(BEAT_MESSAGES.beatsPlaced(times.length, bpm));
  return result('placed', times.length, bpm);
}

/**
 * A detection run: `method` "energy" (with `band` and `sensitivity`), "vocal" or "lyrics" (with
 * the lyrics file's text) on the song's samples (null when there are none to analyse). Every
 * outcome the user must hear of is reported through the message dialog; a cancelled run says
 * nothing.
 * @param {SongSamples | null} song
 * @param {string} method
 * @param {string} band
 * @param {number} sensitivity
 * @param {string} lyricsText
 * @param {RunOptions} [options]
 * @returns {Promise<RunResult>}
 */
export async function detectBPMAndPlaceBeats(song, method, band, sensitivity, lyricsText, options = {}) {
  if (song === null || song === undefined) {
    alert(BEAT_MESSAGES.needsDecoding);
    return result('refused');
  }
  try {
    if (method === DETECTION_METHOD.LYRICS) return placeLyrics(lyricsText);
    const s = Number.isFinite(sensitivity) ? sensitivity : SENSITIVITY.initial;
    return await placeBeats(song, method, band, method === DETECTION_METHOD.VOCAL ? SENSITIVITY.initial : s, options);
  } catch (error) {
    if (isAbort(error)) return result('cancelled');
    alert(`${BEAT_MESSAGES.errorPrefix}${error?.message ?? error}`);
    return result('failed');
  }
}

/**
 * "Clear Markers": removes every beat and lyric marker (hand markers stay) and says so.
 * @returns {number} how many went
 */
export function clearDetectedMarkers() {
  const removed = useService('markers').removeFamilies([MARKER_FAMILY.BEAT, MARKER_FAMILY.LYRIC]);
  if (removed > 0) State.hasUnsavedChanges = true;
  alert(BEAT_MESSAGES.cleared);
  return removed;
}
