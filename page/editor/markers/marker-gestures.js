// What the pointer does with markers: a press on a marker drags it along the waveform (a
// release after movement is not a click), Shift+press moves the default colour of new markers
// on, a right-click removes it, and a double-click on the waveform or tick band drops a marker
// at the clicked time. A press on a marker is the marker's, never the start of a loop region;
// a click on it without movement seeks there like any click in the band.
import { State } from '../../document/state.js';
import {
  cycleDefaultColour, createAt, markerById, markerElement, markerIdOf, moveMarker, pinMarker, removeMarker,
} from './marker-band.js';
import { draggedLeft, markerLeft, timeFromBand, timeOfLeft } from './marker-geometry.js';

const element = (id) => document.getElementById(id);

// The click the browser sends after a drag's release is swallowed; if none comes, the trap is
// gone by the next task.
function swallowNextClick() {
  const swallow = (event) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => window.removeEventListener('click', swallow, { capture: true }), 0);
}

function startDrag(id, event) {
  const band = element('waveBand');
  const line = markerElement(id);
  const marker = markerById(id);
  if (!band || !line || marker === null) return;
  const startX = event.clientX;
  const startScroll = band.scrollLeft;
  const startLeft = markerLeft(marker.time);
  let left = startLeft;
  let moved = false;
  let pointerDx = 0;
  const follow = () => {
    left = draggedLeft(startLeft, pointerDx, band.scrollLeft - startScroll, State.durationSec);
    line.style.left = `${left}px`;
  };
  const onMove = (moveEvent) => {
    pointerDx = moveEvent.clientX - startX;
    if (pointerDx !== 0) moved = true;
    follow();
  };
  const onScroll = () => {
    if (band.scrollLeft !== startScroll) moved = true;
    follow();
  };
  const onRelease = () => {
    document.removeEventListener('pointermove', onMove);
    document.removeEventListener('pointerup', onRelease);
    document.removeEventListener('pointercancel', onRelease);
    band.removeEventListener('scroll', onScroll);
    line.classList.remove('dragging');
    pinMarker(null);
    if (!moved) return;
    moveMarker(id, timeOfLeft(left));
    swallowNextClick();
  };
  line.classList.add('dragging');
  pinMarker(id);
  document.addEventListener('pointermove', onMove);
  document.addEventListener('pointerup', onRelease);
  document.addEventListener('pointercancel', onRelease);
  band.addEventListener('scroll', onScroll, { passive: true });
}

function onPointerDown(event) {
  const id = markerIdOf(event.target);
  if (id === null || event.button !== 0) return;
  // The press is the marker's: no loop region starts under it.
  event.stopPropagation();
  event.preventDefault();
  if (event.shiftKey) cycleDefaultColour();
  else startDrag(id, event);
}

function onContextMenu(event) {
  const id = markerIdOf(event.target);
  if (id === null) return;
  event.preventDefault();
  event.stopPropagation();
  removeMarker(id);
}

// The time of the first click of a double-click: that click's seek may scroll the band (from
// 2 s on), so the second click would find another time under the same pointer.
let firstClickTime = null;

const pointerTime = (event) => {
  const band = event.currentTarget;
  return timeFromBand(band, event.clientX - band.getBoundingClientRect().left);
};

function onClickBeforeSeek(event) {
  if (event.detail <= 1) firstClickTime = pointerTime(event);
}

function onDoubleClick(event) {
  createAt(firstClickTime ?? pointerTime(event));
  firstClickTime = null;
}

let enabled = false;

// Installs the marker gestures on the bands; once.
export function enableDrag() {
  if (enabled) return;
  enabled = true;
  const strip = element('waveInner');
  strip.addEventListener('pointerdown', onPointerDown);
  strip.addEventListener('contextmenu', onContextMenu);
  for (const id of ['waveBand', 'markerBand']) {
    element(id).addEventListener('click', onClickBeforeSeek, { capture: true });
    element(id).addEventListener('dblclick', onDoubleClick);
  }
}
