// Damaged and hostile files through every loader of outside files: a fountain file as a parsed
// document and as text, the recovery file and the backup import. A valid saved show is mutated
// by a seeded generator (members dropped, duplicated or retyped, deep nesting, huge text, odd
// member names, numbers out of range, wrong top-level types, cut or garbled text). Every file
// must be refused with a short error and nothing changed, or loaded so that it saves and loads
// back to the same document; no exception may escape.
import { test, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import { State } from '../../page/document/grid-model.js';
import {
  generateFountainData, loadFountainData, fountainText, LOAD_ERROR_PREFIX, FINISH_DELAY_MS,
} from '../../page/document/fountain-data.js';
import {
  loadShowText, loadRecoveryFile, importAllFountainFiles, backupDocument, MESSAGES, BACKED_UP_SETTINGS, STORE_PREFIX,
} from '../../page/document/fountain-storage.js';
import { setCurrentAudioFile, getCurrentFileName, currentSong } from '../../page/document/current-song.js';
import { editCell } from '../../page/document/cell-edit.js';
import { historyEntries } from '../../page/document/undo-history.js';
import { seen, resetSeen } from './page-services.mjs';
import { fakeShell } from './fake-shell.mjs';
import { fakeStorage } from './fake-storage.mjs';
import { newShow, cellAt, edit, fillEveryKindOfCell } from './ctl-fixture.mjs';

const SEED = 20260304;
const CASES = 300;
// An error the user reads is a sentence or two, whatever the file holds.
const LONGEST_MESSAGE = 400;

// mulberry32: a small seeded generator, so every run tries the same files.
function seeded(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return { next, below, pick: (list) => list[below(list.length)] };
}

// JSON that a parsed value cannot hold or that is costly to build as one stands in the tree as a
// marker text, replaced by the raw JSON when the file's text is written.
const RAW = new Map();
const raw = (json) => {
  const marker = `§raw${RAW.size}§`;
  RAW.set(JSON.stringify(marker), json);
  return marker;
};
const DEEP_OBJECT = raw(`${'{"a":'.repeat(10_000)}1${'}'.repeat(10_000)}`);
const DEEP_LIST = raw(`${'['.repeat(10_000)}${']'.repeat(10_000)}`);
const HUGE_TEXT = raw(JSON.stringify('x'.repeat(1 << 20)));
const ODD_VALUES = [
  0, -1, 1.5, 5, 6, 7, 8, 255, 256, -0, 1e308, 2 ** 53 + 2, raw('1e400'), raw('-1e400'), '', 'x', 'T', 'L', 'A',
  '#FF9001', '#fff', true, false, null, [], {}, [1, 'x'], { a: 1 }, { time: 2, type: 'red' }, DEEP_OBJECT, DEEP_LIST,
  HUGE_TEXT,
];
const INHERITED_NAMES = [
  '__proto__', 'constructor', 'valueOf', 'hasOwnProperty', 'toString', 'isPrototypeOf', 'propertyIsEnumerable',
  'toLocaleString', '__defineGetter__', '__lookupSetter__',
];
const ODD_KEYS = [
  ...INHERITED_NAMES, '', '-1', '01', '1e3', ' 1',
  'NaN', '9007199254740993', '5', '199', '250', 'Helix', 'Speed', 'water', 'color', 'waveConfig', 'gradientData',
  'history', 'x'.repeat(100_000),
];

// Sets a member as JSON.parse would: "__proto__" becomes an own member, not the prototype.
const put = (container, key, value) => {
  Object.defineProperty(container, key, { value, enumerable: true, writable: true, configurable: true });
};
const isContainer = (value) => value !== null && typeof value === 'object';

// Every place of a tree as [container, key, depth], the root held by `holder.root`.
function placesOf(holder) {
  const places = [];
  const walk = (container, key, depth) => {
    places.push([container, key, depth]);
    const value = container[key];
    if (isContainer(value)) for (const member of Object.keys(value)) walk(value, member, depth + 1);
  };
  walk(holder, 'root', 0);
  return places;
}

// A place at a depth chosen first, so that the few members deep inside a cell (the wave
// configuration's, the gradient's) are hit as often as the many shallow ones.
function pickPlace(random, places) {
  if (places.length === 0) return null;
  const depth = random.pick([...new Set(places.map(([, , at]) => at))]);
  return random.pick(places.filter(([, , at]) => at === depth));
}

const MUTATIONS = [
  function drop(random, places) {
    const place = pickPlace(random, places.slice(1));
    if (place === null) return;
    const [container, key] = place;
    if (Array.isArray(container)) container.splice(Number(key), 1);
    else delete container[key];
  },
  function duplicate(random, places) {
    const members = places.slice(1).filter(([container]) => !Array.isArray(container));
    const [from, key] = pickPlace(random, members) ?? [];
    const [to] = pickPlace(random, members) ?? [];
    if (to !== undefined) put(to, random.next() < 0.5 ? key : random.pick(ODD_KEYS), structuredClone(from[key]));
  },
  function retype(random, places) {
    const [container, key] = pickPlace(random, places);
    put(container, key, structuredClone(random.pick(ODD_VALUES)));
  },
  function oddMember(random, places) {
    const objects = places.filter(([parent, member]) => isContainer(parent[member]) && !Array.isArray(parent[member]));
    const [container, key] = pickPlace(random, objects) ?? [];
    if (container !== undefined) put(container[key], random.pick(ODD_KEYS), structuredClone(random.pick(ODD_VALUES)));
  },
  function wrongTopLevel(random, places) {
    const holder = places[0][0];
    if (random.next() < 0.3 || !isContainer(holder.root)) {
      holder.root = structuredClone(random.pick([[], 5, 'x', null, true, {}]));
    } else {
      const member = random.pick(['grid', 'markers', 'notes', 'audioFile', 'history', 'settings']);
      put(holder.root, member, structuredClone(random.pick(ODD_VALUES)));
    }
  },
];

// The text of a tree, raw JSON put in place of its markers.
function textOf(tree) {
  let text = JSON.stringify(tree);
  for (const [marker, json] of RAW) if (text.includes(marker)) text = text.split(marker).join(json);
  return text;
}

// One to three mutations of a tree; now and then the text is cut or garbled as well.
function mutatedText(random, tree) {
  const holder = { root: tree };
  for (let n = 1 + random.below(3); n > 0; n -= 1) random.pick(MUTATIONS)(random, placesOf(holder));
  const text = textOf(holder.root);
  const damage = random.next();
  if (damage < 0.05) return text.slice(0, random.below(text.length));
  if (damage < 0.1) {
    const at = random.below(text.length);
    return `${text.slice(0, at)}${random.pick(['{', '}', ']', ',', ':', '"', 'x'])}${text.slice(at + 1)}`;
  }
  return text;
}

// ---- the show every file is derived from, and what a loader may change -----------------------

const SONG = '/shows/Fuzz.mp3';

function populateShow() {
  newShow(20);
  setCurrentAudioFile(SONG);
  fillEveryKindOfCell();
  // A gradient record as a file may hold it, without the marks the editor adds.
  edit('Back Row', 40, { color: '#FF0000', hex: 'FF0000', gradientData: { startCol: 40, count: 3, startColor: '#FF0000', endColor: '#0000FF' } });
  return JSON.parse(fountainText({ ...generateFountainData(), markers: [{ time: 1.5, type: 'red' }, { time: 3, type: 'green' }] }));
}

let baseShow;
const showTree = () => structuredClone(baseShow);
// The show as it would be saved, without the time of writing.
const savedText = () => fountainText({ ...generateFountainData(), timestamp: '' });
// Everything a refused file must leave as it was.
const openState = () => ({
  show: savedText(), history: historyEntries(), unsaved: State.hasUnsavedChanges, song: getCurrentFileName(),
});

// The open show each file is loaded over: edited since its last save, with an edit to undo.
function editOpenShow(n) {
  const cell = cellAt('Helix', 7);
  editCell(cell, 'water', 'an edit before the load', () => { cell.water = n % 6; });
  resetSeen();
}

// Awaits `work` while the mock clock runs the delayed finishing steps of a load; an exception
// that escapes a loader fails the test.
async function settled(work, what) {
  let done = false;
  const outcome = work.then((value) => ({ value }), (error) => ({ error }));
  outcome.then(() => { done = true; });
  while (!done) {
    mock.timers.tick(FINISH_DELAY_MS);
    await new Promise((resolve) => setImmediate(resolve));
  }
  const { value, error } = await outcome;
  if (error !== undefined) assert.fail(`${what}: an exception escaped: ${error?.stack ?? error}`);
  return value;
}

const assertShortMessages = (what) => {
  for (const message of seen.alerts) assert.ok(message.length <= LONGEST_MESSAGE, `${what}: a message of ${message.length} characters`);
};

// A load that was accepted saves and loads back to the same document.
async function assertRoundTrip(what) {
  assert.equal(getCurrentFileName(), 'Fuzz', `${what}: the open song still names the show`);
  assert.equal(State.hasUnsavedChanges, false, `${what}: saved state`);
  assert.deepEqual(historyEntries(), [], `${what}: the history of the show before is gone`);
  const saved = savedText();
  const again = loadFountainData(JSON.parse(saved));
  await settled(again.settled, what);
  assert.equal(again.error, null, `${what}: the saved show loads again`);
  assert.equal(savedText(), saved, `${what}: load → save → load`);
}

const parses = (text) => {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
};

beforeEach(() => {
  mock.timers.enable({ apis: ['setTimeout'] });
  mock.method(console, 'warn', () => {});
  mock.method(console, 'error', () => {});
  globalThis.tq5Shell = fakeShell();
  globalThis.localStorage = fakeStorage();
  baseShow = populateShow();
});

afterEach(() => {
  mock.timers.reset();
  mock.restoreAll();
  delete globalThis.tq5Shell;
  delete globalThis.localStorage;
});

// Each loader of a fountain file: runs it, answers whether the file was loaded, and checks the
// messages of its outcome.
const SHOW_LOADERS = [
  ['a parsed document', async (text, what) => {
    const result = loadFountainData(JSON.parse(text));
    await settled(result.settled, what);
    assert.deepEqual(seen.alerts, result.ok ? [] : [result.error], `${what}: messages`);
    return result.ok;
  }],
  ['a fountain file\'s text', async (text, what) => {
    const { loaded, error } = await settled(loadShowText(text), what);
    assert.deepEqual(seen.alerts, loaded ? [] : [error], `${what}: messages`);
    return loaded;
  }],
  ['the recovery file', async (text, what) => {
    const { recoveryPath } = currentSong();
    globalThis.tq5Shell.files.set(recoveryPath, text);
    const loaded = await settled(loadRecoveryFile(), what);
    assert.equal(seen.alerts[0], MESSAGES.confirmRecovery, what);
    assert.equal(seen.alerts.at(-1), loaded ? MESSAGES.recoveryLoaded : MESSAGES.recoveryUnloadable, `${what}: messages`);
    assert.equal(globalThis.tq5Shell.files.has(recoveryPath), !loaded, `${what}: the recovery file is removed once loaded`);
    return loaded;
  }],
];

for (const [source, loadFrom] of SHOW_LOADERS) {
  test(`${source}: a damaged file is refused with nothing changed, or loads and saves back the same`, async () => {
    const random = seeded(SEED);
    let loaded = 0;
    for (let n = 0; n < CASES; n += 1) {
      const text = mutatedText(random, showTree());
      const what = `${source}, case ${n}`;
      if (source === 'a parsed document' && !parses(text)) continue;
      editOpenShow(n);
      const before = openState();
      if (await loadFrom(text, what)) {
        loaded += 1;
        await assertRoundTrip(what);
      } else {
        assert.ok(seen.alerts.some((message) => message.startsWith(LOAD_ERROR_PREFIX) || message === MESSAGES.recoveryUnloadable), what);
        assert.deepEqual(openState(), before, `${what}: the open show, its history and its unsaved state are as they were`);
      }
      assertShortMessages(what);
    }
    // Both outcomes are exercised, or the generator has stopped finding either.
    assert.ok(loaded > CASES / 10 && loaded < CASES * 0.9, `${loaded} of ${CASES} files loaded`);
  });
}

test('members named like inherited object methods, anywhere a file has names, change nothing', async () => {
  const random = seeded(SEED);
  await settled(loadFountainData(showTree()).settled, 'the show itself');
  const expected = savedText();
  for (let n = 0; n < CASES; n += 1) {
    const tree = showTree();
    const rows = Object.values(tree.grid);
    const cells = rows.flatMap((row) => Object.values(row));
    const [container, value] = random.pick([
      [tree, structuredClone(random.pick(ODD_VALUES))],
      [random.pick(cells), structuredClone(random.pick(ODD_VALUES))],
      [tree.grid, {}],
    ]);
    put(container, random.pick(INHERITED_NAMES), value);
    const what = `case ${n}`;
    const result = loadFountainData(JSON.parse(textOf(tree)));
    await settled(result.settled, what);
    assert.equal(result.error, null, what);
    assert.equal(savedText(), expected, what);
  }
});

// ---- the backup import -----------------------------------------------------------------------

const storedEntries = () => {
  const { map } = globalThis.localStorage;
  return [...map.keys()].map((key) => [key, map.get(key)]);
};
// A backup's document as its text shows it, without the time of writing.
const exportedText = () => JSON.stringify({ ...backupDocument().document, exportDate: '' });

test('a damaged backup is refused or imported item by item; what it stored exports and imports back the same', async () => {
  const random = seeded(SEED);
  const backupTree = () => ({
    version: 2, exportDate: '2026-03-04T05:06:07.000Z', fountainCount: 2, settingsCount: 2,
    fountainFiles: { Fuzz: showTree(), Other: showTree() },
    settings: { jumpFwdSec: 7, 'water-sequences-v1': [{ name: 'steps', rows: [1, 2] }] },
  });
  let imported = 0;
  for (let n = 0; n < CASES; n += 1) {
    const what = `backup, case ${n}`;
    globalThis.localStorage = fakeStorage();
    resetSeen();
    const show = savedText();
    const stored = await settled(importAllFountainFiles(mutatedText(random, backupTree())), what);
    const last = seen.alerts.at(-1);
    assert.ok(last.startsWith(MESSAGES.importErrorPrefix) || last === MESSAGES.invalidImport || last.startsWith('Successfully imported:'),
      `${what}: ${last.slice(0, 200)}`);
    assertShortMessages(what);
    assert.equal(savedText(), show, `${what}: the open show is untouched`);
    const entries = storedEntries();
    assert.equal(stored, entries.length > 0, what);
    if (!stored) continue;
    imported += 1;
    for (const [key, text] of entries) {
      assert.ok(key.startsWith(STORE_PREFIX) || BACKED_UP_SETTINGS.includes(key), `${what}: stored ${key.slice(0, 40)}`);
      if (!key.startsWith(STORE_PREFIX)) continue;
      const result = loadFountainData(JSON.parse(text));
      await settled(result.settled, what);
      assert.equal(result.error, null, `${what}: the stored show ${key.slice(0, 40)} loads`);
    }
    const exported = exportedText();
    globalThis.localStorage = fakeStorage();
    await settled(importAllFountainFiles(exported), what);
    assert.equal(exportedText(), exported, `${what}: export → import → export`);
  }
  assert.ok(imported > CASES / 10 && imported < CASES * 0.9, `${imported} of ${CASES} backups imported`);
});
