// The fireworks zone editor: opens an FW- audio file, fits its whole waveform to the window,
// plays it, lets F mark the zone's start and end, and saves the zone as a fountain file.
// Holds the page's state; what can be worked out without the DOM lives in the pure modules
// beside it.
import { shellClient } from '../core/shell.js';
import { readSetting, removeStoredText } from '../core/settings.js';
import { offerDownload } from '../ui/download.js';
import { isMessageDialogOpen, messageModal } from '../ui/message-dialog.js';
import { chooseAudioPath, readAudioFile } from './audio-file.js';
import { scanTrueDuration } from './duration-scan.js';
import {
  BUILDING_STATUS, DECODING_STATUS, LOADING_STATUS, READING_STATUS, SCANNING_STATUS, decodeFailedStatus,
  loadedStatus, noLengthStatus, openFailedStatus, playFailedStatus, readFailedStatus,
} from './load-status.js';
import { EMPTY_ZONE, ZONE_RESET_STATUS, placeMarker, zoneView } from './zone-markers.js';
import { computeZonePeaks } from './zone-peaks.js';
import {
  DOWNLOADED_STATUS, ZONE_FILE_DIALOG, replaceQuestion, saveFailedStatus, savedStatus, zoneFilePathFor, zoneFileText,
} from './zone-file.js';
import { drawSurfaces, fitSurfaces, surfaceX } from './surfaces.js';
import { enableFileControls, pageElements, showPlaying, showStatus, showTime, showZone } from './toolbar.js';

// A native audio path handed over by another page: opened at load, then forgotten.
export const PENDING_PATH_KEY = 'fw_pending_path';
export const REPLACE_TITLE = 'Replace Fountain File';
const REPLACE_BUTTONS = ['Replace', 'Cancel'];
const DECODE_SAMPLE_RATE = 44100;

const reasonOf = (error) => error?.message ?? String(error);

const page = {
  els: null,
  player: null,
  playerUrl: null,
  name: null,
  path: null, // the audio file's native path (inside the shell)
  durationSec: 0,
  pixelsPerSecond: 0,
  decoded: null, // { samples, sampleRate }: the first channel, kept to rebuild the peaks on resize
  peaks: null,
  zone: EMPTY_ZONE,
  openings: 0, // counts the opens begun; a later one supersedes an earlier one still running
  opening: false,
  frame: 0,
};

let decoder = null;

const loaded = () => page.peaks !== null;
const status = (text) => showStatus(page.els, text);

function redraw() {
  drawSurfaces(page.els, {
    peaks: page.peaks,
    pixelsPerSecond: page.pixelsPerSecond,
    durationSec: loaded() ? page.durationSec : 0,
    zone: page.zone,
    time: page.player.currentTime,
    opening: page.opening,
  });
}

// Fits the surfaces to the window and rebuilds the peaks for their new width.
function fit() {
  fitSurfaces(page.els);
  if (page.durationSec > 0) page.pixelsPerSecond = page.els.waveCanvas.width / page.durationSec;
  if (page.decoded !== null) {
    const { samples, sampleRate } = page.decoded;
    page.peaks = computeZonePeaks(samples, sampleRate, page.els.waveCanvas.width, page.pixelsPerSecond);
  }
  redraw();
}

function setZone(zone) {
  page.zone = zone;
  showZone(page.els, zoneView(zone));
  redraw();
}

async function decode(blob) {
  decoder ??= new OfflineAudioContext(1, 1, DECODE_SAMPLE_RATE);
  const buffer = await decoder.decodeAudioData(await blob.arrayBuffer());
  return { samples: buffer.getChannelData(0), sampleRate: buffer.sampleRate };
}

const yieldToPage = () => new Promise((done) => { setTimeout(done, 0); });

// An open that cannot finish: the page stays without a file and says why.
function failOpening(text) {
  page.opening = false;
  page.durationSec = 0;
  redraw();
  status(text);
}

// Loads a chosen file: its true length, the surfaces fitted to it, its waveform; the previous
// file and its zone are dropped first.
async function openAudio({ blob, name, path }) {
  page.openings += 1;
  const opening = page.openings;
  const superseded = () => opening !== page.openings;
  page.player.pause();
  Object.assign(page, { name, path, durationSec: 0, pixelsPerSecond: 0, decoded: null, peaks: null, opening: true });
  setZone(EMPTY_ZONE);
  enableFileControls(page.els, false);
  status(SCANNING_STATUS);
  if (page.playerUrl !== null) URL.revokeObjectURL(page.playerUrl);
  page.playerUrl = URL.createObjectURL(blob);
  const { durationSec, error } = await scanTrueDuration(page.player, page.playerUrl);
  if (superseded()) return;
  if (!(durationSec > 0)) {
    if (error !== null) console.warn(`⚠️ ${name}: the player failed: ${error}`);
    failOpening(noLengthStatus(name));
    return;
  }
  page.durationSec = durationSec;
  fit();
  status(DECODING_STATUS);
  let decoded;
  try {
    decoded = await decode(blob);
  } catch (decodeError) {
    if (!superseded()) failOpening(decodeFailedStatus(reasonOf(decodeError)));
    return;
  }
  if (superseded()) return;
  status(BUILDING_STATUS);
  await yieldToPage();
  if (superseded()) return;
  Object.assign(page, { decoded, opening: false });
  fit();
  showTime(page.els, 0);
  enableFileControls(page.els, true);
  status(loadedStatus(name, durationSec, decoded.samples.length / decoded.sampleRate));
}

// Reads a native path through the shell and opens it; a failed read leaves the page as it was.
async function openPath(shell, path) {
  status(READING_STATUS);
  let file;
  try {
    file = await readAudioFile(shell, path);
  } catch (error) {
    status(readFailedStatus(reasonOf(error)));
    return;
  }
  await openAudio(file);
}

async function chooseAndOpen() {
  const shell = shellClient();
  if (shell === null) {
    page.els.fwFileInput.click();
    return;
  }
  let path;
  try {
    path = await chooseAudioPath(shell);
  } catch (error) {
    status(openFailedStatus(reasonOf(error)));
    return;
  }
  if (path !== null) await openPath(shell, path);
}

function openFromChooser() {
  const input = page.els.fwFileInput;
  const [file] = input.files;
  input.value = '';
  if (!file) return;
  status(LOADING_STATUS);
  openAudio({ blob: file, name: file.name, path: null });
}

function togglePlay() {
  if (!loaded()) return;
  if (!page.player.paused) {
    page.player.pause();
    return;
  }
  page.player.play().catch((error) => {
    // A pause before playback began is no failure.
    if (error?.name !== 'AbortError') status(playFailedStatus(reasonOf(error)));
  });
}

function followPlayback() {
  page.frame = 0;
  showTime(page.els, page.player.currentTime);
  redraw();
  if (!page.player.paused) page.frame = requestAnimationFrame(followPlayback);
}

function seekTo(event) {
  if (!loaded()) return;
  const t = Math.min(page.durationSec, Math.max(0, surfaceX(page.els.waveCanvas, event) / page.pixelsPerSecond));
  page.player.currentTime = t;
  showTime(page.els, t);
  redraw();
}

function markNext() {
  if (!loaded()) return;
  const { zone, status: text } = placeMarker(page.zone, page.player.currentTime);
  if (text === null) return;
  setZone(zone);
  status(text);
}

function resetZone() {
  setZone(EMPTY_ZONE);
  status(ZONE_RESET_STATUS);
}

// Inside the shell: the chosen path, after asking before a file already there is replaced.
async function saveThroughShell(shell, text) {
  const path = await shell.invoke('dialog.save', {
    ...ZONE_FILE_DIALOG,
    defaultPath: zoneFilePathFor(page.path, page.name),
  });
  if (typeof path !== 'string' || path === '') return;
  if (await shell.invoke('fs.exists', { path })) {
    const answer = await messageModal.show(REPLACE_TITLE, replaceQuestion(path), REPLACE_BUTTONS);
    if (answer !== REPLACE_BUTTONS[0]) return;
  }
  await shell.invoke('fs.writeTextFile', { path, contents: text });
  status(savedStatus(path));
}

async function save() {
  const { step, start, end } = page.zone;
  if (step !== 2) return;
  const text = zoneFileText({ durationSec: page.durationSec, start, end, audioName: page.name });
  const shell = shellClient();
  if (shell === null) {
    offerDownload(zoneFilePathFor(null, page.name), text);
    status(DOWNLOADED_STATUS);
    return;
  }
  try {
    await saveThroughShell(shell, text);
  } catch (error) {
    status(saveFailedStatus(reasonOf(error)));
  }
}

function goBack() {
  if (history.length > 1) history.back();
  else location.assign('./');
}

// Space plays or pauses and F marks, with a file loaded and no message on screen. A key held
// down acts once.
function onKey(event) {
  if (!loaded() || isMessageDialogOpen() || event.ctrlKey || event.metaKey || event.altKey) return;
  const isSpace = event.code === 'Space' || event.key === ' ';
  const isF = event.key === 'f' || event.key === 'F';
  if (!isSpace && !isF) return;
  // Also keeps Space from pressing the focused button as it comes up.
  event.preventDefault();
  if (event.repeat) return;
  if (isSpace) togglePlay();
  else markNext();
}

function wire() {
  const { els, player } = page;
  els.openBtn.addEventListener('click', chooseAndOpen);
  els.fwFileInput.addEventListener('change', openFromChooser);
  els.playBtn.addEventListener('click', togglePlay);
  els.markStartBtn.addEventListener('click', markNext);
  els.markEndBtn.addEventListener('click', markNext);
  els.resetZoneBtn.addEventListener('click', resetZone);
  els.saveBtn.addEventListener('click', save);
  els.backBtn.addEventListener('click', goBack);
  els.waveCanvas.addEventListener('click', seekTo);
  document.addEventListener('keydown', onKey);
  player.addEventListener('play', () => {
    showPlaying(els, true);
    if (page.frame === 0) page.frame = requestAnimationFrame(followPlayback);
  });
  player.addEventListener('pause', () => showPlaying(els, false));
  player.addEventListener('timeupdate', () => {
    showTime(els, player.currentTime);
    redraw();
  });
  window.addEventListener('resize', fit);
}

// Builds the page; a path handed over through the settings store opens at once.
export function installZoneEditor() {
  page.els = pageElements();
  page.player = new Audio();
  page.player.preload = 'auto';
  wire();
  fit();
  const pending = readSetting(PENDING_PATH_KEY);
  const shell = shellClient();
  if (pending && shell !== null) {
    removeStoredText(PENDING_PATH_KEY);
    openPath(shell, pending);
  }
}
