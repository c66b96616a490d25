import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  WATER_FWC_COMMANDS, LIGHTING_CODES, GRADIENT_TIMER_CODES, SPEED_NAMES, WAVE_CHART, WAVE_ACTION_VALUES,
  RESET_COMMANDS, formatCommandValue, waterLevelCommand, lightingCommand, lookupSweepCommand,
} from '../../page/document/ctl-code-tables.js';
import { ROW_LABELS } from '../../page/document/grid-model.js';

test('command values have at least three digits', () => {
  const cases = [[0, '000'], [19, '019'], [255, '255'], [350, '350'], [1300, '1300']];
  for (const [value, text] of cases) assert.equal(formatCommandValue(value), text, String(value));
});

test('water level commands by row and level', () => {
  const cases = [
    // [label, level, command]
    ['Candelabra -> B', 3, '008-035'],
    ['Candelabra -> B', 0, '008-032'],
    ['Candelabra -> A', 5, '008-021'],
    ['Ring 1 -> A', 1, '001-017'],
    ['Ring 5 -> B', 5, '005-037'],
    ['Sweeps -> A', 0, '006-016'],
    ['Peacock', 0, '010-000'],
    ['Helix', 4, '011-004'],
    ['Spout', 1, '007-033'],
    ['Bazookas', 1, '007-017'],
    ['Doves', 5, '013-005'],
    ['Curtain', 2, '009-018'],
    ['Peacock Lights', 1, null],
    ['Wave', 1, null],
    ['toString', 1, null],
    ['Ring 1 -> A', 6, null],
    ['Ring 1 -> A', -1, null],
    ['Ring 1 -> A', 2.5, null],
    ['Ring 1 -> A', '2', null],
  ];
  for (const [label, level, command] of cases) assert.equal(waterLevelCommand(label, level), command, `${label} ${level}`);
});

test('every water formation row has an off command and five distinct level commands', () => {
  const formations = ROW_LABELS.filter((label) => label !== 'Wave');
  assert.deepEqual(Object.keys(WATER_FWC_COMMANDS), formations);
  const all = formations.flatMap((label) => [WATER_FWC_COMMANDS[label].off, ...WATER_FWC_COMMANDS[label].levels]);
  assert.equal(new Set(all).size, formations.length * 6, 'no two formations or levels share a command');
  for (const command of all) assert.match(command, /^\d{3}-\d{3}$/);
});

test('lighting codes and gradient timer codes by row', () => {
  const cases = [
    // [label, colour code, timer code]
    ['Module 1', '017', '117'],
    ['Module 4', '020', '120'],
    ['Module 7', '023', '123'],
    ['Module 1 - Left Side', '301', '401'],
    ['Module 7 - Left Side', '307', '407'],
    ['Module 1 - Right Side', '309', '409'],
    ['Module 7 - Right Side', '315', '415'],
    ['Peacock Lights', '027', '127'],
    ['Light 1', '536', undefined],
    ['Light 6', '541', undefined],
    ['Spout/Helix Left', '542', '642'],
    ['Spout/Helix Right', '543', '643'],
    ['Dove Left', '544', '644'],
    ['Dove Right', '545', '645'],
    ['Back Row', '057', '157'],
    ['Spout/Helix', undefined, undefined],
    ['Dove', undefined, undefined],
    ['Speed', undefined, undefined],
    ['Peacock', undefined, undefined],
  ];
  for (const [label, code, timer] of cases) {
    assert.equal(LIGHTING_CODES[label], code, `${label} colour code`);
    assert.equal(GRADIENT_TIMER_CODES[label], timer, `${label} timer code`);
    assert.equal(lightingCommand(label, 'FF0000'), code === undefined ? null : `${code}-FF0000`, `${label} command`);
  }
  assert.equal(Object.keys(LIGHTING_CODES).length, 33, 'seven modules with two sides, six lights, six more outputs');
});

test('sweep lookup by speed, direction and distance', () => {
  const cases = [
    // [speed, direction, distance, command]
    ['0', 'O', undefined, '034-000'],
    ['0', 'T', 'L', '033-000'],
    ['0', undefined, undefined, '033-000'],
    [0, 'O', 'S', '034-000'],
    ['1', 'T', 'S', '033-017'],
    ['1', 'T', 'L', '033-018'],
    ['3', 'O', 'L', '034-050'],
    ['5', 'T', 'S', '033-081'],
    ['7', 'O', 'S', '034-113'],
    ['7', 'O', 'L', '034-114'],
    ['3', 'O', undefined, null],
    ['3', undefined, 'L', null],
    ['3', 'X', 'L', null],
    ['8', 'T', 'S', null],
    ['length', 'T', 'S', null],
    ['2', 'T', 'toString', null],
    [undefined, 'T', 'S', null],
    [null, 'O', 'L', null],
  ];
  for (const [speed, direction, distance, command] of cases) {
    assert.equal(lookupSweepCommand(speed, direction, distance), command, `${speed} ${direction} ${distance}`);
  }
  assert.deepEqual([...SPEED_NAMES], ['Stop', 'Largo', 'Adagio', 'Andante', 'Moderato', 'Allegretto', 'Allegro', 'Presto']);
});

test('wave chart, action values and reset codes', () => {
  const targets = [['modules', '1', '217'], ['modules', '6', '222'], ['modules', '7', '232'], ['groups', 'all', '255'],
    ['groups', 'all-a', '249'], ['groups', 'all-b', '250'], ['groups', 'left', '251'], ['groups', 'right', '252'],
    ['groups', 'odd', '253'], ['groups', 'even', '254']];
  for (const [kind, target, code] of targets) assert.equal(WAVE_CHART[kind][target], code, `${kind} ${target}`);
  const values = [['wave-ltr', 16], ['wave-both', 48], ['wave-hold-rtl', 96], ['wave-remove-both', 177],
    ['singular-ltr', 272], ['singular-both', 304]];
  for (const [key, value] of values) assert.equal(WAVE_ACTION_VALUES[key], value, key);
  assert.equal(Object.keys(WAVE_ACTION_VALUES).length, 12);
  assert.deepEqual([...RESET_COMMANDS], ['099-000', '255-000']);
});
