// The page's elements and what the toolbar shows: the zone, the state of the controls, the
// play button, the time and the status text.
import { fmt } from '../document/time-text.js';

const IDS = [
  'openBtn', 'playBtn', 'timeDisplay', 'markStartBtn', 'markEndBtn', 'resetZoneBtn', 'zoneDisplay', 'saveBtn',
  'statusText', 'backBtn', 'waveCanvas', 'timelineCanvas', 'fwFileInput',
];
export const PLAY_TEXT = '▶ Play';
export const PAUSE_TEXT = '⏸ Pause';

export function pageElements() {
  return Object.fromEntries(IDS.map((id) => [id, document.getElementById(id)]));
}

// The zone text, the mark buttons' labels, and Reset Zone and Save.
export function showZone(els, { text, startLabel, endLabel, canReset, canSave }) {
  els.zoneDisplay.textContent = text;
  els.markStartBtn.textContent = startLabel;
  els.markEndBtn.textContent = endLabel;
  els.resetZoneBtn.disabled = !canReset;
  els.saveBtn.disabled = !canSave;
}

// Play and the mark buttons work only with a file loaded.
export function enableFileControls(els, enabled) {
  for (const button of [els.playBtn, els.markStartBtn, els.markEndBtn]) button.disabled = !enabled;
}

export function showStatus(els, text) {
  els.statusText.textContent = text;
}

export function showPlaying(els, playing) {
  els.playBtn.textContent = playing ? PAUSE_TEXT : PLAY_TEXT;
}

export function showTime(els, t) {
  els.timeDisplay.textContent = fmt(t);
}
