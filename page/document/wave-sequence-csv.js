// The wave sequence CSV: line 1 names each valve column, line 2 gives each column's CTL
// address (700–749), every further line is one step with "1" (valve on), "0" (valve off) or
// nothing (no change) per column. Parsing checks the file and says exactly what is wrong.
import { FIRST_VALVE_ADDRESS, LAST_VALVE_ADDRESS } from './wave-range.js';

/**
 * An imported wave sequence while its steps are placed.
 * @typedef {import('./wave-range.js').WaveStep} WaveStep
 * @typedef {{ headers: string[], ctlAddresses: number[], steps: WaveStep[], totalSteps: number,
 *   currentStep: number }} WaveSequence
 */

export const CSV_MESSAGES = Object.freeze({
  tooFewRows: 'Invalid template file: CSV must have at least 3 rows (valve numbers, CTL codes 700-749, and one step with 0/1 values)',
  noValveNumbers: 'Invalid template file: First row must contain valve numbers',
  columnCountMismatch: 'Invalid template file: Header row and CTL address row must have the same number of columns',
  /** @param {string} text @param {number} column */
  badAddress: (text, column) => `Invalid template file: CTL address "${text}" in column ${column} must be between 700-749`,
  noSteps: 'No valid steps found in CSV file',
});

// Values a step cell may hold: [text, valve value, command value].
const STEP_VALUES = new Map([['1', [1, '001']], ['0', [0, '000']]]);
const MIN_ROWS = 3;
const BYTE_ORDER_MARK = '\uFEFF';

/** A CSV that is not a wave sequence; the message says why. */
export class WaveSequenceError extends Error {}

const valuesOf = (line) => line.split(',').map((value) => value.trim());

function addressOf(text, column) {
  const address = /^\d+$/.test(text) ? Number(text) : NaN;
  if (!(address >= FIRST_VALVE_ADDRESS && address <= LAST_VALVE_ADDRESS)) {
    throw new WaveSequenceError(CSV_MESSAGES.badAddress(text, column));
  }
  return address;
}

/**
 * Parses and checks a wave sequence CSV. Throws a WaveSequenceError with the message to show.
 * @param {string} text
 * @returns {WaveSequence}
 */
export function parseWaveSequenceCsv(text) {
  const body = String(text ?? '');
  const lines = (body.startsWith(BYTE_ORDER_MARK) ? body.slice(1) : body)
    .split('\n').filter((line) => line.trim() !== '');
  if (lines.length < MIN_ROWS) throw new WaveSequenceError(CSV_MESSAGES.tooFewRows);
  const headers = valuesOf(lines[0]);
  if (headers.every((header) => header === '')) throw new WaveSequenceError(CSV_MESSAGES.noValveNumbers);
  const addressTexts = valuesOf(lines[1]);
  if (addressTexts.length !== headers.length) throw new WaveSequenceError(CSV_MESSAGES.columnCountMismatch);
  const ctlAddresses = addressTexts.map((address, index) => addressOf(address, index + 1));
  const steps = [];
  for (const line of lines.slice(2)) {
    const values = valuesOf(line);
    const commands = [];
    ctlAddresses.forEach((address, index) => {
      const known = STEP_VALUES.get(values[index]);
      if (known !== undefined) commands.push({ address, value: known[0], display: `${address}-${known[1]}` });
    });
    if (commands.length > 0) steps.push({ stepNumber: steps.length + 1, commands });
  }
  if (steps.length === 0) throw new WaveSequenceError(CSV_MESSAGES.noSteps);
  return { headers, ctlAddresses, steps, totalSteps: steps.length, currentStep: 0 };
}

/**
 * The badge text while steps remain: "k of N Steps", k the number of the next step.
 * @param {WaveSequence} sequence
 * @returns {string}
 */
export function stepBadgeText(sequence) {
  return `${sequence.currentStep + 1} of ${sequence.totalSteps} Steps`;
}
