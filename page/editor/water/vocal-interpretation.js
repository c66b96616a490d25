// Filling the "Speed" row of a selected span from the song's vocals: the analysis runs in
// slices with a progress box, and its speeds are written as one undoable step.
import { COLS_PER_SEC } from '../../document/grid-constants.js';
import {
  vocalAnalysisSteps, smoothSpeeds, speedWrites, VOCAL_METHODS, VOCAL_SPEED_NAMES, NO_AUDIO_MESSAGE, BEYOND_AUDIO_MESSAGE,
  ANALYSIS_ERROR_PREFIX,
} from '../../document/vocal-analysis.js';
import { runInSlices } from '../../document/chunked-work.js';
import { setSpeeds } from '../../document/sweep-controls.js';
import { useService } from '../../core/services.js';
import { AudioMod } from '../playback/audio-module.js';
import { showAnalysisProgress } from './analysis-progress.js';

let running = false;

/**
 * Whether an analysis is running.
 * @returns {boolean}
 */
export const isVocalAnalysisRunning = () => running;

/**
 * Analyses columns c0 … c1 with `method` ("pitch" or "rms") and writes the speeds. Resolves
 * when done (the user has been told the outcome); a request while one runs is ignored.
 * @param {string} method
 * @param {{ c0: number, c1: number }} span
 * @returns {Promise<void>}
 */
export async function interpretVocals(method, { c0, c1 }) {
  if (running) return;
  const alert = (message) => useService('dialog').alert(message);
  const song = AudioMod.getSongSamples();
  if (!song) {
    alert(NO_AUDIO_MESSAGE);
    return;
  }
  const startSec = c0 / COLS_PER_SEC;
  if (startSec >= song.durationSec) {
    alert(BEYOND_AUDIO_MESSAGE);
    return;
  }
  const { name, report } = VOCAL_METHODS[method];
  running = true;
  const progress = showAnalysisProgress(`Analyzing ${name}…`);
  try {
    const rate = song.sampleRate;
    const { speeds, count } = await runInSlices(vocalAnalysisSteps({
      method, song, startSample: Math.floor(startSec * rate),
      endSample: Math.floor(((c1 + 1) / COLS_PER_SEC) * rate), columns: c1 - c0 + 1,
    }), { onProgress: progress.update });
    const writes = speedWrites(smoothSpeeds(speeds));
    setSpeeds(writes.map(({ offset, value }) => ({ col: c0 + offset, value, title: VOCAL_SPEED_NAMES[value] })),
      `Sweep Speed • ${name} (${writes.length} cell(s))`);
    progress.close();
    alert(report(count));
  } catch (error) {
    progress.close();
    alert(`${ANALYSIS_ERROR_PREFIX}${error?.message ?? error}`);
  } finally {
    running = false;
  }
}
