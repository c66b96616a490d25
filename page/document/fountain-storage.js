// Where shows are kept: the fountain file beside the song, the recovery file, the settings-store
// copy of every saved show and the backup of all of them. Inside the desktop shell files go
// through its fs operations; in a plain browser a save becomes a download. Everything the user
// must see goes through the message dialog. No DOM of its own: the dialog, the download and the
// status bar are services of the page, so this runs in Node too.
import { State } from './state.js';
import { CommandCache } from './command-cache.js';
import { getWaveRowIndex } from './grid-rows.js';
import { isCellEmpty } from './cell-record.js';
import { currentSong, getCurrentFileName, setCurrentAudioFile, fileNameOf } from './current-song.js';
import { checkFountainData, generateFountainData, loadFountainData, fountainText, LOAD_ERROR_PREFIX } from './fountain-data.js';
import { shownValue } from './fountain-cells.js';
import { useService } from '../core/services.js';
import { shellClient } from '../core/shell.js';
import { SHOW_COPY_PREFIX, readStoredText, removeStoredText, storedKeys, writeStoredText } from '../core/settings.js';

export const STORE_PREFIX = SHOW_COPY_PREFIX;
export const SAVED_STATUS_MS = 2000;
export const TEMP_SUFFIX = '.saving';
export const UNREADABLE_SUFFIX = '.unreadable';

export const MESSAGES = Object.freeze({
  noSongForName: 'Please load an audio file first to establish the fountain file name.',
  noSong: 'Please load an audio file first.',
  readOnly: 'Cannot save to this location: Directory is read-only.\n\nPlease choose a different location or check folder permissions.',
  saveErrorPrefix: 'Error saving file: ',
  noRecoverySong: 'No file is currently open.',
  noRecoveryFile: 'No recovery file found for this sequence.',
  confirmRecovery: 'Load recovery file? This will replace your current work.',
  recoveryLoaded: 'Recovery file loaded successfully.',
  recoveryUnloadable: 'Error: Could not load recovery file.',
  recoveryFailed: 'Error loading recovery file.',
  nothingToExport: 'No saved sequences or settings found in browser storage.',
  invalidImport: 'Invalid import file format.',
  importErrorPrefix: 'Error importing file: ',
});

// The settings-store keys a backup carries besides the shows.
export const BACKED_UP_SETTINGS = Object.freeze([
  'markerDefaultColor', 'palettePosition', 'zarn_lyrics_palette_position', 'zarn_water_palette_position',
  'palette.lastColor', 'palette.startHex.v1', 'palette.endHex.v1', 'jumpBackSec', 'jumpFwdSec', 'water-sequences-v1',
]);

const alert = (message) => useService('dialog').alert(message);
const confirm = async (message) => Boolean(await useService('dialog').confirm(message));
const download = (fileName, text) => useService('download').offer(fileName, text);

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

// A fountain file seen when the song was opened that could not be read or parsed: the next save
// moves it aside instead of replacing it.
let unreadableFountainPath = null;

// ---- the shell's file system ---------------------------------------------------------------

const fs = (operation, args) => shellClient().invoke(`fs.${operation}`, args);

async function removeQuietly(path) {
  try {
    if (await fs('exists', { path })) await fs('remove', { path });
  } catch (error) {
    console.warn(`⚠️ Could not remove ${path}: ${errorText(error)}`);
  }
}

// Every write has a temporary file of its own ("<path>.<page>-<n>.saving"), so writes that
// overlap, from this page or another window, never rename or remove each other's file.
const PAGE_TOKEN = Math.random().toString(36).slice(2, 8);
let writeCount = 0;

/**
 * Writes `text` beside `path` first and renames it over the file, so that a failure (a full
 * disk, a crash) never leaves half a file on disk. A failed write removes its temporary file.
 * @param {string} path
 * @param {string} text
 * @returns {Promise<void>}
 */
export function writeReplacing(path, text) {
  return replaceWith(path, 'writeTextFile', { contents: text });
}

/**
 * The same for bytes, given as base64 text.
 * @param {string} path
 * @param {string} base64
 * @returns {Promise<void>}
 */
export function writeBytesReplacing(path, base64) {
  return replaceWith(path, 'writeFile', { data: base64 });
}

async function replaceWith(path, operation, content) {
  writeCount += 1;
  const temporary = `${path}.${PAGE_TOKEN}-${writeCount}${TEMP_SUFFIX}`;
  try {
    await fs(operation, { path: temporary, ...content });
    await fs('rename', { path: temporary, newPath: path });
  } catch (error) {
    await removeQuietly(temporary);
    throw error;
  }
}

// Moves an unreadable fountain file aside, to "<song>.fountain.unreadable" (or "-2", "-3" …).
async function keepUnreadable(path) {
  let target = `${path}${UNREADABLE_SUFFIX}`;
  for (let n = 2; await fs('exists', { path: target }); n += 1) target = `${path}${UNREADABLE_SUFFIX}-${n}`;
  await fs('rename', { path, newPath: target });
  console.warn(`⚠️ The unreadable fountain file was kept as ${target}`);
}

// ---- saving --------------------------------------------------------------------------------

// Saves and recovery writes take turns: each writes the show as it is when its turn comes, so
// the newest show lands last, and a save never moves aside or replaces a file another one is
// still writing.
let lastShowWrite = Promise.resolve();
/**
 * @template T
 * @param {() => Promise<T>} write
 * @returns {Promise<T>}
 */
function inTurn(write) {
  const turn = lastShowWrite.then(write);
  lastShowWrite = turn.then(() => undefined, () => undefined);
  return turn;
}

// Blank wave-row columns get their commands generated afresh after a save. No cell changed, so
// what is derived from the cells (the column index of a long show) is left as it is.
function dropBlankWaveColumns() {
  try {
    const waveCells = State.gridEls[getWaveRowIndex()] ?? [];
    for (let col = 0; col < waveCells.length; col += 1) {
      if (isCellEmpty(waveCells[col])) CommandCache.forgetColumn(col);
    }
  } catch (error) {
    console.error(`❌ Dropping cached wave columns failed: ${errorText(error)}`);
  }
}

// Songs whose show the settings store could not keep, as the user has been told this session.
const toldWithoutCopy = new Set();

// The settings-store copy of a saved show. Where the store cannot keep it (a show of half an hour
// or more outgrows its quota), the older copy is removed, so that no backup exports a show older
// than its file, and the user is told once per song until a copy is kept again.
function storeCopy(name, text) {
  const key = `${STORE_PREFIX}${name}`;
  const failure = writeStoredText(key, text);
  if (failure === null) {
    toldWithoutCopy.delete(name);
    return;
  }
  removeStoredText(key);
  console.error(`❌ The settings-store copy of "${name}" was not kept: ${failure}`);
  if (toldWithoutCopy.has(name)) return;
  toldWithoutCopy.add(name);
  alert(`"${name}" was saved to its file, but the app's own storage could not keep a copy of it (it may be full), `
    + 'so a backup exported from the app will not include it.');
}

// A fountain file event for the crash logger, when the build has one.
const logFileEvent = (action, details) => useService('crashLogger')?.log('FILE', action, details);

// `editCount` is the count of cell changes the saved text holds: a change made while the file
// was written keeps the show unsaved.
async function afterSaved(name, text, recoveryPath, editCount) {
  storeCopy(name, text);
  logFileEvent('SaveComplete');
  if (State.editCount === editCount) State.hasUnsavedChanges = false;
  useService('statusBar').flash('Saved', SAVED_STATUS_MS);
  if (recoveryPath !== null && shellClient()) await removeQuietly(recoveryPath);
}

/**
 * Saves the show next to its song, after any save or recovery write under way. Answers whether
 * it was saved; a failure leaves the file on disk as it was and the show unsaved.
 * @returns {Promise<boolean>}
 */
export function saveFountainFile() {
  return inTurn(saveNow);
}

async function saveNow() {
  logFileEvent('SaveStart');
  const name = getCurrentFileName();
  if (!name) {
    alert(MESSAGES.noSongForName);
    return false;
  }
  dropBlankWaveColumns();
  const { fountainPath, recoveryPath } = currentSong();
  const shell = shellClient();
  if (shell && !fountainPath) {
    alert(MESSAGES.noSong);
    return false;
  }
  const editCount = State.editCount;
  const text = fountainText(generateFountainData());
  if (!shell) return saveWithoutShell(name, text, editCount);
  try {
    if (unreadableFountainPath === fountainPath && await fs('exists', { path: fountainPath })) {
      await keepUnreadable(fountainPath);
    }
    unreadableFountainPath = null;
    await writeReplacing(fountainPath, text);
  } catch (error) {
    const reason = errorText(error);
    alert(/permission/i.test(reason) ? MESSAGES.readOnly : `${MESSAGES.saveErrorPrefix}${reason}`);
    return false;
  }
  await afterSaved(name, text, recoveryPath, editCount);
  return true;
}

// Without the shell: the trusted page that frames this one saves the file when there is one,
// otherwise the show is offered as a download.
async function saveWithoutShell(name, text, editCount) {
  const fileName = `${name}.fountain`;
  const embedder = useService('embedder');
  if (!embedder.isPresent()) {
    download(fileName, text);
    await afterSaved(name, text, null, editCount);
    return true;
  }
  const { success, error } = await embedder.saveFile(fileName, text);
  if (!success) {
    alert(`${MESSAGES.saveErrorPrefix}${error}`);
    return false;
  }
  await afterSaved(name, text, null, editCount);
  return true;
}

// ---- opening a song's show -----------------------------------------------------------------

/**
 * Opens the show of a song after its audio has loaded: records the paths, then loads the
 * fountain file beside it when there is one. A file that cannot be read or parsed leaves the
 * new empty show, is reported, and is kept aside by the next save.
 * @param {string} audioPath
 * @returns {Promise<{ loaded: boolean, error?: string | null }>}
 */
export async function openSongShow(audioPath) {
  setCurrentAudioFile(audioPath);
  unreadableFountainPath = null;
  const { fountainPath } = currentSong();
  const shell = shellClient();
  if (!shell || !fountainPath) return { loaded: false };
  let text;
  try {
    if (!await fs('exists', { path: fountainPath })) {
      alert(`Audio file loaded: ${fileNameOf(audioPath)}\nNo sequence data found - starting fresh`);
      return { loaded: false };
    }
    logFileEvent('LoadStart', { fileName: fileNameOf(fountainPath) });
    text = await fs('readTextFile', { path: fountainPath });
  } catch (error) {
    logFileEvent('LoadError', { fileName: fileNameOf(fountainPath), error: errorText(error) });
    return refuseUnreadable(fountainPath, errorText(error));
  }
  const opened = await loadShowText(text);
  if (opened.loaded) logFileEvent('LoadComplete', { fileName: fileNameOf(fountainPath), columns: State.totalCols });
  else {
    logFileEvent('LoadError', { fileName: fileNameOf(fountainPath), error: opened.error ?? '' });
    unreadableFountainPath = fountainPath;
  }
  return opened;
}

function refuseUnreadable(fountainPath, reason) {
  unreadableFountainPath = fountainPath;
  return reportUnreadable(reason);
}

function reportUnreadable(reason) {
  const error = `${LOAD_ERROR_PREFIX}${reason}`;
  console.error(`❌ ${error}`);
  alert(error);
  return { loaded: false, error };
}

/**
 * Loads a show from a fountain file's text, with the checks of every load: text that is not
 * JSON, or a document that fails its check, is reported and leaves the grid as it was.
 * @param {string} text
 * @returns {Promise<{ loaded: boolean, error?: string | null }>}
 */
export async function loadShowText(text) {
  let document;
  try {
    document = JSON.parse(text);
  } catch (error) {
    return reportUnreadable(errorText(error));
  }
  const result = loadFountainData(document);
  await result.settled;
  return { loaded: result.ok, error: result.error };
}

// ---- recovery ------------------------------------------------------------------------------

/**
 * Writes the recovery file of the open song, after any save or recovery write under way;
 * failures are logged only.
 * @returns {Promise<boolean>} whether it was written
 */
export function saveRecoveryFile() {
  return inTurn(writeRecovery);
}

async function writeRecovery() {
  const { recoveryPath } = currentSong();
  const shell = shellClient();
  if (!shell || recoveryPath === null) {
    console.warn('⚠️ No audio path: the recovery file is not written');
    return false;
  }
  try {
    logFileEvent('RecoveryAutoSaveStart', { filename: fileNameOf(recoveryPath), editMode: !State.markerMode });
    const text = fountainText(generateFountainData());
    await writeReplacing(recoveryPath, text);
    logFileEvent('RecoveryAutoSaveComplete', { filename: fileNameOf(recoveryPath), dataSize: text.length });
    return true;
  } catch (error) {
    logFileEvent('RecoveryAutoSaveError', { error: errorText(error), stack: error?.stack ?? '' });
    console.error(`❌ Writing the recovery file failed: ${errorText(error)}`);
    return false;
  }
}

async function readRecovery(recoveryPath) {
  return JSON.parse(await fs('readTextFile', { path: recoveryPath }));
}

/**
 * True when a song is open and its recovery file exists and parses.
 * @returns {Promise<boolean>}
 */
export async function hasRecoveryFile() {
  const { recoveryPath } = currentSong();
  if (!shellClient() || recoveryPath === null) return false;
  try {
    if (!await fs('exists', { path: recoveryPath })) return false;
    await readRecovery(recoveryPath);
    return true;
  } catch {
    return false;
  }
}

/**
 * Loads the recovery file of the open song after the user confirms, then removes it. Answers
 * whether it was loaded; every outcome is told through the message dialog.
 * @returns {Promise<boolean>}
 */
export async function loadRecoveryFile() {
  const { recoveryPath } = currentSong();
  if (!shellClient() || recoveryPath === null) {
    alert(MESSAGES.noRecoverySong);
    return false;
  }
  try {
    if (!await fs('exists', { path: recoveryPath })) {
      alert(MESSAGES.noRecoveryFile);
      return false;
    }
    if (!await confirm(MESSAGES.confirmRecovery)) return false;
    let document;
    try {
      document = await readRecovery(recoveryPath);
    } catch (error) {
      console.error(`❌ The recovery file cannot be read: ${errorText(error)}`);
      alert(MESSAGES.recoveryUnloadable);
      return false;
    }
    const result = loadFountainData(document);
    await result.settled;
    if (!result.ok) {
      alert(MESSAGES.recoveryUnloadable);
      return false;
    }
    await removeQuietly(recoveryPath);
    alert(MESSAGES.recoveryLoaded);
    return true;
  } catch (error) {
    console.error(`❌ Loading the recovery file failed: ${errorText(error)}`);
    alert(MESSAGES.recoveryFailed);
    return false;
  }
}

// ---- backup of every stored show -----------------------------------------------------------

function parsedOrText(text) {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

const utcDate = (date) => date.toISOString().slice(0, 10);

/**
 * The backup document of the settings store: { document, fountainCount, settingsCount }.
 * @param {Date} [now]
 * @returns {{ document: object, fountainCount: number, settingsCount: number }}
 */
export function backupDocument(now = new Date()) {
  const fountainFiles = {};
  for (const key of storedKeys()) {
    if (!key.startsWith(STORE_PREFIX)) continue;
    try {
      fountainFiles[key.slice(STORE_PREFIX.length)] = JSON.parse(readStoredText(key));
    } catch (error) {
      console.error(`❌ Stored show "${key}" is not valid JSON; left out of the backup: ${errorText(error)}`);
    }
  }
  const settings = {};
  for (const key of BACKED_UP_SETTINGS) {
    const value = readStoredText(key);
    if (value !== null) settings[key] = parsedOrText(value);
  }
  const fountainCount = Object.keys(fountainFiles).length;
  const settingsCount = Object.keys(settings).length;
  return {
    document: { version: 2, exportDate: now.toISOString(), fountainCount, settingsCount, fountainFiles, settings },
    fountainCount,
    settingsCount,
  };
}

async function offerFile(fileName, text) {
  const shell = shellClient();
  if (!shell) {
    download(fileName, text);
    return true;
  }
  const path = await shell.invoke('dialog.save', { defaultPath: fileName, filters: [{ name: 'JSON', extensions: ['json'] }] });
  if (typeof path !== 'string' || path === '') return false;
  await writeReplacing(path, text);
  return true;
}

/**
 * Offers the backup of every stored show and setting as a file. Answers whether it was written.
 * @returns {Promise<boolean>}
 */
export async function exportAllFountainFiles() {
  const { document, fountainCount, settingsCount } = backupDocument();
  if (fountainCount === 0 && settingsCount === 0) {
    alert(MESSAGES.nothingToExport);
    return false;
  }
  try {
    if (!await offerFile(`spraydeck-backup-${utcDate(new Date())}.json`, JSON.stringify(document, null, 2))) return false;
  } catch (error) {
    alert(`${MESSAGES.saveErrorPrefix}${errorText(error)}`);
    return false;
  }
  alert(`Successfully exported backup:\n${fountainCount} sequence(s)\n${settingsCount} setting(s)`);
  return true;
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// A value read from a backup as JSON text; throws a plain reason where it cannot be written
// (nested deeper than the page can write).
function writtenJson(value, indent = 0) {
  try {
    return JSON.stringify(value, null, indent);
  } catch (error) {
    throw new Error(`cannot be written as JSON (${errorText(error)})`);
  }
}

// The stored text of a backed-up show; throws why it is not taken. Only a show the editor
// would load is stored, so that no export hands out one it refuses.
function importedShowText(show) {
  checkFountainData(show, Infinity);
  return writtenJson(show, 2);
}

/**
 * Imports a backup file (a File, a Blob or its text). Shows the editor would not load, and
 * entries that cannot be written, are reported by name and the rest imported. Answers whether
 * anything was stored.
 * @param {string | Blob} file
 * @returns {Promise<boolean>}
 */
export async function importAllFountainFiles(file) {
  let backup;
  try {
    backup = JSON.parse(typeof file === 'string' ? file : await file.text());
  } catch (error) {
    alert(`${MESSAGES.importErrorPrefix}${errorText(error)}`);
    return false;
  }
  const version = backup?.version ?? 1;
  const shows = version === 2 ? backup?.fountainFiles : backup?.songs;
  if (!isObject(shows)) {
    alert(MESSAGES.invalidImport);
    return false;
  }
  const settings = version === 2 && isObject(backup.settings) ? backup.settings : {};
  const showNames = Object.keys(shows);
  const settingKeys = Object.keys(settings);
  const settingsLine = settingKeys.length > 0 ? `\n${settingKeys.length} setting(s)` : '';
  const overwrite = await confirm(`This will import:\n${showNames.length} sequence(s)${settingsLine}\n\n`
    + 'Overwrite existing data?\n\nOK = Overwrite existing\nCancel = Keep existing, only import new');
  const refusals = [];
  // Stores one entry unless it is kept; answers whether it was stored. `textOf` makes its text,
  // or throws why the entry cannot be stored; that entry is then reported and the rest go on.
  const store = (key, name, textOf) => {
    if (!overwrite && readStoredText(key) !== null) return false;
    let failure;
    try {
      failure = writeStoredText(key, textOf());
    } catch (error) {
      failure = `${shownValue(name)}: ${errorText(error)}`;
    }
    if (failure !== null) refusals.push(failure);
    return failure === null;
  };
  let imported = 0;
  let kept = 0;
  for (const name of showNames) {
    const key = `${STORE_PREFIX}${name}`;
    if (!overwrite && readStoredText(key) !== null) kept += 1;
    else if (store(key, name, () => importedShowText(shows[name]))) imported += 1;
  }
  let settingsStored = 0;
  for (const key of settingKeys) {
    // Only the settings a backup carries are taken; any other key (the allowed embedding
    // origins, say) could change how the page trusts its surroundings.
    if (!BACKED_UP_SETTINGS.includes(key)) {
      console.warn(`⚠️ Backup setting "${key}" is not one a backup carries; skipped`);
      continue;
    }
    const value = settings[key];
    if (store(key, key, () => (typeof value === 'string' ? value : writtenJson(value)))) settingsStored += 1;
  }
  let message = `Successfully imported:\n${imported} sequence(s)`;
  if (version === 2) message += `\n${settingsStored} setting(s)`;
  if (kept > 0) message += `\n\n${kept} existing sequence(s) kept.`;
  if (refusals.length > 0) message += `\n\n${refusals.length} item(s) could not be stored: ${refusals[0]}`;
  alert(message);
  return imported + settingsStored > 0;
}
