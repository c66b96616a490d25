// The in-page video recorder behind the record button: the simulator's image redrawn into a
// fixed 1920 × 1080 frame, recorded with the song's sound while the song plays once from the
// start. Inside the desktop shell the recording is written beside the song as it arrives; in a
// plain browser it is offered as a download at the end. The button is shown only when an
// embedding page asks for it.
import { onBusMessage } from '../core/message-bus.js';
import { runAction } from '../core/actions.js';
import { useService } from '../core/services.js';
import { shellClient } from '../core/shell.js';
import { currentSong } from '../document/current-song.js';
import {
  CAPTURE_FPS, CHUNK_INTERVAL_MS, END_CHECK_MS, PLAY_START_DELAY_MS, RECORDING_FRAME, RECORDING_TYPE, STOP_DELAY_MS,
  VIDEO_BITS_PER_SECOND, frameFit, preferredRecordingType, recordingFileName, recordingTargetPath, songHasEnded,
} from '../document/recording-file.js';
import { NOTHING_RECORDED, createRecordingSink, writeRecordingTo } from '../document/recording-sink.js';
import { AudioMod } from '../editor/playback/audio-module.js';
import { seekTo } from '../editor/playback/transport.js';
import { pausePlayback } from '../editor/playback/playback.js';

export const RECORDING_TINT = 'invert(27%) sepia(89%) saturate(7471%) hue-rotate(359deg) brightness(100%) contrast(115%)';
export const RECORDING_MESSAGES = Object.freeze({
  noSong: 'Please load an audio file first',
  noSimulator: 'Simulator not found',
  noAudioElement: 'Audio element not found',
  noSound: 'Warning: Could not capture audio.\n\nRecording will continue with video only.',
  alreadyConnected: '\n\nTip: The audio is already connected. Audio playback should work, but recording may not capture it.',
  saved: 'Recording saved successfully!\n\nFile: ',
  saveError: 'Error saving recording:\n',
  saveElsewhere: '\n\nSave the recording somewhere else?',
  failed: 'Recording failed:\n',
});
const WEBM_FILTERS = [{ name: 'WebM video', extensions: ['webm'] }];

const element = (id) => document.getElementById(id);
const dialog = () => useService('dialog');
const errorText = (error) => String(error?.message ?? error);

// idle → starting → recording → stopping (the recorder delivers its last data, then saving) → idle
let phase = 'idle';
let recorder = null;
let captureStream = null;
let soundTap = null;
let surface = null;
let frameRequest = null;
let playStartTimer = null;
let endCheckTimer = null;
let stopTimer = null;
// Where the pieces go: a sink writing beside the song, or pieces held for a download.
let sink = null;
let heldPieces = [];
let fileName = '';

function tint(on) {
  const button = element('recordBtn');
  if (button) button.style.filter = on ? RECORDING_TINT : '';
}

function clearTimers() {
  clearTimeout(playStartTimer);
  clearInterval(endCheckTimer);
  clearTimeout(stopTimer);
  playStartTimer = null;
  endCheckTimer = null;
  stopTimer = null;
  if (frameRequest !== null) cancelAnimationFrame(frameRequest);
  frameRequest = null;
}

// Back to idle: the capture ends, the song sounds through the speakers only, the surface goes.
function reset() {
  clearTimers();
  for (const track of captureStream?.getTracks() ?? []) track.stop();
  captureStream = null;
  soundTap?.release();
  soundTap = null;
  if (surface !== null) {
    surface.width = 0;
    surface.height = 0;
  }
  surface = null;
  recorder = null;
  sink = null;
  heldPieces = [];
  tint(false);
  phase = 'idle';
}

function drawFrames(fit) {
  const context = surface.getContext('2d');
  const draw = () => {
    if (phase !== 'recording') return;
    context.fillStyle = '#000';
    context.fillRect(0, 0, RECORDING_FRAME.width, RECORDING_FRAME.height);
    const canvas = element('waterCanvas');
    if (canvas && canvas.width > 0 && canvas.height > 0) context.drawImage(canvas, fit.x, fit.y, fit.width, fit.height);
    frameRequest = requestAnimationFrame(draw);
  };
  draw();
}

// The song has ended: the recording stops a moment later, keeping the last frames and sound.
function endReached() {
  clearInterval(endCheckTimer);
  endCheckTimer = null;
  if (phase === 'recording' && stopTimer === null) stopTimer = setTimeout(stopRecording, STOP_DELAY_MS);
}

// Playback starts the song again at its end; a recording takes the song once, so that restart
// is paused again once it has begun.
function onSongEnded() {
  if (phase !== 'recording') return;
  queueMicrotask(pausePlayback);
  endReached();
}

function startPlaybackFromZero() {
  playStartTimer = null;
  seekTo(0, false);
  if (!useService('playback').isRunning()) runAction('playPause');
}

async function addSound(stream) {
  try {
    soundTap = await AudioMod.tapSongSound();
    for (const track of soundTap.stream.getAudioTracks()) stream.addTrack(track);
  } catch (error) {
    const text = errorText(error);
    dialog().alert(RECORDING_MESSAGES.noSound + (/already connected/i.test(text) ? RECORDING_MESSAGES.alreadyConnected : ''));
  }
}

function keepPiece(event) {
  if (!(event.data?.size > 0)) return;
  if (sink !== null) sink.append(event.data);
  else heldPieces.push(event.data);
}

async function startRecording() {
  if (AudioMod.getCurrentFile() === null && !(AudioMod.getDuration() > 0)) {
    dialog().alert(RECORDING_MESSAGES.noSong);
    return;
  }
  const panel = element('simulatorContainer');
  if (!panel) {
    dialog().alert(RECORDING_MESSAGES.noSimulator);
    return;
  }
  phase = 'starting';
  try {
    surface = document.createElement('canvas');
    surface.width = RECORDING_FRAME.width;
    surface.height = RECORDING_FRAME.height;
    const fit = frameFit(panel.clientWidth, panel.clientHeight);
    if (AudioMod.getAudioElement() === null) {
      dialog().alert(RECORDING_MESSAGES.noAudioElement);
      reset();
      return;
    }
    captureStream = surface.captureStream(CAPTURE_FPS);
    await addSound(captureStream);
    const shell = shellClient();
    const song = currentSong();
    fileName = recordingFileName(AudioMod.getCurrentFileName());
    sink = shell === null ? null : createRecordingSink(shell, recordingTargetPath(song.audioPath ?? AudioMod.getCurrentFile()?.path, fileName));
    heldPieces = [];
    recorder = new MediaRecorder(captureStream, {
      mimeType: preferredRecordingType((type) => MediaRecorder.isTypeSupported(type)),
      videoBitsPerSecond: VIDEO_BITS_PER_SECOND,
    });
    recorder.ondataavailable = keepPiece;
    recorder.onstop = () => { saveRecording(); };
    recorder.start(CHUNK_INTERVAL_MS);
    phase = 'recording';
    tint(true);
    drawFrames(fit);
    playStartTimer = setTimeout(startPlaybackFromZero, PLAY_START_DELAY_MS);
    endCheckTimer = setInterval(() => {
      if (songHasEnded(AudioMod.getDuration(), AudioMod.getTime())) endReached();
    }, END_CHECK_MS);
  } catch (error) {
    dialog().alert(RECORDING_MESSAGES.failed + errorText(error));
    reset();
  }
}

// Stop by the button or at the end of the song: the recorder delivers its last data and the
// recording is saved; without an active recorder everything is released at once.
function stopRecording() {
  clearTimers();
  if (recorder !== null && recorder.state !== 'inactive') {
    phase = 'stopping';
    recorder.stop();
  } else {
    reset();
  }
}

// After a failed write: asks whether to save the recording elsewhere, until it is saved there
// or the user declines; the partial file beside the song is removed either way.
async function offerElsewhere(failedSink, error) {
  const shell = shellClient();
  let reason = error;
  try {
    const recording = await failedSink.recorded(RECORDING_TYPE);
    while (await dialog().confirm(RECORDING_MESSAGES.saveError + reason + RECORDING_MESSAGES.saveElsewhere)) {
      const path = await shell.invoke('dialog.save', { defaultPath: fileName, filters: WEBM_FILTERS });
      if (typeof path !== 'string' || path === '') break;
      const outcome = await writeRecordingTo(shell, path, recording);
      if (outcome.ok) {
        dialog().alert(RECORDING_MESSAGES.saved + path);
        break;
      }
      reason = outcome.error;
    }
  } catch (failure) {
    dialog().alert(RECORDING_MESSAGES.saveError + errorText(failure));
  }
  await failedSink.discard();
}

async function saveRecording() {
  phase = 'saving';
  const finishedSink = sink;
  try {
    if (finishedSink === null) {
      if (heldPieces.length === 0) dialog().alert(RECORDING_MESSAGES.saveError + NOTHING_RECORDED);
      else useService('download').offer(fileName, new Blob(heldPieces, { type: RECORDING_TYPE }), RECORDING_TYPE);
      return;
    }
    const outcome = await finishedSink.finish();
    if (outcome.ok) dialog().alert(RECORDING_MESSAGES.saved + finishedSink.targetPath);
    else if (outcome.error === NOTHING_RECORDED) dialog().alert(RECORDING_MESSAGES.saveError + NOTHING_RECORDED);
    else await offerElsewhere(finishedSink, outcome.error);
  } finally {
    reset();
  }
}

// The record button's click: starts a recording when none runs, stops the running one; a click
// while one starts or stops is ignored.
export function toggleRecording() {
  if (phase === 'idle') return startRecording();
  if (phase === 'recording') stopRecording();
  return undefined;
}

// "MENU_RECORD_VIDEO" shows the button when hidden and hides it when shown.
function toggleRecordButton() {
  const button = element('recordBtn');
  if (button) button.hidden = !button.hidden;
}

export function installVideoRecorder() {
  onBusMessage('MENU_RECORD_VIDEO', toggleRecordButton);
  onBusMessage('audio_ended', onSongEnded);
  window.addEventListener('pagehide', () => {
    if (phase === 'recording') stopRecording();
  });
}
