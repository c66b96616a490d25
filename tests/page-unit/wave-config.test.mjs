// The "Wave Builder" rules as state transitions, the wave time text and the one rule that
// turns a timer into columns.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  newDialogState, emptyDialogState, dialogStateFromConfig, switchAction, toggleModule, toggleGroup, toggleDirection,
  toggleAction, setFireworks, setAdjustment, setExtend, disabledGroups, offDisabled, totalTimeText,
  waveTimerOf, buildWaveConfig, formatWaveTime, waveTimerColumns, roundWaveTimer, fireworksLabel, adjustmentLabel,
  extendLabel, previewSettleSeconds, WAVE_GROUPS, GROUP_EXCLUSIONS,
} from '../../page/document/wave-config.js';
import { parseWaveConfig } from '../../page/document/command-cache.js';
import { generateWaveCommands } from '../../page/document/wave-commands.js';

const ALL_GROUPS = WAVE_GROUPS.map(([group]) => group);
const pick = (state, ...steps) => steps.reduce((s, step) => step(s), state);

test('a new dialog: action 1 all valves on, action 2 empty; an unreadable configuration opens empty', () => {
  const state = newDialogState(4);
  assert.deepEqual(state.actions, [
    { individual: [], group: 'all', direction: 'none', action: 'all-on', pulsate: 0 },
    { individual: [], group: null, direction: 'none', action: null, pulsate: 0 },
  ]);
  assert.equal(state.current, 0);
  assert.equal(totalTimeText(state), 'Total Wave Time: 0:00.4');
  assert.deepEqual(emptyDialogState(4).actions.map((a) => a.group), [null, null]);
  assert.deepEqual(dialogStateFromConfig(null, 4).actions.map((a) => a.action), [null, null]);
});

test('modules and groups exclude each other across both actions', () => {
  // a group in action 2, then module 3 in action 1: both groups are cleared, groups disabled
  let state = pick(newDialogState(5), (s) => switchAction(s, 1), (s) => toggleGroup(s, 'all'));
  // "all" in action 1 makes "all" in action 2 possible, but no other group
  assert.equal(state.actions[1].group, 'all');
  state = pick(state, (s) => switchAction(s, 0), (s) => toggleModule(s, '3'));
  assert.deepEqual(state.actions.map((a) => a.group), [null, null]);
  assert.deepEqual(state.actions[0].individual, ['3']);
  assert.deepEqual([...disabledGroups(state)].sort(), [...ALL_GROUPS].sort());
  assert.equal(toggleGroup(state, 'odd'), state, 'a disabled group cannot be chosen');
  // modules keep the order chosen; pressing one again un-chooses it
  state = pick(state, (s) => toggleModule(s, '1'), (s) => toggleModule(s, '7'), (s) => toggleModule(s, '3'));
  assert.deepEqual(state.actions[0].individual, ['1', '7']);
  // with no module left, groups come back; choosing one clears and disables modules everywhere
  state = pick(state, (s) => switchAction(s, 1), (s) => toggleModule(s, '2'));
  state = pick(state, (s) => toggleModule(s, '2'), (s) => switchAction(s, 0), (s) => toggleModule(s, '1'), (s) => toggleModule(s, '7'));
  assert.equal(disabledGroups(state).size, 0);
  state = toggleGroup(state, 'left');
  assert.equal(state.actions[0].group, 'left', 'a group can be chosen once no module is left');
  // pressing the chosen group again un-chooses it; a module takes the place of a chosen group
  assert.equal(toggleGroup(state, 'left').actions[0].group, null);
  state = toggleModule(state, '4');
  assert.deepEqual([state.actions[0].group, state.actions[0].individual], [null, ['4']]);
});

test('group compatibility is a table applied to both actions', () => {
  const expected = {
    all: ['all-a', 'all-b', 'odd', 'even', 'left', 'right'],
    'all-a': ['odd', 'even', 'left', 'right'],
    'all-b': ['odd', 'even', 'left', 'right'],
    odd: ['all', 'all-a', 'all-b', 'left', 'right'],
    even: ['all', 'all-a', 'all-b', 'left', 'right'],
    left: ['all', 'all-a', 'all-b', 'odd', 'even'],
    right: ['all', 'all-a', 'all-b', 'odd', 'even'],
  };
  for (const group of ALL_GROUPS) {
    const state = pick(emptyDialogState(1), (s) => toggleGroup(s, group));
    assert.deepEqual([...disabledGroups(state)].sort(), [...expected[group]].sort(), group);
    assert.deepEqual([...GROUP_EXCLUSIONS[group]].sort(), [...expected[group]].sort(), group);
  }
  // odd in action 1 and even in action 2 go together
  const both = pick(emptyDialogState(1), (s) => toggleGroup(s, 'odd'), (s) => switchAction(s, 1), (s) => toggleGroup(s, 'even'));
  assert.deepEqual(both.actions.map((a) => a.group), ['odd', 'even']);
  assert.equal(toggleGroup(both, 'left'), both);
});

test('direction and action are coupled; pressing a chosen one again un-chooses it', () => {
  let state = pick(emptyDialogState(3), (s) => toggleDirection(s, 'ltr'), (s) => toggleAction(s, 'wave'));
  assert.deepEqual([state.actions[0].direction, state.actions[0].action], ['ltr', 'wave']);
  state = toggleDirection(state, 'none');
  assert.deepEqual([state.actions[0].direction, state.actions[0].action], ['none', 'all-on']);
  state = pick(state, (s) => toggleDirection(s, 'both'), (s) => toggleAction(s, 'all-off'));
  assert.deepEqual([state.actions[0].direction, state.actions[0].action], ['none', 'all-off']);
  state = toggleAction(state, 'all-off');
  assert.equal(state.actions[0].action, null);
  state = toggleDirection(state, 'none');
  assert.equal(state.actions[0].direction, null);
  assert.equal(state.actions[1].direction, 'none', 'the other action is untouched');
});

test('Fireworks: both actions pulsate, Off is disabled and an Off action becomes Wave', () => {
  let state = pick(newDialogState(10), (s) => switchAction(s, 1), (s) => toggleAction(s, 'all-off'));
  state = setFireworks(state, 3);
  assert.deepEqual(state.actions.map((a) => a.pulsate), [0.3, 0.3]);
  assert.deepEqual(state.actions.map((a) => a.action), ['all-on', 'wave']);
  assert.equal(offDisabled(state), true);
  assert.equal(toggleAction(switchAction(state, 0), 'all-off').actions[0].action, 'all-on', 'Off cannot be chosen in action 1');
  assert.equal(toggleAction(state, 'all-off').actions[1].action, 'wave', 'nor in action 2');
  state = setFireworks(state, 0);
  assert.equal(offDisabled(state), false);
  assert.equal(toggleAction(state, 'all-off').actions[1].action, 'all-off');
  assert.equal(setFireworks(state, 40).fireworksSteps, 10);
  assert.deepEqual([fireworksLabel(0), fireworksLabel(3), fireworksLabel(10)], ['0.0s', '0.3s', '1.0s']);
});

test('total wave time, timer and the columns it gives', () => {
  const cases = [
    // [what, cells, action 1 changes, adjustment steps, total text, timer, columns]
    ['20 cells of a travelling wave', 20, [(s) => toggleDirection(s, 'ltr'), (s) => toggleAction(s, 'wave')], 0,
      'Total Wave Time: 0:03.0', 3, 30],
    ['5 cells all on, −1.0 s', 5, [], -10, 'Total Wave Time: 0:00.0', 0.1, 1],
    ['7 cells, +0.3 s', 7, [], 3, 'Total Wave Time: 0:01.0', 1, 10],
    ['a long selection', 745, [], 0, 'Total Wave Time: 1:14.5', 74.5, 745],
  ];
  for (const [what, cells, changes, adjust, text, timer, columns] of cases) {
    const state = setAdjustment(pick(newDialogState(cells), ...changes), adjust);
    assert.equal(totalTimeText(state), text, what);
    assert.equal(waveTimerOf(state), timer, what);
    assert.equal(waveTimerColumns(waveTimerOf(state)), columns, what);
  }
  assert.equal(setAdjustment(newDialogState(1), -99).adjustSteps, -10);
  assert.deepEqual([adjustmentLabel(0), adjustmentLabel(5), adjustmentLabel(-10)], ['0.0s', '+0.5s', '-1.0s']);
  assert.deepEqual([extendLabel(setExtend(newDialogState(1), 9).extendSeconds), extendLabel(0)], ['+5s', '+0s']);
  assert.deepEqual([formatWaveTime(0), formatWaveTime(9), formatWaveTime(600), formatWaveTime(6123)],
    ['0:00.0', '0:00.9', '1:00.0', '10:12.3']);
});

test('one rounding rule: timers to whole tenths, columns at least one', () => {
  const cases = [[3, 30], [2.5, 25], [0.1, 1], [0.04, 1], [0, 1], [0.7, 7], [2.3, 23], [1.15, 12], ['2', 20], [undefined, 1]];
  for (const [timer, columns] of cases) assert.equal(waveTimerColumns(timer), columns, String(timer));
  assert.deepEqual([roundWaveTimer(0.30000000000000004), roundWaveTimer(1.26), roundWaveTimer(NaN)], [0.3, 1.3, 0]);
});

test('the configuration record survives JSON and reopens the dialog as it was', () => {
  const built = pick(newDialogState(20),
    (s) => toggleGroup(s, 'all'), (s) => toggleModule(s, '3'), (s) => toggleModule(s, '1'),
    (s) => toggleDirection(s, 'rtl'), (s) => toggleAction(s, 'wave'),
    (s) => switchAction(s, 1), (s) => toggleDirection(s, 'both'), (s) => toggleAction(s, 'singular'),
    (s) => setFireworks(s, 2));
  const config = buildWaveConfig(built, 40);
  assert.deepEqual(config, {
    action1: { individual: ['3', '1'], group: null, direction: 'rtl', action: 'wave', pulsate: 0.2 },
    action2: { individual: [], group: null, direction: 'both', action: 'singular', pulsate: 0.2 },
    timer: 3,
    startCol: 40,
  });
  const text = JSON.stringify(config);
  assert.deepEqual(parseWaveConfig(text), config);
  // The 090 timer of a travelling wave adds its extra second.
  assert.deepEqual(generateWaveCommands(text, 40).slice(0, 3), ['090-400', '089-020', '089-020']);
  // Reopened over its 30 columns, the dialog shows the same actions and the same total time.
  const reopened = dialogStateFromConfig(parseWaveConfig(text), 30);
  assert.deepEqual(reopened.actions, built.actions);
  assert.equal(reopened.fireworksSteps, 2);
  assert.equal(waveTimerOf(reopened), 3);
  assert.equal(totalTimeText(reopened), 'Total Wave Time: 0:03.0');
  // Reopening does not add the travelling second again, and leaves the whole adjustment free.
  assert.equal(reopened.adjustSteps, 0);
  assert.equal(waveTimerOf(setAdjustment(reopened, -10)), 2);
  const short = dialogStateFromConfig({ ...config, timer: 0.5 }, 5);
  assert.deepEqual([short.cellCount, short.adjustSteps, waveTimerOf(short)], [0, -5, 0.5]);
});

test('a stored configuration with unknown values reopens with them unchosen', () => {
  const state = dialogStateFromConfig({
    action1: { individual: ['9', 2, '2'], group: 'nowhere', direction: 'up', action: 'wave-hold', pulsate: 0.6 },
    timer: 1,
  }, 10);
  assert.deepEqual(state.actions[0], { individual: ['2'], group: null, direction: null, action: 'wave-hold', pulsate: 0.6 });
  assert.deepEqual(state.actions[1], { individual: [], group: null, direction: null, action: null, pulsate: 0.6 });
  assert.equal(state.fireworksSteps, 6);
});

test('the preview keeps the animation 3 s longer for a travelling or empty action', () => {
  const allOn = pick(newDialogState(3), (s) => switchAction(s, 1), (s) => toggleAction(s, 'all-on'));
  assert.equal(previewSettleSeconds(allOn), 0);
  assert.equal(previewSettleSeconds(newDialogState(3)), 3, 'action 2 empty');
  assert.equal(previewSettleSeconds(toggleAction(allOn, 'wave')), 3);
});
