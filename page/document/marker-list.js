// The timeline markers of a show: moments of the song, each a time in seconds (≥ 0) and a
// kind. Hand markers are green, yellow or red (the default colour of new ones is a setting);
// the beat detection places beat markers ("orange") and the lyrics method lyric markers
// ("lrc"), which carry their lyric. The list is kept in time order, which is also the order
// the fountain file lists them in. Pure: no DOM.
import { fmt } from './time-text.js';

export const MARKER_KIND = Object.freeze({
  GREEN: 'green', YELLOW: 'yellow', RED: 'red', BEAT: 'orange', LYRIC: 'lrc',
});

// Which markers a detection run or "Clear Markers" treats as one family.
export const MARKER_FAMILY = Object.freeze({ HAND: 'hand', BEAT: 'beat', LYRIC: 'lyric' });

// Stored kind → family and colour. A kind this table does not know (a file written by hand)
// is kept as it is and drawn as a green hand marker.
export const MARKER_KINDS = Object.freeze({
  green: Object.freeze({ family: MARKER_FAMILY.HAND, colour: '#29f27a' }),
  yellow: Object.freeze({ family: MARKER_FAMILY.HAND, colour: '#FFD700' }),
  red: Object.freeze({ family: MARKER_FAMILY.HAND, colour: '#ff3b3b' }),
  orange: Object.freeze({ family: MARKER_FAMILY.BEAT, colour: '#FF8C00' }),
  lrc: Object.freeze({ family: MARKER_FAMILY.LYRIC, colour: '#29f27a' }),
});

// The default colour of new hand markers, and the order Shift+press on a marker walks it.
export const DEFAULT_COLOUR_CYCLE = Object.freeze([MARKER_KIND.GREEN, MARKER_KIND.YELLOW, MARKER_KIND.RED]);

/**
 * The default colour a stored setting stands for: green, yellow or red; anything else is green.
 * @param {unknown} stored
 * @returns {string}
 */
export function defaultColourOf(stored) {
  return /** @type {readonly unknown[]} */ (DEFAULT_COLOUR_CYCLE).includes(stored) ? String(stored) : MARKER_KIND.GREEN;
}

/**
 * The default colour after `colour`: green → yellow → red → green.
 * @param {unknown} colour
 * @returns {string}
 */
export function nextDefaultColour(colour) {
  const at = /** @type {readonly string[]} */ (DEFAULT_COLOUR_CYCLE).indexOf(defaultColourOf(colour));
  return DEFAULT_COLOUR_CYCLE[(at + 1) % DEFAULT_COLOUR_CYCLE.length];
}

/**
 * The family of a stored kind (an unknown kind is a hand marker).
 * @param {string} type
 * @returns {string}
 */
export function familyOf(type) {
  return Object.hasOwn(MARKER_KINDS, type) ? MARKER_KINDS[type].family : MARKER_FAMILY.HAND;
}

/**
 * @typedef {{ id: number, time: number, type: string, bpm?: number, text?: string, hidden?: boolean }} Marker
 */

/**
 * A marker's tooltip: "Marker @ 0:01.5", "Beat @ 0:01.5 (120 BPM)", "Lyric @ 0:01.5: Hello".
 * A beat or lyric marker read from a file has no tempo or text, and its tooltip none either.
 * @param {{ time: number, type: string, bpm?: number, text?: string }} marker
 * @returns {string}
 */
export function markerTitle({ time, type, bpm, text }) {
  const at = fmt(time);
  const family = familyOf(type);
  if (family === MARKER_FAMILY.BEAT) return Number.isFinite(bpm) ? `Beat @ ${at} (${bpm} BPM)` : `Beat @ ${at}`;
  if (family === MARKER_FAMILY.LYRIC) return typeof text === 'string' ? `Lyric @ ${at}: ${text}` : `Lyric @ ${at}`;
  return `Marker @ ${at}`;
}

// Times closer than this count as the same moment for previous/next.
export const SAME_MOMENT_SEC = 0.000001;

const cleanTime = (time) => (Number.isFinite(time) ? Math.max(0, time) : 0);

/**
 * A marker list. Markers keep an id for the view; `list()` answers copies in time order.
 */
export function createMarkerList() {
  /** @type {Marker[]} */
  let markers = [];
  let nextId = 1;

  // Index after every marker at or before `time`, so equal times keep their order of arrival.
  const insertionIndex = (time) => {
    let low = 0;
    let high = markers.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (markers[middle].time <= time) low = middle + 1;
      else high = middle;
    }
    return low;
  };

  /** @param {{ time: number, type?: string, bpm?: number, text?: string }} entry */
  const made = ({ time, type, bpm, text }) => {
    /** @type {Marker} */
    const marker = { id: nextId, time: cleanTime(time), type: typeof type === 'string' ? type : MARKER_KIND.GREEN };
    nextId += 1;
    if (Number.isFinite(bpm)) marker.bpm = bpm;
    if (typeof text === 'string') marker.text = text;
    return marker;
  };

  const list = {
    /**
     * Copies of the markers in time order.
     * @returns {Marker[]}
     */
    list: () => markers.map((marker) => ({ ...marker })),
    /** @returns {number} */
    count: () => markers.length,
    /**
     * Copies of the markers from time `from` to time `to` (both included), in time order.
     * @param {number} from
     * @param {number} to
     * @returns {Marker[]}
     */
    between(from, to) {
      let low = 0;
      let high = markers.length;
      while (low < high) {
        const middle = (low + high) >>> 1;
        if (markers[middle].time < from) low = middle + 1;
        else high = middle;
      }
      const found = [];
      for (let i = low; i < markers.length && markers[i].time <= to; i += 1) found.push({ ...markers[i] });
      return found;
    },
    /**
     * @param {number} id
     * @returns {Marker | null}
     */
    get: (id) => {
      const marker = markers.find((m) => m.id === id);
      return marker === undefined ? null : { ...marker };
    },
    /**
     * Adds a marker and answers a copy of it (with its id).
     * @param {{ time: number, type?: string, bpm?: number, text?: string }} entry
     * @returns {Marker}
     */
    add(entry) {
      const marker = made({ type: MARKER_KIND.GREEN, ...entry });
      markers.splice(insertionIndex(marker.time), 0, marker);
      return { ...marker };
    },
    /**
     * Adds many markers at once (one sort instead of one insertion each).
     * @param {{ time: number, type?: string, bpm?: number, text?: string }[]} entries
     * @returns {number} how many were added
     */
    addMany(entries) {
      const added = entries.map((entry) => made({ type: MARKER_KIND.GREEN, ...entry }));
      markers = markers.concat(added);
      markers.sort((a, b) => a.time - b.time || a.id - b.id);
      return added.length;
    },
    /**
     * Removes one marker; answers whether it was there.
     * @param {number} id
     * @returns {boolean}
     */
    remove(id) {
      const at = markers.findIndex((m) => m.id === id);
      if (at < 0) return false;
      markers.splice(at, 1);
      return true;
    },
    /**
     * Moves a marker to a new time (never below 0); answers a copy, or null when unknown.
     * @param {number} id
     * @param {number} time
     * @returns {Marker | null}
     */
    move(id, time) {
      const at = markers.findIndex((m) => m.id === id);
      if (at < 0) return null;
      const [marker] = markers.splice(at, 1);
      marker.time = cleanTime(time);
      markers.splice(insertionIndex(marker.time), 0, marker);
      return { ...marker };
    },
    /**
     * Removes every marker of the given families; answers how many went.
     * @param {string[]} families
     * @returns {number}
     */
    removeFamilies(families) {
      const before = markers.length;
      markers = markers.filter((m) => !families.includes(familyOf(m.type)));
      return before - markers.length;
    },
    /**
     * Replaces every marker with the given ones (a loaded file: { time, type }).
     * @param {{ time: number, type?: string, bpm?: number, text?: string }[]} entries
     */
    replace(entries) {
      markers = [];
      list.addMany(entries);
    },
    /**
     * Previous (direction −1) or next (+1) marker time from t, or null when there is none.
     * @param {number} t
     * @param {number} direction
     * @returns {number | null}
     */
    nearestPrevNext(t, direction) {
      if (direction < 0) {
        for (let i = markers.length - 1; i >= 0; i -= 1) if (markers[i].time < t - SAME_MOMENT_SEC) return markers[i].time;
        return null;
      }
      for (const marker of markers) if (marker.time > t + SAME_MOMENT_SEC) return marker.time;
      return null;
    },
    /**
     * Shift+B: hides every beat and lyric marker, or shows them all again when the first of
     * them is hidden. Answers whether they are hidden now (false when there are none).
     * @returns {boolean}
     */
    toggleDetectedHidden() {
      const detected = markers.filter((m) => familyOf(m.type) !== MARKER_FAMILY.HAND);
      if (detected.length === 0) return false;
      const hide = detected[0].hidden !== true;
      for (const marker of detected) marker.hidden = hide;
      return hide;
    },
  };
  return list;
}
