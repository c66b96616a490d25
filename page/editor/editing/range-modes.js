// The range modes: copy, export and paste of whole columns by clicks on the WATER header row
// ("timeline clicks"), and import from a range file, each with its messages in the status box
// and the chosen columns highlighted by one band over the grid. Escape cancels any mode.
import { State } from '../../document/state.js';
import { copyRange } from '../../document/clipboard-items.js';
import { pasteRange, rangePastePreview, rangePasteQuestion, rangeWidth } from '../../document/clipboard-paste.js';
import { useService } from '../../core/services.js';
import { createColumnBand } from './column-bands.js';
import { readRangeFileFromUser, writeRangeFile } from './range-file-io.js';

export const STATUS_BOX_ID = 'rangeStatusBox';
export const NO_RANGE_DATA_MESSAGE = 'No range data to paste. Please copy a range first.';
// How long the last message stays before a mode ends by itself.
export const COPIED_END_MS = 2000;
export const EXPORT_END_MS = 300;
export const PASTED_END_MS = 1500;

// Each mode's messages.
const TEXTS = {
  copy: {
    start: 'Range Copy Mode: Click timeline to select start column',
    first: (a) => `Start: Column ${a}. Click timeline to select end column.`,
    done: (w) => `Copied ${w} column(s). Use Paste Range to paste.`,
  },
  export: {
    start: 'Range Export: Click timeline to select start column.',
    first: (a) => `Export Start: Column ${a}. Click timeline to select end column.`,
    done: (w) => `Exporting ${w} column(s)...`,
  },
  paste: {
    start: (w) => `Range Paste Mode: Click timeline to paste ${w} column(s). Press Escape to cancel.`,
    done: 'Range pasted successfully!',
  },
};

const highlight = createColumnBand('range-highlight');
let endTimer = null;
let ending = false;
let asking = false;

function statusBox() {
  let box = document.getElementById(STATUS_BOX_ID);
  if (box === null) {
    box = document.createElement('div');
    box.id = STATUS_BOX_ID;
    box.hidden = true;
    document.body.appendChild(box);
  }
  return box;
}

function showStatus(text) {
  const box = statusBox();
  box.textContent = text;
  box.hidden = false;
}

function endLater(ms, then) {
  ending = true;
  clearTimeout(endTimer);
  endTimer = setTimeout(() => {
    cancelRangeMode();
    then?.();
  }, ms);
}

function enterMode(mode, text) {
  clearTimeout(endTimer);
  ending = false;
  State.rangeSelection = { ...State.rangeSelection, active: true, mode, step: 'start', startCol: null, endCol: null };
  highlight.hide();
  showStatus(text);
}

/** Ends any range mode: its highlight and status go; the copied range stays. */
export function cancelRangeMode() {
  clearTimeout(endTimer);
  endTimer = null;
  ending = false;
  State.rangeSelection = { ...State.rangeSelection, active: false, step: 'start', startCol: null, endCol: null };
  highlight.hide();
  const box = document.getElementById(STATUS_BOX_ID);
  if (box !== null) box.hidden = true;
}

export function startRangeCopyMode() {
  enterMode('copy', TEXTS.copy.start);
}

export function startRangeExportMode() {
  enterMode('export', TEXTS.export.start);
}

/**
 * Starts pasting the copied range; refused without one.
 * @returns {boolean}
 */
export function startRangePasteMode() {
  const record = State.rangeSelection.copiedData;
  if (record === null || !Array.isArray(record?.cells) || record.cells.length === 0) {
    useService('dialog').alert(NO_RANGE_DATA_MESSAGE);
    return false;
  }
  enterMode('paste', TEXTS.paste.start(rangeWidth(record)));
  return true;
}

/**
 * Reads a range file; a valid one becomes the copied range and its paste mode starts.
 * @returns {Promise<boolean>}
 */
export async function startRangeImportMode() {
  const record = await readRangeFileFromUser();
  if (record === null) return false;
  State.rangeSelection = { ...State.rangeSelection, copiedData: record };
  return startRangePasteMode();
}

// The second click of copy and export: the range is copied from the columns between the clicks.
function finishCopy(mode, col) {
  const selection = State.rangeSelection;
  const first = selection.startCol;
  selection.endCol = col;
  highlight.show(first, col);
  const record = copyRange(first, col);
  selection.copiedData = record;
  const width = Math.abs(col - first) + 1;
  showStatus(TEXTS[mode].done(width));
  if (mode === 'copy') endLater(COPIED_END_MS);
  else {
    endLater(EXPORT_END_MS, () => {
      writeRangeFile(record).catch((error) => console.error(`❌ range export failed: ${error?.message ?? error}`));
    });
  }
}

async function previewPaste(col) {
  const record = State.rangeSelection.copiedData;
  const dialog = useService('dialog');
  const preview = rangePastePreview(record, col);
  if (!preview.fits) {
    dialog.alert(`Cannot paste range: would extend beyond column ${preview.lastColumn}`);
    return;
  }
  highlight.show(col, col + preview.width - 1);
  asking = true;
  let ok;
  try {
    ok = await dialog.confirm(rangePasteQuestion(preview));
  } finally {
    asking = false;
  }
  if (!ok || !State.rangeSelection.active) {
    highlight.hide();
    return;
  }
  if (pasteRange(record, col).changed) {
    showStatus(TEXTS.paste.done);
    endLater(PASTED_END_MS);
  } else {
    highlight.hide();
  }
}

/**
 * A timeline click at `col` while a range mode runs.
 * @param {number} col
 */
export function rangeClick(col) {
  const selection = State.rangeSelection;
  if (!selection.active || ending || asking) return;
  if (selection.mode === 'paste') {
    previewPaste(col).catch((error) => console.error(`❌ range paste failed: ${error?.message ?? error}`));
    return;
  }
  if (selection.step === 'start') {
    selection.startCol = col;
    selection.step = 'end';
    highlight.show(col, col);
    showStatus(TEXTS[selection.mode].first(col));
    return;
  }
  finishCopy(selection.mode, col);
}
