import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { generateWaveCommands, silencedWaterRows, secondsToHundredths } from '../../page/document/wave-commands.js';
import { findRowByLabel, getRowLabel } from '../../page/document/grid-model.js';
import { waveAction, captureConsole } from './ctl-fixture.mjs';

afterEach(() => {
  delete globalThis.postMessage;
});

const waveOn31 = (fields = {}) => waveAction({ individual: ['3', '1'], direction: 'ltr', action: 'wave', ...fields });
const pulsating = (seconds) => ({ pulsate: seconds });

test('wave command builder', () => {
  const cases = [
    // [what, config, column, commands]
    ['travelling wave: timer + 1 s, modules in list order',
      { timer: 2.5, action1: waveOn31(), action2: waveAction(), startCol: 10 }, 10,
      ['090-350', '219-016', '217-016']],
    ['both actions pulsate: two equal 089 timers, values + 2',
      { timer: 2.5, action1: waveOn31(pulsating(0.2)), action2: waveAction(pulsating(0.2)), startCol: 10 }, 10,
      ['090-350', '089-020', '089-020', '219-018', '217-018']],
    ['a timer of 1000 or more keeps all its digits',
      { timer: 12, action1: waveAction({ group: 'all', direction: 'both', action: 'wave' }), startCol: 0 }, 0,
      ['090-1300', '255-048']],
    ['a 3.0 s wave', { timer: 3, action1: waveAction({ group: 'odd', direction: 'rtl', action: 'wave' }) }, 4,
      ['090-400', '253-032']],
    ['no extra second without a travelling wave',
      { timer: 2.5, action1: waveAction({ group: 'left', direction: 'ltr', action: 'wave-hold' }) }, 4,
      ['090-250', '251-080']],
    ['hundredths round half up as written',
      { timer: 1.005, action1: waveAction({ individual: ['7'], direction: 'rtl', action: 'wave-remove' }) }, 4,
      ['090-101', '232-161']],
    ['both directions "none": no timer',
      { timer: 2, action1: waveAction({ group: 'all', action: 'all-on' }), action2: waveAction() }, 4, ['255-001']],
    ['a missing action 2 counts as "none"', { timer: 2, action1: waveAction({ group: 'all-b', action: 'all-on' }) }, 4,
      ['250-001']],
    ['only action 2 set', { timer: 0.5, action1: waveAction(), action2: waveAction({ group: 'all-a', action: 'all-on' }) }, 4,
      ['249-001']],
    ['timer 0: no timer command',
      { timer: 0, action1: waveAction({ group: 'right', direction: 'both', action: 'singular' }) }, 4, ['252-304']],
    ['singular pulsating', { timer: 1, action1: waveAction({ group: 'odd', direction: 'both', action: 'singular', pulsate: 0.1 }) }, 4,
      ['090-100', '089-010', '253-306']],
    ['pulsate on action 1 only', { timer: 1, action1: waveOn31(pulsating(0.3)), action2: waveAction() }, 4,
      ['090-200', '089-030', '219-018', '217-018']],
    ['individual modules before the group, across both actions',
      { timer: 1, action1: waveAction({ individual: ['2', '6'], group: 'even', direction: 'ltr', action: 'wave-hold' }),
        action2: waveAction({ individual: ['5'], direction: 'rtl', action: 'singular' }) }, 4,
      ['090-100', '218-080', '222-080', '254-080', '221-288']],
    ['all-off at its start column', { timer: 1, action1: waveAction({ group: 'left', action: 'all-off' }), startCol: 30 }, 30,
      ['251-000']],
    ['all-off elsewhere in its range', { timer: 1, action1: waveAction({ group: 'left', action: 'all-off' }), startCol: 30 }, 31,
      []],
    ['all-off without a start column', { timer: 1, action1: waveAction({ group: 'left', action: 'all-off' }) }, 0, []],
    ['all-on at any column', { timer: 1, action1: waveAction({ individual: ['4'], action: 'all-on' }), startCol: 30 }, 35,
      ['220-001']],
    ['an action without targets is skipped',
      { timer: 1, action1: waveAction({ direction: 'ltr', action: 'wave' }) }, 4, ['090-200']],
    ['unknown targets give nothing',
      { timer: 1, action1: waveAction({ individual: ['9', '0', 'toString'], group: 'middle', direction: 'ltr', action: 'wave-hold' }) }, 4,
      ['090-100']],
    ['unknown action keys give nothing',
      { timer: 1, action1: waveAction({ group: 'all', direction: 'ltr', action: 'spray' }),
        action2: waveAction({ group: 'all', action: 'wave' }) }, 4, ['090-200']],
    ['module numbers given as integers', { timer: 1, action1: waveAction({ individual: [1, 7], action: 'all-on' }) }, 4,
      ['217-001', '232-001']],
  ];
  for (const [what, config, col, commands] of cases) {
    assert.deepEqual(generateWaveCommands(config, col), commands, what);
    assert.deepEqual(generateWaveCommands(JSON.stringify(config), col), commands, `${what} (from JSON text)`);
  }
});

test('seconds to hundredths', () => {
  const cases = [[2.5, 250], [0.2, 20], [0.285, 29], [0.284, 28], [1.005, 101], [12, 1200], [0.1, 10], [3.3, 330]];
  for (const [seconds, hundredths] of cases) assert.equal(secondsToHundredths(seconds), hundredths, String(seconds));
});

test('a configuration that cannot be read gives no commands and logs an error', () => {
  for (const config of ['{"timer": 2', 'null', '42', null, undefined]) {
    let commands;
    const errors = captureConsole('error', () => { commands = generateWaveCommands(config, 7); });
    assert.deepEqual(commands, [], String(config));
    assert.equal(errors.length, 1, `${config}: one error line`);
    assert.match(errors[0], /^❌ .*column 7/);
  }
});

test('every build posts "wave_debug" on the bus', () => {
  const posted = [];
  globalThis.postMessage = (message) => posted.push(message);
  const cases = [
    // [config, column, data]
    [{ timer: 2.5, action1: waveOn31(pulsating(0.2)), action2: waveAction(pulsating(0.2)) }, 12,
      { colIndex: 12, timer: 2.5, emitted090: true,
        action1: { action: 'wave', direction: 'ltr', pulsate: 0.2 }, action2: { action: null, direction: 'none', pulsate: 0.2 } }],
    [{ timer: 1, action1: { group: 'all', action: 'all-on', direction: 'none' } }, 3,
      { colIndex: 3, timer: 1, emitted090: false,
        action1: { action: 'all-on', direction: 'none', pulsate: 0 }, action2: { action: null, direction: null, pulsate: 0 } }],
  ];
  for (const [config, col, data] of cases) {
    posted.length = 0;
    generateWaveCommands(config, col);
    assert.deepEqual(posted, [{ type: 'wave_debug', source: 'TQ5', target: 'parent', data }]);
  }
});

test('water rows silenced by an "all off" wave', () => {
  const allOff = (fields) => waveAction({ action: 'all-off', ...fields });
  const rings = (...names) => names.flatMap((name) => [`${name} -> A`, `${name} -> B`]);
  const cases = [
    // [what, action1, action2, silenced labels in row order]
    ['left', allOff({ group: 'left' }), undefined, rings('Ring 1', 'Ring 3', 'Ring 4')],
    ['right', allOff({ group: 'right' }), undefined, rings('Ring 5', 'Candelabra', 'Sweeps')],
    ['all', allOff({ group: 'all' }), undefined, rings('Ring 1', 'Ring 3', 'Ring 4', 'Ring 5', 'Candelabra', 'Sweeps')],
    ['all-a', allOff({ group: 'all-a' }), undefined,
      ['Ring 1 -> A', 'Ring 3 -> A', 'Ring 4 -> A', 'Ring 5 -> A', 'Candelabra -> A', 'Sweeps -> A']],
    ['all-b', allOff({ group: 'all-b' }), undefined,
      ['Ring 1 -> B', 'Ring 3 -> B', 'Ring 4 -> B', 'Ring 5 -> B', 'Candelabra -> B', 'Sweeps -> B']],
    ['odd', allOff({ group: 'odd' }), undefined, rings('Ring 1', 'Ring 3', 'Ring 5')],
    ['even', allOff({ group: 'even' }), undefined, rings('Ring 4', 'Candelabra', 'Sweeps')],
    ['individual modules', allOff({ individual: ['3', '6'] }), undefined, rings('Ring 3', 'Sweeps')],
    ['action 2 when action 1 is not all-off', waveAction({ group: 'all', action: 'all-on' }), allOff({ group: 'odd' }),
      rings('Ring 1', 'Ring 3', 'Ring 5')],
    ['only the first all-off action counts', allOff({ individual: ['4'] }), allOff({ group: 'all' }), rings('Ring 4')],
    ['no all-off action', waveAction({ group: 'all', direction: 'ltr', action: 'wave' }), undefined, []],
    ['unknown group', allOff({ group: 'middle' }), undefined, []],
  ];
  for (const [what, action1, action2, labels] of cases) {
    const silenced = silencedWaterRows({ timer: 1, action1, action2, startCol: 0 });
    assert.deepEqual([...silenced].sort((a, b) => a - b).map(getRowLabel), labels.map(findRowByLabel).sort((a, b) => a - b).map(getRowLabel), what);
  }
  assert.equal(silencedWaterRows(null).size, 0, 'no active wave');
});
