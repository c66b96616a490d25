// Where an exported CTL file goes. Inside the desktop shell it is written beside the song as
// "<song>.ctl" (a show without a song file asks where, through the save dialog); in a plain
// browser it is offered as a text download. The file is named after the song, "sequence.ctl"
// when no song is known. No DOM of its own: the message dialog and the download are services.
import { generateCTLFile } from './ctl-export.js';
import { currentSong, getCurrentFileName, FOUNTAIN_EXTENSION } from './current-song.js';
import { writeReplacing } from './fountain-storage.js';
import { useService } from '../core/services.js';
import { shellClient } from '../core/shell.js';

export const CTL_EXTENSION = '.ctl';
export const NO_SONG_NAME = 'sequence';
export const CTL_MIME_TYPE = 'text/plain';
export const EXPORT_ERROR_PREFIX = 'Error exporting CTL file: ';
export const SAVED_PREFIX = 'CTL file saved:\n';

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

/**
 * The CTL file's name: the song's name and ".ctl", or "sequence.ctl" without a song.
 * @returns {string}
 */
export function ctlFileName() {
  return `${getCurrentFileName() || NO_SONG_NAME}${CTL_EXTENSION}`;
}

/**
 * The CTL file beside a fountain file: "…/Song.fountain" → "…/Song.ctl".
 * @param {string} fountainPath
 * @returns {string}
 */
export function ctlPathBeside(fountainPath) {
  return fountainPath.slice(0, -FOUNTAIN_EXTENSION.length) + CTL_EXTENSION;
}

// Inside the shell: beside the song, or where the user picks when the show has no song file.
async function chosenPath(shell, fileName) {
  const { fountainPath } = currentSong();
  if (fountainPath) return ctlPathBeside(fountainPath);
  const path = await shell.invoke('dialog.save', { defaultPath: fileName, filters: [{ name: 'CTL', extensions: ['ctl'] }] });
  return typeof path === 'string' && path !== '' ? path : null;
}

/**
 * Generates the CTL file and saves it (shell) or offers it as a download (browser). Answers
 * whether the file was written or offered; every failure is told through the message dialog.
 * @returns {Promise<boolean>}
 */
export async function downloadCTLFile() {
  const alert = (message) => useService('dialog').alert(message);
  let text;
  try {
    text = generateCTLFile();
  } catch (error) {
    console.error(`❌ Generating the CTL file failed: ${errorText(error)}`);
    alert(`${EXPORT_ERROR_PREFIX}${errorText(error)}`);
    return false;
  }
  const fileName = ctlFileName();
  const shell = shellClient();
  if (!shell) {
    useService('download').offer(fileName, text, CTL_MIME_TYPE);
    return true;
  }
  try {
    const path = await chosenPath(shell, fileName);
    if (path === null) return false;
    await writeReplacing(path, text);
    console.log(`✅ CTL file written: ${path}`);
    alert(`${SAVED_PREFIX}${path}`);
    return true;
  } catch (error) {
    alert(`${EXPORT_ERROR_PREFIX}${errorText(error)}`);
    return false;
  }
}
