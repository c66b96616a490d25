// The fireworks zone and how F marks it: the first press sets the start, the second the end
// (only after the start), then the zone is complete until it is reset. Each step answers the
// new zone and the status text to show; `zoneView` answers what the toolbar shows for a zone.
// Pure.
import { fmt } from '../document/time-text.js';

/** @typedef {{ step: 0 | 1 | 2, start: number | null, end: number | null }} Zone */

/** @type {Readonly<Zone>} */
export const EMPTY_ZONE = Object.freeze({ step: 0, start: null, end: null });

export const NO_ZONE_TEXT = 'No zone defined';
export const MARK_START_TEXT = '[ Mark START';
export const MARK_END_TEXT = 'Mark END ]';
export const START_SET_TEXT = '✓ START set';
export const END_SET_TEXT = '✓ END set';
export const END_BEFORE_START_STATUS = '⚠ End time must be after start. Seek forward and press F again.';
export const ZONE_RESET_STATUS = 'Zone reset. Press F to mark the START.';

/**
 * The zone after F at play time t, and the status to show (null: nothing changes).
 * @param {Zone} zone
 * @param {number} t
 * @returns {{ zone: Zone, status: string | null }}
 */
export function placeMarker(zone, t) {
  if (zone.step === 0) {
    return {
      zone: { step: 1, start: t, end: null },
      status: `START marked at ${fmt(t)}. Press F at the END of fireworks.`,
    };
  }
  if (zone.step === 1) {
    if (t <= zone.start) return { zone, status: END_BEFORE_START_STATUS };
    return {
      zone: { step: 2, start: zone.start, end: t },
      status: `Zone defined (${fmt(t - zone.start)}). Click 💾 Save .fountain to continue.`,
    };
  }
  return { zone, status: null };
}

/**
 * What the toolbar shows for a zone: the zone text, the mark buttons' labels, and whether
 * Reset Zone and Save can be used.
 * @param {Zone} zone
 */
export function zoneView({ step, start, end }) {
  let text = NO_ZONE_TEXT;
  if (step === 1) text = `START: ${fmt(start)} — now mark END`;
  if (step === 2) text = `Zone: ${fmt(start)} → ${fmt(end)} (${fmt(end - start)})`;
  return {
    text,
    startLabel: step >= 1 ? START_SET_TEXT : MARK_START_TEXT,
    endLabel: step === 2 ? END_SET_TEXT : MARK_END_TEXT,
    canReset: step >= 1,
    canSave: step === 2,
  };
}
