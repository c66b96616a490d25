// Writing and reading range files: through the native save and open dialogs inside the shell,
// as a download and through the page's file chooser in a browser. What the user is told is
// said here; the file's content and its checks are document/range-file.js.
import { getCurrentFileName } from '../../document/current-song.js';
import { writeReplacing } from '../../document/fountain-storage.js';
import {
  rangeFileName, rangeFileText, readRangeFile, RANGE_FILE_FILTERS, NO_EXPORT_DATA_MESSAGE, EXPORTED_PREFIX,
  EXPORT_ERROR_PREFIX, IMPORT_ERROR_PREFIX,
} from '../../document/range-file.js';
import { useService } from '../../core/services.js';
import { shellClient } from '../../core/shell.js';
import { chooseTextFile } from '../../ui/file-chooser.js';

/** @typedef {import('../../document/clipboard-items.js').RangeRecord} RangeRecord */

const JSON_ACCEPT = '.json,application/json';
const alert = (message) => useService('dialog').alert(message);
const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

/**
 * Writes a range record to a file the user picks (shell) or offers it as a download (browser).
 * Answers whether it was written or offered.
 * @param {RangeRecord | null} record
 * @returns {Promise<boolean>}
 */
export async function writeRangeFile(record) {
  if (record === null || !Array.isArray(record?.cells) || record.cells.length === 0) {
    alert(NO_EXPORT_DATA_MESSAGE);
    return false;
  }
  const text = rangeFileText(record);
  const fileName = rangeFileName(getCurrentFileName());
  const shell = shellClient();
  if (shell === null) {
    useService('download').offer(fileName, text, 'application/json');
    return true;
  }
  try {
    const path = await shell.invoke('dialog.save', { defaultPath: fileName, filters: RANGE_FILE_FILTERS });
    if (typeof path !== 'string' || path === '') return false;
    await writeReplacing(path, text);
    alert(`${EXPORTED_PREFIX}${path}`);
    return true;
  } catch (error) {
    alert(`${EXPORT_ERROR_PREFIX}${errorText(error)}`);
    return false;
  }
}

async function chooseRangeFileText() {
  const shell = shellClient();
  if (shell === null) return chooseTextFile(JSON_ACCEPT);
  const path = await shell.invoke('dialog.open', { filters: RANGE_FILE_FILTERS, multiple: false });
  if (typeof path !== 'string' || path === '') return null;
  return shell.invoke('fs.readTextFile', { path });
}

/**
 * Asks for a range file and reads it. Answers the checked record, or null when the user
 * cancelled or the file was refused (the user has been told why).
 * @returns {Promise<RangeRecord | null>}
 */
export async function readRangeFileFromUser() {
  let text;
  try {
    text = await chooseRangeFileText();
  } catch (error) {
    alert(`${IMPORT_ERROR_PREFIX}${errorText(error)}`);
    return null;
  }
  if (text === null) return null;
  const { record, error, detail } = readRangeFile(String(text));
  if (record !== undefined) return record;
  if (detail !== undefined) console.error(`❌ Range file refused: ${detail}`);
  alert(error);
  return null;
}
