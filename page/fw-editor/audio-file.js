// Where the fireworks audio comes from: inside the desktop shell the native open dialog and
// the shell's file reading (bytes arrive as base64 text); in a plain browser the page's file
// chooser hands over a File directly.
import { bytesOfBase64 } from '../core/base64.js';
import { fileNameOf } from '../document/current-song.js';

export const AUDIO_DIALOG = Object.freeze({
  title: 'Open Fireworks Audio File',
  filters: [{ name: 'Audio', extensions: ['mp3', 'wav', 'm4a', 'flac', 'aac', 'ogg'] }],
  multiple: false,
});

/**
 * The path chosen in the native open dialog, or null when the user cancelled.
 * @returns {Promise<string | null>}
 */
export async function chooseAudioPath(shell) {
  const path = await shell.invoke('dialog.open', AUDIO_DIALOG);
  return typeof path === 'string' && path !== '' ? path : null;
}

/**
 * The audio file at a native path, read through the shell.
 * @returns {Promise<{ blob: Blob, name: string, path: string }>}
 */
export async function readAudioFile(shell, path) {
  const base64 = await shell.invoke('fs.readFile', { path });
  return { blob: new Blob([bytesOfBase64(base64)]), name: fileNameOf(path), path };
}
