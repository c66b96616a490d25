// Importing a wave sequence CSV and placing its steps: the CSV is asked for through the native
// open dialog inside the shell, or the page's file chooser in a browser; a valid sequence is
// kept while its steps are placed, one per click on a wave cell, with the step badge
// "k of N Steps" centred above the time display.
import { parseWaveSequenceCsv, stepBadgeText } from '../../document/wave-sequence-csv.js';
import { placeImportedStepAt } from '../../document/wave-edits.js';
import { shellClient } from '../../core/shell.js';
import { chooseTextFile } from '../../ui/file-chooser.js';

export const CSV_FILTERS = Object.freeze([{ name: 'CSV Files', extensions: ['csv'] }]);
const CSV_ACCEPT = '.csv,text/csv';
export const IMPORT_ERROR_PREFIX = 'Error importing sequence: ';
export const IMPORTED_MESSAGE = 'Wave sequence imported! Click on wave cells to apply steps.';
export const BADGE_ID = 'waveStepBadge';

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

// Asks for a wave sequence CSV: its text, or null when the user cancelled.
export async function chooseSequenceCsv() {
  const shell = shellClient();
  if (shell === null) return chooseTextFile(CSV_ACCEPT);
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
