// `State`: the editor's single shared record of document, run-time and view state.
import { DEFAULT_DURATION_SEC } from './grid-constants.js';
import { publishPageWide } from '../frame/page-wide.js';

export const MARKER_MODE_KEY = 'markerMode';

// Marker mode only when the stored text is exactly "true"; anything else, or a failing
// read, means edit mode. The store is looked up inside the guard: where storage is denied,
// merely reading `localStorage` throws.
export function readStoredMarkerMode(getStorage = () => globalThis.localStorage) {
  try {
    return getStorage()?.getItem(MARKER_MODE_KEY) === 'true';
  } catch {
    return false;
  }
}

// Row-index bookkeeping, reset before every grid build and filled by it.
export function resetRowBookkeeping(state) {
  state.waterHeaderRowIndex = -1;
  state.waterRowSet = new Set();
  state.sweepRowIdx = { group: -1, Speed: -1, Direction: -1, Distance: -1 };
  state.peacockLightsRowIdx = { parent: -1, children: [] };
  state.maxRowIndex = -1;
  state.restFountainRowIndex = -1;
  state.fireworksSyncRowIndex = -1;
}

function createState() {
  const state = {
    // The document.
    durationSec: DEFAULT_DURATION_SEC,
    totalCols: 0,
    gridEls: [],
    hasUnsavedChanges: false,
    hasColumn0Data: false,
    isImportingFountain: false,
    lastEditedColumn: 0,
    // Run-time and view state, never stored.
    isPlaying: false,
    rAF: null,
    selection: { active: false, start: null, end: null },
    clip: null,
    rangeSelection: { active: false, mode: 'copy', step: 'start', startCol: null, endCol: null, copiedData: null },
    sequenceReadyToPaste: false,
    activeColor: null,
    startColor: null,
    endColor: null,
    markerMode: readStoredMarkerMode(),
    markerStartTime: null,
    lightHelperActive: false,
    eyedropperActive: false,
    activeWaterRow: null,
    recoveryAutoSaveInterval: null,
  };
  resetRowBookkeeping(state);
  return state;
}

export const State = createState();

publishPageWide({ State });
