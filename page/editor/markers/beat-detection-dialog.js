// The "Beat Detection" dialog (B and the Audio dropdown): the detection method, the lyrics file
// for the lyrics method, the frequency focus and sensitivity for the energy method, and
// "Detect Beats", "Clear Markers", "Cancel". A detection on the song's samples runs in slices
// behind a progress box with its own Cancel; the page stays usable meanwhile.
import { DETECTION_METHOD, SENSITIVITY } from '../../document/beat-detection.js';
import { BEAT_MESSAGES, clearDetectedMarkers, detectBPMAndPlaceBeats } from '../../document/beat-detection-run.js';
import { useService } from '../../core/services.js';
import { createModalBox, createModalButton } from '../../ui/modal-box.js';
import { isMessageDialogOpen } from '../../ui/message-dialog.js';
import { setGridPointerBlocked } from '../grid/grid-pointer.js';
import { showAnalysisProgress } from '../water/analysis-progress.js';
import { AudioMod } from '../playback/audio-module.js';

export const BEAT_DIALOG_ID = 'beatDetectionDialog';
export const BEAT_DIALOG_TITLE = 'Beat Detection';

// [label, value], in the order the lists show them.
export const METHOD_CHOICES = Object.freeze([
  ['Peak Picking (Energy Bands)', DETECTION_METHOD.ENERGY],
  ['Vocal Changes', DETECTION_METHOD.VOCAL],
  ['Lyrics File (LRC/TXT)', DETECTION_METHOD.LYRICS],
]);
export const BAND_CHOICES = Object.freeze([
  ['Overall (Full Spectrum)', 'overall'],
  ['Bass (20-250 Hz)', 'bass'],
  ['Mid (250-2000 Hz)', 'mid'],
  ['Treble (2000-20000 Hz)', 'treble'],
]);
export const LYRICS_HINT = 'Supports LRC format with timestamps: [00:12.34]';
const PROGRESS_LABELS = Object.freeze({
  [DETECTION_METHOD.ENERGY]: 'Detecting beats…',
  [DETECTION_METHOD.VOCAL]: 'Detecting vocal changes…',
});

const alert = (message) => useService('dialog').alert(message);

let closeOpen = null;
let running = null;

/** @returns {boolean} */
export const isBeatDialogOpen = () => closeOpen !== null;

/** @returns {boolean} */
export const isBeatDetectionRunning = () => running !== null;

function selectOf(name, choices) {
  const select = document.createElement('select');
  select.name = name;
  for (const [label, value] of choices) select.append(new Option(label, value));
  return select;
}

// One labelled row of the dialog; `controls` follow the label.
function row(labelText, ...controls) {
  const line = document.createElement('div');
  line.className = 'beat-dialog-row';
  const label = document.createElement('label');
  label.textContent = labelText;
  line.append(label, ...controls);
  return line;
}

function sensitivitySlider() {
  const slider = document.createElement('input');
  slider.type = 'range';
  slider.name = 'sensitivity';
  slider.min = String(SENSITIVITY.min);
  slider.max = String(SENSITIVITY.max);
  slider.step = '1';
  slider.value = String(SENSITIVITY.initial);
  const scale = document.createElement('div');
  scale.className = 'beat-dialog-scale';
  const less = document.createElement('span');
  less.textContent = 'Less Beats';
  const more = document.createElement('span');
  more.textContent = 'More Beats';
  scale.append(less, slider, more);
  return { slider, scale };
}

/**
 * Runs a detection on the song's samples with a progress box (energy and vocal); a new run
 * cancels one still running.
 * @param {string} method
 * @param {string} band
 * @param {number} sensitivity
 * @param {string} lyricsText
 */
export async function runBeatDetection(method, band, sensitivity, lyricsText = '') {
  running?.abort();
  const song = AudioMod.getSongSamples();
  const controller = new AbortController();
  const analyses = song !== null && method !== DETECTION_METHOD.LYRICS;
  const progress = analyses ? showAnalysisProgress(PROGRESS_LABELS[method] ?? PROGRESS_LABELS.energy, {
    onCancel: () => controller.abort(),
  }) : null;
  running = controller;
  try {
    return await detectBPMAndPlaceBeats(song, method, band, sensitivity, lyricsText, {
      onProgress: progress?.update,
      signal: controller.signal,
      isCurrent: () => AudioMod.getSongSamples() === song,
    });
  } finally {
    if (running === controller) running = null;
    progress?.close();
  }
}

/** Closes the dialog when it is open. */
export function closeBeatDetectionDialog() {
  closeOpen?.();
}

/**
 * Opens the dialog (replacing one already open). Without the song's samples it only says that
 * beat detection needs them.
 */
export function showBeatDetectionDialog() {
  closeBeatDetectionDialog();
  if (AudioMod.getSongSamples() === null) {
    alert(BEAT_MESSAGES.needsDecoding);
    return;
  }
  const { backdrop, box } = createModalBox({ id: BEAT_DIALOG_ID, boxClass: 'beat-dialog', title: BEAT_DIALOG_TITLE });
  const method = selectOf('method', METHOD_CHOICES);
  const band = selectOf('band', BAND_CHOICES);
  const file = document.createElement('input');
  file.type = 'file';
  file.name = 'lyricsFile';
  file.accept = '.lrc,.txt';
  const hint = document.createElement('div');
  hint.className = 'beat-dialog-hint';
  hint.textContent = LYRICS_HINT;
  const { slider, scale } = sensitivitySlider();
  const lyricsRow = row('Upload Lyrics File:', file, hint);
  const bandRow = row('Frequency Focus:', band);
  const sensitivityRow = row('Sensitivity:', scale);
  const showRows = () => {
    lyricsRow.hidden = method.value !== DETECTION_METHOD.LYRICS;
    bandRow.hidden = method.value !== DETECTION_METHOD.ENERGY;
    sensitivityRow.hidden = method.value !== DETECTION_METHOD.ENERGY;
  };
  method.addEventListener('change', showRows);
  showRows();

  const close = () => {
    backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    setGridPointerBlocked(BEAT_DIALOG_ID, false);
    if (closeOpen === close) closeOpen = null;
  };
  const detect = async () => {
    const chosen = method.value;
    if (chosen === DETECTION_METHOD.LYRICS) {
      const lyricsFile = file.files?.[0];
      if (lyricsFile === undefined) {
        alert(BEAT_MESSAGES.noLyricsFile);
        return;
      }
      close();
      let text;
      try {
        text = await lyricsFile.text();
      } catch (error) {
        alert(`${BEAT_MESSAGES.errorPrefix}${error?.message ?? error}`);
        return;
      }
      await runBeatDetection(chosen, band.value, Number(slider.value), text);
      return;
    }
    close();
    await runBeatDetection(chosen, band.value, Number(slider.value));
  };
  const clear = () => {
    close();
    clearDetectedMarkers();
  };
  // The dialog owns the keyboard while no message is shown over it: Escape closes it, and no
  // key reaches the editor's shortcuts.
  const onKey = (event) => {
    if (isMessageDialogOpen()) return;
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };
  const buttons = document.createElement('div');
  buttons.className = 'dialog-buttons';
  buttons.append(
    createModalButton('Detect Beats', true, () => { detect(); }),
    createModalButton('Clear Markers', false, clear),
    createModalButton('Cancel', false, close),
  );
  box.append(row('Detection Method:', method), lyricsRow, bandRow, sensitivityRow, buttons);
  document.body.append(backdrop);
  document.addEventListener('keydown', onKey, true);
  setGridPointerBlocked(BEAT_DIALOG_ID, true);
  closeOpen = close;
  method.focus();
}
