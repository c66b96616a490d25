// The transport while playback is stopped: seeking (with the last-column limit), the time
// display and its typed times, skips, nudges, jumps to start, end, markers and edited columns,
// the playback rate and the two-second preview. The player's time is the only clock.
import { State } from '../../document/state.js';
import { columnTime, gridColumnCount } from '../../document/grid-constants.js';
import { useService } from '../../core/services.js';
import { nearestPrevNextEditedColumn } from '../../document/undo-history.js';
import { renderAtColumn } from '../../document/edit-effects.js';
import { AudioMod } from './audio-module.js';
import { fmt, timeToColumn, timeToX } from '../timeline/timeline-geometry.js';
import { setPlayheadsX, showTimeCentred } from '../timeline/timeline-bands.js';
import { ScrollSync } from '../timeline/scroll-sync.js';
import { clampSeekTime, nudgedTime, parseTypedTime, skipAmountOf } from './seek-times.js';

export const PREVIEW_PAUSE_MS = 2000;
const TIME_EDIT_TIPS = { on: 'Type time and Enter', off: 'Playback running' };

let lastRenderedColumn = -1;
let previewPauseTimer = null;

const element = (id) => document.getElementById(id);

export function songDuration() {
  return AudioMod.getDuration() || State.durationSec || 0;
}

const gridColumns = () => gridColumnCount(State.totalCols);

export function showTime(t) {
  const label = element('timeLabel');
  if (!label || document.activeElement === label) return;
  // Rewriting an unchanged text still costs a repaint on every playback frame.
  const text = fmt(t);
  if (label.textContent !== text) label.textContent = text;
}

export function showTotalTime(durationSec) {
  const total = element('totalTimeLabel');
  if (total) total.textContent = `Total Time: ${fmt(durationSec)}`;
}

export function setTimeEditable(on) {
  const label = element('timeLabel');
  if (!label) return;
  label.contentEditable = on ? 'true' : 'false';
  label.title = on ? TIME_EDIT_TIPS.on : TIME_EDIT_TIPS.off;
  if (!on && document.activeElement === label) label.blur();
}

// Forgets the last rendered column (a new song).
export function resetLastRenderedColumn() {
  lastRenderedColumn = -1;
}

// Seeks to t (seconds). A running playback stops first; the time is limited to the song and
// its last grid column; the simulator is rendered when the column changed or `force` is set.
export function seekTo(t, center = true, force = false) {
  if (typeof t !== 'number' || !Number.isFinite(t)) return;
  const playback = useService('playback');
  if (playback.isRunning()) playback.stopForSeek();
  const target = clampSeekTime(t, songDuration(), gridColumns());
  AudioMod.setTime(target);
  const column = timeToColumn(target);
  if (center) showTimeCentred(target);
  else {
    setPlayheadsX(timeToX(target));
    ScrollSync.from(element('waveBand'));
  }
  showTime(target);
  if (column !== lastRenderedColumn || force) {
    useService('WaveAnimationAPI').stopWaveAnimation();
    renderAtColumn(column);
    lastRenderedColumn = column;
  }
  State.lastEditedColumn = column;
}

export function seekToStart() {
  State.markerStartTime = 0;
  seekTo(0, true);
}

export function seekToEnd() {
  seekTo(songDuration(), true);
}

export function nudge(step) {
  const t = nudgedTime(AudioMod.getTime(), step);
  seekTo(t, true, true);
  if (State.markerMode) State.markerStartTime = clampSeekTime(t, songDuration(), gridColumns());
}

// Shift+Left: the nearest edited column before the current one (the column the playhead is in,
// by the same rule as every other time: floor(t × 10)).
export function seekPreviousEdit() {
  const column = nearestPrevNextEditedColumn(timeToColumn(AudioMod.getTime()), -1);
  if (!Number.isInteger(column)) return;
  seekTo(columnTime(column), false);
  if (State.markerMode) State.markerStartTime = columnTime(column);
}

// The marker band answers nearestPrevNext(t, direction) once it exists; until then the marker
// jumps do nothing.
export function jumpToMarker(direction) {
  const target = useService('markers')?.nearestPrevNext(AudioMod.getTime(), direction);
  if (typeof target === 'number' && Number.isFinite(target)) seekTo(target, true);
}

export function skip(direction) {
  const button = element(direction < 0 ? 'backVar' : 'fwdVar');
  const amount = skipAmountOf(button?.textContent);
  seekTo(Math.max(0, AudioMod.getTime() + direction * amount), true);
}

// Ctrl/Cmd+R: the simulator is rendered again where the playhead stands, without a seek.
export function refreshSimulator() {
  renderAtColumn(timeToColumn(AudioMod.getTime()));
}

export function setPlaybackRate(rate) {
  AudioMod.setPlaybackRate(rate);
}

// Enter in the time display, while stopped: seeks to the typed time; other text does nothing.
export function seekToTypedTime(text) {
  const t = parseTypedTime(text);
  if (t !== null) seekTo(t, true);
  return t;
}

export function cancelPreviewPause() {
  if (previewPauseTimer === null) return;
  clearTimeout(previewPauseTimer);
  previewPauseTimer = null;
  AudioMod.pause();
}

// P: two seconds from the current time. Ignored while playing. Without the song's samples the
// player itself plays and is paused again 2 s later (cancelled if playback starts meanwhile).
export async function preview() {
  if (State.isPlaying || useService('playback').isRunning() || !AudioMod.hasSong()) return;
  if (AudioMod.getSongSamples() !== null) {
    await AudioMod.preview2s();
    return;
  }
  if (previewPauseTimer !== null) return;
  await AudioMod.play();
  previewPauseTimer = setTimeout(() => {
    previewPauseTimer = null;
    if (!State.isPlaying && !useService('playback').isRunning()) AudioMod.pause();
  }, PREVIEW_PAUSE_MS);
}

// Playback starts: a pending preview pause must not stop it.
export function forgetPreviewPause() {
  if (previewPauseTimer === null) return;
  clearTimeout(previewPauseTimer);
  previewPauseTimer = null;
}
