// Saving and opening shows through a stand-in of the shell's file system, the recovery file,
// the settings-store copy and the backup, with every message the user sees.
import { test, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { State, CommandCache, getWaveRowIndex } from '../../page/document/grid-model.js';
import { cellForEdit } from '../../page/document/cell-edit.js';
import { seen, resetSeen, installPageServices } from './page-services.mjs';
import { provideService } from '../../page/core/services.js';
import { setCurrentAudioFile, fountainPathFor, currentSong } from '../../page/document/current-song.js';
import {
  saveFountainFile, openSongShow, saveRecoveryFile, loadRecoveryFile, hasRecoveryFile, exportAllFountainFiles,
  importAllFountainFiles, backupDocument, MESSAGES,
} from '../../page/document/fountain-storage.js';
import { newShow, cellAt, setLevel } from './ctl-fixture.mjs';
import { fakeShell } from './fake-shell.mjs';
import { fakeStorage } from './fake-storage.mjs';
import { editCell } from '../../page/document/cell-edit.js';

let shell;
let storage;
const { alerts, confirmAnswers: answers, downloads, flashes } = seen;

// The settings store the page sees.
function useStorage(entries) {
  storage = fakeStorage(entries);
  globalThis.localStorage = storage;
}

// In a plain browser there is no shell.
const withoutShell = () => { delete globalThis.tq5Shell; };

beforeEach(() => {
  newShow(20);
  resetSeen();
  shell = fakeShell();
  globalThis.tq5Shell = shell;
  useStorage();
  mock.timers.enable({ apis: ['Date'], now: new Date('2026-03-04T05:06:07.000Z') });
  setCurrentAudioFile(null);
});

afterEach(() => {
  mock.timers.reset();
  delete globalThis.tq5Shell;
  delete globalThis.localStorage;
});

const SONG = '/shows/My Song.mp3';
const SHOW = '/shows/My Song.fountain';
const RECOVERY = '/shows/My Song.fountain.recovery';

test('fountain and recovery paths sit beside the song, whatever the separators', () => {
  const cases = [
    ['/shows/My Song.mp3', '/shows/My Song.fountain'],
    ['C:\\Music\\live.set.wav', 'C:/Music/live.set.fountain'],
    ['D:\\a/b\\noextension', 'D:/a/b/noextension.fountain'],
  ];
  for (const [audio, expected] of cases) assert.equal(fountainPathFor(audio), expected, audio);
  setCurrentAudioFile('C:\\Music\\live.set.wav');
  assert.deepEqual(currentSong(), {
    name: 'live.set', audioPath: 'C:\\Music\\live.set.wav', fountainPath: 'C:/Music/live.set.fountain',
    recoveryPath: 'C:/Music/live.set.fountain.recovery',
  });
});

test('saving writes two-space JSON beside the song through a temporary file, keeps a copy and removes the recovery file', async () => {
  setCurrentAudioFile(SONG);
  setLevel('Helix', 25, 3);
  shell.files.set(RECOVERY, '{}');
  State.hasUnsavedChanges = true;
  assert.equal(await saveFountainFile(), true);
  const text = shell.files.get(SHOW);
  assert.match(text, /^\{\n {2}"version"/);
  assert.deepEqual(JSON.parse(text).grid.Helix['25'], { water: 3 });
  assert.equal(storage.getItem('fountain_My Song'), text);
  assert.deepEqual([...shell.files.keys()], [SHOW], 'no temporary file left, recovery file gone');
  assert.ok(shell.calls.indexOf('fs.writeTextFile') < shell.calls.indexOf('fs.rename'));
  assert.equal(State.hasUnsavedChanges, false);
  assert.deepEqual(flashes, [['Saved', 2000]]);
  assert.deepEqual(alerts, []);
});

test('saves and recovery writes that overlap each succeed, the last save holding the newest show', async () => {
  const cases = [
    ['two saves', () => [saveFountainFile(), saveFountainFile()]],
    ['two recovery writes', () => [saveRecoveryFile(), saveRecoveryFile()]],
    ['a save and a recovery write', () => [saveFountainFile(), saveRecoveryFile()]],
  ];
  for (const [what, start] of cases) {
    shell.files.clear();
    alerts.length = 0;
    setCurrentAudioFile(SONG);
    setLevel('Helix', 25, 3);
    const writes = start();
    setLevel('Helix', 25, 4);
    const last = saveFountainFile();
    assert.deepEqual(await Promise.all([...writes, last]), [true, true, true], what);
    assert.deepEqual(alerts, [], what);
    assert.deepEqual([...shell.files.keys()], [SHOW], `${what}: no temporary file left, the recovery file removed by the last save`);
    assert.equal(JSON.parse(shell.files.get(SHOW)).grid.Helix['25'].water, 4, what);
  }
});

test('a failed save tells why, leaves the file on disk and the show unsaved', async () => {
  const cases = [
    ['Failed to write text file: /shows/My Song.fountain.saving: Permission denied', MESSAGES.readOnly],
    ['Failed to write text file: /shows/My Song.fountain.saving: No space left on device',
      'Error saving file: Failed to write text file: /shows/My Song.fountain.saving: No space left on device'],
  ];
  for (const [failure, message] of cases) {
    alerts.length = 0;
    setCurrentAudioFile(SONG);
    shell.files.set(SHOW, 'the show as it was');
    shell.failWrites = failure;
    State.hasUnsavedChanges = true;
    assert.equal(await saveFountainFile(), false);
    assert.deepEqual(alerts, [message]);
    assert.equal(shell.files.get(SHOW), 'the show as it was');
    assert.equal(State.hasUnsavedChanges, true);
    assert.equal(storage.getItem('fountain_My Song'), null);
  }
});

test('a show whose file names no song, or another one, is saved beside the open song under its name', async () => {
  for (const audioFile of ['', 'Another Song']) {
    shell.files.set(SHOW, JSON.stringify({ audioFile, grid: { Helix: { 8: { water: 5 } } } }));
    assert.equal((await openSongShow(SONG)).loaded, true);
    assert.equal(await saveFountainFile(), true, alerts.join());
    assert.equal(JSON.parse(shell.files.get(SHOW)).audioFile, 'My Song');
    assert.ok(storage.getItem('fountain_My Song'));
  }
});

test('a copy the settings store cannot keep replaces no older one: that is removed, and the user is told once', async () => {
  useStorage({ 'fountain_My Song': 'an older copy', 'fountain_Other': '{"grid":{}}' });
  let full = true;
  const setItem = storage.setItem;
  storage.setItem = (key, value) => {
    if (full) throw new Error('QuotaExceededError: the quota has been exceeded');
    setItem(key, value);
  };
  setCurrentAudioFile(SONG);
  const steps = [
    ['the first save that finds the store full', true, 1],
    ['a later one', true, 0],
    ['a save with room again', false, 0],
    ['the store full again', true, 1],
  ];
  for (const [what, isFull, told] of steps) {
    full = isFull;
    alerts.length = 0;
    assert.equal(await saveFountainFile(), true, what);
    assert.equal(alerts.length, told, `${what}: ${alerts.join()}`);
    if (told) assert.match(alerts[0], /^"My Song" was saved to its file, but .* will not include it\.$/s);
    assert.equal(storage.getItem('fountain_My Song'), isFull ? null : shell.files.get(SHOW), what);
    assert.deepEqual(Object.keys(backupDocument().document.fountainFiles), isFull ? ['Other'] : ['Other', 'My Song'], what);
  }
});

test('saving without a song, or without its path in the shell, asks for a song first', async () => {
  assert.equal(await saveFountainFile(), false);
  setCurrentAudioFile('My Song.mp3');
  assert.equal(await saveFountainFile(), false);
  assert.deepEqual(alerts, [MESSAGES.noSongForName, MESSAGES.noSong]);
  assert.equal(shell.files.size, 0);
});

test('in a plain browser saving offers the show as a download', async () => {
  withoutShell();
  setCurrentAudioFile('My Song.mp3');
  State.hasUnsavedChanges = true;
  assert.equal(await saveFountainFile(), true);
  assert.equal(downloads.length, 1);
  assert.equal(downloads[0].fileName, 'My Song.fountain');
  assert.equal(storage.getItem('fountain_My Song'), downloads[0].text);
  assert.equal(State.hasUnsavedChanges, false);
});

test('opening a song loads its show, or starts fresh, or reports an unreadable file and keeps it on the next save', async () => {
  setLevel('Doves', 3, 2);
  assert.deepEqual(await openSongShow(SONG), { loaded: false });
  assert.deepEqual(alerts, ['Audio file loaded: My Song.mp3\nNo sequence data found - starting fresh']);

  alerts.length = 0;
  shell.files.set(SHOW, JSON.stringify({ audioFile: 'My Song', grid: { Helix: { 8: { water: 5 } } } }));
  assert.equal((await openSongShow(SONG)).loaded, true);
  assert.equal(cellAt('Helix', 8).water, 5);

  const broken = [
    ['{"grid": {"Helix": {"8": {"water": 5}}', 'Error loading fountain file: '],
    [JSON.stringify({ grid: { Helix: { 8: { water: 'five' } } } }), 'Error loading fountain file: row "Helix"'],
  ];
  for (const [text, message] of broken) {
    alerts.length = 0;
    shell.files.set(SHOW, text);
    const opened = await openSongShow(SONG);
    assert.equal(opened.loaded, false);
    assert.equal(alerts.length, 1);
    assert.ok(alerts[0].startsWith(message), alerts[0]);
    assert.equal(await saveFountainFile(), true);
    assert.equal(shell.files.get(`${SHOW}.unreadable`), text, 'the unreadable file is kept beside the new one');
    assert.ok(JSON.parse(shell.files.get(SHOW)).grid);
    shell.files.delete(`${SHOW}.unreadable`);
  }
});

test('the recovery file is written, found and loaded with its messages', async () => {
  assert.equal(await saveRecoveryFile(), false, 'no song open');
  assert.equal(await loadRecoveryFile(), false);
  assert.deepEqual(alerts, [MESSAGES.noRecoverySong]);

  setCurrentAudioFile(SONG);
  alerts.length = 0;
  assert.equal(await hasRecoveryFile(), false);
  assert.equal(await loadRecoveryFile(), false);
  assert.deepEqual(alerts, [MESSAGES.noRecoveryFile]);

  setLevel('Curtain', 4, 1);
  assert.equal(await saveRecoveryFile(), true);
  assert.equal(JSON.parse(shell.files.get(RECOVERY)).grid.Curtain['4'].water, 1);
  assert.equal(await hasRecoveryFile(), true);

  setLevel('Curtain', 4, 5);
  alerts.length = 0;
  answers.push(false);
  assert.equal(await loadRecoveryFile(), false, 'declined');
  assert.equal(cellAt('Curtain', 4).water, 5);
  assert.deepEqual(alerts, [MESSAGES.confirmRecovery]);

  alerts.length = 0;
  assert.equal(await loadRecoveryFile(), true);
  assert.equal(cellAt('Curtain', 4).water, 1);
  assert.equal(shell.files.has(RECOVERY), false);
  assert.deepEqual(alerts, [MESSAGES.confirmRecovery, MESSAGES.recoveryLoaded]);

  shell.files.set(RECOVERY, 'not json');
  alerts.length = 0;
  assert.equal(await hasRecoveryFile(), false);
  assert.equal(await loadRecoveryFile(), false);
  assert.deepEqual(alerts, [MESSAGES.confirmRecovery, MESSAGES.recoveryUnloadable]);
});

test('a backup holds every stored show and the listed settings', async () => {
  assert.equal(await exportAllFountainFiles(), false);
  assert.deepEqual(alerts, [MESSAGES.nothingToExport]);

  withoutShell();
  useStorage({
    'fountain_Song A': '{"grid":{}}', fountain_broken: '{', jumpBackSec: '5', 'palette.lastColor': '#FF0000', other: 'x',
  });
  alerts.length = 0;
  assert.equal(await exportAllFountainFiles(), true);
  assert.equal(downloads[0].fileName, 'spraydeck-backup-2026-03-04.json');
  const backup = JSON.parse(downloads[0].text);
  assert.deepEqual(backup, {
    version: 2, exportDate: '2026-03-04T05:06:07.000Z', fountainCount: 1, settingsCount: 2,
    fountainFiles: { 'Song A': { grid: {} } }, settings: { 'palette.lastColor': '#FF0000', jumpBackSec: 5 },
  });
  assert.deepEqual(alerts, ['Successfully exported backup:\n1 sequence(s)\n2 setting(s)']);
});

test('importing a backup of version 2 or 1, overwriting or keeping what is stored', async () => {
  const v2 = JSON.stringify({
    version: 2, fountainFiles: { A: { grid: {} }, B: { grid: { Helix: { 3: { water: 1 } } } } }, settings: { jumpFwdSec: 7, markerDefaultColor: 'red' },
  });
  const v1 = JSON.stringify({ songs: { A: { grid: { Helix: { 4: { water: 2 } } } } } });
  const cases = [
    { what: 'v2 overwrite', file: v2, overwrite: true, stored: { fountain_A: '{}' },
      message: 'Successfully imported:\n2 sequence(s)\n2 setting(s)', expectA: { grid: {} }, setting: '7' },
    { what: 'v2 keep existing', file: v2, overwrite: false, stored: { fountain_A: '{}', jumpFwdSec: '3' },
      message: 'Successfully imported:\n1 sequence(s)\n1 setting(s)\n\n1 existing sequence(s) kept.', expectA: {}, setting: '3' },
    { what: 'v1', file: v1, overwrite: true, stored: {},
      message: 'Successfully imported:\n1 sequence(s)', expectA: { grid: { Helix: { 4: { water: 2 } } } }, setting: null },
  ];
  for (const { what, file, overwrite, stored, message, expectA, setting } of cases) {
    useStorage(stored);
    alerts.length = 0;
    answers.push(overwrite);
    await importAllFountainFiles(file);
    assert.equal(alerts.at(-1), message, what);
    assert.deepEqual(JSON.parse(storage.getItem('fountain_A')), expectA, what);
    assert.equal(storage.getItem('jumpFwdSec'), setting, what);
  }
  assert.match(alerts[0], /^This will import:\n1 sequence\(s\)\n\nOverwrite existing data\?/);

  const refused = [
    ['{', /^Error importing file: /],
    [JSON.stringify({ version: 2, songs: {} }), /^Invalid import file format\.$/],
    [JSON.stringify({ songs: [] }), /^Invalid import file format\.$/],
  ];
  for (const [file, message] of refused) {
    alerts.length = 0;
    assert.equal(await importAllFountainFiles(file), false);
    assert.match(alerts[0], message);
  }
});

test('a backed-up show the editor would not load, or an entry that cannot be written, is reported by name; the rest is imported', async () => {
  const deep = `${'['.repeat(10_000)}${']'.repeat(10_000)}`;
  const good = { grid: { Helix: { 3: { water: 1 } } } };
  // [what, the refused show as a member of fountainFiles (or none), settings, the message after "Successfully imported:\n"]
  const cases = [
    ['a show with a level out of range', '"Bad":{"grid":{"Helix":{"5":{"water":9}}}}', '{}',
      '1 sequence(s)\n0 setting(s)\n\n1 item(s) could not be stored: "Bad": row "Helix" column 5 has an invalid "water": 9'],
    ['a show that is no document', '"Null":null', '{}',
      '1 sequence(s)\n0 setting(s)\n\n1 item(s) could not be stored: "Null": Fountain data is null or undefined'],
    ['a show holding an old member nested 10,000 deep', `"Deep":{"grid":{},"history":${deep}}`, '{}',
      '1 sequence(s)\n0 setting(s)\n\n1 item(s) could not be stored: "Deep": cannot be written as JSON'],
    ['a setting nested 10,000 deep', null, `{"water-sequences-v1":${deep},"jumpFwdSec":7}`,
      '1 sequence(s)\n1 setting(s)\n\n1 item(s) could not be stored: "water-sequences-v1": cannot be written as JSON'],
  ];
  for (const [what, refusedShow, settings, message] of cases) {
    useStorage();
    alerts.length = 0;
    const shows = [`"Good":${JSON.stringify(good)}`, ...(refusedShow === null ? [] : [refusedShow])].join(',');
    assert.equal(await importAllFountainFiles(`{"version":2,"fountainFiles":{${shows}},"settings":${settings}}`), true, what);
    assert.ok(alerts.at(-1).startsWith(`Successfully imported:\n${message}`), `${what}: ${alerts.at(-1)}`);
    assert.deepEqual([...storage.map.keys()].filter((key) => key.startsWith('fountain_')), ['fountain_Good'], what);
    assert.deepEqual(JSON.parse(storage.getItem('fountain_Good')), good, what);
  }
});

test('importing into a full settings store reports what was not stored, and takes only the backed-up settings', async () => {
  useStorage();
  let room = 1;
  const setItem = storage.setItem;
  storage.setItem = (key, value) => {
    if (room === 0) throw new Error('QuotaExceededError: the quota has been exceeded');
    room -= 1;
    setItem(key, value);
  };
  const file = JSON.stringify({
    version: 2, fountainFiles: { A: { grid: {} }, B: { grid: {} } },
    settings: { embeddingAllowedOrigins: ['https://elsewhere.example'], jumpFwdSec: 7 },
  });
  answers.push(true);
  assert.equal(await importAllFountainFiles(file), true);
  assert.equal(alerts.at(-1), 'Successfully imported:\n1 sequence(s)\n0 setting(s)\n\n'
    + '2 item(s) could not be stored: QuotaExceededError: the quota has been exceeded');
  assert.equal(storage.getItem('embeddingAllowedOrigins'), null, 'not a setting a backup carries');
});

test('in a trusted frame the embedding page saves the show; a refusal or no answer leaves it unsaved', async () => {
  withoutShell();
  setCurrentAudioFile('My Song.mp3');
  const requests = [];
  const answers = [{ success: true, error: null }, { success: false, error: 'disk full' }];
  const restore = provideService('embedder', {
    isPresent: () => true,
    saveFile: async (fileName, content) => {
      requests.push({ fileName, content });
      return answers.shift();
    },
  });
  try {
    State.hasUnsavedChanges = true;
    assert.equal(await saveFountainFile(), true);
    assert.equal(State.hasUnsavedChanges, false);
    assert.equal(requests[0].fileName, 'My Song.fountain');
    assert.match(requests[0].content, /^\{\n {2}"version"/);
    assert.deepEqual(downloads, [], 'no download in a frame');

    State.hasUnsavedChanges = true;
    assert.equal(await saveFountainFile(), false);
    assert.equal(State.hasUnsavedChanges, true);
    assert.deepEqual(alerts, ['Error saving file: disk full']);
  } finally {
    restore();
    installPageServices();
  }
});

test('an edit made while the show is written keeps it unsaved; the next save clears it', async () => {
  setCurrentAudioFile(SONG);
  const write = shell.invoke;
  shell.invoke = async (command, args) => {
    if (command === 'fs.writeTextFile') {
      shell.invoke = write;
      editCell(cellAt('Helix', 30), 'water', 'an edit during the save', () => { cellAt('Helix', 30).water = 2; });
    }
    return write(command, args);
  };
  State.hasUnsavedChanges = true;
  assert.equal(await saveFountainFile(), true);
  assert.equal(State.hasUnsavedChanges, true, 'the edit is not in the file');
  assert.equal(JSON.parse(shell.files.get(SHOW)).grid.Helix['30'], undefined);
  assert.equal(await saveFountainFile(), true);
  assert.equal(State.hasUnsavedChanges, false);
  assert.deepEqual(JSON.parse(shell.files.get(SHOW)).grid.Helix['30'], { water: 2 });
});

test('with a crash logger, saving, opening and the recovery write are logged as FILE events', async () => {
  const logged = [];
  const remove = provideService('crashLogger', { log: (category, action) => logged.push(`${category}/${action}`) });
  try {
    setCurrentAudioFile(SONG);
    assert.equal(await saveFountainFile(), true);
    assert.equal(await saveRecoveryFile(), true);
    await openSongShow(SONG);
    shell.files.set(SHOW, '{ not json');
    await openSongShow(SONG);
  } finally {
    remove();
  }
  assert.deepEqual(logged, [
    'FILE/SaveStart', 'FILE/SaveComplete', 'FILE/RecoveryAutoSaveStart', 'FILE/RecoveryAutoSaveComplete',
    'FILE/LoadStart', 'FILE/LoadComplete', 'FILE/LoadStart', 'FILE/LoadError',
  ]);
});

test('a save drops the cached commands of blank wave columns without reporting a change of cells', async () => {
  setCurrentAudioFile(SONG);
  Object.assign(cellForEdit(getWaveRowIndex(), 4), { waveConfig: '{}', waveStart: 4, waveEnd: 4 });
  for (const col of [2, 4]) CommandCache.set(col, ['001-019']);
  const changes = CommandCache.changeCount;
  assert.equal(await saveFountainFile(), true, alerts.join());
  assert.equal(CommandCache.get(2), null, 'a blank wave column is generated afresh');
  assert.deepEqual(CommandCache.get(4), ['001-019'], 'a wave column keeps its commands');
  assert.equal(CommandCache.changeCount, changes, 'what is derived from the cells is kept');
});
