// The fountain file on the page: publishes the show-storage functions page-wide, answers the
// messages that reach them, saves on the toolbar's Save button and Ctrl/Cmd+S, keeps the
// recovery file written every minute while a song is open, and connects the headless modules
// to the message dialog, the status bar, the grid view and the tick band.
import { State } from './state.js';
import { generateFountainData, loadFountainData, setFountainDataHooks, LOAD_ERROR_PREFIX } from './fountain-data.js';
import {
  saveFountainFile, saveRecoveryFile, loadRecoveryFile, hasRecoveryFile, exportAllFountainFiles,
  importAllFountainFiles, openSongShow, setStorageEnvironment,
} from './fountain-storage.js';
import { setCurrentAudioFile, getCurrentFileName, currentSong } from './current-song.js';
import { onBusMessage } from '../frame/message-bus.js';
import { publishPageWide } from '../frame/page-wide.js';
import { customAlert, customConfirm } from '../frame/message-dialog.js';
import { setEditorAction } from '../editor/editor-actions.js';
import { updateStatusBar } from '../editor/status-bar.js';
import { drawTicks } from '../editor/timeline-bands.js';
import { clearRowNameMarks } from '../editor/row-name-marks.js';

export const RECOVERY_INTERVAL_MS = 60_000;

// Shows `text` in the status bar for `ms`, then the status that was there.
function flashStatus(text, ms) {
  const element = document.getElementById('statusValue');
  const before = element?.textContent;
  updateStatusBar(text);
  setTimeout(() => {
    if (element?.textContent === text && before !== undefined) updateStatusBar(before);
  }, ms);
}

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
    customAlert(`${LOAD_ERROR_PREFIX}${error.message}`);
    return;
  }
  loadFountainData(document);
}

function install() {
  setStorageEnvironment({ alert: customAlert, confirm: customConfirm, flashStatus });
  setFountainDataHooks({ report: customAlert, redrawTicks: drawTicks, clearRowHighlights: clearRowNameMarks });
  setEditorAction('save', saveFountainFile);
  onBusMessage(['MENU_SAVE', 'fountain_do_save'], () => saveFountainFile());
  onBusMessage('fountain_file_loaded', onFountainFileLoaded);
  onBusMessage('loadRecoveryFile', () => loadRecoveryFile());
  window.addEventListener('beforeunload', stopRecoveryTimer);
  window.addEventListener('error', (event) => {
    if (isOutOfMemory(event.error ?? event.message)) stopRecoveryTimer();
  });
}

install();

publishPageWide({
  saveFountainFile, generateFountainData, loadFountainData, saveRecoveryFile, loadRecoveryFile, hasRecoveryFile,
  exportAllFountainFiles, importAllFountainFiles, setCurrentAudioFile, getCurrentFileName, openShowOfSong,
});
