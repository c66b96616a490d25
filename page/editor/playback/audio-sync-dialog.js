// The audio sync dialog (`audioSyncPalette`), shown and hidden by the Q key: a setting of −5 …
// +5 s by which the playheads are drawn ahead of or behind the song. The slider and the buttons
// change an unsaved setting; Save makes it the playback's offset, Cancel or Q discards it.
import { AUDIO_SYNC_LIMIT_SEC, getAudioSyncOffset, setAudioSyncOffset } from './playback.js';

export const AUDIO_SYNC_STEP_SEC = 1;

/**
 * An offset limited to −5 … +5 s and rounded to the slider's hundredths.
 * @param {number} seconds
 * @returns {number}
 */
export function limitedOffset(seconds) {
  const value = Number.isFinite(seconds) ? seconds : 0;
  return Math.round(Math.max(-AUDIO_SYNC_LIMIT_SEC, Math.min(AUDIO_SYNC_LIMIT_SEC, value)) * 100) / 100;
}

export const offsetText = (seconds) => `${seconds.toFixed(1)}s`;

let panel = null;
let tempAudioSyncOffset = 0;

const part = (tag, className, text = '') => Object.assign(document.createElement(tag), { className, textContent: text });

function button(text, onClick) {
  const element = part('button', 'modal-btn secondary', text);
  element.type = 'button';
  element.addEventListener('click', onClick);
  return element;
}

function showTempOffset() {
  panel.querySelector('#audioSyncSlider').value = String(tempAudioSyncOffset);
  panel.querySelector('#audioSyncValue').textContent = offsetText(tempAudioSyncOffset);
}

function setTempOffset(seconds) {
  tempAudioSyncOffset = limitedOffset(seconds);
  showTempOffset();
}

function close() {
  panel.hidden = true;
}

function save() {
  setAudioSyncOffset(tempAudioSyncOffset);
  close();
}

function build() {
  panel = part('div', 'dialog-box audio-sync-palette');
  panel.id = 'audioSyncPalette';
  panel.hidden = true;
  const slider = Object.assign(document.createElement('input'), {
    id: 'audioSyncSlider', type: 'range', min: String(-AUDIO_SYNC_LIMIT_SEC), max: String(AUDIO_SYNC_LIMIT_SEC), step: '0.01',
  });
  slider.addEventListener('input', () => setTempOffset(Number(slider.value)));
  // The slider is an input, so the editor's keys skip it: Q still closes the dialog from there.
  slider.addEventListener('keydown', (event) => {
    if (event.key.toLowerCase() !== 'q' || event.ctrlKey || event.metaKey || event.altKey) return;
    event.preventDefault();
    close();
  });
  const value = part('span', 'audio-sync-value', '0.0s');
  value.id = 'audioSyncValue';
  const scale = part('div', 'audio-sync-scale');
  scale.append(part('span', '', 'Audio Early'), part('span', '', 'Perfect Sync'), part('span', '', 'Audio Late'));
  const current = part('div', 'audio-sync-current', 'Current Offset: ');
  current.appendChild(value);
  const steps = part('div', 'audio-sync-buttons');
  steps.append(
    button('-1.0s', () => setTempOffset(tempAudioSyncOffset - AUDIO_SYNC_STEP_SEC)),
    button('Reset', () => setTempOffset(0)),
    button('+1.0s', () => setTempOffset(tempAudioSyncOffset + AUDIO_SYNC_STEP_SEC)),
  );
  const saveButton = button('Save', save);
  saveButton.className = 'modal-btn primary';
  const answers = part('div', 'audio-sync-buttons');
  answers.append(button('Cancel', close), saveButton);
  const footer = part('div', 'audio-sync-footer');
  footer.append('Press ', part('kbd', '', 'Q'), ' to toggle this dialog');
  panel.append(
    part('div', 'audio-sync-title', '🎵 Audio Sync Adjustment'),
    part('p', 'audio-sync-help',
      'If the playheads run ahead of or behind what you hear, shift them here. Positive values delay the audio; '
      + 'negative values advance it.'),
    scale, slider, current, steps, answers, footer,
  );
  document.body.appendChild(panel);
}

export function isAudioSyncPaletteOpen() {
  return panel !== null && !panel.hidden;
}

// Shows the dialog with the playback's offset as the unsaved setting, or hides it discarding
// the unsaved setting.
export function toggleAudioSyncPalette() {
  if (panel === null) build();
  if (!panel.hidden) {
    close();
    return;
  }
  setTempOffset(getAudioSyncOffset());
  panel.hidden = false;
}
