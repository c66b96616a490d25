// Playback: start and pause with what each editor mode does, the 100 ms column-command timer
// (live generation until the playback map is built, then the map), the frame loop with the
// playheads, auto-scroll and the audio sync offset, loop jumps, and the end of the song.
// The player's time is read fresh at every tick and frame; nothing keeps its own count.
import { State } from '../../document/state.js';
import { renderAtColumn } from '../../document/edit-effects.js';
import { columnTime } from '../../document/grid-constants.js';
import { postToPage } from '../../core/message-bus.js';
import { useService } from '../../core/services.js';
import { runAction } from '../../core/actions.js';
import { shellClient } from '../../core/shell.js';
import { AudioMod, UnplayableSongError } from './audio-module.js';
import { WF_OFFSET, timeToColumn, timeToX } from '../timeline/timeline-geometry.js';
import { drawTicks, followPlayback } from '../timeline/timeline-bands.js';
import { ScrollSync } from '../timeline/scroll-sync.js';
import { categoriesCollapsedForPlayback } from './playback-view.js';
import { categoryHeaders, toggleCategory } from '../grid/grid-view.js';
import {
  COLUMN_TIMER_MS, TICK_LIMIT, ERROR_LIMIT, createColumnScheduler, withoutWaveCodes, playbackWaveHoldMs, playbackMessage,
} from './playback-schedule.js';
import { buildPlaybackMap, liveEntry } from './playback-map.js';
import { gridPlaybackSource } from './playback-source.js';
import { createLoopState, loopedTime } from './loop-regions.js';
import { createPlayerClock } from './player-clock.js';
import { forgetPreviewPause, seekTo, setTimeEditable, showTime } from './transport.js';

export const MAP_BUILD_DELAY_MS = 750;
export const RETURN_SEEK_MS = 150;
export const AUDIO_SYNC_LIMIT_SEC = 5;
export const TICK_LIMIT_MESSAGE = 'Playback stopped: it ran for more than 166 minutes without a pause.';
export const ERROR_LIMIT_MESSAGE = 'Playback stopped after repeated errors while sending the show to the fountain: ';
const PLAY_LOOK = { playing: { label: '⏸ Pause', icon: 'images/pause.png' }, stopped: { label: '▶ Play', icon: 'images/play.png' } };

export const LoopState = createLoopState();

const scheduler = createColumnScheduler();
const drawClock = createPlayerClock();
const lastSentLighting = new Map();
let phase = 'stopped'; // 'stopped' | 'starting' | 'playing'
let runId = 0;
let playbackMap = null;
let columnTimer = null;
let frameRequest = null;
let mapBuildTimer = null;
let returnSeekTimer = null;
let tickCount = 0;
let errorCount = 0;
let lastError = '';
let audioSyncOffset = 0;
const playbackWave = { active: false, stopTimer: null };
const collapsed = { byShiftSpace: false, byViewMode: [] };
const frameObservers = [];

const element = (id) => document.getElementById(id);

export function isPlaybackRunning() {
  return phase !== 'stopped';
}

export function getAudioSyncOffset() {
  return audioSyncOffset;
}

// The audio sync dialog's offset in seconds, limited to −5 … +5; it shifts only the drawn playheads.
export function setAudioSyncOffset(offset) {
  const value = Number(offset);
  audioSyncOffset = Number.isFinite(value) ? Math.max(-AUDIO_SYNC_LIMIT_SEC, Math.min(AUDIO_SYNC_LIMIT_SEC, value)) : 0;
}

// Runs `observer({ audioTime, drawnTime, nowMs })` after every drawn frame (used by measurements).
export function onPlaybackFrame(observer) {
  frameObservers.push(observer);
  return () => frameObservers.splice(frameObservers.indexOf(observer), 1);
}

function showPlayLook(playing) {
  const look = playing ? PLAY_LOOK.playing : PLAY_LOOK.stopped;
  const button = element('playBtn');
  if (button) button.textContent = look.label;
  element('playIcon')?.setAttribute('src', look.icon);
  document.body.classList.toggle('audio-playing', playing);
}

// ---- the column-command timer ----------------------------------------------------------------

function invokeNative(column, commands) {
  const shell = shellClient();
  if (!shell) return;
  shell.invoke('send_ctl_commands', { column, commands, timestamp: Date.now() })
    .catch((error) => console.error(`❌ send_ctl_commands failed: ${error?.message ?? error}`));
}

function clearPlaybackWave() {
  clearTimeout(playbackWave.stopTimer);
  playbackWave.stopTimer = null;
  playbackWave.active = false;
}

function startPlaybackWave(config) {
  const waveAnimation = useService('WaveAnimationAPI');
  const started = waveAnimation.triggerWaveAnimation({
    action1: config.action1, action2: config.action2, duration: Number(config.timer) || 1.0, duringWavePreview: false,
  });
  if (!started) return;
  clearTimeout(playbackWave.stopTimer);
  playbackWave.active = true;
  playbackWave.stopTimer = setTimeout(() => {
    waveAnimation.stopWaveAnimation();
    playbackWave.active = false;
    playbackWave.stopTimer = null;
  }, playbackWaveHoldMs(config));
}

function handleColumn(column) {
  const entry = playbackMap !== null ? playbackMap.get(column) : liveEntry(column, gridPlaybackSource, lastSentLighting);
  if (entry === undefined) return;
  if (entry.waveConfig) startPlaybackWave(entry.waveConfig);
  const commands = playbackWave.active ? withoutWaveCodes(entry.ctlCommands) : [...entry.ctlCommands];
  if (commands.length > 0 || entry.lightingCommands.length > 0) {
    invokeNative(column, commands);
    postToPage(playbackMessage(column, commands, entry.lightingCommands, playbackWave.active));
  }
  useService('clickDebug').show(column);
}

// The player's time after the loop rule: at or past the region's end the columns up to the
// region's end are sent, the player jumps to the start, and the columns of the region are
// sent again from there.
function loopAdjustedTime() {
  const { time, jumped, lastColumn } = loopedTime(LoopState, AudioMod.getTime());
  if (jumped) {
    if (phase === 'playing') for (const column of scheduler.dueThrough(lastColumn)) handleColumn(column);
    AudioMod.setTime(time);
    scheduler.beginAt(time);
    drawClock.reset();
    lastSentLighting.clear();
  }
  return time;
}

function sendDueColumns(t) {
  for (const column of scheduler.due(t)) handleColumn(column);
}

function tick() {
  tickCount += 1;
  if (tickCount > TICK_LIMIT) {
    safetyStop(TICK_LIMIT_MESSAGE);
    return;
  }
  try {
    sendDueColumns(loopAdjustedTime());
  } catch (error) {
    errorCount += 1;
    lastError = error?.message ?? String(error);
    console.error(`❌ playback tick failed: ${lastError}`);
    if (errorCount > ERROR_LIMIT) safetyStop(`${ERROR_LIMIT_MESSAGE}${lastError}`);
  }
}

function startColumnTimer() {
  stopColumnTimer();
  columnTimer = setInterval(tick, COLUMN_TIMER_MS);
}

function stopColumnTimer() {
  clearInterval(columnTimer);
  columnTimer = null;
}

function scheduleMapBuild(run) {
  clearTimeout(mapBuildTimer);
  mapBuildTimer = setTimeout(async () => {
    mapBuildTimer = null;
    const stillRunning = () => phase === 'playing' && runId === run;
    if (!stillRunning()) return;
    const map = await buildPlaybackMap(gridPlaybackSource, State.totalCols, { isCancelled: () => !stillRunning() });
    if (map !== null && stillRunning()) playbackMap = map;
  }, MAP_BUILD_DELAY_MS);
}

// ---- the frame loop --------------------------------------------------------------------------

function frame() {
  frameRequest = null;
  if (!State.isPlaying) {
    stopLoop();
    return;
  }
  const t = loopAdjustedTime();
  // Columns reached between ticks go out with the frame that reaches them (from the map once
  // it is ready, generated on the spot before), so the fountain trails the song by a frame
  // rather than a tick.
  sendDueColumns(t);
  const nowMs = performance.now();
  const drawnTime = drawClock.read(t, nowMs, AudioMod.getPlaybackRate()) + audioSyncOffset;
  followPlayback(drawnTime);
  showTime(t);
  for (const observer of frameObservers) observer({ audioTime: t, drawnTime, nowMs });
  frameRequest = requestAnimationFrame(frame);
}

export function startLoop() {
  ScrollSync.resetSkip();
  drawClock.reset();
  if (frameRequest === null) frameRequest = requestAnimationFrame(frame);
}

export function stopLoop() {
  if (frameRequest !== null) cancelAnimationFrame(frameRequest);
  frameRequest = null;
  ScrollSync.resetSkip();
  const wave = element('waveBand');
  const grid = element('gridArea');
  if (wave && grid) grid.scrollLeft = wave.scrollLeft;
}

// ---- categories collapsed for playback ---------------------------------------------------------

function collapseForViewMode() {
  const categories = categoriesCollapsedForPlayback();
  if (categories.length === 0) return;
  collapsed.byViewMode = categories;
  for (const category of categories) toggleCategory(categoryHeaders[category], false);
}

// Shift+Space: WATER, LIGHTS and FUNCTIONS collapse, then playback starts or pauses.
export function collapseAllAndPlay() {
  for (const category of ['water', 'lights', 'functions']) toggleCategory(categoryHeaders[category], false);
  collapsed.byShiftSpace = true;
  togglePlay();
}

function reopenCategories() {
  if (collapsed.byShiftSpace) {
    toggleCategory(categoryHeaders.water, true);
    toggleCategory(categoryHeaders.lights, true);
    collapsed.byShiftSpace = false;
  }
  for (const category of collapsed.byViewMode) toggleCategory(categoryHeaders[category], true);
  collapsed.byViewMode = [];
}

// ---- start, pause, stop ----------------------------------------------------------------------

function hasSong() {
  return AudioMod.hasSong() && State.durationSec > 0;
}

export async function startPlayback() {
  if (phase !== 'stopped') return;
  if (!hasSong()) {
    runAction('openAudio');
    return;
  }
  clearTimeout(returnSeekTimer);
  returnSeekTimer = null;
  forgetPreviewPause();
  AudioMod.stopPreview();
  if (State.markerMode && Number.isFinite(State.markerStartTime)) {
    AudioMod.setTime(State.markerStartTime);
    seekTo(State.markerStartTime, false);
  }
  phase = 'starting';
  runId += 1;
  const run = runId;
  setTimeEditable(false);
  scheduler.beginAt(AudioMod.getTime());
  playbackMap = null;
  lastSentLighting.clear();
  tickCount = 0;
  startColumnTimer();
  try {
    await AudioMod.play();
  } catch (error) {
    console.error(`❌ the player refused to start: ${error?.message ?? error}`);
    if (error instanceof UnplayableSongError) useService('dialog').alert(error.message);
    if (runId === run) {
      stopColumnTimer();
      phase = 'stopped';
      setTimeEditable(true);
    }
    return;
  }
  if (runId !== run || phase !== 'starting') return;
  useService('crashLogger')?.log('PLAYBACK', 'Start', { position: `${AudioMod.getTime()}s` });
  phase = 'playing';
  State.isPlaying = true;
  collapseForViewMode();
  showPlayLook(true);
  startLoop();
  scheduleMapBuild(run);
}

// What every stop shares: the player, both loops and the marks.
function haltPlayback() {
  runId += 1;
  phase = 'stopped';
  AudioMod.pause();
  stopColumnTimer();
  clearTimeout(mapBuildTimer);
  mapBuildTimer = null;
  State.isPlaying = false;
  stopLoop();
  showPlayLook(false);
  setTimeEditable(true);
}

// A seek during playback: stops without the pause steps.
export function stopForSeek() {
  haltPlayback();
}

function stopPlaybackWave() {
  clearPlaybackWave();
  useService('WaveAnimationAPI').stopWaveAnimation();
}

// Pause: the columns up to the pause point are sent, then everything stops and the simulator
// turns the water off; edit mode returns to the last edited column 150 ms later.
export function pausePlayback() {
  if (phase === 'stopped') return;
  useService('crashLogger')?.log('PLAYBACK', 'Stop');
  if (phase === 'playing') sendDueColumns(loopAdjustedTime());
  haltPlayback();
  drawTicks();
  reopenCategories();
  stopPlaybackWave();
  postToPage({ type: 'stop_playback', source: 'audio', target: 'water', timestamp: Date.now() });
  if (State.markerMode) {
    State.markerStartTime = AudioMod.getTime();
  } else if (typeof State.lastEditedColumn === 'number' && Number.isFinite(State.lastEditedColumn)) {
    const column = State.lastEditedColumn;
    returnSeekTimer = setTimeout(() => {
      returnSeekTimer = null;
      if (phase === 'stopped') seekTo(columnTime(column), true, true);
    }, RETURN_SEEK_MS);
  }
}

export function togglePlay() {
  if (phase === 'playing') pausePlayback();
  else if (phase === 'stopped') startPlayback();
}

function safetyStop(message) {
  pausePlayback();
  errorCount = 0;
  useService('dialog').alert(message);
}

// The player reached the end of the song. Acted on only while playback runs (a scrub or a
// preview that reaches the end does not start playback): the last columns are sent, the
// simulator shows the final column, and the show plays again from 0 (or the marker start).
export function onEnded() {
  if (phase !== 'playing') return;
  const crashLogger = useService('crashLogger');
  crashLogger?.log('PLAYBACK', 'OnEndedStart', {
    finalTime: AudioMod.getTime(), lastEditedColumn: State.lastEditedColumn, markerMode: State.markerMode,
  });
  sendDueColumns(AudioMod.getTime());
  haltPlayback();
  drawTicks();
  postToPage({ type: 'audio_ended', source: 'audio', target: 'parent', timestamp: Date.now() });
  crashLogger?.log('PLAYBACK', 'OnEndedRenderFinal', { finalCol: timeToColumn(AudioMod.getTime()) });
  renderAtColumn(timeToColumn(AudioMod.getTime()));
  reopenCategories();
  postToPage({ type: 'stop_playback', source: 'audio', target: 'water', timestamp: Date.now() });
  AudioMod.setTime(0);
  startPlayback();
}

// Back to the last edited column (an embedding page asks for it): the playback wave ends, the
// playhead goes there without centring, the waveform band puts the column in the middle of its
// width, and the simulator is rendered there.
export function returnToLastEdit() {
  clearPlaybackWave();
  const column = State.lastEditedColumn;
  if (typeof column !== 'number' || !Number.isFinite(column)) {
    console.warn('⚠️ There is no last edited column to return to');
    return;
  }
  const t = columnTime(column);
  seekTo(t, false);
  const wave = element('waveBand');
  if (wave) {
    wave.scrollLeft = Math.max(0, WF_OFFSET + timeToX(t) - wave.clientWidth / 2);
    ScrollSync.from(wave);
  }
  renderAtColumn(column);
}

// Tests and measurements: the column the timer handled last, and whether the map is in use.
export function playbackProbe() {
  return { lastSentColumn: scheduler.lastSent, mapReady: playbackMap !== null, phase, tickCount, errorCount };
}

// The page closes: every timer and the pending frame are cancelled and the player paused.
export function shutdownPlayback() {
  haltPlayback();
  clearTimeout(returnSeekTimer);
  clearPlaybackWave();
  AudioMod.shutdown();
}
