// The column-command schedule: every column between the last sent and the current one is
// handed over once, in order; starts, seeks and loop jumps begin a new pass.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  columnsDue, createColumnScheduler, withoutWaveCodes, playbackWaveHoldMs, playbackMessage,
} from '../../page/editor/playback/playback-schedule.js';
import { isHeldBackDuringWave, isWaveAnimationCommand } from '../../page/document/ctl-code-tables.js';

test('columns due between the last sent and the current column', () => {
  const cases = [
    ['nothing new', 5, 5, []],
    ['behind the last sent', 5, 3, []],
    ['one new column', 5, 6, [6]],
    ['a late tick catches up in order', 5, 8, [6, 7, 8]],
    ['from the very start', -1, 1, [0, 1]],
  ];
  for (const [what, lastSent, current, expected] of cases) assert.deepEqual(columnsDue(lastSent, current), expected, what);
});

test('a scheduler run sends each column exactly once, whatever the tick times', () => {
  const runs = [
    ['regular ticks from 0', 0, [0.05, 0.15, 0.25, 0.35], [0, 1, 2, 3]],
    ['start at 12.34 s handles column 123 first', 12.34, [12.34, 12.45, 12.55], [123, 124, 125]],
    ['a tick 250 ms late sends the skipped columns', 1.0, [1.05, 1.35], [10, 11, 12, 13]],
    ['ticks within one column send it once', 2.0, [2.01, 2.04, 2.09, 2.1], [20, 21]],
    ['decimal times on a boundary land in their column', 2.2, [2.3], [22, 23]],
    ['a time that goes back sends nothing again', 5.0, [5.25, 5.1, 5.25, 5.35], [50, 51, 52, 53]],
  ];
  for (const [what, start, ticks, expected] of runs) {
    const scheduler = createColumnScheduler();
    scheduler.beginAt(start);
    const sent = ticks.flatMap((t) => scheduler.due(t));
    assert.deepEqual(sent, expected, what);
  }
});

test('a new pass after a loop jump or seek resends from its start', () => {
  const scheduler = createColumnScheduler();
  scheduler.beginAt(10.0);
  const firstPass = [10.05, 10.55, 10.95].flatMap((t) => scheduler.due(t));
  scheduler.beginAt(10.0);
  const secondPass = [10.05, 10.55, 10.95].flatMap((t) => scheduler.due(t));
  assert.deepEqual(firstPass, [100, 101, 102, 103, 104, 105, 106, 107, 108, 109]);
  assert.deepEqual(secondPass, firstPass, 'the loop does not freeze on its second pass');
  assert.equal(scheduler.lastSent, 109);
  scheduler.beginAt(-3);
  assert.deepEqual(scheduler.due(0.05), [0], 'a time below 0 starts at column 0');
});

test('wave filters: a playback wave holds back 089, 090 and 217–255; a rendered wave start leaves 089, 090, 217–232 and 249–255 to its animation', () => {
  const cases = [
    // [command, held back during a playback wave, left to a starting wave's animation]
    ['089-150', true, true], ['090-200', true, true], ['217-001', true, true], ['232-016', true, true],
    ['255-000', true, true], ['249-001', true, true], ['240-003', true, false], ['233-001', true, false],
    ['216-001', false, false], ['256-001', false, false], ['001-021', false, false], ['033-065', false, false],
    ['301-FF0000', false, false], ['garbage', false, false],
  ];
  for (const [command, held, animated] of cases) {
    assert.equal(isHeldBackDuringWave(command), held, `${command} during playback`);
    assert.equal(isWaveAnimationCommand(command), animated, `${command} at a wave start`);
  }
  assert.deepEqual(withoutWaveCodes(['001-021', '090-200', '230-001', '005-037']), ['001-021', '005-037']);
});

test('a playback wave holds its filter for its timer, plus 5 s when it travels', () => {
  const cases = [
    ['timer 2.0 with action "wave"', { timer: 2.0, action1: { action: 'wave' }, action2: { action: null } }, 7000],
    ['timer 2.0, no wave action', { timer: 2.0, action1: { action: 'all-on' }, action2: {} }, 2000],
    ['no timer means 1.0 s', { action1: { action: 'all-on' } }, 1000],
    ['"wave-hold" in action 2 travels', { timer: 3, action1: {}, action2: { action: 'wave-hold' } }, 8000],
  ];
  for (const [what, config, ms] of cases) assert.equal(playbackWaveHoldMs(config), ms, what);
});

test('the played column message', () => {
  const message = playbackMessage(123, ['001-021'], [{ command: '301-FF0000', module: 'M' }], false);
  assert.deepEqual(message, {
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: {
      column: 123, time: 12.3, commands: ['001-021'], lightingCommands: [{ command: '301-FF0000', module: 'M' }],
      duringWavePreview: false, isPlayback: true,
    },
  });
});

test('columns can be flushed up to a given column (the end of a loop region)', () => {
  const scheduler = createColumnScheduler();
  scheduler.beginAt(1.0);
  assert.deepEqual(scheduler.due(1.85), [10, 11, 12, 13, 14, 15, 16, 17, 18]);
  assert.deepEqual(scheduler.dueThrough(19), [19]);
  assert.deepEqual(scheduler.dueThrough(19), [], 'never twice');
});
