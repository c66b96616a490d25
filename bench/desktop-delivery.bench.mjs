// The desktop app during playback and saving, measured through the real shell:
// - column delivery: a 60 s stretch of a song with a command in every column; for every
//   "ctl-commands" event the page hears, how far the song had moved past that column (lag) and
//   how long the invoke took to come back as the event; columns missed, duplicated or out of
//   order (goal: lag median < 50 ms, none over 100 ms, 0 missed, duplicated or out of order);
// - saving a 60-minute show whose water and light rows all change every second, beside its
//   song, end to end in the app (goal < 500 ms).
// Prints figures; never fails on a time.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';
import { chooseInOpenDialog } from '../tests/desktop/open-dialog.mjs';
import { median, summary } from './lib/figures.mjs';

const PLAY_SECONDS = 60;
const SAVE_RUNS = 5;
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

async function measureDelivery(session, songPath) {
  await session.evaluate(`(() => { document.getElementById('openMenuBtn').click(); return true; })()`);
  await chooseInOpenDialog(songPath);
  await session.waitFor('AudioMod.getCurrentFile() !== null && State.durationSec > 0', 60000);
  await session.evaluate(`(async () => {
    document.querySelector('#messageModalButtons button')?.click();
    const { cellForEdit } = await import('./document/cell-record.js');
    const ring = findRowByLabel('Ring 1 -> A');
    for (let col = 1; col < State.gridEls[ring].length; col += 1) cellForEdit(ring, col).water = 1 + (col % 2);
    invalidateCaches(0);
    window.heard = [];
    await tq5Shell.listen('ctl-commands', (payload) => {
      window.heard.push({ column: payload.column, songTime: AudioMod.getTime(), sentAt: payload.timestamp, heardAt: Date.now() });
    });
    return true;
  })()`);
  await session.cdp.send('Runtime.evaluate', { expression: 'togglePlay()', userGesture: true });
  await session.waitFor('State.isPlaying', 20000);
  await session.waitFor(`AudioMod.getTime() > ${PLAY_SECONDS}`, (PLAY_SECONDS + 30) * 1000);
  await session.evaluate('(() => { AudioGridAPI.pause(); return true; })()');
  await new Promise((done) => setTimeout(done, 1000));
  const heard = await session.evaluate('window.heard');
  const lagMs = heard.map((event) => (event.songTime - event.column / 10) * 1000);
  const roundTripMs = heard.map((event) => event.heardAt - event.sentAt);
  const columns = heard.map((event) => event.column);
  const first = Math.min(...columns);
  const last = Math.max(...columns);
  const distinct = new Set(columns);
  let outOfOrder = 0;
  for (let i = 1; i < columns.length; i += 1) if (columns[i] < columns[i - 1]) outOfOrder += 1;
  console.log(`column delivery over ${PLAY_SECONDS} s (${heard.length} events, columns ${first}–${last}):`);
  const late = heard.filter((_, i) => lagMs[i] > 100).map((event, i) => `${event.column} (${lagMs.filter((ms) => ms > 100)[i].toFixed(0)} ms)`);
  console.log(`  lag behind the song: median ${median(lagMs).toFixed(1)} ms, p99 ${percentile(lagMs, 0.99).toFixed(1)} ms, max ${Math.max(...lagMs).toFixed(1)} ms, over 100 ms: ${late.length}${late.length > 0 ? ` (columns ${late.join(', ')})` : ''}`);
  console.log(`  invoke → event: median ${median(roundTripMs).toFixed(1)} ms, p99 ${percentile(roundTripMs, 0.99).toFixed(1)} ms, max ${Math.max(...roundTripMs)} ms`);
  console.log(`  missed ${last - first + 1 - distinct.size}, duplicated ${columns.length - distinct.size}, out of order ${outOfOrder}`);
}

async function measureSave(session, folder) {
  const song = join(folder, 'Hour Song.mp3');
  await writeFile(song, '');
  await session.evaluate(`(async () => {
    const { cellForEdit } = await import('./document/cell-record.js');
    State.durationSec = 3600;
    State.totalCols = 36002;
    Grid.build();
    setCurrentAudioFile(${JSON.stringify(song)});
    const rows = [...State.gridEls.keys()];
    const waterRows = rows.filter((row) => State.gridEls[row][0].waterData);
    const lightRows = rows.filter((row) => ['Module', 'Light', 'Spout/Helix', 'Dove', 'Back Row', 'Peacock Lights']
      .some((prefix) => getRowLabel(row).startsWith(prefix)));
    const palette = ['FF0000', '00FF00', '0000FF', 'FFFF00', 'FF00FF', '00FFFF', 'FFFFFF', '000000'];
    for (let col = 10; col < 36000; col += 10) {
      const second = col / 10;
      for (const row of waterRows) cellForEdit(row, col).water = second % 6;
      lightRows.forEach((row, i) => Object.assign(cellForEdit(row, col), { color: '#' + palette[(second + i) % 8], hex: palette[(second + i) % 8] }));
    }
    return true;
  })()`);
  const times = [];
  for (let run = 0; run < SAVE_RUNS; run += 1) {
    times.push(await session.evaluate(`(async () => {
      State.hasUnsavedChanges = true;
      const start = performance.now();
      if (!(await saveFountainFile())) throw new Error('the save failed');
      return performance.now() - start;
    })()`));
  }
  const size = await session.evaluate('JSON.stringify(generateFountainData(), null, 2).length');
  console.log(`save of a 60-minute show (${(size / 1048576).toFixed(1)} MB) in the app: ${summary(times, 0)}`);
}

const scratch = await mkdtemp(join(tmpdir(), 'tq5-bench-delivery-'));
let session;
try {
  const songPath = join(scratch, 'Delivery Song.wav');
  execFileSync('sox', ['-n', '-r', '22050', '-c', '1', '-b', '16', songPath, 'synth', String(PLAY_SECONDS + 15), 'sine', '440', 'vol', '0.3']);
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.AudioMod !== undefined && window.tq5Shell !== undefined');
  await measureDelivery(session, songPath);
  if (!process.env.TQ5_BENCH_SKIP_SAVE) await measureSave(session, scratch);
} catch (error) {
  console.log(`desktop delivery: not measured (${error.message.split('\n')[0]})`);
} finally {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
}
