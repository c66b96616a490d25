// Saving an hour-long show while the process is killed (SIGKILL) at moments picked by a seeded
// generator: whenever it dies, the fountain file on disk is a complete show, the one of some
// save that was started, never a torn or empty file.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { DesktopSession } from './desktop-session.mjs';

const KILLS = 5;
let scratch;

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-save-kill-'));
});

after(async () => {
  await rm(scratch, { recursive: true, force: true });
});

// A small deterministic generator, so a failing run can be repeated.
function seeded(seed) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// Builds an hour-long show with a level every second, saves it once, then saves it again and
// again, each time with the round's number as the note of column 1.
const SAVE_LOOP = (song) => `(async () => {
  State.durationSec = 3600;
  State.totalCols = 36002;
  Grid.build();
  setCurrentAudioFile(${JSON.stringify(song)});
  const { cellForEdit } = await import('./document/cell-edit.js');
  const rows = ['Ring 1 -> A', 'Helix', 'Peacock', 'Curtain'].map((label) => findRowByLabel(label));
  for (let col = 10; col < 36000; col += 10) for (const row of rows) cellForEdit(row, col).water = (col / 10) % 6;
  const note = cellForEdit(findRowByLabel('WATER | Notes'), 1);
  const saveRound = async (round) => {
    note.text = '✏️';
    note.title = 'round-' + round;
    window.startedRounds = round;
    if (!(await saveFountainFile())) throw new Error('save ' + round + ' failed');
  };
  await saveRound(0);
  (async () => { for (let round = 1; ; round += 1) await saveRound(round); })();
  return true;
})()`;

test('a save killed at any moment leaves a complete show on disk', async () => {
  const random = seeded(20261215);
  const song = join(scratch, 'Long Song.mp3');
  await writeFile(song, '');
  const show = join(scratch, 'Long Song.fountain');
  for (let kill = 1; kill <= KILLS; kill += 1) {
    const session = await DesktopSession.launch();
    try {
      await session.waitForLoad();
      await session.waitFor('typeof window.saveFountainFile === "function" && window.State?.gridEls?.length === 63');
      assert.equal(await session.evaluate(SAVE_LOOP(song)), true);
      await session.waitFor('window.startedRounds >= 2', 60000);
      const helixCells = await session.evaluate('Object.keys(generateFountainData().grid.Helix).length');
      await new Promise((done) => setTimeout(done, 100 + random() * 2000));
      const started = await session.evaluate('window.startedRounds');
      session.child.kill('SIGKILL');
      await session.exited;
      const text = await readFile(show, 'utf8');
      let saved;
      assert.doesNotThrow(() => { saved = JSON.parse(text); }, `kill ${kill}: the file is complete JSON`);
      const round = Number(/^round-(\d+)$/.exec(saved.notes?.['1'] ?? '')?.[1]);
      assert.ok(Number.isInteger(round) && round <= started + 1, `kill ${kill}: a show of a started save (${saved.notes?.['1']})`);
      assert.equal(Object.keys(saved.grid.Helix).length, helixCells, `kill ${kill}: the whole show`);
    } finally {
      await session.close();
    }
  }
});
