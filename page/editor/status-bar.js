// The status bar at the window's bottom edge: the editor's activity and the loaded song, kept
// current by a 500 ms timer from the player and the current song.
import { State } from '../document/state.js';
import { currentSong, withoutLastExtension } from '../document/current-song.js';
import { AudioMod } from './playback/audio-module.js';

export const STATUS_REFRESH_MS = 500;
export const NO_SONG_TEXT = 'No audio loaded';

// "playback" → { text: "Playback", colourClass: "playback" }
export function statusDisplay(status) {
  const text = String(status);
  return { text: text.charAt(0).toUpperCase() + text.slice(1), colourClass: text.toLowerCase() };
}

export function songDisplay(songName, path) {
  if (!songName) return NO_SONG_TEXT;
  return path ? `${songName} [${path}]` : String(songName);
}

// Either argument may be absent (undefined); an absent one leaves its item unchanged.
export function updateStatusBar(status, songName) {
  const statusValue = document.getElementById('statusValue');
  if (status !== undefined && statusValue) {
    const { text, colourClass } = statusDisplay(status);
    statusValue.textContent = text;
    statusValue.className = `status-value ${colourClass}`;
  }
  const songValue = document.getElementById('songNameValue');
  if (songName !== undefined && songValue) {
    songValue.textContent = songDisplay(songName, songName ? currentSong().audioPath ?? '' : '');
  }
}

// Shows `text` as the status for `ms`, then the status that was there.
export function flashStatus(text, ms) {
  const element = document.getElementById('statusValue');
  const before = element?.textContent;
  updateStatusBar(text);
  setTimeout(() => {
    if (element?.textContent === text && before !== undefined) updateStatusBar(before);
  }, ms);
}

function refreshStatusBar() {
  const statusValue = document.getElementById('statusValue');
  const playing = State.isPlaying;
  if (playing && AudioMod.getTime() > 0) updateStatusBar('Playback');
  else if (!playing && statusValue?.textContent === 'Playback') updateStatusBar('Editing');
  const fileName = AudioMod.getCurrentFileName() ?? '';
  if (fileName) updateStatusBar(undefined, withoutLastExtension(fileName));
}

let refreshTimer = null;

export function startStatusBarTimer() {
  if (refreshTimer === null) refreshTimer = setInterval(refreshStatusBar, STATUS_REFRESH_MS);
}

export function stopStatusBarTimer() {
  clearInterval(refreshTimer);
  refreshTimer = null;
}
