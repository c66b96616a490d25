// The markers on the waveform band: the show's marker list (document/marker-list.js) and its
// drawing, one 4 px line per marker in the band's strip, above the loop region and under the
// playhead. This module is the `markers` service: the fountain file reads and replaces the
// list through it, the transport asks it for the previous and next marker, and the beat
// detection places and clears its markers through it. The gestures are in marker-gestures.js.
import { State } from '../../document/state.js';
import {
  MARKER_KINDS, MARKER_KIND, createMarkerList, defaultColourOf, familyOf, markerTitle, nextDefaultColour,
} from '../../document/marker-list.js';
import { readSetting, writeSetting } from '../../core/settings.js';
import { markerLeft, timeFromBand } from './marker-geometry.js';

export const DEFAULT_COLOUR_KEY = 'markerDefaultColor';
export const MARKER_CLASS = 'marker';

const markers = createMarkerList();
/** @type {Map<number, HTMLElement>} */
const elements = new Map();

const strip = () => document.getElementById('waveInner');

// The look of a kind: its own class, or a green hand marker's for a kind the table does not know.
const kindClass = (type) => `marker-${Object.hasOwn(MARKER_KINDS, type) ? type : MARKER_KIND.GREEN}`;

function dress(element, marker) {
  element.className = `${MARKER_CLASS} ${kindClass(marker.type)}`;
  element.classList.toggle('marker-hidden', marker.hidden === true);
  element.dataset.markerId = String(marker.id);
  element.dataset.time = String(marker.time);
  element.dataset.family = familyOf(marker.type);
  element.style.left = `${markerLeft(marker.time)}px`;
  element.title = markerTitle(marker);
}

function elementOf(marker) {
  const element = document.createElement('div');
  dress(element, marker);
  elements.set(marker.id, element);
  return element;
}

// Markers go before the playhead, so they stand above the loop region and under the playhead.
function insert(nodes) {
  const inner = strip();
  if (inner === null) return;
  inner.insertBefore(nodes, document.getElementById('phWave'));
}

// Draws every marker anew (after a whole-list change).
function redrawAll() {
  for (const element of elements.values()) element.remove();
  elements.clear();
  const fragment = document.createDocumentFragment();
  for (const marker of markers.list()) fragment.append(elementOf(marker));
  insert(fragment);
}

const changed = () => { State.hasUnsavedChanges = true; };

/**
 * The default colour of new hand markers ("markerDefaultColor"; anything but green, yellow or
 * red is green).
 * @returns {string}
 */
export const defaultColour = () => defaultColourOf(readSetting(DEFAULT_COLOUR_KEY));

/**
 * Shift+press on a marker: the default colour moves on, green → yellow → red → green.
 * @returns {string} the new default colour
 */
export function cycleDefaultColour() {
  const next = nextDefaultColour(defaultColour());
  writeSetting(DEFAULT_COLOUR_KEY, next);
  return next;
}

/**
 * Adds a hand marker of the default colour at time t; answers it.
 * @param {number} t
 */
export function createAt(t) {
  const marker = markers.add({ time: Number.isFinite(t) ? t : 0, type: defaultColour() });
  insert(elementOf(marker));
  changed();
  return marker;
}

/**
 * Moves a marker to time t (a drag ends); its line and tooltip follow.
 * @param {number} id
 * @param {number} t
 */
export function moveMarker(id, t) {
  const marker = markers.move(id, t);
  if (marker === null) return null;
  const element = elements.get(id);
  if (element) dress(element, marker);
  changed();
  return marker;
}

/**
 * Removes a marker (right-click).
 * @param {number} id
 * @returns {boolean}
 */
export function removeMarker(id) {
  if (!markers.remove(id)) return false;
  elements.get(id)?.remove();
  elements.delete(id);
  changed();
  return true;
}

/**
 * Shift+B: hides the beat and lyric markers, or shows them again when the first is hidden.
 * @returns {boolean} whether they are hidden now
 */
export function toggleDetectedMarkers() {
  const hidden = markers.toggleDetectedHidden();
  for (const marker of markers.list()) elements.get(marker.id)?.classList.toggle('marker-hidden', marker.hidden === true);
  return hidden;
}

/**
 * The id of the marker an element stands for, or null.
 * @param {EventTarget | null} target
 * @returns {number | null}
 */
export function markerIdOf(target) {
  const element = target instanceof Element ? target.closest(`.${MARKER_CLASS}`) : null;
  return element === null ? null : Number(element.getAttribute('data-marker-id'));
}

/**
 * @param {number} id
 * @returns {HTMLElement | undefined}
 */
export const markerElement = (id) => elements.get(id);

/**
 * @param {number} id
 */
export const markerById = (id) => markers.get(id);

// The `markers` service.
export const MarkerBand = Object.freeze({
  list: () => markers.list(),
  /** @param {{ time: number, type?: string }[]} entries */
  replace(entries) {
    markers.replace(entries);
    redrawAll();
  },
  /** @param {{ time: number, type?: string, bpm?: number, text?: string }[]} entries */
  addMany(entries) {
    const count = markers.addMany(entries);
    redrawAll();
    return count;
  },
  /** @param {string[]} families */
  removeFamilies(families) {
    const count = markers.removeFamilies(families);
    if (count > 0) redrawAll();
    return count;
  },
  clear() {
    markers.replace([]);
    redrawAll();
  },
  nearestPrevNext: (t, direction) => markers.nearestPrevNext(t, direction),
  createAt,
  timeFromBand,
  toggleDetectedMarkers,
});
