// The "Wave Builder" preview: the simulator's wave animation runs for the wave's time while the
// song plays from the first selected column, and every 100 ms the columns reached are sent to
// the simulator without their wave commands, so the animation is what moves the valves. The
// preview ends after 5 s of audio (plus the chosen extension), at the safety limit of 1000
// ticks, on an error, or when the dialog closes.
import { State } from '../../document/state.js';
import { columnTime } from '../../document/grid-constants.js';
import { invalidateCaches } from '../../document/command-cache.js';
import { generateColumnCommands } from '../../document/ctl-generator.js';
import { isHeldBackDuringWave } from '../../document/ctl-code-tables.js';
import { postToPage } from '../../core/message-bus.js';
import { useService } from '../../core/services.js';
import { AudioMod } from '../playback/audio-module.js';
import { timeToColumn } from '../timeline/timeline-geometry.js';

export const PREVIEW_TICK_MS = 100;
export const PREVIEW_MAX_TICKS = 1000;
export const PREVIEW_BASE_AUDIO_SEC = 5;
export const PREVIEW_ERROR_PREFIX = 'Error previewing wave animation: ';

const errorText = (error) => error?.message ?? String(error);

function sendColumn(col) {
  const commands = generateColumnCommands(col).filter((command) => !isHeldBackDuringWave(command));
  postToPage({
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: { column: col, time: columnTime(col), commands, lightingCommands: [], duringWavePreview: true },
  });
}

/**
 * Starts a preview; answers { stop() }. `onEnd` runs once when the preview ends, however it ends.
 * @param {{ action1: object, action2: object, duration: number, settleSeconds: number, firstCol: number,
 *   extendSeconds: number, onEnd: () => void }} options
 */
export function startWavePreview({ action1, action2, duration, settleSeconds, firstCol, extendSeconds, onEnd }) {
  const columns = State.gridEls[0]?.length ?? 0;
  const withSong = AudioMod.hasSong();
  const timeBefore = AudioMod.getTime();
  const animation = useService('WaveAnimationAPI');
  let ended = false;
  let animating = false;
  let ticks = 0;
  let lastSent = firstCol - 1;
  let tickTimer = null;
  let animationTimer = null;
  let audioTimer = null;

  const stopAnimation = () => {
    if (!animating) return;
    animating = false;
    animation.stopWaveAnimation();
  };
  const finish = (render) => {
    if (ended) return;
    ended = true;
    clearInterval(tickTimer);
    clearTimeout(animationTimer);
    clearTimeout(audioTimer);
    if (withSong) {
      AudioMod.pause();
      AudioMod.setTime(timeBefore);
    }
    stopAnimation();
    if (render) useService('columnRenderer').renderToColumn(firstCol, true);
    onEnd();
  };
  const fail = (error) => {
    console.error(`❌ wave preview failed: ${errorText(error)}`);
    finish(false);
  };

  const tick = () => {
    try {
      ticks += 1;
      const reached = withSong ? timeToColumn(AudioMod.getTime()) : firstCol + ticks;
      const last = Math.min(reached, columns - 1);
      for (let col = lastSent + 1; col <= last; col += 1) sendColumn(col);
      if (last > lastSent) {
        lastSent = last;
        useService('clickDebug').show(last);
        useService('activeWater').show(last);
      }
      if (ticks >= PREVIEW_MAX_TICKS) finish(true);
    } catch (error) {
      fail(error);
    }
  };

  const playback = useService('playback');
  if (playback.isRunning()) playback.stopForSeek();
  try {
    animating = animation.triggerWaveAnimation({ action1, action2, duration, duringWavePreview: true }) === true;
  } catch (error) {
    useService('dialog').alert(`${PREVIEW_ERROR_PREFIX}${errorText(error)}`);
    fail(error);
    return { stop: () => {} };
  }
  if (animating) animationTimer = setTimeout(stopAnimation, (duration + settleSeconds) * 1000);
  try {
    invalidateCaches();
    if (withSong) {
      AudioMod.setTime(columnTime(firstCol));
      AudioMod.play().catch(fail);
    }
    sendColumn(firstCol);
    lastSent = firstCol;
    tickTimer = setInterval(tick, PREVIEW_TICK_MS);
    audioTimer = setTimeout(() => finish(true), (PREVIEW_BASE_AUDIO_SEC + extendSeconds) * 1000);
  } catch (error) {
    fail(error);
  }
  return { stop: () => finish(true) };
}
