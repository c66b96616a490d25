// The status bar at the window's bottom edge: the editor's activity and the loaded song, kept
// current by a 500 ms timer. Where the song and its playing time come from is supplied by the
// audio module through setStatusSources.
export const STATUS_REFRESH_MS = 500;
export const NO_SONG_TEXT = 'No audio loaded';

const sources = {
  isPlaying: () => false,
  currentTime: () => 0,
  fileName: () => '',
  filePath: () => '',
};

export function setStatusSources(given) {
  Object.assign(sources, given);
}

// "playback" → { text: "Playback", colourClass: "playback" }
export function statusDisplay(status) {
  const text = String(status);
  return { text: text.charAt(0).toUpperCase() + text.slice(1), colourClass: text.toLowerCase() };
}

export function songDisplay(songName, path) {
  if (!songName) return NO_SONG_TEXT;
  return path ? `${songName} [${path}]` : String(songName);
}

export function withoutExtension(fileName) {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName;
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
    songValue.textContent = songDisplay(songName, songName ? sources.filePath() : '');
  }
}

function refreshStatusBar() {
  const statusValue = document.getElementById('statusValue');
  const playing = sources.isPlaying();
  if (playing && sources.currentTime() > 0) updateStatusBar('Playback');
  else if (!playing && statusValue?.textContent === 'Playback') updateStatusBar('Editing');
  const fileName = sources.fileName();
  if (fileName) updateStatusBar(undefined, withoutExtension(fileName));
}

let refreshTimer = null;

export function startStatusBarTimer() {
  if (refreshTimer === null) refreshTimer = setInterval(refreshStatusBar, STATUS_REFRESH_MS);
}

export function stopStatusBarTimer() {
  clearInterval(refreshTimer);
  refreshTimer = null;
}
