// Opening a song: the native open dialog inside the shell (the chosen file reaches the page
// under a per-run address of the shell's own, not as one huge text), the page's file chooser
// elsewhere; then the song is loaded, the grid rebuilt for its length, and the fountain file
// beside it loaded (by the fountain file module). A song that cannot be played is refused with the show left as it was, and
// unsaved changes are never dropped without asking.
import { State } from '../../document/state.js';
import { setCurrentAudioFile, fileNameOf, withoutLastExtension, FOUNTAIN_EXTENSION } from '../../document/current-song.js';
import { loadShowText } from '../../document/fountain-storage.js';
import { postToPage } from '../../core/message-bus.js';
import { useService } from '../../core/services.js';
import { shellClient } from '../../core/shell.js';
import { runAction } from '../../core/actions.js';
import { AudioMod } from './audio-module.js';
import { clearWaveformAudio, setWaveformSamples, showTimeCentred } from '../timeline/timeline-bands.js';
import { updateStatusBar } from '../status-bar.js';
import { resetLastRenderedColumn, setTimeEditable, showTime, showTotalTime } from './transport.js';

export const AUDIO_EXTENSIONS = Object.freeze(['mp3', 'wav', 'ogg', 'm4a', 'aac', 'flac']);
export const NOT_AUDIO_MESSAGE = 'Please select an audio file';
export const UNSAVED_MESSAGE = 'You have unsaved changes to this show. Open another song and discard them?';
export const HIDDEN_TRIGGER_NATIVE_MS = 500;
export const HIDDEN_TRIGGER_DELAY_MS = 100;
const AUDIO_NAME = new RegExp(`\\.(${AUDIO_EXTENSIONS.join('|')})$`, 'i');

// The first chosen file that is a song: an audio type, or a name with an audio extension.
export function pickSong(files) {
  return files.find((file) => String(file?.type ?? '').startsWith('audio/') || AUDIO_NAME.test(String(file?.name ?? ''))) ?? null;
}

// The chosen fountain file named after the song ("Song.mp3" → "Song.fountain"), or null.
export function pickShowOf(song, files) {
  const wanted = `${withoutLastExtension(String(song.name))}${FOUNTAIN_EXTENSION}`;
  return files.find((file) => String(file?.name ?? '') === wanted) ?? null;
}

// The song is loaded and the show rebuilt for it as soon as its length is known; the waveform
// follows when the song's figures are computed.
async function loadSong(file) {
  const playback = useService('playback');
  if (playback.isRunning()) playback.stopForSeek();
  useService('crashLogger')?.log('AUDIO', 'LoadStart', { fileName: file.name, fileSize: file.size });
  const { durationSec, samples } = await AudioMod.loadFile(file);
  clearWaveformAudio();
  useService('showGrid').rebuild(durationSec);
  State.lastEditedColumn = 0;
  setWaveformSamples(samples);
  resetLastRenderedColumn();
  AudioMod.setTime(0);
  showTimeCentred(0);
  showTime(0);
  showTotalTime(durationSec);
  setTimeEditable(true);
  useService('crashLogger')?.log('AUDIO', 'LoadComplete', { duration: durationSec, totalCols: State.totalCols });
  return durationSec;
}

// The chosen files, from the page's chooser or the native dialog (with the chosen path).
export async function openFiles(files, chosenPath = null) {
  const dialog = useService('dialog');
  const chosen = Array.from(files ?? []);
  const song = pickSong(chosen);
  if (song === null) {
    dialog.alert(NOT_AUDIO_MESSAGE);
    return false;
  }
  if (State.hasUnsavedChanges && !(await dialog.confirm(UNSAVED_MESSAGE))) return false;
  try {
    await loadSong(song);
    State.hasUnsavedChanges = false;
    postToPage({ type: 'reset_animation', source: 'audio', target: 'water' });
    if (chosenPath !== null) {
      updateStatusBar(undefined, song.name);
      // Records the paths and loads the fountain file beside the song (or says there is none).
      await useService('songShow').open(chosenPath);
    } else {
      setCurrentAudioFile(song);
      const show = pickShowOf(song, chosen);
      if (show === null) dialog.alert(`Audio file loaded: ${song.name}`);
      else await loadShowText(await show.text());
    }
    return true;
  } catch (error) {
    dialog.alert(`Error loading files: ${error?.message ?? error}`);
    return false;
  }
}

const SONG_FILTERS = [{ name: 'Audio Files', extensions: [...AUDIO_EXTENSIONS] }];

// Inside the shell: the native dialog, then the shell's address for the chosen file.
async function openWithNativeDialog(shell) {
  const path = await shell.invoke('dialog.open', { filters: SONG_FILTERS, multiple: false });
  if (typeof path !== 'string' || path === '') return false;
  const served = await shell.invoke('song.serve', { path });
  const song = { name: served.name ?? fileNameOf(path), type: 'audio/mpeg', url: served.url, size: served.size };
  return openFiles([song], path);
}

// The toolbar's Open: native dialog in the shell, else the page's file chooser. Errors are
// reported by the toolbar ("Error opening file: …").
export async function openSong() {
  const shell = shellClient();
  if (shell) return openWithNativeDialog(shell);
  document.getElementById('fileInput')?.click();
  return false;
}

// The hidden open trigger: like the toolbar's Open for the first 500 ms after start, then the
// page's own file chooser 100 ms after each click.
export function rewireHiddenOpenTrigger(startedAt = performance.now()) {
  const trigger = document.getElementById('openAudioLabel');
  if (!trigger) return;
  trigger.addEventListener('click', (event) => {
    event.preventDefault();
    if (performance.now() - startedAt < HIDDEN_TRIGGER_NATIVE_MS) {
      runAction('openAudio');
    } else {
      setTimeout(() => document.getElementById('fileInput')?.click(), HIDDEN_TRIGGER_DELAY_MS);
    }
  });
}
