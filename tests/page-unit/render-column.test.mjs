// Rendering a column for the simulator: fixture keys, the merged commands of a stopped and a
// playing render, the sweep, the edit lighting, the wave that starts at the column and the
// displays that follow it.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { State, CommandCache, findRowByLabel } from '../../page/document/grid-model.js';
import {
  fixtureKey, activeWaterContent, activeWaterRows, columnTimeText, generateEditLighting, noteChangedCells, stoppedCommandMap,
  sweepSettingAt,
} from '../../page/document/column-state.js';
import { cellForEdit, editCell, editCells } from '../../page/document/cell-edit.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { UndoHistory } from '../../page/document/undo-history.js';
import { renderToColumn, rowMarkStates, STICKY_WAVE_SECONDS } from '../../page/editor/render-to-column.js';
import { provideService } from '../../page/core/services.js';
import { seen, resetSeen, installPageServices } from './page-services.mjs';
import { newShow, edit, paint, setLevel, markWaveRange, waveAction, markChildrenActive } from './ctl-fixture.mjs';

let sent = [];
globalThis.postMessage = (message) => sent.push(message);
const lastRender = () => sent.filter((message) => message.type === 'ctl_commands').at(-1).data;

function render(col, skipWave) {
  sent = [];
  renderToColumn(col, skipWave);
  return lastRender();
}

beforeEach(() => {
  newShow(3000);
  State.isPlaying = false;
  State.lightHelperActive = false;
  removeWaveAnimation?.();
  installPageServices();
  resetSeen();
  sent = [];
});

let removeWaveAnimation = null;
function installWaveAnimation(api) {
  removeWaveAnimation = provideService('WaveAnimationAPI', api);
  return api;
}

test('fixture keys keep one command per fixture', () => {
  const cases = [
    ['001-019', false, '001-A'], ['001-016', false, '001-A'], ['001-035', false, '001-B'], ['007-032', false, '007-B'],
    ['033-017', false, '033-A'], ['033-065', false, 'sweep-together'], ['034-000', false, 'sweep-opposing'],
    ['712-001', false, 'wave-valve-712'], ['010-003', false, '010'], ['010-003', true, '010-003'],
    ['017-000016', false, '017'], ['090-1300', false, '090'], ['099-000', true, '099-000'],
    ['hello', false, 'hello'], ['1-2-3', false, '1-2-3'],
  ];
  for (const [command, playing, key] of cases) assert.equal(fixtureKey(command, playing), key, `${command} ${playing}`);
});

test('a stopped render sends the latest command of each fixture since the last reset, however far back', () => {
  setLevel('Ring 3 -> A', 100, 4);
  setLevel('Ring 3 -> A', 250, 0);
  setLevel('Helix', 20, 5);
  setLevel('Curtain', 1500, 2);
  edit('Reset Fountain', 1400, { text: 'X' });
  const cases = [
    [300, ['003-016', '011-005'], []],
    [200, ['003-020', '011-005'], ['003-016']],
    [12000, ['099-000', '255-000', '009-018'], ['011-005', '003-016']],
    [1450, ['099-000', '255-000'], ['011-005', '009-018']],
  ];
  for (const [col, present, absent] of cases) {
    const { commands, column, time, isPlayback, resetLightsEnabled, duringWavePreview } = render(col);
    for (const command of present) assert.ok(commands.includes(command), `${command} at ${col}: ${commands}`);
    for (const command of absent) assert.ok(!commands.includes(command), `no ${command} at ${col}`);
    assert.deepEqual({ column, time, isPlayback, resetLightsEnabled, duringWavePreview }, {
      column: col, time: col / 10, isPlayback: false, resetLightsEnabled: true, duringWavePreview: false,
    });
    assert.equal(new Set(commands.map((command) => fixtureKey(command))).size, commands.length, 'one command per fixture');
  }
});

test('an edit is seen at once by the next render of a later column', () => {
  setLevel('Doves', 100, 1);
  assert.ok(render(20000).commands.includes('013-001'));
  setLevel('Doves', 150, 3);
  assert.ok(render(20000).commands.includes('013-003'));
  assert.ok(render(120).commands.includes('013-001'));
});

test('the sweep in force is sent whatever its distance; without one both drives stop', () => {
  const sweepOf = (commands) => commands.filter((command) => command.startsWith('033') || command.startsWith('034'));
  assert.deepEqual(sweepOf(render(50).commands), ['033-000', '034-000']);
  edit('Speed', 100, { scSpeed: '3' });
  edit('Direction', 100, { scDir: 'O' });
  assert.deepEqual(sweepOf(render(900).commands), ['033-000', '034-000'], 'distance missing');
  edit('Distance', 110, { scDist: 'L' });
  assert.deepEqual(sweepOf(render(9000).commands), ['034-050'], 'set 890 s earlier');
  edit('Speed', 200, { scSpeed: '0' });
  assert.deepEqual(sweepOf(render(250).commands), ['034-000'], 'speed 0 stops the opposed drive');
});

test('the edit lighting follows the group rules for modules and Peacock lights', () => {
  paint('Module 2', 50, 'FF0000');
  paint('Module 2 - Left Side', 40, '00FF00');
  const side = (col, label) => generateEditLighting(col).find((entry) => entry.module === label);
  assert.equal(generateEditLighting(60).length, 25);
  assert.equal(side(60, 'Module 2 - Left Side').command, '302-FF0000');
  assert.equal(side(60, 'Module 2 - Right Side').command, '310-FF0000');
  paint('Module 2', 50, '000000');
  assert.equal(side(60, 'Module 2 - Left Side').command, '302-00FF00');
  assert.equal(side(60, 'Module 2 - Right Side').command, '310-000000');

  paint('Light 3', 30, '0000FF');
  paint('Peacock Lights', 20, 'FFFF00');
  assert.equal(side(35, 'Peacock Light 3').command, '538-FFFF00', 'a lit parent speaks for its lights');
  markChildrenActive('Peacock Lights', 35);
  assert.equal(side(35, 'Peacock Light 3').command, '538-0000FF', 'an A mark lets each light speak');
  paint('Back Row', 5, '123456');
  assert.deepEqual(side(2500, 'Back Row'), { command: '057-123456', hex: '123456', module: 'Back Row', row: findRowByLabel('Back Row'), col: 2500 });
  assert.deepEqual(render(60).lightingCommands, generateEditLighting(60));
});

test('a wave starting at the column starts its animation and leaves its valves to it', async () => {
  const triggered = [];
  let stopped = 0;
  const waveAnimation = installWaveAnimation({
    triggerWaveAnimation: (config) => { triggered.push(config); return true; },
    stopWaveAnimation: () => { stopped += 1; },
  });
  markWaveRange(100, 102, { timer: 0.05, action1: waveAction({ individual: ['1'], direction: 'ltr', action: 'wave' }), action2: waveAction() });
  markWaveRange(200, 210, { timer: 1, action1: waveAction({ group: 'all', direction: 'ltr', action: 'wave-hold' }), action2: waveAction() });
  setLevel('Bazookas', 90, 2);

  const travelling = render(100);
  assert.equal(triggered[0].duration, 0.05);
  assert.equal(triggered[0].duringWavePreview, true);
  assert.ok(travelling.commands.includes('007-018'));
  assert.ok(!travelling.commands.some((command) => /^(089|090|21[7-9]|22\d|23[0-2]|249|25\d)-/.test(command)), travelling.commands.join(' '));
  assert.equal(travelling.duringWavePreview, true);

  render(200);
  assert.equal(triggered[1].duration, STICKY_WAVE_SECONDS);
  sent = [];
  renderToColumn(100, true);
  assert.equal(triggered.length, 2, 'skipWave starts nothing');
  await new Promise((done) => setTimeout(done, 60));
  assert.equal(stopped, 0, 'a travelling wave runs its time plus 3 s');

  waveAnimation.triggerWaveAnimation = () => false;
  sent = [];
  renderToColumn(200);
  assert.equal(sent.filter((message) => message.type === 'ctl_commands').length, 0, 'nothing sent when the animation did not start');
});

test('a playing render merges from the last reset on and keeps the waves that still hold their water', () => {
  State.isPlaying = true;
  setLevel('Peacock', 100, 2);
  setLevel('Peacock', 150, 4);
  edit('Reset Fountain', 200, { text: 'X' });
  setLevel('Peacock', 230, 1);
  markWaveRange(240, 242, { timer: 0.3, action1: waveAction({ group: 'left', action: 'all-on' }), action2: waveAction() });
  const atBefore = render(180);
  assert.ok(atBefore.commands.includes('010-002') && atBefore.commands.includes('010-004'), 'each distinct command while playing');
  const after = render(260);
  assert.ok(after.commands.includes('010-001') && !after.commands.includes('010-004'));
  assert.ok(after.commands.includes('251-001'), 'a wave that holds its water lasts past its range');
  assert.equal(after.duringWavePreview, true);
  assert.equal(after.isPlayback, true);
});

test('the displays that follow the column: water rows, Active Water content, debug time', () => {
  setLevel('Ring 3 -> A', 100, 4);
  setLevel('Ring 3 -> A', 250, 0);
  setLevel('Spout', 120, 3);
  paint('Dove Left', 90, 'FF00FF');
  edit('Speed', 10, { scSpeed: '6' });
  const marks = rowMarkStates(200);
  assert.equal(marks.get(findRowByLabel('Ring 3 -> A')), true);
  assert.equal(marks.get(findRowByLabel('Spout')), true);
  assert.equal(marks.get(findRowByLabel('Bazookas')), false, 'Spout and Bazookas share 007 on different sides');
  assert.equal(marks.get(findRowByLabel('Dove')), true);
  assert.equal(marks.get(findRowByLabel('Spout/Helix')), false);
  assert.equal(rowMarkStates(300).get(findRowByLabel('Ring 3 -> A')), false);
  assert.equal(rowMarkStates(100).get(findRowByLabel('Ring 3 -> A')), false, 'the column itself is not counted');

  assert.deepEqual(activeWaterContent(120), {
    items: [{ text: 'Ring 3 (A) Level 4', active: false }, { text: 'Spout Level 3', active: true }],
    sweep: 'Speed: Allegro | Dir: — | Dist: —',
  });
  assert.deepEqual(activeWaterContent(5), { items: [], sweep: null });

  render(777);
  assert.deepEqual(
    { debug: seen.debugColumns, activeWater: seen.activeWaterColumns, marks: seen.rowMarks.map((states) => states.size) },
    { debug: [777], activeWater: [777], marks: [20] },
  );
  assert.deepEqual([0, 9, 655, 12345].map(columnTimeText), ['0:0.0', '0:0.9', '1:5.5', '20:34.5']);
});

test('after edits the index re-indexes only the changed columns and answers as one built afresh', () => {
  const removeRefresher = addCellChangeRefresher(noteChangedCells);
  try {
    setLevel('Peacock', 100, 2);
    paint('Module 1', 120, 'FF0000');
    edit('Speed', 130, { scSpeed: '3' });
    edit('Reset Fountain', 1500, { text: 'X' });
    paint('Back Row', 2000, '00FF00');
    const probes = [0, 99, 100, 125, 1499, 1500, 2500, 2999];
    const answers = () => probes.map((col) => ({
      stopped: [...stoppedCommandMap(col)],
      lighting: generateEditLighting(col),
      sweep: sweepSettingAt(col),
      water: [...activeWaterRows(col)],
    }));
    const cell = (label, col) => cellForEdit(findRowByLabel(label), col);
    // Each step is answered by the patched index, then by an index built afresh.
    const steps = [
      () => editCells('paint', 'edits across the show', [
        { cell: cell('Peacock', 100), mutator: () => { cell('Peacock', 100).water = 4; } },
        { cell: cell('Module 1', 120), mutator: () => { delete cell('Module 1', 120).color; delete cell('Module 1', 120).hex; } },
        { cell: cell('Module 2', 2500), mutator: () => Object.assign(cell('Module 2', 2500), { color: '#0000FF', hex: '0000FF' }) },
        { cell: cell('Reset Fountain', 1500), mutator: () => { delete cell('Reset Fountain', 1500).text; } },
      ]),
      () => UndoHistory.undo(1),
      () => editCell(cell('Distance', 140), 'sweep', 'distance', () => { cell('Distance', 140).scDist = 'L'; }),
    ];
    for (const [at, step] of steps.entries()) {
      answers();
      step();
      const patched = answers();
      CommandCache.invalidateAll();
      assert.deepEqual(patched, answers(), `step ${at + 1}`);
    }
  } finally {
    removeRefresher();
  }
});
