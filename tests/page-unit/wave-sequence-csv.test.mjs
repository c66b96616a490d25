// The wave sequence CSV: parsing, steps, and every message of a refused file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  parseWaveSequenceCsv, stepBadgeText, CSV_MESSAGES, WaveSequenceError,
} from '../../page/document/wave-sequence-csv.js';

const csv = (...lines) => lines.join('\n');

test('steps: "1" on, "0" off, empty or anything else no change; blank lines and step-less lines skipped', () => {
  const sequence = parseWaveSequenceCsv(csv(
    '0,1,2', '700,701,702', '', '1,,0', ' , x ,', '0, 1 ,1\r', '',
  ));
  assert.deepEqual(sequence.headers, ['0', '1', '2']);
  assert.deepEqual(sequence.ctlAddresses, [700, 701, 702]);
  assert.equal(sequence.totalSteps, 2);
  assert.equal(sequence.currentStep, 0);
  assert.deepEqual(sequence.steps[0], {
    stepNumber: 1,
    commands: [{ address: 700, value: 1, display: '700-001' }, { address: 702, value: 0, display: '702-000' }],
  });
  assert.deepEqual(sequence.steps[1].commands.map((c) => c.display), ['700-000', '701-001', '702-001']);
  assert.equal(sequence.steps[1].stepNumber, 2);
  assert.equal(stepBadgeText(sequence), '1 of 2 Steps');
  sequence.currentStep = 1;
  assert.equal(stepBadgeText(sequence), '2 of 2 Steps');
});

test('a byte order mark and Windows line ends are read as plain text', () => {
  const sequence = parseWaveSequenceCsv('\uFEFF0,1\r\n749,700\r\n1,1\r\n');
  assert.deepEqual(sequence.ctlAddresses, [749, 700]);
  assert.deepEqual(sequence.steps[0].commands.map((c) => c.display), ['749-001', '700-001']);
});

test('every refusal says exactly what is wrong', () => {
  const cases = [
    ['two rows', csv('0,1', '700,701'), CSV_MESSAGES.tooFewRows],
    ['two rows and blank lines', csv('0,1', '', '700,701', '  '), CSV_MESSAGES.tooFewRows],
    ['an empty file', '', CSV_MESSAGES.tooFewRows],
    ['no valve numbers', csv(' , ', '700,701', '1,0'), CSV_MESSAGES.noValveNumbers],
    ['columns differ', csv('0,1,2', '700,701', '1,0'), CSV_MESSAGES.columnCountMismatch],
    ['address 750', csv('0,1,2', '700,701,750', '1,0,1'),
      'Invalid template file: CTL address "750" in column 3 must be between 700-749'],
    ['address 699', csv('0', '699', '1'), 'Invalid template file: CTL address "699" in column 1 must be between 700-749'],
    ['an address that is not a number', csv('0,1', '700,7O1', '1,1'),
      'Invalid template file: CTL address "7O1" in column 2 must be between 700-749'],
    ['an empty address', csv('0,1', '700,', '1,1'), 'Invalid template file: CTL address "" in column 2 must be between 700-749'],
    ['no step', csv('0,1', '700,701', ',', 'a,b'), CSV_MESSAGES.noSteps],
  ];
  for (const [what, text, message] of cases) {
    assert.throws(() => parseWaveSequenceCsv(text), (error) => error instanceof WaveSequenceError && error.message === message, what);
  }
  assert.equal(CSV_MESSAGES.tooFewRows,
    'Invalid template file: CSV must have at least 3 rows (valve numbers, CTL codes 700-749, and one step with 0/1 values)');
  assert.equal(CSV_MESSAGES.noValveNumbers, 'Invalid template file: First row must contain valve numbers');
  assert.equal(CSV_MESSAGES.columnCountMismatch,
    'Invalid template file: Header row and CTL address row must have the same number of columns');
  assert.equal(CSV_MESSAGES.noSteps, 'No valid steps found in CSV file');
});
