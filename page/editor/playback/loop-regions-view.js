// Loop regions on the waveform band: Shift+drag draws one (at most 30 s to the right), L
// switches looping on and off. The box is drawn under the markers and ignores the pointer.
import { WF_OFFSET, timeToX } from '../timeline/timeline-geometry.js';
import { PX_PER_SEC } from '../../document/grid-constants.js';
import { AudioMod } from './audio-module.js';
import { LoopState, isPlaybackRunning, pausePlayback, startPlayback } from './playback.js';
import { bandPointerTime } from './seek-times.js';
import { dragEndTime, loopBounds } from './loop-regions.js';

const element = (id) => document.getElementById(id);

function pointerTime(event) {
  const band = element('waveBand');
  const x = event.clientX - band.getBoundingClientRect().left;
  return bandPointerTime(band.scrollLeft, x, WF_OFFSET, PX_PER_SEC);
}

function regionBox() {
  if (LoopState.selection === null) {
    const box = document.createElement('div');
    box.className = 'loop-region';
    const inner = element('waveInner');
    inner.insertBefore(box, element('wave').nextSibling);
    LoopState.selection = box;
  }
  return LoopState.selection;
}

function drawRegion() {
  const box = regionBox();
  const start = Math.min(LoopState.startTime, LoopState.endTime);
  const end = Math.max(LoopState.startTime, LoopState.endTime);
  box.style.left = `${WF_OFFSET + timeToX(start)}px`;
  box.style.width = `${timeToX(end) - timeToX(start)}px`;
  box.hidden = false;
}

// A region narrower than one column is dropped when the drag ends.
function dropRegion() {
  LoopState.startTime = null;
  LoopState.endTime = null;
  LoopState.active = false;
  if (LoopState.selection) LoopState.selection.hidden = true;
}

function onPointerDown(event) {
  if (!event.shiftKey || event.button !== 0) return;
  event.preventDefault();
  const t = pointerTime(event);
  LoopState.selecting = true;
  LoopState.active = false;
  LoopState.startTime = t;
  LoopState.endTime = t;
  drawRegion();
  const move = (moveEvent) => {
    LoopState.endTime = dragEndTime(LoopState.startTime, pointerTime(moveEvent));
    drawRegion();
  };
  const release = () => {
    document.removeEventListener('pointermove', move);
    document.removeEventListener('pointerup', release);
    if (loopBounds(LoopState) === null) dropRegion();
    // The click that completes the drag still seeks; it comes after this.
    setTimeout(() => { LoopState.selecting = false; }, 0);
  };
  document.addEventListener('pointermove', move);
  document.addEventListener('pointerup', release);
}

// L: with a region, switches looping on (jumping to the region's start and starting playback
// when stopped) or off (pausing a running playback). Without a region it does nothing.
export function toggleLoop() {
  const bounds = loopBounds(LoopState);
  if (bounds === null) return;
  if (!LoopState.active) {
    LoopState.active = true;
    AudioMod.setTime(bounds.start);
    if (!isPlaybackRunning()) startPlayback();
  } else {
    LoopState.active = false;
    if (isPlaybackRunning()) pausePlayback();
  }
}

export function installLoopRegions() {
  element('waveBand').addEventListener('pointerdown', onPointerDown);
}

export function isLoopDragging() {
  return LoopState.selecting;
}
