// A 100 MB song opened in the desktop shell through its song address: the time from choosing
// it in the native open dialog to a loaded song (duration known, grid built) and to its drawn
// waveform, then to playing,
// and the memory of the shell's processes and the page's script heap before and after. The
// song is a WAV made by sox into a temporary folder. Prints figures; never fails on a time.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DesktopSession } from '../tests/desktop/desktop-session.mjs';
import { chooseInOpenDialog } from '../tests/desktop/open-dialog.mjs';

const SONG_SECONDS = 595; // 44.1 kHz stereo 16-bit: about 100 MB
const MB = 1024 * 1024;

// Resident memory of a process and all its descendants (the web engine's helpers), in bytes.
async function treeResidentBytes(rootPid) {
  const parents = new Map();
  const resident = new Map();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const status = await readFile(`/proc/${entry}/status`, 'utf8').catch(() => '');
    const ppid = Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]);
    const rssKb = Number(/^VmRSS:\s+(\d+)/m.exec(status)?.[1] ?? 0);
    parents.set(Number(entry), ppid);
    resident.set(Number(entry), rssKb * 1024);
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === rootPid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, bytes] of resident) if (inTree(pid)) total += bytes;
  return total;
}

const scratch = await mkdtemp(join(tmpdir(), 'tq5-bench-song-'));
const songPath = join(scratch, 'Long Song.wav');
let session;
try {
  execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', songPath, 'synth', String(SONG_SECONDS), 'sine', '220', 'sine', '330', 'vol', '0.3']);
  const songBytes = (await stat(songPath)).size;
  session = await DesktopSession.launch();
  await session.waitForLoad();
  await session.waitFor('window.AudioMod !== undefined && window.tq5Shell !== undefined');
  const heap = () => session.evaluate('performance.memory ? performance.memory.usedJSHeapSize : 0');
  const before = { tree: await treeResidentBytes(session.child.pid), heap: await heap() };

  await session.evaluate(`(async () => {
    const { onWaveformDrawn } = await import('./editor/timeline/timeline-bands.js');
    window.benchWaveformDrawnAt = null;
    onWaveformDrawn(() => { window.benchWaveformDrawnAt ??= Date.now(); });
    document.getElementById('openMenuBtn').click();
    return true;
  })()`);
  await chooseInOpenDialog(songPath);
  const chosenAt = Date.now();
  await session.waitFor('AudioMod.getCurrentFileName() === "Long Song.wav" && State.durationSec > 0', 60000);
  const loadedMs = Date.now() - chosenAt;
  await session.waitFor('window.benchWaveformDrawnAt !== null', 120000);
  const waveformMs = (await session.evaluate('window.benchWaveformDrawnAt')) - chosenAt;
  const loaded = await session.evaluate('({ duration: State.durationSec, columns: State.gridEls[0].length, samples: AudioMod.getSongSamples() !== null, url: AudioMod.getCurrentFile().url })');
  await session.evaluate(`document.querySelector('#messageModalButtons button')?.click()`);

  const playStart = Date.now();
  await session.cdp.send('Runtime.evaluate', { expression: 'seekTo(300); togglePlay()', userGesture: true });
  await session.waitFor('State.isPlaying', 20000);
  const playMs = Date.now() - playStart;
  await new Promise((done) => setTimeout(done, 1000));
  const advanced = await session.evaluate('AudioMod.getTime()');
  await session.evaluate('togglePlay()');
  const after = { tree: await treeResidentBytes(session.child.pid), heap: await heap() };

  console.log(`100 MB song through the song address (${(songBytes / MB).toFixed(1)} MB WAV, ${loaded.duration.toFixed(1)} s, `
    + `${loaded.columns} columns, samples readable ${loaded.samples}, served from ${loaded.url.split('/').slice(0, 4).join('/')}/…)`);
  console.log(`  chosen → loaded (duration known, grid built): ${loadedMs} ms   chosen → waveform drawn: ${waveformMs} ms (goal < 1,000 ms)`);
  console.log(`  seek to 5:00 and play → playing: ${playMs} ms   `
    + `played 1 s to ${advanced.toFixed(2)} s`);
  console.log(`  memory: shell processes ${(before.tree / MB).toFixed(0)} → ${(after.tree / MB).toFixed(0)} MB resident, `
    + `page script heap ${(before.heap / MB).toFixed(1)} → ${(after.heap / MB).toFixed(1)} MB`);
} finally {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
}
