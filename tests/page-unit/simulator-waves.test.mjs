import { describe, test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { makeSimulator, withoutJitter, withRandom } from './simulator-fixture.mjs';
import { MODULE_VALVES, VALVE_GROUPS, normaliseDirection, normaliseGroupName } from '../../page/simulator/wave-valves.js';
import { inferDirection, scheduleAction } from '../../page/simulator/wave-schedule.js';

const P = 240;
const near = (actual, expected, tolerance, message) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${message}: ${actual} not within ${tolerance} of ${expected}`);
const range = (from, to) => Array.from({ length: to - from + 1 }, (_, k) => from + k);
const action = (fields) => ({ modules: [], group: null, direction: null, action: null, pulsate: 0, ...fields });
const EMPTY = action({});
const request = (action1, action2 = EMPTY, extra = {}) =>
  ({ action1, action2, duration: 5.3, duringWavePreview: false, ...extra });
const onValves = (engine) => engine.valves.onIndices();
// The first run time (from 0 in steps of 0.01 s) at which valve i sprays.
const firstWater = (curtain, i, until = 8) => {
  for (let t = 0; t <= until; t = Math.round((t + 0.01) * 100) / 100) if (curtain.valveHeight(i, t) > 0) return t;
  return null;
};

beforeEach(withoutJitter);
afterEach(withRandom);

describe('valve addressing', () => {
  test('module groups and wider groups', () => {
    assert.deepEqual(MODULE_VALVES.map((valves) => [valves[0], valves.at(-1), valves.length]),
      [[0, 6, 7], [7, 13, 7], [14, 20, 7], [21, 28, 8], [29, 35, 7], [36, 42, 7], [43, 49, 7]]);
    const sets = Object.fromEntries(Object.entries(VALVE_GROUPS).map(([name, { valves }]) => [name, valves]));
    assert.deepEqual(sets.All, range(0, 49));
    assert.deepEqual(sets.A, [...range(0, 6), ...range(14, 20), ...range(29, 35), ...range(43, 49)]);
    assert.deepEqual(sets.B, [...range(7, 13), ...range(21, 28), ...range(36, 42)]);
    assert.deepEqual(sets.Odd, range(0, 24).map((k) => 2 * k));
    assert.deepEqual(sets.Even, range(0, 24).map((k) => 2 * k + 1));
    assert.deepEqual([sets.Left, sets.Right], [range(0, 24), range(25, 49)]);
  });

  test('group names and direction words are normalised', () => {
    const groups = [['all', 'All'], [' ALL-ALL ', 'All'], ['All (A)', 'A'], ['a', 'A'], ['all-b', 'B'], ['Odd', 'Odd'],
      ['even', 'Even'], ['Left Side', 'Left'], ['left-right', 'Left'], ['right-left', 'Right'], ['middle', null], [null, null]];
    for (const [name, canonical] of groups) assert.equal(normaliseGroupName(name), canonical, String(name));
    const directions = [['LTR', 'ltr'], ['Left to Right', 'ltr'], ['right-to-left', 'rtl'], ['bothdirec', 'both'],
      ['Both Directions', 'both'], ['off', 'none'], ['All On', 'none'], [undefined, 'ltr'], ['sideways', 'sideways']];
    for (const [word, direction] of directions) assert.equal(normaliseDirection(word), direction, String(word));
  });

  test('direction hints on the action or the request', () => {
    const cases = [
      [action({ direction: 'ltr' }), {}, 'ltr'],
      [action({}), { direction: 'rtl' }, 'rtl'],
      [action({ direction: 'ltr', bothDirections: true }), {}, 'both'],
      [action({ direction: 'ltr' }), { bothDirections: true }, 'both'],
      [action({ direction: 'ltr', bothDirections: false }), { bothDirections: true }, 'ltr'],
      [action({ direction: 'ltr', reverse: true }), {}, 'rtl'],
      [action({ direction: 'ltr' }), { isRTL: true }, 'rtl'],
      [action({ direction: 'ltr', order: 'Descending' }), {}, 'rtl'],
      [action({ direction: 'ltr', dir: 'ltr' }), { order: 'reverse' }, 'ltr'],
      [action({ direction: 'ltr' }), { order: 'reverse' }, 'rtl'],
      [action({ direction: 'both', reverse: true }), {}, 'both'],
      [action({ direction: 'rtl', action: 'all-on' }), {}, 'none'],
    ];
    for (const [own, data, expected] of cases) assert.equal(inferDirection(own, data), expected, JSON.stringify([own, data]));
  });

  test('schedules: module lists in parallel, A and B by module, other groups in order', () => {
    const warnings = [];
    const warn = (...args) => warnings.push(args.join(' '));
    const modules = scheduleAction(action({ modules: [4, 2, 2], action: 'wave' }), warn);
    assert.equal(modules.stepCount, 8);
    assert.deepEqual(modules.valves, [...range(21, 28), ...range(7, 13)]);
    assert.deepEqual(modules.timing, [...range(0, 7), ...range(0, 6)]);
    assert.deepEqual(scheduleAction(action({ modules: [1], action: 'all-on' })).timing, new Array(7).fill(0));
    assert.deepEqual(scheduleAction(action({ modules: [1], action: 'all-off' })), { valves: [], timing: [], stepCount: 1 });
    assert.deepEqual(scheduleAction(EMPTY), { valves: [], timing: [], stepCount: 0 });
    assert.equal(scheduleAction(action({ group: 'all-b', action: 'wave' })).stepCount, 8);
    const odd = scheduleAction(action({ group: 'odd', action: 'singular' }));
    assert.deepEqual([odd.stepCount, odd.valves[3], odd.timing[3]], [25, 6, 3]);
    const unknown = scheduleAction(action({ group: 'middle', action: 'wave' }), warn);
    assert.equal(unknown.stepCount, 50);
    assert.equal(scheduleAction(action({ group: 'middle', action: 'all-on' }), warn).valves.length, 50);
    assert.deepEqual(warnings, ['🌊 Unrecognized group selection: middle', '🌊 Unrecognized ALL-ON group selection: middle']);
  });
});

describe('wave requests', () => {
  test('a wave over All from left to right: steps of 0.1 s, rise 0.2, hold 0.2; the cycle length is reported', () => {
    const { engine, send, posted } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', direction: 'ltr', action: 'wave' }), EMPTY, { ramp: 0.2, hold: 0.2 }));
    const { curtain } = engine;
    assert.equal(curtain.running, true);
    assert.deepEqual(onValves(engine), range(0, 49));
    near(curtain.configs[7].stepBetween, 0.1, 1e-12, 'step');
    near(curtain.cycleLength, 5.3, 1e-9, 'cycle');
    assert.deepEqual(posted.map(({ type, data }) => [type, Math.round(data.cycleLength * 1e9) / 1e9]), [['wave_cycle_length', 5.3]]);
    for (const k of [0, 7, 49]) {
      const start = 0.1 * k;
      assert.equal(curtain.valveHeight(k, start - 0.01), 0, `valve ${k} before`);
      near(curtain.valveHeight(k, start + 0.1), P * (1 - 0.5 ** 3), 1e-9, `valve ${k} rising`);
      assert.equal(curtain.valveHeight(k, start + 0.3), P, `valve ${k} holding`);
      assert.equal(curtain.valveHeight(k, start + 0.45), 0, `valve ${k} done`);
    }
  });

  test('right to left starts at valve 49; both directions start at both ends and meet in the middle', () => {
    const rtl = makeSimulator();
    rtl.send('wave_animation', request(action({ group: 'all', direction: 'rtl', action: 'wave' })));
    near(firstWater(rtl.engine.curtain, 49), 0, 0.011, 'valve 49 first');
    near(firstWater(rtl.engine.curtain, 0), 4.9, 0.011, 'valve 0 last');
    const both = makeSimulator();
    both.send('wave_animation', request(action({ group: 'all', direction: 'both', action: 'wave' })));
    const starts = [0, 49, 24, 25].map((i) => firstWater(both.engine.curtain, i));
    [0, 0, 2.4, 2.4].forEach((expected, k) => near(starts[k], expected, 0.011, `valve ${[0, 49, 24, 25][k]}`));
    assert.equal(both.engine.curtain.bothDirections, true);
  });

  test('modules 2 and 4 run side by side; module 4 has an eighth step of its own', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ modules: [2, 4], direction: 'ltr', action: 'wave' }), EMPTY, { duration: 3 }));
    const step = (3 - 0.4) / 7;
    const { curtain } = engine;
    near(curtain.configs[21].stepBetween, step, 1e-12, 'step');
    assert.deepEqual(onValves(engine), [...range(7, 13), ...range(21, 28)]);
    for (let k = 0; k < 7; k++) assert.equal(firstWater(curtain, 7 + k), firstWater(curtain, 21 + k), `position ${k}`);
    near(firstWater(curtain, 28), 7 * step, 0.011, 'the eighth valve last');
  });

  test('singular over Left for 5 s: 0.2 s apart, up over 0.2 s and down over the next 0.2 s', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'left', direction: 'ltr', action: 'singular' }), EMPTY, { duration: 5 }));
    const { curtain } = engine;
    near(curtain.configs[3].stepBetween, 0.2, 1e-12, 'step');
    near(curtain.valveHeight(3, 0.6 + 0.2), P, 1e-9, 'at its peak');
    near(curtain.valveHeight(3, 0.6 + 0.3), P * 0.125, 1e-9, 'falling');
    assert.equal(curtain.valveHeight(3, 0.6 + 0.41), 0);
    assert.deepEqual(onValves(engine), range(0, 24));
  });

  test('wave-remove over Right takes down only the valves that are on, keeping their place in the order', () => {
    const { engine, send, run } = makeSimulator();
    for (const i of [...range(30, 39), 5]) engine.valves.set(i, true);
    send('wave_animation', request(action({ group: 'right', direction: 'ltr', action: 'wave-remove' })));
    const { curtain } = engine;
    assert.deepEqual(curtain.scheduled, range(30, 39));
    assert.deepEqual(range(30, 39).map((i) => curtain.configs[i].timingIndex), range(5, 14));
    assert.equal(curtain.valveHeight(5, 1), P, 'water outside the selection stays up');
    const step = curtain.configs[30].stepBetween;
    near(step, (5.3 - 0.4) / 24, 1e-12, 'the step of the whole group');
    assert.equal(curtain.valveHeight(30, 5 * step - 0.01), P, 'up until its turn');
    assert.equal(curtain.valveHeight(30, 5 * step + 0.21), 0, 'taken down');
    run(curtain.cycleLength + 0.1);
    assert.equal(curtain.running, false, 'the run ends itself');
    assert.deepEqual(onValves(engine), [5]);
    assert.equal(curtain.configs[30], null);
  });

  test('all-off in either action switches off exactly the valves of both actions', () => {
    const { engine, send } = makeSimulator();
    for (let i = 0; i < 50; i++) engine.valves.set(i, true);
    send('wave_animation', request(action({ modules: [7], action: 'wave' }), action({ group: 'left', action: 'all-off' })));
    assert.deepEqual(onValves(engine), range(25, 42));
    assert.equal(engine.curtain.running, false);
    assert.equal(engine.curtain.cycleLength, 0);
    send('wave_animation', request(action({ group: 'nowhere', action: 'all-off' })));
    assert.deepEqual(onValves(engine), [], 'naming no valves switches every valve off');
  });

  test('a pulsating valve sprays for the first half of each period', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', direction: 'none', action: 'all-on', pulsate: 0.5 })));
    const heights = new Float64Array(50);
    const at = (t) => engine.curtain.heightsAt(engine.curtain.startTime + t, heights)[10];
    assert.deepEqual([at(0.5 + 0.1), at(0.5 + 0.3), at(1.0 + 0.2), at(1.0 + 0.26)], [P, 0, P, 0]);
  });

  test('a wave shorter than ramp and hold starts all its valves together instead of before the run', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', direction: 'ltr', action: 'wave' }), EMPTY, { duration: 0.3 }));
    const { curtain } = engine;
    assert.equal(curtain.configs[49].stepBetween, 0);
    assert.equal(firstWater(curtain, 0), firstWater(curtain, 49));
  });

  test('duration090 replaces the duration; a request without data is ignored', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', action: 'wave' }), EMPTY, { duration: 1, duration090: 73 }));
    near(engine.curtain.totalDuration, 7.3, 1e-9, 'total');
    send('wave_animation', undefined);
    assert.equal(engine.curtain.running, true);
  });

  test('a request that selects no valve starts no wave', () => {
    const { engine, send, posted } = makeSimulator();
    send('wave_animation', request(EMPTY, EMPTY));
    assert.equal(engine.curtain.running, false);
    assert.deepEqual(posted, []);
  });

  test('wave_stop ends the run and closes every valve, those opened by commands too', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'odd', action: 'wave-hold' })));
    send('ctl_commands', { commands: ['703-001', '704-001'], lightingCommands: [], isPlayback: true });
    assert.ok(engine.valves.isOn(3) && engine.valves.isOn(4));
    send('wave_stop');
    assert.deepEqual([engine.curtain.running, onValves(engine)], [false, []]);
  });

  test('stop_playback turns into an all-off of every valve', () => {
    const { engine, send, posted, messages } = makeSimulator();
    for (let i = 0; i < 50; i++) engine.valves.set(i, true);
    send('stop_playback');
    messages.handleMessage(posted[0]);
    assert.deepEqual(onValves(engine), []);
  });

  test('wave_go opens every valve and replays the last schedule from now', () => {
    const { engine, send, run, clock } = makeSimulator();
    send('wave_animation', request(action({ modules: [1], direction: 'ltr', action: 'wave' })));
    run(6);
    engine.controls.set('curtainDuration', 3);
    send('wave_go');
    const { curtain } = engine;
    assert.deepEqual([curtain.running, curtain.startTime, onValves(engine).length], [true, clock.now, 50]);
    near(curtain.globalStep, (3 - 0.4) / 49, 1e-12, 'global step from the controls');
    assert.equal(curtain.valveHeight(0, 0.1) > 0, true, 'module 1 replays');
    assert.equal(curtain.valveHeight(20, 0.1), 0, 'unscheduled valves stay dry');
  });
});

describe('curtain water', () => {
  test('idle valves spray steadily; a droplet peaks at the valve height', () => {
    const { engine, run } = makeSimulator();
    engine.valves.set(10, true);
    let highest = Infinity;
    run(1.5, 1 / 240, () => {
      const { y, activeCount } = engine.pools.curtain;
      for (let i = 0; i < activeCount; i++) highest = Math.min(highest, y[i]);
    });
    near(engine.curtain.nozzleY - highest, 250, 2, 'apex');
    const count = engine.pools.curtain.activeCount;
    near(count, 140 * 2 * Math.sqrt(2 * 250 / 1800), 8, 'droplets in flight');
    const { x, idx } = engine.pools.curtain;
    assert.ok(idx.subarray(0, count).every((valve) => valve === 10));
    near(x[0], 800 - 49 * 13 + 10 * 26, 3, 'at its nozzle');
  });

  test('a wave travels from left to right along the curtain', () => {
    const { engine, send, run } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', direction: 'ltr', action: 'wave' })));
    const meanX = () => {
      const { x, activeCount } = engine.pools.curtain;
      let sum = 0;
      for (let i = 0; i < activeCount; i++) sum += x[i];
      return sum / activeCount;
    };
    run(1);
    const early = meanX();
    run(2);
    const later = meanX();
    assert.ok(early < 500 && later > early + 400, `${early} → ${later}`);
  });

  test('during a preview the wave keeps its timing whatever the commands change', () => {
    const { engine, send, run } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', direction: 'ltr', action: 'wave' }), EMPTY, { duringWavePreview: true, ramp: 0.5, hold: 0.3 }));
    const before = engine.curtain.valveHeight(10, 1.4);
    run(0.2);
    for (let k = 0; k < 10; k++) {
      send('ctl_commands', { commands: [`001-0${17 + (k % 5)}`], lightingCommands: [], duringWavePreview: true });
    }
    assert.equal(engine.curtain.onDuration, 0.2, 'the live ramp went back to the control');
    assert.equal(engine.curtain.valveHeight(10, 1.4), before, 'the previewed wave is untouched');
    send('wave_stop');
    assert.equal(engine.curtain.frozen, null);
  });

  test('resets stop the run; reset all also closes the valves', () => {
    const { engine, send } = makeSimulator();
    send('wave_animation', request(action({ group: 'all', action: 'wave-hold' })));
    send('reset_fountain');
    assert.deepEqual([engine.curtain.running, onValves(engine).length], [false, 50]);
    send('reset_all');
    assert.deepEqual(onValves(engine), []);
  });
});
