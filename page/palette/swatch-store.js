// The user slots in the settings store. Three keys are written together: "palette.swatches.v5"
// (one entry per swatch, "#RRGGBB" or null for a blank, a gradient swatch giving its start
// colour), "palette.swatches.v4" (the same without "#", kept for older readers) and
// "palette.gradients.v1" (swatch index → { start, end } without "#", removed when there is no
// gradient swatch). Restoring fills only the user slots; the locked colours always come from
// the table.
import { readSetting, removeSetting, writeSetting } from '../core/settings.js';
import {
  BLANK_SLOT, LOCKED_SWATCHES, SWATCH_COUNT, gradientSlot, isLockedIndex, solidSlot, swatchColour,
} from './swatch-table.js';

export const SWATCH_KEYS = Object.freeze({
  v5: 'palette.swatches.v5',
  v4: 'palette.swatches.v4',
  gradients: 'palette.gradients.v1',
});

const withoutHash = (hex) => hex.slice(1);

/**
 * The three stored values of a swatch grid; `gradients` is null when no swatch is a gradient.
 * @param {any[]} slots the 72 swatches
 * @returns {{ v5: (string | null)[], v4: (string | null)[], gradients: Record<string, { start: string, end: string }> | null }}
 */
export function serialiseSwatches(slots) {
  const v5 = slots.map((slot) => swatchColour(slot));
  const gradients = {};
  slots.forEach((slot, index) => {
    if (slot.kind === 'gradient') gradients[String(index)] = { start: withoutHash(slot.start), end: withoutHash(slot.end) };
  });
  return {
    v5,
    v4: v5.map((hex) => (hex === null ? null : withoutHash(hex))),
    gradients: Object.keys(gradients).length > 0 ? gradients : null,
  };
}

const isRecord = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * The 72 swatches rebuilt from stored values: the v5 list, else the v4 list ("#" added), with
 * the gradients object. Entries 0–15 are ignored (the locked colours stay); a null or unreadable
 * entry leaves its slot blank.
 * @param {{ v5?: unknown, v4?: unknown, gradients?: unknown }} stored
 * @returns {any[]}
 */
export function swatchesFromStored({ v5, v4, gradients }) {
  const list = Array.isArray(v5) ? v5 : Array.isArray(v4) ? v4 : [];
  const gradientOf = isRecord(gradients) ? gradients : {};
  return Array.from({ length: SWATCH_COUNT }, (_, index) => {
    if (isLockedIndex(index)) return LOCKED_SWATCHES[index];
    const entry = list[index];
    if (entry === null || entry === undefined) return BLANK_SLOT;
    const gradient = Object.hasOwn(gradientOf, String(index)) ? gradientOf[String(index)] : null;
    if (isRecord(gradient)) {
      const slot = gradientSlot(gradient.start, gradient.end);
      if (slot !== null) return slot;
    }
    return solidSlot(entry) ?? BLANK_SLOT;
  });
}

/**
 * The swatches kept in the settings store; a fresh grid when nothing readable is stored.
 * @returns {any[]}
 */
export function readStoredSwatches() {
  return swatchesFromStored({
    v5: readSetting(SWATCH_KEYS.v5),
    v4: readSetting(SWATCH_KEYS.v4),
    gradients: readSetting(SWATCH_KEYS.gradients),
  });
}

/**
 * Writes the three keys for the given swatches. A store that refuses a write is left as it is:
 * the swatches on screen stay right for this run.
 * @param {any[]} slots
 */
export function writeSwatches(slots) {
  const { v5, v4, gradients } = serialiseSwatches(slots);
  writeSetting(SWATCH_KEYS.v5, v5);
  writeSetting(SWATCH_KEYS.v4, v4);
  if (gradients === null) removeSetting(SWATCH_KEYS.gradients);
  else writeSetting(SWATCH_KEYS.gradients, gradients);
}
