// Saving a show next to its song through the real shell's file system, and reading it back.
// The process runs without the power to override file permissions (as a user's would), so a
// read-only folder refuses the save even when the tests run as root.
import assert from 'node:assert/strict';
import { chmod, mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession, executablePath } from './desktop-session.mjs';

const READ_ONLY_MESSAGE = 'Cannot save to this location: Directory is read-only.\n\nPlease choose a different location or check folder permissions.';

let session;
let scratch;
let songs;

// Root passes every permission check; without the override capabilities it does not.
async function executableWithoutPermissionOverride(folder) {
  if (process.getuid?.() !== 0) return executablePath();
  const wrapper = join(folder, 'tq5-without-dac-override');
  await writeFile(wrapper, '#!/bin/sh\nexec setpriv --inh-caps=-dac_override,-dac_read_search '
    + `--bounding-set=-dac_override,-dac_read_search '${executablePath()}' "$@"\n`);
  await chmod(wrapper, 0o755);
  return wrapper;
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-fountain-'));
  songs = join(scratch, 'songs');
  await mkdir(songs);
  const wrapped = await executableWithoutPermissionOverride(scratch);
  const real = process.env.TQ5_EXECUTABLE;
  process.env.TQ5_EXECUTABLE = wrapped;
  try {
    session = await DesktopSession.launch();
  } finally {
    if (real === undefined) delete process.env.TQ5_EXECUTABLE;
    else process.env.TQ5_EXECUTABLE = real;
  }
  await session.waitForLoad();
  await session.waitFor('typeof window.saveFountainFile === "function" && typeof window.openShowOfSong === "function"');
});

after(async () => {
  await session?.close();
  await chmod(join(songs, 'locked'), 0o755).catch(() => {});
  await rm(scratch, { recursive: true, force: true });
});

// Sets water levels through the grid model, as an edit does.
const setLevels = (levels) => session.evaluate(`(async () => {
  const { cellForEdit } = await import('./document/cell-edit.js');
  for (const [label, col, water] of ${JSON.stringify(levels)}) {
    Object.assign(cellForEdit(findRowByLabel(label), col), { water, text: String(water) });
    invalidateCaches(col);
  }
  State.hasUnsavedChanges = true;
})()`);

const shownMessage = () => session.evaluate(`(() => {
  const modal = document.getElementById('messageModal');
  if (modal.hidden) return null;
  const text = document.querySelector('#messageModalContent .message-text').textContent;
  document.querySelector('#messageModalButtons button').click();
  return text;
})()`);

test('a show saved next to its song is two-space JSON, clears the recovery file and loads back the same', async () => {
  const song = join(songs, 'Desk Song.mp3');
  await writeFile(song, '');
  await session.evaluate(`setCurrentAudioFile(${JSON.stringify(song)})`);
  await setLevels([['Helix', 25, 3], ['Ring 1 -> B', 40, 0]]);
  assert.equal(await session.evaluate('saveRecoveryFile()'), true);
  assert.ok((await readdir(songs)).includes('Desk Song.fountain.recovery'));

  assert.equal(await session.evaluate('saveFountainFile()'), true);
  const text = await readFile(join(songs, 'Desk Song.fountain'), 'utf8');
  assert.match(text, /^\{\n {2}"version": "ZARN Spraydeck v/);
  const saved = JSON.parse(text);
  assert.deepEqual(saved.grid.Helix['25'], { water: 3 });
  assert.deepEqual(saved.grid['Ring 1 -> B']['40'], { water: 0 });
  assert.deepEqual((await readdir(songs)).sort(), ['Desk Song.fountain', 'Desk Song.mp3'], 'no temporary or recovery file left');
  assert.equal(await session.evaluate('State.hasUnsavedChanges'), false);
  assert.equal(await session.evaluate('localStorage.getItem("fountain_Desk Song")'), text);

  await setLevels([['Helix', 25, 5], ['Doves', 60, 2]]);
  const opened = await session.evaluate(`openShowOfSong(${JSON.stringify(song)})`);
  assert.equal(opened.loaded, true);
  const reloaded = await session.evaluate('(() => { const { timestamp, ...rest } = generateFountainData(); return rest; })()');
  const { timestamp, ...expected } = saved;
  assert.deepEqual(reloaded, expected);
  assert.equal(await shownMessage(), null, 'a readable show loads without a message');
});

test('a read-only folder gives the read-only message and loses nothing', async () => {
  const locked = join(songs, 'locked');
  await mkdir(locked);
  const song = join(locked, 'Locked Song.mp3');
  await writeFile(join(locked, 'Locked Song.fountain'), 'the show as it was');
  await chmod(locked, 0o555);
  await session.evaluate(`setCurrentAudioFile(${JSON.stringify(song)})`);
  await setLevels([['Curtain', 12, 4]]);
  assert.equal(await session.evaluate('saveFountainFile()'), false);
  assert.equal(await shownMessage(), READ_ONLY_MESSAGE);
  assert.equal(await readFile(join(locked, 'Locked Song.fountain'), 'utf8'), 'the show as it was');
  assert.deepEqual(await readdir(locked), ['Locked Song.fountain']);
  assert.equal(await session.evaluate('State.hasUnsavedChanges'), true);
});
