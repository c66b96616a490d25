// `State`: the editor's single shared record of document, run-time and view state.
import { DEFAULT_DURATION_SEC } from './grid-constants.js';

/**
 * Row-index bookkeeping, reset before every grid build and filled by it.
 * @param {Record<string, any>} state
 */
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
    /** @type {import('./cell-record.js').Cell[][]} row → column → cell */
    gridEls: [],
    hasUnsavedChanges: false,
    // Counts the changes of cells, so that a save knows whether the show changed while it wrote.
    editCount: 0,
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
    activeColorName: null,
    startColor: null,
    endColor: null,
    // Edit mode (false) or marker mode (true); the editor reads the stored mode at start-up.
    markerMode: false,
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
