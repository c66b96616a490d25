// "BPM To Tempo" and the two vocal analyses ("Pitch Inflection", "RMS Energy") over a whole
// 10-minute song, run through the editor's own code on the real page in Chromium: seconds to
// the end, and the longest task of the page's main thread while they run (goal < 50 ms), read
// from a browser trace both as wall time and as the thread's own CPU time (on a busy machine
// the wall time also counts the moments the thread waited for a processor).
// Two songs: the fixture tone-10min.wav opened as a user would, and a generated 44.1 kHz
// stereo song put in place of the song's samples. Prints figures; never fails on a time.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { withBrowserPage } from './lib/browser-page.mjs';

const FIXTURE = fileURLToPath(new URL('../tests/fixtures/audio/tone-10min.wav', import.meta.url));
const SONG_SEC = 600;
const RUNS = ['bpm', 'pitch', 'rms'];

// In the page: the runs, each answering its seconds and what it left in the Speed row.
async function installRuns() {
  const { bpmToTempo } = await import('./editor/water/bpm-to-tempo.js');
  const { interpretVocals } = await import('./editor/water/vocal-interpretation.js');
  const { findRowByLabel } = await import('./document/grid-rows.js');
  const { cellForEdit } = await import('./document/cell-edit.js');
  // Answers the page's message dialog, which reports each run.
  const dismiss = () => document.querySelector('#messageModalButtons button')?.click();
  const speedRow = () => window.State.gridEls[findRowByLabel('Speed')];
  const timed = async (work) => {
    const start = performance.now();
    await work();
    const seconds = (performance.now() - start) / 1000;
    dismiss();
    return seconds;
  };
  window.sweepBenchRuns = {
    columns: () => window.State.gridEls[0].length,
    bpm: async () => {
      window.AudioMod.setTime?.(120);
      const seconds = await timed(() => bpmToTempo(cellForEdit(findRowByLabel('Speed'), 40)));
      return { seconds, note: speedRow()[40].title };
    },
    pitch: async () => ({ seconds: await timed(() => interpretVocals('pitch', { c0: 0, c1: speedRow().length - 1 })) }),
    rms: async () => ({ seconds: await timed(() => interpretVocals('rms', { c0: 0, c1: speedRow().length - 1 })) }),
  };
}

// Replaces the song's samples with those of a generated 44.1 kHz stereo one: a voice-like tone gliding
// between 180 and 420 Hz with a syllable envelope, and a 30 ms click on every beat at 120 BPM.
async function installGeneratedSong(seconds) {
  const rate = 44100;
  const length = seconds * rate;
  const buffer = new AudioBuffer({ length, sampleRate: rate, numberOfChannels: 2 });
  const left = buffer.getChannelData(0);
  const right = buffer.getChannelData(1);
  let phase = 0;
  for (let i = 0; i < length; i += 1) {
    const t = i / rate;
    phase += (2 * Math.PI * (300 + 120 * Math.sin(t * 0.7))) / rate;
    const syllable = Math.max(0, Math.sin(t * Math.PI * 3));
    const sinceBeat = t % 0.5;
    const beat = sinceBeat < 0.03 ? 0.6 * (0.5 - 0.5 * Math.cos((2 * Math.PI * sinceBeat) / 0.03)) * Math.sin(2 * Math.PI * 1000 * t) : 0;
    left[i] = 0.5 * syllable * Math.sin(phase) + beat;
    right[i] = 0.4 * syllable * Math.sin(phase + 0.3) + beat;
  }
  const { songSamplesOfBuffer } = await import('./document/song-samples.js');
  const song = songSamplesOfBuffer(buffer);
  const mod = window.AudioMod;
  mod.getSongSamples = () => song;
  mod.getDuration = () => seconds;
  mod.getTime = () => 120;
  const { rebuildGrid } = await import('./app/editor-start.js');
  rebuildGrid(seconds);
}

// The longest task of the renderer's main thread in a trace: { wallMs, cpuMs } of the task with
// the longest wall time, and the largest CPU time of any task.
function longestMainThreadTask(trace) {
  const events = trace.traceEvents ?? trace;
  const mainThreads = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  let wall = { dur: 0, tdur: 0 };
  let cpuMs = 0;
  for (const e of events) {
    if (e.name !== 'ThreadControllerImpl::RunTask' || !mainThreads.has(`${e.pid}:${e.tid}`)) continue;
    if (e.dur > wall.dur) wall = e;
    cpuMs = Math.max(cpuMs, (e.tdur ?? 0) / 1000);
  }
  return { wallMs: wall.dur / 1000, wallTaskCpuMs: (wall.tdur ?? 0) / 1000, cpuMs };
}

async function measure(page, label) {
  const browser = page.context().browser();
  await page.evaluate(`(${installRuns.toString()})()`);
  const columns = await page.evaluate(() => window.sweepBenchRuns.columns());
  for (const run of RUNS) {
    await browser.startTracing(page, { categories: ['toplevel'] });
    const result = await page.evaluate((name) => window.sweepBenchRuns[name](), run);
    const task = longestMainThreadTask(JSON.parse((await browser.stopTracing()).toString()));
    const name = { bpm: `"BPM To Tempo" (${result.note})`, pitch: `"Pitch Inflection" over ${columns} columns`,
      rms: `"RMS Energy" over ${columns} columns` }[run];
    console.log(`${label}: ${name} ${result.seconds.toFixed(2)} s; longest main-thread task ${task.wallMs.toFixed(1)} ms `
      + `(its CPU time ${task.wallTaskCpuMs.toFixed(1)} ms), largest task CPU time ${task.cpuMs.toFixed(1)} ms`);
  }
}

console.log('sweep analyses on a 10-minute song (goal: longest main-thread block < 50 ms)');
try {
  await withBrowserPage({ path: 'index.html' }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63 && window.SweepControls !== undefined);
    await page.setInputFiles('#fileInput', { name: 'tone-10min.wav', mimeType: 'audio/wav', buffer: readFileSync(FIXTURE) });
    await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 60000 });
    await page.locator('#messageModalButtons button').first().click();
    await page.waitForFunction(() => window.AudioMod.getSongSamples() !== null, null, { timeout: 60000 });
    const rate = await page.evaluate(() => window.AudioMod.getSongSamples().sampleRate);
    await measure(page, `tone-10min.wav (decoded at ${rate} Hz, mono)`);

    await page.evaluate(`(${installGeneratedSong.toString()})(${SONG_SEC})`);
    await measure(page, 'generated song (44.1 kHz stereo)');
  });
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
