// "BPM To Tempo": the tempo of the 2 s of the song from the current playback time becomes the
// speed of a "Speed" cell, titled with its name and the BPM found.
import { tempoAt, TempoDetectionError, DETECT_ERROR_MESSAGE } from '../../document/tempo-detection.js';
import { setSweepValue } from '../../document/sweep-controls.js';
import { useService } from '../../core/services.js';
import { AudioMod } from '../playback/audio-module.js';

/**
 * @param {import('../../document/cell-record.js').Cell} cell a cell of the "Speed" row
 * @returns {Promise<boolean>} whether a speed was set
 */
export async function bpmToTempo(cell) {
  let tempo;
  try {
    tempo = await tempoAt(AudioMod.getSongSamples(), AudioMod.getTime(), AudioMod.getDuration());
  } catch (error) {
    if (!(error instanceof TempoDetectionError)) console.error(`❌ tempo detection failed: ${error?.message ?? error}`);
    useService('dialog').alert(error instanceof TempoDetectionError ? error.message : DETECT_ERROR_MESSAGE);
    return false;
  }
  const bpm = Math.round(tempo.bpm);
  return setSweepValue(cell, String(tempo.value), {
    title: `${tempo.name} (${bpm} BPM)`, description: `Sweep Speed • ${tempo.name} (${bpm} BPM)`,
  });
}
