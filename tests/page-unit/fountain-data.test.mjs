// The fountain document: what is written for the grid, how a file is read back, and that a
// malformed file is refused with the grid left as it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { State, CELL_MARK, CommandCache, hasMark, isSharedEmpty, findRowByLabel, ROWS } from '../../page/document/grid-model.js';
import { indexUpTo } from '../../page/document/column-state.js';
import {
  generateFountainData, loadFountainData, fountainText, LOAD_ERROR_PREFIX,
} from '../../page/document/fountain-data.js';
import { seen } from './page-services.mjs';
import { setCurrentAudioFile, getCurrentFileName } from '../../page/document/current-song.js';
import { generateColumnCommands } from '../../page/document/ctl-generator.js';
import { editCell } from '../../page/document/cell-edit.js';
import { historyEntries } from '../../page/document/undo-history.js';
import { newShow, cellAt, edit, paint, setLevel, markWaveRange, waveAction, fillEveryKindOfCell } from './ctl-fixture.mjs';

const reported = seen.alerts;

function freshShow() {
  newShow(20);
  setCurrentAudioFile('/music/Song.mp3');
  reported.length = 0;
}

// Loads `document` and waits for the delayed finishing steps.
async function load(document) {
  const result = loadFountainData(document);
  await result.settled;
  return result;
}

// An object nested `depth` deep, as JSON text.
const nested = (depth) => `${'{"a":'.repeat(depth)}1${'}'.repeat(depth)}`;
const fileOf = (grid, extra = {}) => ({ version: 'x', timestamp: 'y', audioFile: 'Song', grid, markers: [], notes: {}, ...extra });
const withoutTimestamp = ({ timestamp, ...rest }) => rest;

test('the document lists its members in order, every row by label, empty cells left out', () => {
  freshShow();
  setLevel('Helix', 25, 3);
  const document = generateFountainData({ now: new Date('2026-01-23T11:35:00Z') });
  assert.deepEqual(Object.keys(document), ['version', 'timestamp', 'audioFile', 'grid', 'markers', 'notes', 'settings']);
  assert.match(document.version, /^ZARN Spraydeck v\d/);
  assert.equal(document.timestamp, '2026-01-23T11:35:00.000Z');
  assert.equal(document.audioFile, 'Song');
  assert.deepEqual(Object.keys(document.grid), ROWS.map((row) => row.label));
  assert.deepEqual(document.grid.Helix, { 0: { color: '#7A7A7A' }, 25: { water: 3 } });
  assert.deepEqual(document.grid['Back Row'], { 0: { color: '#000000' } });
  assert.deepEqual(document.grid['WATER | Notes'], {});
  assert.deepEqual(document.settings, { totalCols: State.totalCols, durationSec: 20 });
  assert.match(fountainText(document), /^\{\n {2}"version": /);
});

test('cell objects carry only the members that apply, in file order', () => {
  freshShow();
  const cases = [
    ['a water level 0 is an explicit off', () => setLevel('Ring 1 -> A', 5, 0), 'Ring 1 -> A', 5, { water: 0 }],
    ['a painted light with its A mark', () => edit('Module 3', 7, { color: '#112233', hex: '112233', text: 'A' }),
      'Module 3', 7, { color: '#112233', moduleIndicator: 'A' }],
    ['a visual colour is written upper case', () => edit('Light 2', 8, { visualColor: '#abcdef' }), 'Light 2', 8, { visualColor: '#ABCDEF' }],
    ['a reset mark writes its fill as the visual colour', () => edit('Reset Fountain', 9, { text: 'X', fill: '#CB4154' }),
      'Reset Fountain', 9, { visualColor: '#CB4154', reset: true }],
    ['a Fireworks Sync value is kept', () => edit('Fireworks Sync', 10, { fireworksValue: 200, text: '200', fill: '#7B1FA2' }),
      'Fireworks Sync', 10, { visualColor: '#7B1FA2', fireworksValue: 200 }],
    ['an imported wave step', () => {
      edit('Wave', 11, { text: 'I', fill: '#8B8B8B', importStep: 2, waveCtl: '700-001 702-000' });
    }, 'Wave', 11, { importMarked: true, importStep: 2, waveCtl: '700-001 702-000', visualColor: '#8B8B8B' }],
    ['sweep settings', () => edit('Speed', 12, { scSpeed: '3' }), 'Speed', 12, { sweepSpeed: 3 }],
    ['a gradient start', () => {
      edit('Back Row', 13, { color: '#FF0000', hex: 'FF0000', gradientData: { startCol: 13, count: 3, startColor: '#FF0000', endColor: '#0000FF' } });
      cellAt('Back Row', 13).marks = new Set([CELL_MARK.GRADIENT_START]);
    }, 'Back Row', 13, { gradientData: { startCol: 13, count: 3, startColor: '#FF0000', endColor: '#0000FF' }, gradientStart: true, color: '#FF0000' }],
  ];
  for (const [what, make, label, col, expected] of cases) {
    make();
    const written = generateFountainData().grid[label][col];
    assert.deepEqual(written, expected, what);
    assert.deepEqual(Object.keys(written), Object.keys(expected), `${what}: member order`);
  }
});

test('a wave range is written as an object on every cell, the start marker flagged, no colour', () => {
  freshShow();
  const config = { timer: 0.3, action1: waveAction({ group: 'all', action: 'all-on' }), action2: waveAction() };
  markWaveRange(40, 42, config);
  const wave = generateFountainData().grid.Wave;
  assert.deepEqual(wave[40], { waveConfig: { ...config, startCol: 40 }, waveStart: 40, waveEnd: 42, waveStartMarker: true });
  assert.deepEqual(wave[42], { waveConfig: { ...config, startCol: 40 }, waveStart: 40, waveEnd: 42 });
});

test('a saved show loads back into the same document', async () => {
  freshShow();
  fillEveryKindOfCell();
  const saved = JSON.parse(fountainText({ ...generateFountainData(), markers: [{ time: 1.5, type: 'red' }] }));
  const result = await load(saved);
  assert.equal(result.ok, true);
  assert.deepEqual(withoutTimestamp(generateFountainData()), withoutTimestamp({ ...saved, markers: [{ time: 1.5, type: 'red' }] }));
  assert.equal(State.hasColumn0Data, true, 'a level in column 0 makes column 0 editable');
  assert.equal(cellAt('Fireworks Sync', 51).fireworksValue, 17);
});

test('loading restores what the editor shows and derives the marks', async () => {
  freshShow();
  await load(fileOf({
    'Ring 1 -> A': { 3: { water: 4 } },
    Speed: { 10: { sweepSpeed: 2 }, 30: { sweepSpeed: 0 } },
    Direction: { 10: { sweepDirection: 'T' } },
    Distance: { 20: { sweepDistance: 'L' } },
    'Back Row': { 40: { gradientData: { startCol: 40, count: 4, startColor: '#FF0000', endColor: '#0000FF' }, gradientStart: true, color: '#ff0000' } },
    'Module 1': { 5: { color: '#FF9001', moduleIndicator: 'A' }, 0: { color: '#FFFFFF' } },
    'Ring 3 -> A': { 6: { color: '#FF0000' } },
    'Reset Fountain': { 44: { reset: true } },
  }, { markers: [2.5, { time: 3 }, { time: 4, type: 'orange' }], notes: { 7: 'verse' } }));
  const summary = (col) => cellAt('Sweep Controls', col);
  const cases = [
    ['level shown', cellAt('Ring 1 -> A', 3).text, '4'],
    ['level mark', hasMark(cellAt('Ring 1 -> A', 3), CELL_MARK.WATER_FILLED), true],
    ['speed title', cellAt('Speed', 10).title, 'Adagio'],
    ['direction title', cellAt('Direction', 10).title, 'Together'],
    ['distance title', cellAt('Distance', 20).title, 'Long'],
    ['summary', summary(10).text, 'S'],
    ['summary title', summary(10).title, 'Speed=2 (Adagio), Direction=T (Together)'],
    ['summary of distance only', summary(20).title, 'Distance=L (Long)'],
    ['running speed marks', [5, 10, 25, 30, 35].map((col) => hasMark(summary(col), CELL_MARK.SWEEP_SPEED_ACTIVE)), [false, true, true, false, false]],
    ['old colour migrated', cellAt('Module 1', 5).color, '#FFA500'],
    ['hex stated', cellAt('Module 1', 5).hex, 'FFA500'],
    ['A mark shown', cellAt('Module 1', 5).text, 'A'],
    ['column 0 colour not applied', cellAt('Module 1', 0).color, '#000000'],
    ['WATER cells never painted', cellAt('Ring 3 -> A', 6).color, undefined],
    ['lower-case colour keeps its text, hex upper case', [cellAt('Back Row', 40).color, cellAt('Back Row', 40).hex], ['#ff0000', 'FF0000']],
    ['gradient span', [40, 41, 42, 43, 44].map((col) => [...(cellAt('Back Row', col).marks ?? [])].filter((m) => m.startsWith('gradient'))),
      [['gradient-start'], ['gradient-middle'], ['gradient-middle'], ['gradient-end'], []]],
    ['reset mark', [cellAt('Reset Fountain', 44).text, cellAt('Reset Fountain', 44).fill], ['X', '#CB4154']],
    ['note', [cellAt('WATER | Notes', 7).text, cellAt('WATER | Notes', 7).title], ['✏️', 'verse']],
    ['old and new marker forms', generateFountainData().markers, [{ time: 2.5, type: 'green' }, { time: 3, type: 'green' }, { time: 4, type: 'orange' }]],
    ['column 0 stays reserved', State.hasColumn0Data, false],
    ['saved state', State.hasUnsavedChanges, false],
    ['no error', reported, []],
  ];
  for (const [what, actual, expected] of cases) assert.deepEqual(actual, expected, what);
});

test('loading over a show leaves nothing of it behind', async () => {
  freshShow();
  edit('Speed', 12, { scSpeed: '4' });
  setLevel('Doves', 14, 2);
  paint('Light 3', 15, '00FF00');
  State.hasUnsavedChanges = true;
  await load(fileOf({ Curtain: { 2: { water: 1 } } }, { audioFile: 'Other Song' }));
  const emptied = [['Speed', 12], ['Sweep Controls', 12], ['Doves', 14], ['Light 3', 15]];
  for (const [label, col] of emptied) assert.ok(isSharedEmpty(State.gridEls[findRowByLabel(label)][col]), `${label} shares its row's empty record`);
  assert.equal(cellAt('Speed', 12).scSpeed, undefined);
  assert.equal(cellAt('Sweep Controls', 12).text, undefined);
  assert.equal(cellAt('Doves', 14).water, undefined);
  assert.equal(cellAt('Light 3', 15).color, undefined);
  assert.equal(cellAt('Curtain', 2).water, 1);
  assert.equal(State.hasUnsavedChanges, false);
});

test('the open song names the show; a file\'s audioFile names it only when no song is open, and never when empty', async () => {
  const cases = [
    ['/music/Song.mp3', { audioFile: 'Other Song' }, 'Song'],
    ['/music/Song.mp3', { audioFile: '' }, 'Song'],
    ['/music/Song.mp3', { audioFile: null }, 'Song'],
    ['/music/Song.mp3', {}, 'Song'],
    [null, { audioFile: 'Other Song' }, 'Other Song'],
    [null, { audioFile: '' }, null],
  ];
  for (const [song, members, name] of cases) {
    newShow(20);
    setCurrentAudioFile(song);
    const { audioFile, ...rest } = fileOf({});
    const result = await load({ ...rest, ...members });
    assert.equal(result.ok, true, result.error);
    assert.equal(getCurrentFileName(), name, `${song} with ${JSON.stringify(members)}`);
  }
});

test('unknown rows and columns beyond the grid are skipped, the rest loads', async () => {
  freshShow();
  const warnings = [];
  const result = await captureConsoleAsync('warn', warnings, () => load(fileOf({
    'Ring 9 -> Z': { 1: { water: 2 } },
    Helix: { 5: { water: 2 }, 100000: { water: 3 } },
  })));
  assert.equal(result.ok, true);
  assert.equal(cellAt('Helix', 5).water, 2);
  assert.equal(State.gridEls[findRowByLabel('Helix')].length, 200);
  assert.ok(warnings.some((line) => line.includes('Ring 9 -> Z')));
});

test('imported step commands that are not CTL commands are dropped with a warning', async () => {
  freshShow();
  const warnings = [];
  await captureConsoleAsync('warn', warnings, () => load(fileOf({
    Wave: { 3: { importMarked: true, importStep: 1, waveCtl: '700-001 099-000\n001-021 hello 7-1 701-000' } },
  })));
  assert.equal(cellAt('Wave', 3).waveCtl, '700-001 701-000');
  assert.equal(warnings.length, 3);
});

test('a malformed file is refused with a clear error and the grid as it was', async () => {
  const malformed = [
    ['no document', null, 'Fountain data is null or undefined'],
    ['a list', [], 'not a fountain document'],
    ['grid is a list', fileOf([]), '"grid" is not an object'],
    ['a row is a list', fileOf({ Helix: [] }), 'row "Helix" is not an object'],
    ['water as text', fileOf({ Helix: { 5: { water: '7' } } }), 'row "Helix" column 5 has an invalid "water": "7"'],
    ['water out of range', fileOf({ Helix: { 5: { water: 99 } } }), 'invalid "water": 99'],
    ['a huge column number', fileOf({ Helix: { 123456789012345678901234567890: { water: 1 } } }), 'invalid column'],
    ['a column that is not a number', fileOf({ Helix: { '-3': { water: 1 } } }), 'invalid column "-3"'],
    ['a colour that is no text', fileOf({ 'Back Row': { 5: { color: 7 } } }), 'invalid "color"'],
    ['a DMX value out of range', fileOf({ 'Fireworks Sync': { 5: { fireworksValue: 256 } } }), 'invalid "fireworksValue"'],
    ['markers not a list', fileOf({}, { markers: { time: 1 } }), '"markers" is not a list'],
    ['a marker without time', fileOf({}, { markers: [{ type: 'red' }] }), 'marker 1'],
    ['a note that is not text', fileOf({}, { notes: { 4: 5 } }), 'note at column 4'],
    ['audioFile not text', fileOf({}, { audioFile: 5 }), '"audioFile" is not text'],
    // Members that pass their type check but could not be stored: the file is refused whole.
    ['a wave configuration nested 10,000 deep', JSON.parse(`{"grid":{"Wave":{"5":{"waveConfig":${nested(10_000)}}}}}`),
      'row "Wave" column 5 has a "waveConfig" nested deeper than'],
    ['a wave configuration holding a list nested 10,000 deep',
      JSON.parse(`{"grid":{"Wave":{"5":{"waveConfig":{"action1":${'['.repeat(10_000)}${']'.repeat(10_000)}}}}}}`),
      'has a "waveConfig" nested deeper than'],
    ['a wave configuration of a million characters', fileOf({ Wave: { 5: { waveConfig: { note: 'x'.repeat(1_000_000) } } } }),
      'has a "waveConfig" longer than'],
    ['a wave configuration that is not JSON data', fileOf({ Wave: { 5: { waveConfig: { timer: 1n } } } }),
      'has a "waveConfig" that cannot be written as JSON'],
  ];
  for (const [what, document, problem] of malformed) {
    freshShow();
    setLevel('Helix', 9, 4);
    editCell(cellAt('Helix', 10), 'water', 'an edit to undo', () => { cellAt('Helix', 10).water = 2; });
    State.hasUnsavedChanges = true;
    const before = JSON.stringify(withoutTimestamp(generateFountainData()));
    const history = historyEntries();
    const result = await load(document);
    assert.equal(result.ok, false, what);
    assert.ok(result.error.startsWith(LOAD_ERROR_PREFIX) && result.error.includes(problem), `${what}: ${result.error.slice(0, 200)}`);
    assert.deepEqual(reported, [result.error], `${what}: reported`);
    assert.equal(JSON.stringify(withoutTimestamp(generateFountainData())), before, `${what}: grid unchanged`);
    assert.deepEqual(historyEntries(), history, `${what}: undo history kept`);
    assert.equal(State.hasUnsavedChanges, true, `${what}: still unsaved`);
    assert.equal(State.isImportingFountain, false, `${what}: not left loading`);
  }
});

test('a gradient record keeps its four members: whatever else a file nests in it is not stored', async () => {
  freshShow();
  const gradient = { startCol: 5, count: 2, startColor: '#FF9001', endColor: '#0000FF' };
  const result = await load(JSON.parse(`{"grid":{"Back Row":{"5":{"gradientData":${
    JSON.stringify(gradient).slice(0, -1)},"extra":${nested(10_000)}}}}}}`));
  assert.equal(result.ok, true, result.error);
  assert.deepEqual(cellAt('Back Row', 5).gradientData, { ...gradient, startColor: '#FFA500' });
  editCell(cellAt('Back Row', 5), 'paint', 'an edit of the gradient cell', () => { cellAt('Back Row', 5).color = '#00FF00'; });
  assert.equal(historyEntries().at(-1).changes[0].before.gradientData.count, 2);
});

test('a file without a grid loads as an empty show; history is ignored', async () => {
  freshShow();
  setLevel('Helix', 9, 4);
  const result = await load({ audioFile: 'Song', history: [{ whatever: true }] });
  assert.equal(result.ok, true);
  assert.equal(cellAt('Helix', 9).water, undefined);
});

async function captureConsoleAsync(kind, lines, body) {
  const original = console[kind];
  console[kind] = (...args) => lines.push(args.join(' '));
  try {
    return await body();
  } finally {
    console[kind] = original;
  }
}



test('colours other than six hexadecimal digits load and are passed over by command generation', async () => {
  freshShow();
  const result = await load(fileOf({
    'Back Row': { 5: { color: '#FFF' }, 6: { color: 'rgb(255, 0, 0)' }, 7: { color: '#00FF00' } },
    'Module 1': { 8: { visualColor: 'rgb(1, 2, 3)' } },
  }));
  assert.equal(result.ok, true, result.error);
  assert.equal(cellAt('Back Row', 5).color, '#FFF');
  assert.equal(cellAt('Module 1', 8).visualColor, 'RGB(1, 2, 3)');
  const lighting = (col) => generateColumnCommands(col).filter((command) => command.startsWith('057-'));
  assert.deepEqual([5, 6, 7].map(lighting), [[], [], ['057-00FF00']]);
});

test('a load ends with column 0 generated from its finished state, even when the indexer ran meanwhile', async () => {
  freshShow();
  const result = loadFountainData(fileOf({ Helix: { 3: { water: 2 } } }));
  indexUpTo(40); // the background indexer between the load and its delayed finishing step
  await result.settled;
  const afterLoad = [...generateColumnCommands(0)];
  CommandCache.invalidateAll();
  assert.deepEqual(afterLoad, generateColumnCommands(0));
  assert.ok(afterLoad.length > 2, `the full column 0 block: ${afterLoad.join(' ')}`);
});

test('unknown members and rows named like built-in object methods are ignored like any other unknown name', async () => {
  const names = ['valueOf', 'hasOwnProperty', '__proto__', 'constructor', 'toString', 'isPrototypeOf', 'propertyIsEnumerable',
    '__defineGetter__', '__lookupGetter__', 'toLocaleString'];
  for (const name of names) {
    freshShow();
    // Parsed from text, as a file is: "__proto__" is then an own member, not the prototype.
    const document = JSON.parse(`{"audioFile":"Song","grid":{"Helix":{"5":{"water":1,"${name}":2}},"${name}":{"3":{"water":2}}}}`);
    const result = await captureConsoleAsync('warn', [], () => load(document));
    assert.equal(result.error, null, name);
    assert.equal(cellAt('Helix', 5).water, 1, name);
    assert.deepEqual(reported, [], name);
  }
});
