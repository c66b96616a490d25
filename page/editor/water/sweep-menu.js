// The sweep controls of a "Speed", "Direction" or "Distance" cell: a menu of the row's values
// ("3 - Andante", "Together", "Long" …), for speeds also "BPM To Tempo". When a selection of
// several columns covers only the "Speed" row, the vocal analysis menu opens instead.
import { selectionBounds } from '../../document/selection-bounds.js';
import { entriesFor, setSweepValue, SPEED_ROW } from '../../document/sweep-controls.js';
import { VOCAL_METHODS } from '../../document/vocal-analysis.js';
import { useService } from '../../core/services.js';
import { openPopupMenu, closePopupMenu } from './popup-menu.js';
import { bpmToTempo } from './bpm-to-tempo.js';
import { interpretVocals } from './vocal-interpretation.js';

export const SWEEP_MENU_ID = 'sweepControlsMenu';
export const VOCAL_MENU_ID = 'vocalInterpretMenu';
export const BPM_TO_TEMPO_LABEL = 'BPM To Tempo';

/** @typedef {import('../../document/cell-record.js').Cell} Cell */

// A selection of more than one column that covers only the "Speed" row.
function speedRowSpan() {
  const bounds = selectionBounds();
  if (bounds === null || bounds.r0 !== SPEED_ROW || bounds.r1 !== SPEED_ROW || bounds.c1 <= bounds.c0) return null;
  return bounds;
}

function openVocalMenu(span, anchor) {
  const run = (method) => () => {
    closePopupMenu();
    useService('showGrid').clearSelection();
    interpretVocals(method, span).catch((error) => console.error(`❌ vocal interpretation failed: ${error?.message ?? error}`));
  };
  const items = Object.entries(VOCAL_METHODS).map(([method, { label, hint }]) => ({ label, hint, value: method, onPick: run(method) }));
  items.push({ label: 'Cancel', value: 'cancel', onPick: closePopupMenu });
  openPopupMenu({ id: VOCAL_MENU_ID, anchor, heading: `Interpret ${span.c1 - span.c0 + 1} columns`, items });
}

/**
 * Opens the sweep controls for a child cell beside `anchor`; answers whether it did.
 * @param {Cell} cell
 * @param {import('./popup-menu.js').Anchor} anchor
 * @returns {boolean}
 */
export function openSweepMenu(cell, anchor) {
  const entries = entriesFor(cell);
  if (entries === null) return false;
  if (cell.row === SPEED_ROW) {
    const span = speedRowSpan();
    if (span !== null) {
      openVocalMenu(span, anchor);
      return true;
    }
  }
  const items = entries.map((entry) => ({
    label: entry.label, value: entry.value,
    onPick: () => {
      closePopupMenu();
      setSweepValue(cell, entry.value);
    },
  }));
  if (cell.row === SPEED_ROW) {
    items.push({
      label: BPM_TO_TEMPO_LABEL, value: 'bpm', className: 'water-menu-bpm',
      onPick: () => {
        closePopupMenu();
        bpmToTempo(cell);
      },
    });
  }
  openPopupMenu({ id: SWEEP_MENU_ID, anchor, items });
  return true;
}
