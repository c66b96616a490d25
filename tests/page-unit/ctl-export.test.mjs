// The CTL file: its header and time stamps, the export's own column procedure (water as set,
// sweeps, lighting only where it changes, gradients, the module side that goes dark), the
// command grammar every piece passes, where the file goes, and the command-line exporter.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { seen, resetSeen } from './page-services.mjs';
import { fakeShell } from './fake-shell.mjs';
import {
  newShow, cellAt, edit, paint, setLevel, markGradientCell, markWaveRange, waveAction, fillEveryKindOfCell, captureConsole,
} from './ctl-fixture.mjs';
import { CELL_MARK } from '../../page/document/grid-model.js';
import { generateColumnCommands } from '../../page/document/ctl-generator.js';
import { generateCTLFile, ctlTimeStamp, isCtlCommand } from '../../page/document/ctl-export.js';
import { downloadCTLFile, ctlFileName } from '../../page/document/ctl-file.js';
import { reviewCTLFile } from '../../page/editor/ctl-review/ctl-review.js';
import { setCurrentAudioFile } from '../../page/document/current-song.js';
import { generateFountainData, fountainText } from '../../page/document/fountain-data.js';
import { provideService } from '../../page/core/services.js';
import { DEFAULT_APP_VERSION, setAppVersion } from '../../page/core/app-version.js';

const HEADER = 'Created by ZARN Vellicor v3.1.0';
const COLUMN0 = '00:00.0 099-000 255-000 017-000000 018-000000 019-000000 020-000000 021-000000 022-000000 023-000000';

// The file's lines without the header and the column 0 line; warnings collected aside.
function exported(options = {}) {
  const warnings = [];
  const text = generateCTLFile({ warn: (message) => warnings.push(message), ...options });
  const lines = text.split('\n');
  assert.equal(lines.pop(), '', 'the last line ends with a line feed');
  return { text, lines, body: lines.slice(2), warnings };
}

// A gradient of `count` columns as the editor lays it out: the record on the first cell, the
// span marked, every cell given a colour (the middle ones grey, so a written middle shows).
function paintGradient(label, startCol, count, startHex, endHex) {
  edit(label, startCol, { gradientData: { startCol, count, startColor: `#${startHex}`, endColor: `#${endHex}` } });
  for (let i = 0; i < count; i += 1) {
    const col = startCol + i;
    paint(label, col, i === 0 ? startHex : i === count - 1 ? endHex : '808080');
    const mark = i === 0 ? CELL_MARK.GRADIENT_START : i === count - 1 ? CELL_MARK.GRADIENT_END : CELL_MARK.GRADIENT_MIDDLE;
    markGradientCell(label, col, mark);
  }
}

test('a new, empty show exports the header and the column 0 line only', () => {
  newShow(20);
  assert.equal(generateCTLFile(), `${HEADER}\n${COLUMN0}\n`);
});

test('time stamps are MM:SS.T, with more minute digits after 99 minutes', () => {
  const cases = [[0, '00:00.0'], [42, '00:04.2'], [43, '00:04.3'], [599, '00:59.9'], [600, '01:00.0'], [36005, '60:00.5'],
    [59999, '99:59.9'], [60000, '100:00.0']];
  for (const [col, stamp] of cases) assert.equal(ctlTimeStamp(col), stamp, `column ${col}`);
  newShow(20);
  setLevel('Ring 1 -> A', 42, 1);
  setLevel('Ring 1 -> A', 43, 2);
  assert.deepEqual(exported().body, ['00:04.2 001-017', '00:04.3 001-018']);
});

test('a colour is written where it begins, and black only where a lit output goes dark', () => {
  newShow(20);
  paint('Back Row', 30, 'FF0000');
  assert.deepEqual(exported().body, ['00:03.0 057-FF0000']);
  paint('Back Row', 80, '000000');
  assert.deepEqual(exported().body, ['00:03.0 057-FF0000', '00:08.0 057-000000']);
  // Painting black over black, or a light never lit, writes nothing.
  paint('Dove Left', 50, '000000');
  paint('Light 3', 60, '000000');
  assert.deepEqual(exported().body, ['00:03.0 057-FF0000', '00:08.0 057-000000']);
});

test('the column procedure keeps its order: reset, wave, water, sweep, lighting', () => {
  newShow(20);
  edit('Reset Fountain', 120, { text: 'X', fill: '#CB4154' });
  edit('Wave', 120, { text: 'I', fill: '#8B8B8B', importStep: 1, waveCtl: '217-001 218-001' });
  setLevel('Curtain', 120, 0);
  setLevel('Ring 3 -> B', 120, 5);
  edit('Speed', 120, { scSpeed: '0' });
  paint('Module 1', 120, '00FF00');
  assert.deepEqual(exported().body, ['00:12.0 099-000 255-000 217-001 218-001 003-037 009-016 033-000 017-00FF00']);
});

test('sweeps: the latest settings at or before the column, one command where a setting is made', () => {
  newShow(30);
  edit('Distance', 10, { scDist: 'L' });
  edit('Direction', 150, { scDir: 'O' });
  edit('Speed', 200, { scSpeed: '3' });
  edit('Speed', 250, { scSpeed: '0' });
  // A direction alone, with speed 3 still in force: the command of the new settings.
  edit('Direction', 270, { scDir: 'T' });
  // Speed 0 needs no other value; speed 0 with direction "T" stops on 033.
  edit('Speed', 280, { scSpeed: '0' });
  assert.deepEqual(exported().body, ['00:20.0 034-050', '00:25.0 034-000', '00:27.0 033-000', '00:28.0 033-000']);
});

test('a speed above 0 without all three settings writes nothing', () => {
  newShow(20);
  edit('Speed', 30, { scSpeed: '4' });
  edit('Direction', 40, { scDir: 'T' });
  assert.deepEqual(exported().body, []);
  edit('Distance', 50, { scDist: 'S' });
  assert.deepEqual(exported().body, ['00:05.0 033-065']);
});

test('an "all off" wave silences nothing in the file, though it does in playback', () => {
  newShow(20);
  markWaveRange(100, 120, { timer: 0, action1: waveAction({ group: 'left', action: 'all-off' }), action2: waveAction() });
  setLevel('Ring 1 -> A', 105, 3);
  assert.equal(generateColumnCommands(105).includes('001-019'), false);
  assert.deepEqual(exported().body, ['00:10.0 251-000', '00:10.5 001-019']);
});

test('a gradient writes start colour, timer and end colour once, and nothing while it runs', () => {
  newShow(20);
  paintGradient('Module 2', 100, 15, 'FF0000', '0000FF');
  assert.deepEqual(exported().body, ['00:10.0 018-FF0000 118-015 018-0000FF']);
});

test('a module gradient speaks for its sides; a side lit during it is written when it ends', () => {
  newShow(20);
  paintGradient('Module 3', 50, 10, 'FF0000', '0000FF');
  for (let col = 55; col <= 65; col += 1) paint('Module 3 - Left Side', col, '00FF00');
  assert.deepEqual(exported().body, [
    '00:05.0 019-FF0000 119-010 019-0000FF',
    '00:06.0 303-00FF00',
    // The side goes dark: the module's colour is written again.
    '00:06.6 019-0000FF',
  ]);
});

test('a gradient on a module side, and on rows without gradient codes', () => {
  newShow(20);
  paintGradient('Module 5 - Right Side', 70, 5, '00FF00', 'FFFFFF');
  paintGradient('Light 1', 90, 4, 'FF0000', '00FF00');
  const { body, warnings } = exported();
  assert.deepEqual(body.slice(0, 2), [
    '00:07.0 313-00FF00 413-005 313-FFFFFF',
    // After the side's gradient the side is dark again: back to the module's black.
    '00:07.5 021-000000',
  ]);
  // "Light 1" has no gradient timer: its gradient is left out, its first colour is a change,
  // the span's other cells are passed over, and the end colour follows after the span.
  assert.match(warnings.join('\n'), /Gradient on "Light 1" at 00:09\.0 left out/);
  assert.deepEqual(body.slice(2), ['00:09.0 536-FF0000', '00:09.4 536-00FF00']);
});

test('a module side that goes dark returns the module to its colour, and is written again when lit again', () => {
  newShow(20);
  paint('Module 4', 60, 'FFFFFF');
  paint('Module 4 - Right Side', 80, '0000FF');
  assert.deepEqual(exported().body, ['00:06.0 020-FFFFFF', '00:08.0 312-0000FF', '00:08.1 020-FFFFFF']);
  paint('Module 4 - Right Side', 90, '0000FF');
  assert.deepEqual(exported().body, [
    '00:06.0 020-FFFFFF', '00:08.0 312-0000FF', '00:08.1 020-FFFFFF', '00:09.0 312-0000FF', '00:09.1 020-FFFFFF',
  ]);
});

test('a side that goes dark while the other stays lit is written black', () => {
  newShow(20);
  for (let col = 80; col <= 82; col += 1) paint('Module 6 - Left Side', col, '0000FF');
  for (let col = 80; col <= 85; col += 1) paint('Module 6 - Right Side', col, 'FF0000');
  paint('Module 6 - Left Side', 83, '000000');
  assert.deepEqual(exported().body, [
    '00:08.0 306-0000FF 314-FF0000',
    // The left side is painted black while the right stays lit: the module has no entry.
    '00:08.3 306-000000',
    // Both sides dark: the module speaks again with its colour from column 0.
    '00:08.6 022-000000',
  ]);
});

test('exporting the same show twice gives the same file', () => {
  newShow(20);
  fillEveryKindOfCell();
  paintGradient('Back Row', 40, 6, '112233', 'AABBCC');
  const first = generateCTLFile({ warn: () => {} });
  assert.equal(generateCTLFile({ warn: () => {} }), first);
  assert.ok(first.split('\n').length > 5);
});

test('the export starts from nothing cached: a cell changed without an edit is still seen', () => {
  newShow(20);
  assert.deepEqual(exported().body, []);
  Object.assign(cellAt('Back Row', 30), { color: '#FF0000', hex: 'FF0000' });
  assert.deepEqual(exported().body, ['00:03.0 057-FF0000']);
});

test('text that is not a command never reaches the file', () => {
  newShow(20);
  edit('Wave', 60, { text: 'I', importStep: 1, waveCtl: '700-001\n00:00.1 099-000 RESET 701-001' });
  edit('Back Row', 70, { color: '#AB\nCDE', hex: 'AB\nCDE' });
  const { lines, body, warnings } = exported();
  assert.deepEqual(body, ['00:06.0 099-000 701-001']);
  for (const line of lines.slice(1)) assert.match(line, /^\d{2,}:\d{2}\.\d( \d{3}-(?:\d{3,}|[0-9A-F]{6}))+$/);
  assert.equal(warnings.length, 3);
  assert.match(warnings[0], /"700-001\\n00:00\.1" at 00:06\.0 is not a CTL command/);
});

test('the header names the version in force; a version that is not plain text is not written', () => {
  newShow(20);
  try {
    setAppVersion('4.0.1', null);
    assert.equal(exported().lines[0], 'Created by ZARN Vellicor v4.0.1');
    setAppVersion('4.0\n00:00.0 099-000', null);
    const { lines, warnings } = exported();
    assert.deepEqual(lines, [HEADER, COLUMN0]);
    assert.match(warnings[0], /not a plain version/);
  } finally {
    setAppVersion(DEFAULT_APP_VERSION, null);
  }
});

test('the command grammar', () => {
  const cases = [['001-019', true], ['090-1300', true], ['017-FF0000', true], ['017-ff0000', false], ['17-FF0000', false],
    ['RESET', false], ['001-019 ', false], ['001-019\n', false], ['FWC-001', false], ['', false]];
  for (const [piece, valid] of cases) assert.equal(isCtlCommand(piece), valid, JSON.stringify(piece));
});

// ---- where the file goes -------------------------------------------------------------------

test('in a browser the file is offered as a text download named after the song', async () => {
  newShow(20);
  const offered = [];
  provideService('download', { offer: (fileName, text, type) => offered.push({ fileName, text, type }) });
  try {
    setCurrentAudioFile(null);
    assert.equal(ctlFileName(), 'sequence.ctl');
    assert.equal(await downloadCTLFile(), true);
    setCurrentAudioFile('My Song.mp3');
    assert.equal(await downloadCTLFile(), true);
    assert.deepEqual(offered.map(({ fileName, type }) => [fileName, type]), [['sequence.ctl', 'text/plain'], ['My Song.ctl', 'text/plain']]);
    assert.equal(offered[1].text, generateCTLFile());
  } finally {
    setCurrentAudioFile(null);
    provideService('download', { offer: (fileName, text) => seen.downloads.push({ fileName, text }) });
  }
});

test('in the shell the file is written beside the song; a failed write is told and leaves no file', async () => {
  newShow(20);
  resetSeen();
  const shell = fakeShell();
  globalThis.tq5Shell = shell;
  try {
    setCurrentAudioFile('C:\\Music\\Song.mp3');
    assert.equal(await downloadCTLFile(), true);
    assert.deepEqual([...shell.files.keys()], ['C:/Music/Song.ctl']);
    assert.equal(shell.files.get('C:/Music/Song.ctl'), generateCTLFile());
    assert.deepEqual(seen.alerts, ['CTL file saved:\nC:/Music/Song.ctl']);
    shell.files.clear();
    shell.failWrites = 'Failed to write text file: C:/Music/x: disk full';
    assert.equal(await downloadCTLFile(), false);
    assert.deepEqual([...shell.files.keys()], []);
    assert.equal(seen.alerts[1], 'Error exporting CTL file: Failed to write text file: C:/Music/x: disk full');
    // Without a song file the save dialog asks; cancelling it writes nothing.
    shell.failWrites = null;
    setCurrentAudioFile(null);
    assert.equal(await downloadCTLFile(), false);
    shell.savePath = '/shows/picked.ctl';
    assert.equal(await downloadCTLFile(), true);
    assert.deepEqual([...shell.files.keys()], ['/shows/picked.ctl']);
  } finally {
    delete globalThis.tq5Shell;
    setCurrentAudioFile(null);
  }
});

test('a show that cannot be exported is reported, and neither a file nor a review follows', async () => {
  newShow(20);
  resetSeen();
  const offered = [];
  provideService('download', { offer: (fileName) => offered.push(fileName) });
  Object.defineProperty(cellAt('Wave', 5), 'marks', { get() { throw new Error('cell unreadable'); } });
  try {
    let exported;
    let reviewed;
    const logged = captureConsole('error', () => {
      exported = downloadCTLFile();
      reviewed = reviewCTLFile();
    });
    assert.equal(await exported, false);
    assert.equal(reviewed, false);
    assert.equal(logged.length, 2);
    assert.deepEqual(seen.alerts, ['Error exporting CTL file: cell unreadable', 'Error generating CTL review: cell unreadable']);
    assert.deepEqual(offered, []);
  } finally {
    provideService('download', { offer: (fileName, text) => seen.downloads.push({ fileName, text }) });
    newShow(20);
  }
});

// ---- the command-line exporter -------------------------------------------------------------

const CLI = fileURLToPath(new URL('../../scripts/tq5-ctl.mjs', import.meta.url));
const runCli = (args) => spawnSync(process.execPath, [CLI, ...args], { encoding: 'utf8' });

test('tq5-ctl export writes what the application writes for the same file', () => {
  newShow(30);
  fillEveryKindOfCell();
  paint('Module 4', 160, 'FFFFFF');
  paint('Module 4 - Right Side', 180, '0000FF');
  paintGradient('Module 2', 200, 15, 'FF0000', '0000FF');
  const folder = mkdtempSync(join(tmpdir(), 'tq5-ctl-'));
  try {
    const show = join(folder, 'Show.fountain');
    writeFileSync(show, fountainText(generateFountainData()));
    const expected = generateCTLFile({ warn: () => {} });
    const beside = runCli(['export', show]);
    assert.equal(beside.status, 0, beside.stderr);
    assert.equal(readFileSync(join(folder, 'Show.ctl'), 'utf8'), expected);
    const toStdout = runCli(['export', show, '-o', '-']);
    assert.equal(toStdout.status, 0, toStdout.stderr);
    assert.equal(toStdout.stdout, expected);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('tq5-ctl refuses a wrong command line and a file it cannot load', () => {
  const folder = mkdtempSync(join(tmpdir(), 'tq5-ctl-'));
  try {
    const usage = runCli(['export']);
    assert.equal(usage.status, 2);
    assert.match(usage.stderr, /Usage: tq5-ctl export SHOW\.fountain \[-o OUT\.ctl\]/);
    const noColumns = join(folder, 'bad.fountain');
    writeFileSync(noColumns, JSON.stringify({ version: 'x', grid: {} }));
    const bad = runCli(['export', noColumns, '-o', join(folder, 'bad.ctl')]);
    assert.equal(bad.status, 1);
    assert.match(bad.stderr, /settings\.totalCols/);
    const notJson = join(folder, 'text.fountain');
    writeFileSync(notJson, 'not json');
    assert.equal(runCli(['export', notJson]).status, 1);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
