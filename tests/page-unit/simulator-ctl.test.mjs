import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { makeSimulator, WATER_CONTROLS } from './simulator-fixture.mjs';

// Every level row: control, off code, then the codes of levels 1–5.
const LEVEL_CODES = [
  ['r1o', '001-016', '001-017', '001-018', '001-019', '001-020', '001-021'],
  ['r1e', '001-032', '001-033', '001-034', '001-035', '001-036', '001-037'],
  ['r3o', '003-016', '003-017', '003-018', '003-019', '003-020', '003-021'],
  ['r3e', '003-032', '003-033', '003-034', '003-035', '003-036', '003-037'],
  ['r4o', '004-016', '004-017', '004-018', '004-019', '004-020', '004-021'],
  ['r4e', '004-032', '004-033', '004-034', '004-035', '004-036', '004-037'],
  ['r5o', '005-016', '005-017', '005-018', '005-019', '005-020', '005-021'],
  ['r5e', '005-032', '005-033', '005-034', '005-035', '005-036', '005-037'],
  ['candOdd', '008-016', '008-017', '008-018', '008-019', '008-020', '008-021'],
  ['candEven', '008-032', '008-033', '008-034', '008-035', '008-036', '008-037'],
  ['swOdd', '006-016', '006-017', '006-018', '006-019', '006-020', '006-021'],
  ['swEven', '006-032', '006-033', '006-034', '006-035', '006-036', '006-037'],
  ['peacockHeight', '010-000', '010-001', '010-002', '010-003', '010-004', '010-005'],
  ['helixHeight', '011-000', '011-001', '011-002', '011-003', '011-004', '011-005'],
  ['spoutHeight', '007-032', '007-033', '007-034', '007-035', '007-036', '007-037'],
  ['dovesHeight', '013-000', '013-001', '013-002', '013-003', '013-004', '013-005'],
  ['bazHeight', '007-016', '007-017', '007-018', '007-019', '007-020', '007-021'],
  ['curtainDuration', '015-000', '015-001', '015-002', '015-003', '015-004', '015-005'],
];

const playback = (commands, extra = {}) => ({ commands, lightingCommands: [], isPlayback: true, ...extra });

describe('water codes', () => {
  test('every level code sets its control to its level, and the off code back to 0', () => {
    for (const [controlId, off, ...levels] of LEVEL_CODES) {
      levels.forEach((code, i) => {
        const { engine, send } = makeSimulator();
        send('ctl_commands', playback([code]));
        assert.equal(engine.controls.get(controlId), i + 1, code);
        send('ctl_commands', playback([off]));
        assert.equal(engine.controls.get(controlId), 0, off);
      });
    }
  });

  test('the code lookups agree with the table', () => {
    const { ctl, engine } = makeSimulator();
    for (const [controlId, off, ...levels] of LEVEL_CODES) {
      assert.equal(ctl.getCTLCode(controlId, 0), off);
      assert.equal(ctl.getCTLCode(controlId), off);
      levels.forEach((code, i) => {
        assert.equal(ctl.getCTLCode(controlId, i + 1), code);
        assert.deepEqual(ctl.findControlFromCTL(code), { controlId, level: i + 1 });
      });
      assert.equal(ctl.getCTLCode(controlId, 9), levels[4], 'levels above 5 give level 5');
      assert.equal(ctl.getMapping(controlId).off, off);
    }
    assert.equal(ctl.getCTLCode('noSuchControl', 3), null);
    assert.equal(ctl.findControlFromCTL('001-022'), null);
    engine.controls.set('r3e', 4);
    assert.equal(ctl.getCurrentCTLCode('r3e'), '003-036');
    assert.equal(ctl.getCurrentCTLCode('noSuchControl'), null);
    const all = ctl.getAllCurrentCTLCodes();
    assert.equal(all.length, LEVEL_CODES.length);
    assert.deepEqual(all.find((row) => row.controlId === 'r3e'), { controlId: 'r3e', level: 4, ctlCode: '003-036' });
  });

  test('codes without a row change nothing', () => {
    for (const code of ['001-022', '009-017', '002-FF0000', '017-FF0000', '020-001', '001-015']) {
      const { engine, send } = makeSimulator();
      const before = new Map(engine.controls.values);
      send('ctl_commands', playback([code]));
      assert.deepEqual(engine.controls.values, before, code);
    }
  });

  test('edit mode starts every column dry and leaves the lights', () => {
    const { engine, send } = makeSimulator();
    send('ctl_commands', playback(['001-021', '010-003', '015-004', '303-00FF00']));
    send('ctl_commands', { commands: [], lightingCommands: [], isPlayback: false, duringWavePreview: false });
    for (const id of WATER_CONTROLS) assert.equal(engine.controls.get(id), 0, id);
    assert.equal(engine.controls.get('helixSpeed'), 0.5);
    assert.equal(engine.controls.get('m3L'), '#00ff00');
    // Playback and previews keep what earlier columns set.
    for (const flags of [{ isPlayback: true }, { duringWavePreview: true }]) {
      send('ctl_commands', playback(['001-021']));
      send('ctl_commands', { commands: [], ...flags });
      assert.equal(engine.controls.get('r1o'), 5, JSON.stringify(flags));
    }
  });
});

describe('sweep motion codes', () => {
  const SPEEDS = ['Largo', 'Adagio', 'Andante', 'Moderato', 'Allegretto', 'Allegro', 'Presto'];
  const VALID = [
    ['000', 'Stop', 'off'],
    ['008', 'Stop', 'short'],
    ...SPEEDS.flatMap((speed, i) => [
      [String(16 * (i + 1) + 1).padStart(3, '0'), speed, 'short'],
      [String(16 * (i + 1) + 2).padStart(3, '0'), speed, 'long'],
    ]),
  ];

  test('every valid value sets direction, speed and distance', () => {
    for (const [prefix, direction] of [['033', 'together'], ['034', 'opposing']]) {
      for (const [value, tempo, mode] of VALID) {
        const { engine, ctl } = makeSimulator();
        assert.equal(ctl.executeSweepCTL(`${prefix}-${value}`), true);
        assert.deepEqual(
          [engine.controls.get('swDir'), engine.controls.get('swTempo'), engine.controls.get('swMode')],
          [direction, tempo, mode],
          `${prefix}-${value}`,
        );
      }
    }
  });

  test('invalid sweep commands are rejected and change nothing', () => {
    for (const code of ['033-019', '033-003', '034-016', '033-130', '033-abc', '033', '035-050', '033-050-1', '']) {
      const { engine, ctl } = makeSimulator();
      assert.equal(ctl.executeSweepCTL(code), false, code);
      assert.deepEqual(
        [engine.controls.get('swDir'), engine.controls.get('swTempo'), engine.controls.get('swMode')],
        ['together', 'Moderato', 'off'],
        code,
      );
    }
  });

  test('stop-and-off returns the sweeps home, stop-short points them up at once, a new direction centres them', () => {
    const { engine, send, run, clock } = makeSimulator();
    send('ctl_commands', playback(['006-021', '034-050']));
    run(0.4);
    const [left, right] = engine.jets.sweeps;
    assert.ok(Math.abs(left.angle) > 0.05, 'swinging');
    assert.ok(Math.abs(left.angle + right.angle) < 1e-9, 'opposed sweeps mirror each other');

    send('ctl_commands', playback(['034-000']));
    assert.equal(left.returning, true);
    const start = left.returnStartAngle;
    assert.equal(left.returnStartTime, clock.now);
    run(0.5);
    assert.ok(Math.abs(left.angle) < Math.abs(start) && Math.sign(left.angle) === Math.sign(start), 'easing home');
    run(0.55);
    assert.equal(left.angle, 0);
    assert.equal(left.returning, false);

    send('ctl_commands', playback(['034-098']));
    run(0.3);
    assert.ok(Math.abs(left.angle) > 0.05);
    send('ctl_commands', playback(['034-008']));
    assert.equal(left.returning, false);
    run(1 / 60);
    assert.equal(left.angle, 0, 'tempo Stop points straight up at once');

    send('ctl_commands', playback(['034-066']));
    run(0.3);
    send('ctl_commands', playback(['033-066']));
    assert.deepEqual([left.angle, right.angle, left.phaseOffset], [0, 0, 0], 'direction change centres both');
  });
});

describe('lighting codes and entries', () => {
  test('module light codes set their halves, peacock codes their fixtures, 308 nothing', () => {
    const { engine, send } = makeSimulator();
    const commands = [];
    const expected = {};
    for (let n = 1; n <= 7; n++) {
      const left = `${n}${n}0000`;
      const right = `0000${n}${n}`;
      commands.push(`${300 + n}-${left}`, `${308 + n}-${right}`);
      expected[`m${n}L`] = `#${left}`;
      expected[`m${n}R`] = `#${right}`;
    }
    for (let k = 0; k < 6; k++) {
      commands.push(`${536 + k}-00AA0${k}`);
      expected[`pf${k}`] = `#00aa0${k}`;
    }
    const before = new Map(engine.controls.values);
    send('ctl_commands', playback([...commands, '308-FFFFFF', '542-FFFFFF', '021-FFFFFF']));
    for (const [id, colour] of Object.entries(expected)) assert.equal(engine.controls.get(id), colour, id);
    for (const [id, value] of before) {
      if (!(id in expected)) assert.equal(engine.controls.get(id), value, `${id} untouched`);
    }
  });

  const entry = (module, hex) => ({ module, hex, command: '', row: 0, col: 0 });

  test('lighting entries address halves, parents, strips, doves, peacock and back row', () => {
    const cases = [
      { name: 'a child half sets only that half',
        entries: [entry('Module 3 - Left Side', 'FF0000')], expect: { m3L: '#ff0000', m3R: '#000000' } },
      { name: 'a parent sets both halves',
        entries: [entry('Module 5', '00FF00')], expect: { m5L: '#00ff00', m5R: '#00ff00' } },
      { name: 'a parent next to its child in one list is skipped',
        entries: [entry('Module 2', 'FFFFFF'), entry('Module 2 - Right Side', '0000FF')],
        expect: { m2L: '#000000', m2R: '#0000ff' } },
      { name: 'strips and doves by name',
        entries: [entry('Spout/Helix Left', '112233'), entry('Dove Right', '445566')],
        expect: { spoutHelixLeft: '#112233', spoutHelixRight: '#ffffff', doveRight: '#445566' } },
      { name: 'group then child in editing: the child overrides one fixture',
        entries: [entry('Peacock Lights', 'FFFFFF'), entry('Peacock Light 4', '00FF00')],
        expect: { peacockGroup: '#ffffff', pf0: '#ffffff', pf3: '#00ff00' } },
      { name: 'group ignored during playback when a child is present', isPlayback: true,
        entries: [entry('Peacock Lights', 'FFFFFF'), entry('Peacock Light 4', '00FF00')],
        expect: { peacockGroup: '#000000', pf0: '#000000', pf3: '#00ff00' } },
      { name: 'group applied during playback without children', isPlayback: true,
        entries: [entry('Peacock', 'ABCDEF')], expect: { peacockGroup: '#abcdef', pf5: '#abcdef' } },
      { name: 'unknown names and bad colours are ignored',
        entries: [entry('Fireworks', 'FFFFFF'), entry('Module 6', 'GGGGGG'), null, { module: 7 }],
        expect: { m6L: '#000000' } },
    ];
    for (const { name, entries, expect, isPlayback = false } of cases) {
      const { engine, send } = makeSimulator();
      send('ctl_commands', { commands: [], lightingCommands: entries, isPlayback });
      for (const [id, colour] of Object.entries(expect)) assert.equal(engine.controls.get(id), colour, `${name}: ${id}`);
    }
    const { engine, send } = makeSimulator();
    send('ctl_commands', { commands: [], lightingCommands: [entry('Back Row', '0000FF')] });
    assert.equal(engine.lighting.backRow, '#0000ff');
  });
});

describe('resets inside a column', () => {
  const lit = () => {
    const sim = makeSimulator();
    const commands = ['001-021', '010-003', '013-002'];
    for (let n = 1; n <= 7; n++) commands.push(`${300 + n}-FFFFFF`, `${308 + n}-FFFFFF`);
    sim.send('ctl_commands', playback(commands, {
      lightingCommands: [
        { module: 'Spout/Helix Left', hex: 'FF00FF' }, { module: 'Dove Left', hex: 'FF00FF' },
        { module: 'Peacock Lights', hex: 'FF00FF' }, { module: 'Back Row', hex: 'FF00FF' },
      ],
    }));
    return sim;
  };

  test('099-000 clears the water and blacks out every light not in the column', () => {
    const { engine, send } = lit();
    send('ctl_commands', playback(['099-000', '255-000'], {
      lightingCommands: [{ module: 'Module 3 - Left Side', hex: '00FF00' }, { module: 'Dove Left', hex: '0000FF' }],
    }));
    for (const id of WATER_CONTROLS) assert.equal(engine.controls.get(id), 0, id);
    assert.deepEqual([engine.controls.get('m3L'), engine.controls.get('m3R')], ['#00ff00', '#ffffff'], 'module 3 spared');
    for (const n of [1, 2, 4, 5, 6, 7]) assert.equal(engine.controls.get(`m${n}L`), '#000000');
    assert.equal(engine.controls.get('doveLeft'), '#0000ff');
    for (const id of ['spoutHelixLeft', 'spoutHelixRight', 'doveRight', 'peacockGroup', 'pf2']) {
      assert.equal(engine.controls.get(id), '#000000', id);
    }
    assert.equal(engine.lighting.backRow, '#000000');
  });

  test('a reset keeps the lights when told to, and does nothing during a preview', () => {
    const kept = lit();
    kept.send('ctl_commands', playback(['099-000'], { resetLightsEnabled: false }));
    assert.equal(kept.engine.controls.get('r1o'), 0);
    assert.equal(kept.engine.controls.get('m4L'), '#ffffff');
    assert.equal(kept.engine.lighting.backRow, '#ff00ff');

    const preview = lit();
    preview.send('ctl_commands', { commands: ['099-000'], duringWavePreview: true });
    assert.equal(preview.engine.controls.get('r1o'), 5);
    assert.equal(preview.engine.controls.get('m4L'), '#ffffff');
  });
});

describe('wave valves', () => {
  test('valve codes switch valves at once; the import sequence switches them only from its source', () => {
    const { engine, send } = makeSimulator();
    send('ctl_commands', playback(['701-005', '749-001', '700-000', '750-001', '099-000', '255-000']));
    assert.deepEqual([engine.valves.isOn(1), engine.valves.isOn(49), engine.valves.isOn(0)], [true, true, false]);

    const importStep = (address, value, source = 'r25_import_sequence') =>
      send('apply_ctl_command', { address, value }, { source });
    importStep('701', '005');
    assert.equal(engine.valves.isOn(1), false, 'only 1 means on here');
    for (const value of ['001', 1, '1']) {
      importStep(702, value);
      assert.equal(engine.valves.isOn(2), true, String(value));
      importStep(702, '000');
    }
    importStep('703', '001', 'other');
    assert.equal(engine.valves.isOn(3), false);
    importStep('750', '001');
    importStep('abc', '001');
    assert.equal(engine.valves.states.reduce((a, b) => a + b), 1);
  });
});

describe('malformed input', () => {
  test('malformed commands and payloads are ignored without throwing', () => {
    const { engine, send, messages } = makeSimulator();
    send('ctl_commands', playback(['001-021']));
    const before = new Map(engine.controls.values);
    const payloads = [
      undefined, null, 'text', 5,
      playback([null, 17, '', '-', '001', 'abc-def', '0x1-021', ' 1-021', '001-', '301-XYZ', '301-12345', '536-', {}]),
      { commands: 'not a list', lightingCommands: 'nor this', isPlayback: true },
      { lightingCommands: [null, 5, { module: null }, { module: 'Module 9', hex: 'FFFFFF' }], isPlayback: true },
    ];
    for (const data of payloads) assert.doesNotThrow(() => send('ctl_commands', data));
    assert.doesNotThrow(() => messages.handleMessage(null));
    assert.doesNotThrow(() => messages.handleMessage({ type: 'no_such_type', target: 'water' }));
    assert.deepEqual(engine.controls.values, before);
  });
});

describe('simulator messages', () => {
  test('only messages for the water are taken', () => {
    const { engine, messages } = makeSimulator();
    assert.equal(messages.handleMessage({ type: 'ctl_commands', target: 'parent', data: playback(['001-021']) }), false);
    assert.equal(messages.handleMessage({ type: 'ctl_commands', data: playback(['001-021']) }), false);
    assert.equal(engine.controls.get('r1o'), 0);
  });

  test('control_update sets a control or the particle size factor', () => {
    const { engine, send } = makeSimulator();
    send('control_update', { controlType: 'r4e', value: '3' });
    send('control_update', { controlType: 'particleSize', value: 1.7 });
    send('control_update', { controlType: 'noSuchControl', value: 1 });
    assert.equal(engine.controls.get('r4e'), 3);
    assert.equal(engine.particleSizeFactor, 1.7);
    assert.ok(engine.transitions.getTarget('r4e') > 0, 'the change was announced');
  });

  test('set_module_lighting sets halves and reports malformed requests', () => {
    const { engine, send, logged } = makeSimulator();
    send('set_module_lighting', { moduleId: 'MODULE6', leftRGB: '#FF0000' });
    send('set_module_lighting', { moduleId: 'module6', rightRGB: '#00FF00' });
    assert.deepEqual([engine.controls.get('m6L'), engine.controls.get('m6R')], ['#ff0000', '#00ff00']);
    send('set_module_lighting', { moduleId: 'mod6', leftRGB: '#FFFFFF' });
    send('set_module_lighting', { leftRGB: '#FFFFFF' });
    send('set_module_lighting', { moduleId: 'module2' });
    assert.equal(engine.controls.get('m6L'), '#ff0000');
    assert.equal(logged.filter((line) => line.startsWith('💡 Invalid moduleId format:')).length, 1);
    assert.equal(logged.filter((line) => line.startsWith('💡 Missing required data in set_module_lighting:')).length, 2);
  });

  test('peacock_lighting sets the group, all fixtures and single children', () => {
    const { engine, send } = makeSimulator();
    send('peacock_lighting', { parent: { hex: '#102030' }, children: [{ lightNum: 2, hex: 'A0B0C0' }, { lightNum: 6, hex: '#0A0B0C' }, { lightNum: 7, hex: 'FFFFFF' }] });
    assert.equal(engine.controls.get('peacockGroup'), '#102030');
    assert.deepEqual(
      ['pf0', 'pf1', 'pf2', 'pf3', 'pf4', 'pf5'].map((id) => engine.controls.get(id)),
      ['#102030', '#a0b0c0', '#102030', '#102030', '#102030', '#0a0b0c'],
    );
  });

  test('reset_animation announces every water control, even those already at 0', () => {
    const { engine, send } = makeSimulator();
    send('ctl_commands', playback(['001-021', '015-003']));
    const announced = [];
    engine.controls.onChange((id) => announced.push(id));
    send('reset_animation');
    for (const id of WATER_CONTROLS) assert.equal(engine.controls.get(id), 0, id);
    assert.deepEqual(announced, WATER_CONTROLS);
  });

  test('stop_playback posts the all-off wave request before returning', () => {
    const { send, posted } = makeSimulator();
    send('stop_playback');
    assert.equal(posted.length, 1);
    const [message] = posted;
    assert.deepEqual(
      { type: message.type, source: message.source, target: message.target, data: message.data },
      {
        type: 'wave_animation',
        source: 'stop_playback',
        target: 'water',
        data: {
          action1: { modules: [], group: 'all', direction: 'none', action: 'all-off', pulsate: 0 },
          action2: { modules: [], group: null, direction: 'none', action: null, pulsate: 0 },
          duration: 0,
          duringWavePreview: false,
        },
      },
    );
  });

  test('reset_all and reset_fountain run the two resets', () => {
    const { engine, send } = makeSimulator();
    send('ctl_commands', playback(['001-021']));
    send('reset_all');
    assert.equal(engine.controls.get('m1L'), '#ffffff');
    send('reset_fountain');
    assert.equal(engine.controls.get('m1L'), '#000000');
  });

  test('hide_controls and show_controls reach the optional control panels', () => {
    const { send, messages, panelRequests } = makeSimulator();
    send('hide_controls', undefined, { hideAll: true });
    send('hide_controls', { hideAll: false });
    send('show_controls');
    messages.handleMessage({ type: 'hide_controls', target: 'parent' });
    assert.deepEqual(panelRequests, [[false, true], [false, false], [true, false]]);
  });
});

describe('peacock fixture codes in every path', () => {
  test('536–541 set fixtures 1–6 in editing, preview and playback, even beside a group entry', () => {
    const group = { module: 'Peacock Lights', hex: 'FFFFFF', command: '', row: 0, col: 0 };
    const child = { module: 'Peacock Light 3', hex: '0000FF', command: '', row: 0, col: 0 };
    const paths = [
      ['editing', {}],
      ['preview', { duringWavePreview: true }],
      ['playback', { isPlayback: true }],
    ];
    for (const [name, flags] of paths) {
      const { engine, send } = makeSimulator();
      send('ctl_commands', { commands: ['536-FF0000', '541-00FF00'], lightingCommands: [group, child], ...flags });
      const fixtures = ['pf0', 'pf1', 'pf2', 'pf5'].map((id) => engine.controls.get(id));
      const others = name === 'playback' ? '#000000' : '#ffffff'; // the group is ignored during playback beside children
      assert.deepEqual(fixtures, ['#ff0000', others, '#0000ff', '#00ff00'], name);
    }
  });
});
