// Wave ranges and imported steps on the wave row: marking (stopping at what follows), re-timing,
// removal, placing and removing steps, what a wave selection may take, and the messages that
// drive the simulator's wave animation.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, CELL_MARK, cellForEdit, hasMark, CommandCache, WAVE_ROW } from '../../page/document/grid-model.js';
import { generateColumnCommands } from '../../page/document/ctl-generator.js';
import { historyEntries } from '../../page/document/undo-history.js';
import { newDialogState, toggleDirection, toggleAction, buildWaveConfig, setAdjustment } from '../../page/document/wave-config.js';
import { selectableColumnsBetween, isSelectableWaveCell } from '../../page/document/wave-range.js';
import {
  addWaveRange, removeWaveRangeAt, removeWaveCellAt, placeImportedStepAt, removeImportedStepAt,
} from '../../page/document/wave-edits.js';
import { triggerWaveAnimation, stopWaveAnimation, WaveAnimationAPI } from '../../page/document/wave-messages.js';
import { parseWaveSequenceCsv } from '../../page/document/wave-sequence-csv.js';
import { newShow } from './ctl-fixture.mjs';
import { seen, resetSeen } from './page-services.mjs';

let posted = [];
beforeEach(() => {
  newShow(20);
  State.hasUnsavedChanges = false;
  resetSeen();
  posted = [];
  globalThis.postMessage = (message) => posted.push(message);
});
afterEach(() => {
  delete globalThis.postMessage;
});

const wave = (col) => cellForEdit(WAVE_ROW, col);
const postedOf = (type) => posted.filter((message) => message.type === type);
// A travelling wave of all valves over `cells` selected cells (with the adjustment in tenths).
const travellingWave = (cells, startCol, adjust = 0) => buildWaveConfig(
  setAdjustment([(s) => toggleDirection(s, 'ltr'), (s) => toggleAction(s, 'wave')].reduce((s, f) => f(s), newDialogState(cells)), adjust),
  startCol,
);
const allOnWave = (cells, startCol, adjust = 0) => buildWaveConfig(setAdjustment(newDialogState(cells), adjust), startCol);
// Which columns of [from, to] carry a range, as { col: waveStart }.
const rangeStarts = (from, to) => {
  const starts = {};
  for (let col = from; col <= to; col += 1) if (wave(col).waveStart !== undefined) starts[col] = wave(col).waveStart;
  return starts;
};
const isBare = (cell) => Object.keys(cell).every((key) => key === 'row' || key === 'col');

test('20 cells of a travelling wave mark 30 columns; the start column emits the wave', () => {
  const result = addWaveRange(10, travellingWave(20, 10));
  assert.deepEqual(result, { startCol: 10, endCol: 39, timer: 3, cutShort: false });
  const text = wave(10).waveConfig;
  for (let col = 10; col <= 39; col += 1) {
    const cell = wave(col);
    assert.equal(cell.waveConfig, text);
    assert.deepEqual([cell.waveStart, cell.waveEnd, cell.textColor], [10, 39, '#FFFFFF']);
    assert.ok(hasMark(cell, CELL_MARK.WAVE_MARKED));
    assert.equal(hasMark(cell, CELL_MARK.WAVE_START_MARKER), col === 10);
  }
  assert.deepEqual([wave(10).text, wave(10).fill, wave(11).text, wave(11).fill], ['W', '#005493', undefined, undefined]);
  assert.equal(isBare(wave(40)), true);
  assert.deepEqual(JSON.parse(text), {
    action1: { individual: [], group: 'all', direction: 'ltr', action: 'wave', pulsate: 0 },
    action2: { individual: [], group: null, direction: 'none', action: null, pulsate: 0 },
    timer: 3,
    startCol: 10,
  });
  assert.deepEqual(generateColumnCommands(10).slice(-2), ['090-400', '255-016']);
  // not undoable, but the show is unsaved and the simulator rendered at the start
  assert.equal(historyEntries().length, 0);
  assert.equal(State.hasUnsavedChanges, true);
  assert.deepEqual(seen.renderedColumns, [10]);
});

test('−1.0 s on 5 cells all on gives timer 0.1 and one column', () => {
  assert.deepEqual(addWaveRange(7, allOnWave(5, 7, -10)), { startCol: 7, endCol: 7, timer: 0.1, cutShort: false });
  assert.equal(JSON.parse(wave(7).waveConfig).timer, 0.1);
  assert.equal(wave(8).waveStart, undefined);
});

test('a new or longer range stops before the next range or imported step and keeps a matching timer', () => {
  addWaveRange(30, allOnWave(5, 30));
  const sequence = parseWaveSequenceCsv('0\n700\n1\n');
  placeImportedStepAt(60, sequence);
  // 30 columns from 20 would run into the range at 30
  assert.deepEqual(addWaveRange(20, travellingWave(20, 20)), { startCol: 20, endCol: 29, timer: 1, cutShort: true });
  assert.equal(JSON.parse(wave(20).waveConfig).timer, 1);
  assert.deepEqual(rangeStarts(28, 36), { 28: 20, 29: 20, 30: 30, 31: 30, 32: 30, 33: 30, 34: 30 });
  // re-timed longer, the range at 30 grows up to the imported step only
  assert.equal(addWaveRange(30, allOnWave(100, 30)).endCol, 59);
  assert.equal(wave(60).importStep, 1);
  assert.equal(wave(60).waveStart, undefined);
  // the row's end cuts without shortening the timer
  const last = State.gridEls[WAVE_ROW].length - 1;
  assert.deepEqual(addWaveRange(last - 2, allOnWave(10, last - 2)), { startCol: last - 2, endCol: last, timer: 1, cutShort: false });
});

test('re-timing a range shorter clears the cells beyond its new end', () => {
  addWaveRange(10, travellingWave(20, 10));
  addWaveRange(10, allOnWave(30, 10, -10)); // 2.0 s
  assert.equal(wave(29).waveEnd, 29);
  for (let col = 30; col <= 39; col += 1) assert.equal(isBare(wave(col)), true, `column ${col}`);
  assert.equal(JSON.parse(wave(29).waveConfig).timer, 2);
});

test('removing a range clears all of it (and only it); Alt removes one cell', () => {
  addWaveRange(10, allOnWave(5, 10));
  addWaveRange(15, allOnWave(5, 15));
  const version = CommandCache.version;
  assert.equal(removeWaveRangeAt(12), true);
  for (let col = 10; col <= 14; col += 1) assert.equal(isBare(wave(col)), true, `column ${col}`);
  assert.deepEqual(rangeStarts(15, 19), { 15: 15, 16: 15, 17: 15, 18: 15, 19: 15 });
  assert.equal(postedOf('wave_stop').length, 1);
  assert.ok(CommandCache.version > version, 'the whole cache is dropped');
  assert.deepEqual(seen.renderedColumns.at(-1), 12);

  assert.equal(removeWaveCellAt(15), true);
  assert.equal(isBare(wave(15)), true);
  assert.deepEqual([wave(16).waveStart, wave(19).waveEnd], [15, 19]);
  assert.equal(removeWaveRangeAt(40), false);
  assert.equal(removeWaveCellAt(40), false);
  assert.equal(historyEntries().length, 0);
});

test('imported steps: placed one by one with their valve commands, removed with the valves closed', () => {
  const sequence = parseWaveSequenceCsv('0,1,2\n700,701,702\n1,,0\n,1,\n');
  addWaveRange(20, allOnWave(5, 20));
  assert.equal(placeImportedStepAt(22, sequence), false, 'not on a range');
  assert.equal(placeImportedStepAt(5, sequence), true);
  const cell = wave(5);
  assert.deepEqual([cell.waveCtl, cell.importStep, cell.text], ['700-001 702-000', 1, 'I']);
  assert.ok(hasMark(cell, CELL_MARK.IMPORT_MARKED));
  assert.deepEqual(postedOf('apply_ctl_command'), [
    { type: 'apply_ctl_command', source: 'r25_import_sequence', target: 'water', data: { address: '700', value: '1' } },
    { type: 'apply_ctl_command', source: 'r25_import_sequence', target: 'water', data: { address: '702', value: '0' } },
  ]);
  assert.equal(sequence.currentStep, 1);
  assert.deepEqual(generateColumnCommands(5), ['700-001', '702-000']);
  assert.equal(placeImportedStepAt(5, sequence), false, 'a step is not placed twice');
  assert.equal(placeImportedStepAt(6, sequence), true);
  assert.equal(wave(6).waveCtl, '701-001');
  assert.equal(placeImportedStepAt(7, sequence), false, 'no step left');
  assert.equal(historyEntries().length, 0);
  assert.equal(State.hasUnsavedChanges, true);

  posted = [];
  assert.equal(removeImportedStepAt(5), true);
  assert.equal(isBare(wave(5)), true);
  assert.deepEqual(postedOf('apply_ctl_command').map((m) => m.data), [{ address: '700', value: '0' }, { address: '702', value: '0' }]);
  assert.equal(removeImportedStepAt(5), false);
});

test('a wave selection takes only free cells after column 0', () => {
  addWaveRange(10, allOnWave(3, 10));
  placeImportedStepAt(14, parseWaveSequenceCsv('0\n700\n1\n'));
  const row = State.gridEls[WAVE_ROW];
  assert.deepEqual(selectableColumnsBetween(row, 15, 8), [8, 9, 13, 15]);
  assert.deepEqual(selectableColumnsBetween(row, 0, 2), [1, 2]);
  assert.equal(isSelectableWaveCell(wave(0), 0), false);
  assert.equal(isSelectableWaveCell(row[20], 20), true, 'an empty cell with the shared record');
});

test('the wave animation messages carry exactly their fields', () => {
  assert.equal(WaveAnimationAPI.triggerWaveAnimation, triggerWaveAnimation);
  const started = triggerWaveAnimation({
    action1: { individual: ['3', '1'], group: null, direction: 'ltr', action: 'wave', pulsate: 0.2 },
    action2: { individual: [], group: 'odd', direction: 'none', action: 'all-on' },
    duration: 3,
    duringWavePreview: true,
  });
  assert.equal(started, true);
  triggerWaveAnimation({ action1: { group: 'all', action: 'all-on' } });
  stopWaveAnimation();
  assert.deepEqual(posted, [
    {
      type: 'wave_animation', source: 'r25_wave_builder', target: 'water',
      data: {
        action1: { modules: [3, 1], group: null, direction: 'ltr', action: 'wave', pulsate: 0.2 },
        action2: { modules: [], group: 'odd', direction: 'none', action: 'all-on', pulsate: 0 },
        duration: 3,
        duringWavePreview: true,
      },
    },
    {
      type: 'wave_animation', source: 'r25_wave_builder', target: 'water',
      data: {
        action1: { modules: [], group: 'all', direction: null, action: 'all-on', pulsate: 0 },
        action2: { modules: [], group: null, direction: null, action: null, pulsate: 0 },
        duration: 0,
        duringWavePreview: false,
      },
    },
    { type: 'wave_stop', source: 'r25_wave_builder', target: 'water' },
  ]);
  assert.equal(triggerWaveAnimation(null), false);
});
