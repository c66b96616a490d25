// Handing a saved show to someone else: "Share With Others" writes "<song> (Share).zip" beside
// the song (the song, its fountain file and the folder's CSV files); "Submit Song" uploads the
// song, its fountain file and its CTL file to the song collection service. Both work from the
// fountain file on disk; a show with unsaved changes is saved first (or nothing happens), so the
// packaged show and the CTL generated from the grid are the same show. An embedding page may
// ask for the song's data with "GET_SONG_DATA_FOR_SUBMIT"; the answer goes only to a trusted
// embedding page.
import { shellClient } from '../core/shell.js';
import { useService } from '../core/services.js';
import { base64Of, bytesOfBase64 } from '../core/base64.js';
import { postToEmbedder } from '../core/message-bus.js';
import { SHOW_COPY_PREFIX, readSetting, readStoredText, removeSetting, writeSetting } from '../core/settings.js';
import { State } from '../document/state.js';
import { currentSong, fileNameOf, getCurrentFileName, withoutLastExtension } from '../document/current-song.js';
import { saveFountainFile, writeBytesReplacing } from '../document/fountain-storage.js';
import { generateCTLFile } from '../document/ctl-export.js';
import {
  SHARE_LEVEL, SUBMIT_LEVEL, SHARING_MESSAGES as M, sharePackageName, isCsvEntry, reindentedShow, storedEmail,
  isEmailAddress, shareReport, submissionReport, parsedReply, failureText, submissionAddress,
} from '../document/song-package.js';
import { AudioMod } from '../editor/playback/audio-module.js';
import { statusText, withBusyStatus } from './status-text.js';

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));
const alert = (message) => useService('dialog').alert(message);
const confirm = async (message) => Boolean(await useService('dialog').confirm(message));
const fs = (operation, args) => shellClient().invoke(`fs.${operation}`, args);
const utf8 = (text) => new TextEncoder().encode(text);

// A failure the user is told about with its own text, not as "failed: …".
class Refusal extends Error {}

/**
 * The ZIP writer (fflate's zipSync), or null when the library cannot be loaded.
 * @returns {Promise<((files: Record<string, Uint8Array>, options: { level: number }) => Uint8Array) | null>}
 */
export async function loadZipWriter() {
  try {
    return (await import('../vendor/fflate.js')).zipSync;
  } catch (error) {
    console.error(`❌ The ZIP library could not be loaded: ${errorText(error)}`);
    return null;
  }
}

const folderOf = (path) => path.slice(0, path.lastIndexOf('/'));

// The open song with its files, or null after telling the user that none is open.
function openSong() {
  const song = currentSong();
  if (!song.name || !song.audioPath || !song.fountainPath || shellClient() === null) {
    alert(M.noSong);
    return null;
  }
  return { ...song, audioName: fileNameOf(song.audioPath), folder: folderOf(song.fountainPath) };
}

// With unsaved changes: saved first when the user agrees; answers whether to go on.
async function savedFirst() {
  if (!State.hasUnsavedChanges) return true;
  if (!await confirm(M.saveFirst)) return false;
  return saveFountainFile();
}

// The saved fountain file, written again with two-space indentation.
async function savedShow(song, missingText) {
  if (!await fs('exists', { path: song.fountainPath })) throw new Refusal(missingText(song.name));
  try {
    return reindentedShow(await fs('readTextFile', { path: song.fountainPath }));
  } catch {
    throw new Refusal(M.unreadableFountain(song.name));
  }
}

async function audioBytes(song) {
  try {
    return bytesOfBase64(await fs('readFile', { path: song.audioPath }));
  } catch {
    throw new Refusal(M.unreadableAudio);
  }
}

// Every CSV file of the folder that can be read, by name; an unreadable folder has none.
async function csvFiles(folder) {
  let entries;
  try {
    entries = await fs('readDir', { path: folder });
  } catch {
    return {};
  }
  const files = {};
  for (const entry of entries.filter(isCsvEntry)) {
    try {
      files[entry.name] = bytesOfBase64(await fs('readFile', { path: `${folder}/${entry.name}` }));
    } catch (error) {
      console.warn(`⚠️ ${entry.name} is left out of the share package: ${errorText(error)}`);
    }
  }
  return files;
}

async function zipWriter(loadZip) {
  const zip = await loadZip();
  if (zip === null) throw new Refusal(M.noZip);
  return zip;
}

/**
 * Writes the share package beside the song and reports it.
 * @param {{ loadZip?: typeof loadZipWriter }} [options]
 * @returns {Promise<boolean>} whether the package was written
 */
export async function shareWithOthers({ loadZip = loadZipWriter } = {}) {
  const status = statusText.read();
  const song = openSong();
  if (song === null || !await savedFirst()) return false;
  try {
    const report = await withBusyStatus(M.sharing, async () => {
      const show = await savedShow(song, M.noFountain);
      const audio = await audioBytes(song);
      const csv = await csvFiles(song.folder);
      const zip = await zipWriter(loadZip);
      const packageName = sharePackageName(song.name);
      const bytes = zip({ ...csv, [song.audioName]: audio, [`${song.name}.fountain`]: utf8(show) }, { level: SHARE_LEVEL });
      await writeBytesReplacing(`${song.folder}/${packageName}`, base64Of(bytes));
      return shareReport({
        packageName, folder: song.folder, audioName: song.audioName, song: song.name, csvCount: Object.keys(csv).length,
      });
    }, status);
    alert(report);
    return true;
  } catch (error) {
    alert(error instanceof Refusal ? error.message : `${M.shareFailed}${errorText(error)}`);
    return false;
  }
}

// The stored address to submit under, or the one the user enters (stored for next time).
async function submitterEmail() {
  const { address, unusableKeys } = storedEmail(readStoredText);
  if (address !== null) return address;
  for (const key of unusableKeys) removeSetting(key);
  const entered = (await useService('dialog').prompt(M.emailTitle, M.emailPrompt, ''))?.trim();
  if (!entered) throw new Refusal(M.emailMissing);
  if (!isEmailAddress(entered)) throw new Refusal(M.emailInvalid);
  writeSetting('userEmail', entered);
  return entered;
}

function ctlTextOrNull() {
  try {
    return generateCTLFile();
  } catch (error) {
    console.error(`❌ The CTL file could not be generated: ${errorText(error)}`);
    return null;
  }
}

async function postSubmission(body) {
  const address = submissionAddress(readSetting('songService.address'));
  if (address === null) throw new Error('the song collection service address is not an HTTPS address');
  const response = await fetch(address, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(body),
  });
  return parsedReply(await response.text());
}

/**
 * Builds the submission package and uploads it to the song collection service.
 * @param {{ loadZip?: typeof loadZipWriter }} [options]
 * @returns {Promise<boolean>} whether the service stored it
 */
export async function submitSongToDatabase({ loadZip = loadZipWriter } = {}) {
  const status = statusText.read();
  const song = openSong();
  if (song === null || !await savedFirst()) return false;
  if (!await confirm(M.confirmSubmit(song.name))) return false;
  try {
    const { audio, ctl, files, zipBase64 } = await withBusyStatus(M.packaging, async () => {
      const show = await savedShow(song, M.noFountainToSubmit);
      const packaged = { audio: await audioBytes(song), ctl: ctlTextOrNull() };
      const zip = await zipWriter(loadZip);
      packaged.files = { [song.audioName]: packaged.audio, [`${song.name}.fountain`]: utf8(show) };
      if (packaged.ctl !== null) packaged.files[`${song.name}.ctl`] = utf8(packaged.ctl);
      packaged.zipBase64 = base64Of(zip(packaged.files, { level: SUBMIT_LEVEL }));
      return packaged;
    }, status);
    const duration = AudioMod.getDuration();
    const email = await submitterEmail();
    const reply = await withBusyStatus(M.submitting,
      () => postSubmission({ song_name: song.name, artist_email: email, zip_file_data: zipBase64 }), status);
    if (reply?.success !== true) {
      alert(failureText(reply));
      return false;
    }
    alert(submissionReport(reply, {
      song: song.name, email, duration, audioName: song.audioName, audioBytes: audio.length,
      fountainBytes: files[`${song.name}.fountain`].length, ctlBytes: ctl === null ? null : utf8(ctl).length,
      zipBytes: Math.ceil(zipBase64.length * 0.75),
    }));
    return true;
  } catch (error) {
    if (error instanceof Refusal) alert(error.message);
    else {
      console.error(`❌ Submitting the song failed: ${errorText(error)}`);
      alert(M.submitError(errorText(error)));
    }
    return false;
  }
}

async function songName() {
  const fromPlayer = AudioMod.getCurrentFileName();
  const name = getCurrentFileName() || (fromPlayer ? withoutLastExtension(fromPlayer) : '')
    || await useService('dialog').prompt('', M.songNamePrompt, '');
  if (!name) throw new Error(M.noSongName);
  return name;
}

/**
 * The song's data for an embedding page that submits it itself.
 * @returns {Promise<{ songName: string, fountainData: string, audioData: null, ctlData: string | null, duration: number }>}
 */
export async function songDataForSubmit() {
  const name = await songName();
  const fountainData = readStoredText(`${SHOW_COPY_PREFIX}${name}`);
  if (fountainData === null) throw new Error(M.noStoredShow);
  return { songName: name, fountainData, audioData: null, ctlData: ctlTextOrNull(), duration: AudioMod.getDuration() };
}

// Answers "GET_SONG_DATA_FOR_SUBMIT" to the trusted embedding page, and to no one else.
export async function answerSongDataRequest(win = window) {
  let reply;
  try {
    reply = { type: 'SONG_DATA_FOR_SUBMIT', data: await songDataForSubmit() };
  } catch (error) {
    reply = { type: 'SONG_DATA_FOR_SUBMIT', data: null, error: errorText(error) };
  }
  postToEmbedder(reply, win);
}
