// The markers on the waveform band: the show's marker list (document/marker-list.js) and its
// drawing, one 4 px line per marker in the band's strip, above the loop region and under the
// playhead. Only the markers near the part of the band in sight are drawn, and the drawing
// follows the band as it scrolls: an hour of beats is thousands of markers, and building them
// all at once would hold the page. This module is the `markers` service: the fountain file reads and replaces the
// list through it, the transport asks it for the previous and next marker, and the beat
// detection places and clears its markers through it. The gestures are in marker-gestures.js.
import { State } from '../../document/state.js';
import {
  MARKER_KINDS, MARKER_KIND, createMarkerList, defaultColourOf, familyOf, markerTitle, nextDefaultColour,
} from '../../document/marker-list.js';
import { readSetting, writeSetting } from '../../core/settings.js';
import { markerLeft, timeFromBand, timeOfLeft } from './marker-geometry.js';

export const DEFAULT_COLOUR_KEY = 'markerDefaultColor';
export const MARKER_CLASS = 'marker';

const markers = createMarkerList();
// The drawn markers: id → line.
/** @type {Map<number, HTMLElement>} */
const elements = new Map();
// A marker being dragged stays drawn wherever the band scrolls.
let pinnedId = null;

const strip = () => document.getElementById('waveInner');
const band = () => document.getElementById('waveBand');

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

// The times whose markers are drawn: the band in sight and one band width on either side.
function drawnSpan() {
  const wave = band();
  if (wave === null) return { from: 0, to: Infinity };
  const margin = Math.max(400, wave.clientWidth);
  return { from: timeOfLeft(wave.scrollLeft - margin), to: timeOfLeft(wave.scrollLeft + wave.clientWidth + margin) };
}

// Draws the markers near the view, reusing the lines already there, and takes away the others.
function draw() {
  const inner = strip();
  if (inner === null) return;
  const { from, to } = drawnSpan();
  const shown = new Set();
  const fragment = document.createDocumentFragment();
  for (const marker of markers.between(from, to)) {
    shown.add(marker.id);
    const existing = elements.get(marker.id);
    if (existing) {
      if (marker.id !== pinnedId) dress(existing, marker);
      continue;
    }
    const element = document.createElement('div');
    dress(element, marker);
    elements.set(marker.id, element);
    fragment.append(element);
  }
  for (const [id, element] of elements) {
    if (shown.has(id) || (id === pinnedId && markers.get(id) !== null)) continue;
    element.remove();
    elements.delete(id);
  }
  // Markers go before the playhead, so they stand above the loop region and under the playhead.
  if (fragment.childNodes.length > 0) inner.insertBefore(fragment, document.getElementById('phWave'));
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
  draw();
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
  draw();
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
  draw();
  changed();
  return true;
}

/**
 * Shift+B: hides the beat and lyric markers, or shows them again when the first is hidden.
 * @returns {boolean} whether they are hidden now
 */
export function toggleDetectedMarkers() {
  const hidden = markers.toggleDetectedHidden();
  draw();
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
 * Keeps a marker's line drawn (and where the pointer puts it) while it is dragged; null ends it.
 * @param {number | null} id
 */
export function pinMarker(id) {
  pinnedId = id;
  if (id === null) draw();
}

let following = false;

/** Redraws the markers near the view as the band scrolls or changes width; once. */
export function followBandScroll() {
  if (following || band() === null) return;
  following = true;
  band().addEventListener('scroll', draw, { passive: true });
  new ResizeObserver(draw).observe(band());
}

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
    draw();
  },
  /** @param {{ time: number, type?: string, bpm?: number, text?: string }[]} entries */
  addMany(entries) {
    const count = markers.addMany(entries);
    draw();
    return count;
  },
  /** @param {string[]} families */
  removeFamilies(families) {
    const count = markers.removeFamilies(families);
    if (count > 0) draw();
    return count;
  },
  clear() {
    markers.replace([]);
    draw();
  },
  nearestPrevNext: (t, direction) => markers.nearestPrevNext(t, direction),
  createAt,
  timeFromBand,
  toggleDetectedMarkers,
});
