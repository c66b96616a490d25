// Opening a song through the page's file chooser in headless Chromium: a 1-minute and a
// 60-minute song (8 kHz mono WAV, made by sox) in the same run. For each, the time from choosing
// it to the grid built for its length and painted, and to its waveform drawn, and the page's
// script heap once it is open (after a collection). Prints the 60-minute ÷ 1-minute ratios.
// Prints figures; never fails on a time.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { withBrowserPage } from './lib/browser-page.mjs';
import { median } from './lib/figures.mjs';

const SONGS = [['1-minute', 60], ['60-minute', 3600]];
const RUNS = Number(process.env.RUNS ?? 3);
const MB = 1024 * 1024;

// Chooses the song and answers { gridMs, waveformMs, heapMB } measured in the page.
async function openOnce(page, path) {
  await page.evaluate(async () => {
    const { onWaveformDrawn } = await import('./editor/timeline/timeline-bands.js');
    window.benchWaveformDrawn = null;
    if (!window.benchListening) onWaveformDrawn(() => { window.benchWaveformDrawn ??= performance.now(); });
    window.benchListening = true;
    window.benchChosenAt = performance.now();
  });
  await page.setInputFiles('#fileInput', path);
  await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 120000 });
  // The grid is built before the message; the next frame paints it.
  const gridMs = await page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - window.benchChosenAt), 0));
  }));
  await page.locator('#messageModalButtons button').first().click();
  await page.waitForFunction(() => window.benchWaveformDrawn !== null, null, { timeout: 300000 });
  const waveformMs = await page.evaluate(() => window.benchWaveformDrawn - window.benchChosenAt);
  const heapMB = await page.evaluate(() => {
    globalThis.gc?.();
    return performance.memory.usedJSHeapSize;
  }) / MB;
  return { gridMs, waveformMs, heapMB };
}

const folder = await mkdtemp(join(tmpdir(), 'tq5-bench-song-open-'));
try {
  const figures = new Map();
  for (const [name, seconds] of SONGS) {
    const path = join(folder, `${name} song.wav`);
    execFileSync('sox', ['-n', '-r', '8000', '-c', '1', '-b', '16', path, 'synth', String(seconds), 'sine', '440', 'vol', '0.3']);
    const runs = [];
    for (let run = 0; run < RUNS; run += 1) {
      // A fresh page each run, so no run finds another song's figures or heap.
      runs.push(await withBrowserPage({}, async (page) => {
        await page.waitForFunction(() => window.AudioMod !== undefined && document.getElementById('ticks')?.dataset.originX !== undefined);
        return openOnce(page, path);
      }));
    }
    const pick = (key) => median(runs.map((r) => r[key]));
    figures.set(name, { grid: pick('gridMs'), waveform: pick('waveformMs'), heap: pick('heapMB') });
  }
  console.log(`song opened through the file chooser (8 kHz mono WAV), medians of ${RUNS} runs, load average ${loadavg()[0].toFixed(2)}:`);
  for (const [name, f] of figures) {
    console.log(`  ${name.padEnd(10)} grid painted ${f.grid.toFixed(0)} ms, waveform drawn ${f.waveform.toFixed(0)} ms, page heap ${f.heap.toFixed(1)} MB`);
  }
  const [short, long] = [figures.get('1-minute'), figures.get('60-minute')];
  console.log(`  ratio 60 ÷ 1 minute: grid painted ${(long.grid / short.grid).toFixed(2)}, waveform drawn ${(long.waveform / short.waveform).toFixed(2)} (goal for the grid ≤ 1.5; page heap goal < 200 MB)`);
} finally {
  await rm(folder, { recursive: true, force: true });
}
