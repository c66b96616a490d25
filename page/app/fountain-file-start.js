// The fountain file on the page: answers the messages that reach the show's storage, keeps the
// recovery file written every minute while a song is open, and opens the show of every song
// that is opened.
import { State } from '../document/state.js';
import { loadFountainData, LOAD_ERROR_PREFIX } from '../document/fountain-data.js';
import { saveFountainFile, saveRecoveryFile, loadRecoveryFile, openSongShow } from '../document/fountain-storage.js';
import { currentSong } from '../document/current-song.js';
import { onBusMessage } from '../core/message-bus.js';
import { provideService, useService } from '../core/services.js';

export const RECOVERY_INTERVAL_MS = 60_000;

// One recovery write, unless the window is hidden, the song plays or no song is open.
export function recoveryTick() {
  if (document.hidden || State.isPlaying || !currentSong().audioPath) return;
  saveRecoveryFile();
}

export function startRecoveryTimer() {
  if (State.recoveryAutoSaveInterval === null) State.recoveryAutoSaveInterval = setInterval(recoveryTick, RECOVERY_INTERVAL_MS);
}

export function stopRecoveryTimer() {
  clearInterval(State.recoveryAutoSaveInterval);
  State.recoveryAutoSaveInterval = null;
}

// The page has run out of memory: only then are recovery writes stopped, not for any error
// whose text happens to contain the word.
const OUT_OF_MEMORY = /out of memory|allocation failed|Array buffer allocation/i;
export const isOutOfMemory = (error) => OUT_OF_MEMORY.test(String(error?.message ?? error ?? ''));

// Opens the show of a song whose audio has loaded (the audio file's full path): starts the
// recovery timer whatever waveform view is chosen, then loads the fountain file beside it.
export function openShowOfSong(audioPath) {
  startRecoveryTimer();
  return openSongShow(audioPath);
}

// "fountain_file_loaded" from an embedding page: a show file's text is parsed, then loaded.
function onFountainFileLoaded({ isAudio, content }) {
  if (isAudio) return;
  let document;
  try {
    document = JSON.parse(content);
  } catch (error) {
    useService('dialog').alert(`${LOAD_ERROR_PREFIX}${error.message}`);
    return;
  }
  loadFountainData(document);
}

export function installFountainFile() {
  provideService('songShow', { open: openShowOfSong });
  onBusMessage(['MENU_SAVE', 'fountain_do_save'], () => saveFountainFile());
  onBusMessage('fountain_file_loaded', onFountainFileLoaded);
  onBusMessage('loadRecoveryFile', () => loadRecoveryFile());
  window.addEventListener('pagehide', stopRecoveryTimer);
  window.addEventListener('error', (event) => {
    if (isOutOfMemory(event.error ?? event.message)) stopRecoveryTimer();
  });
}
