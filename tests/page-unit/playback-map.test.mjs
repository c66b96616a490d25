// The playback map: built in chunks, it holds every column with something to send, with the
// running sweep command and only changed lighting; the live form sends the same commands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  buildPlaybackMap, changedLighting, createSweepCarrier, liveEntry, MAP_CHUNK_COLUMNS,
} from '../../page/editor/playback/playback-map.js';
import { gridPlaybackSource } from '../../page/editor/playback/playback-source.js';
import { lookupSweepCommand } from '../../page/document/ctl-code-tables.js';
import { newShow, edit, setLevel, paint, markWaveRange } from './ctl-fixture.mjs';

// A source over plain tables: { col: [commands] }, { col: [lighting] }, { col: sweep }, { col: wave }.
function tableSource({ commands = {}, lighting = {}, sweeps = {}, waves = {} }) {
  return {
    commandsAt: (col) => commands[col] ?? [],
    lightingAt: (col) => lighting[col] ?? [],
    sweepAt: (col) => sweeps[col] ?? {},
    waveConfigAt: (col) => waves[col] ?? null,
    sweepCommand: lookupSweepCommand,
  };
}

const light = (module, hex) => ({ command: `301-${hex}`, hex, module, row: 1, col: 0 });

test('the sweep carrier gives a command once speed, direction and distance are known', () => {
  const cases = [
    ['nothing set', [{}], [null]],
    ['only two values', [{ speed: '4', direction: 'T' }], [null]],
    ['speed 4, together, short', [{ speed: '4', direction: 'T', distance: 'S' }], ['033-065']],
    ['carried to later columns', [{ speed: '4', direction: 'T', distance: 'S' }, {}, {}], ['033-065', '033-065', '033-065']],
    ['values arrive in different columns', [{ speed: '1' }, { direction: 'O' }, { distance: 'L' }], [null, null, '034-018']],
    ['speed 0 opposed', [{ speed: '0', direction: 'O', distance: 'S' }], ['034-000']],
    ['speed 0 together', [{ speed: '0', direction: 'T', distance: 'L' }], ['033-000']],
    ['a later change replaces one value', [{ speed: '4', direction: 'T', distance: 'S' }, { distance: 'L' }], ['033-065', '033-066']],
  ];
  for (const [what, columns, expected] of cases) {
    const carry = createSweepCarrier(lookupSweepCommand);
    assert.deepEqual(columns.map((set) => carry(set)), expected, what);
  }
});

test('changed lighting keeps only entries whose command changed per output', () => {
  const last = new Map();
  assert.deepEqual(changedLighting([light('A', 'FF0000'), light('B', '00FF00')], last).map((e) => e.module), ['A', 'B']);
  assert.deepEqual(changedLighting([light('A', 'FF0000'), light('B', '0000FF')], last).map((e) => e.command), ['301-0000FF']);
  assert.deepEqual(changedLighting([{ command: '', module: 'C' }, null], last), [], 'entries without a command are skipped');
});

test('the map holds exactly the columns with commands, lighting or a wave', async () => {
  const wave = { timer: 2, action1: { action: 'wave' }, action2: {} };
  const source = tableSource({
    commands: { 0: ['099-000'], 30: ['001-021', '033-010'] },
    lighting: { 5: [light('A', 'FF0000')], 6: [light('A', 'FF0000')], 7: [light('A', '00FF00')] },
    waves: { 60: wave },
  });
  const map = await buildPlaybackMap(source, 100, { pauseMs: 0 });
  assert.deepEqual([...map.keys()], [0, 5, 7, 30, 60], 'an unchanged colour in column 6 sends nothing');
  assert.deepEqual(map.get(30).ctlCommands, ['001-021', '033-010'], 'no sweep known: the column keeps its own sweep code');
  assert.equal(map.get(60).waveConfig, wave);
});

test('with a sweep in force every later column carries it instead of its own 033/034 codes', async () => {
  const source = tableSource({
    commands: { 12: ['001-021', '034-000'] },
    sweeps: { 10: { speed: '4', direction: 'T', distance: 'S' } },
  });
  const map = await buildPlaybackMap(source, 40, { pauseMs: 0 });
  assert.deepEqual([...map.keys()], Array.from({ length: 31 }, (_, i) => i + 10));
  assert.deepEqual(map.get(12).ctlCommands, ['001-021', '033-065']);
  for (const col of [10, 11, 25, 40]) assert.deepEqual(map.get(col).ctlCommands, ['033-065'], `column ${col}`);
});

test('the map is built in chunks and gives up when cancelled between them', async () => {
  const visited = [];
  const source = tableSource({});
  source.commandsAt = (col) => { visited.push(col); return []; };
  let chunksSeen = 0;
  const cancelAfterTwo = () => { chunksSeen += 1; return chunksSeen > 2; };
  const map = await buildPlaybackMap(source, 200, { isCancelled: cancelAfterTwo, pauseMs: 0 });
  assert.equal(map, null);
  assert.equal(visited.length, 2 * MAP_CHUNK_COLUMNS, 'two chunks of 25 columns ran before the cancel');
  assert.deepEqual(visited.slice(0, 3), [0, 1, 2]);
});

test('the map and the live form agree on a real grid', async () => {
  newShow(10);
  setLevel('Ring 1 -> A', 5, 3);
  paint('Module 1', 8, 'FF0000');
  edit('Speed', 12, { scSpeed: '4' });
  edit('Direction', 12, { scDir: 'T' });
  edit('Distance', 12, { scDist: 'S' });
  markWaveRange(20, 25, { timer: 2.0, action1: { modules: [], group: 'all', direction: 'none', action: 'all-on', pulsate: 0 }, action2: { modules: [], group: null, direction: 'none', action: null, pulsate: 0 } });
  const map = await buildPlaybackMap(gridPlaybackSource, 102, { pauseMs: 0 });
  const lastLighting = new Map();
  for (const col of [0, 5, 8]) {
    const live = liveEntry(col, gridPlaybackSource, lastLighting);
    assert.deepEqual(live.ctlCommands, map.get(col).ctlCommands.filter((c) => !c.startsWith('033-') && !c.startsWith('034-')), `column ${col}`);
  }
  assert.ok(map.get(5).ctlCommands.length > 0, 'the water level of column 5 is in the map');
  assert.ok(map.get(8).lightingCommands.some((entry) => entry.hex === 'FF0000'), 'the red module of column 8');
  assert.ok(map.get(30).ctlCommands.includes('033-065'), 'the sweep carried to column 30');
  assert.equal(map.get(20).waveConfig.timer, 2.0, 'the wave start marker of column 20');
  assert.equal(gridPlaybackSource.waveConfigAt(21), null, 'only the start marker carries the wave');
});
