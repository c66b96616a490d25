// Importing a wave sequence CSV and placing its steps: the CSV is asked for through the native
// open dialog inside the shell, or the page's file chooser in a browser; a valid sequence is
// kept while its steps are placed, one per click on a wave cell, with the step badge
// "k of N Steps" centred above the time display.
import { parseWaveSequenceCsv, stepBadgeText } from '../../document/wave-sequence-csv.js';
import { placeImportedStepAt } from '../../document/wave-edits.js';
import { shellClient } from '../../core/shell.js';

export const CSV_FILTERS = Object.freeze([{ name: 'CSV Files', extensions: ['csv'] }]);
export const IMPORT_ERROR_PREFIX = 'Error importing sequence: ';
export const IMPORTED_MESSAGE = 'Wave sequence imported! Click on wave cells to apply steps.';
export const BADGE_ID = 'waveStepBadge';
// The browser's chooser tells of a cancel only in newer versions: when the window has its focus
// back and no file arrived this long after, the choice counts as cancelled.
const CHOOSER_CANCEL_MS = 1000;

/** @type {import('../../document/wave-sequence-csv.js').WaveSequence | null} */
let sequence = null;

// The sequence whose steps are being placed, or null when none is left to place.
export function waitingSequence() {
  return sequence !== null && sequence.currentStep < sequence.totalSteps ? sequence : null;
}

function badge() {
  let element = document.getElementById(BADGE_ID);
  if (element === null) {
    element = document.createElement('div');
    element.id = BADGE_ID;
    element.className = 'wave-step-badge';
    element.hidden = true;
    const timeGroup = document.getElementById('timeLabel')?.closest('.time-group') ?? document.body;
    timeGroup.appendChild(element);
  }
  return element;
}

function showBadge() {
  const waiting = waitingSequence();
  const element = badge();
  element.hidden = waiting === null;
  element.textContent = waiting === null ? '' : stepBadgeText(waiting);
}

// Keeps a parsed sequence for placing; its first step comes next.
export function startPlacingSteps(parsed) {
  sequence = parsed;
  showBadge();
}

// Places the next step on the wave cell at `col`; answers whether one was placed. After the
// last step the badge disappears and wave clicks behave normally again.
export function placeNextStep(col) {
  const waiting = waitingSequence();
  if (waiting === null || !placeImportedStepAt(col, waiting)) return false;
  if (waitingSequence() === null) sequence = null;
  showBadge();
  return true;
}

// The page's file chooser for one CSV file: its text, or null when the choice was cancelled.
function chooseWithFileInput() {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.csv,text/csv';
    input.hidden = true;
    let settled = false;
    let cancelTimer = null;
    const settle = (finish) => {
      if (settled) return;
      settled = true;
      clearTimeout(cancelTimer);
      window.removeEventListener('focus', onFocus);
      input.remove();
      finish();
    };
    const onFocus = () => {
      cancelTimer = setTimeout(() => settle(() => resolve(null)), CHOOSER_CANCEL_MS);
    };
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (!file) {
        settle(() => resolve(null));
        return;
      }
      file.text().then((text) => settle(() => resolve(text)), (error) => settle(() => reject(error)));
    });
    input.addEventListener('cancel', () => settle(() => resolve(null)));
    document.body.appendChild(input);
    window.addEventListener('focus', onFocus);
    input.click();
  });
}

// Asks for a wave sequence CSV: its text, or null when the user cancelled.
export async function chooseSequenceCsv() {
  const shell = shellClient();
  if (shell === null) return chooseWithFileInput();
  const path = await shell.invoke('dialog.open', { filters: CSV_FILTERS, multiple: false });
  if (typeof path !== 'string' || path === '') return null;
  return shell.invoke('fs.readTextFile', { path });
}

// Asks for a CSV and parses it. Answers { sequence } on success, { cancelled: true } when the
// user cancelled, or { error } with the message to show ("Error importing sequence: …").
export async function importSequenceCsv() {
  try {
    const text = await chooseSequenceCsv();
    if (text === null) return { cancelled: true };
    return { sequence: parseWaveSequenceCsv(text) };
  } catch (error) {
    return { error: `${IMPORT_ERROR_PREFIX}${error?.message ?? error}` };
  }
}
