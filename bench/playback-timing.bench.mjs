// Playback benchmarks in Chromium with generated songs:
//  - time from choosing a 10-minute song to its drawn grid and waveform (goal under 2 s);
//  - column-command timing over 60 s of playback: for each column, how long after the audio
//    time reached it its "ctl_commands" arrived — median and maximum (goal: median under
//    50 ms, none over 100 ms), with missing and duplicated columns counted (goal: none);
//  - playhead drift: |drawn playhead time − audio time| per frame, 99th percentile (goal
//    under 17 ms). The audio time of a frame is found in hindsight: interpolated on the wall
//    clock between the frames at which the player's time last changed and next changed, so a
//    player whose time moves in coarse steps is not taken at its word. Also printed: the frame
//    interval, and how far the playhead on screen has fallen behind the song by the time the
//    next frame replaces it (what a slow frame rate costs).
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { withBrowserPage } from './lib/browser-page.mjs';

const fixtures = resolve('tests/fixtures/audio');
execFileSync(resolve('scripts/make-audio-fixtures'), [fixtures], { stdio: 'ignore' });

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

// The player's time at each frame in hindsight: between two frames at which the player's time
// changed, it is interpolated on the wall clock.
function hindsightAudioTimes(frames) {
  const changes = frames.filter((f, i) => i === 0 || f.audioTime !== frames[i - 1].audioTime);
  let next = 0;
  return frames.map((f) => {
    while (next < changes.length - 1 && changes[next + 1].nowMs <= f.nowMs) next += 1;
    const from = changes[next];
    const to = changes[next + 1];
    if (to === undefined || to.nowMs === from.nowMs) return from.audioTime;
    return from.audioTime + ((f.nowMs - from.nowMs) / (to.nowMs - from.nowMs)) * (to.audioTime - from.audioTime);
  });
}

function reportDrift(allFrames) {
  // The first second (the player settling after its start) is left out.
  const frames = allFrames.filter((f) => f.audioTime >= 1);
  const audio = hindsightAudioTimes(frames);
  const drift = frames.map((f, i) => Math.abs(f.drawn - audio[i]) * 1000).sort((a, b) => a - b);
  const intervals = frames.slice(1).map((f, i) => f.nowMs - frames[i].nowMs).sort((a, b) => a - b);
  const behind = frames.slice(1).map((f, i) => Math.abs(frames[i].drawn - audio[i + 1]) * 1000).sort((a, b) => a - b);
  console.log(`playhead drift over ${drift.length} frames: p99 ${percentile(drift, 0.99).toFixed(1)} ms, median ${percentile(drift, 0.5).toFixed(1)} ms`);
  console.log(`frame interval: median ${percentile(intervals, 0.5).toFixed(1)} ms, p99 ${percentile(intervals, 0.99).toFixed(1)} ms; `
    + `playhead on screen behind the song when replaced: median ${percentile(behind, 0.5).toFixed(1)} ms, p99 ${percentile(behind, 0.99).toFixed(1)} ms`);
}

async function loadSong(page, name) {
  await page.waitForFunction(() => window.AudioMod !== undefined);
  const started = Date.now();
  await page.setInputFiles('#fileInput', resolve(fixtures, name));
  await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 30000 });
  const ms = Date.now() - started;
  await page.locator('#messageModalButtons button').first().click();
  return ms;
}

await withBrowserPage({}, async (page) => {
  const loadMs = await loadSong(page, 'tone-10min.wav');
  const columns = await page.evaluate(() => State.gridEls[0].length);
  console.log(`10-minute song: chosen to drawn grid and waveform ${loadMs} ms (${columns} columns)`);
});

await withBrowserPage({}, async (page) => {
  await loadSong(page, 'tone-60s.wav');
  await page.evaluate(async () => {
    const { findRowByLabel } = await import('./document/grid-rows.js');
    const { invalidateCaches } = await import('./document/command-cache.js');
    const { cellForEdit } = await import('./document/cell-record.js');
    const ring = findRowByLabel('Ring 1 -> A');
    for (let col = 1; col < State.gridEls[ring].length; col += 1) cellForEdit(ring, col).water = 1 + (col % 2);
    invalidateCaches(0);
    window.bench = { deliveries: [], frames: [], ended: false };
    window.addEventListener('message', (event) => {
      const record = event.data;
      if (record?.type === 'ctl_commands' && record.data?.isPlayback && !window.bench.ended) {
        window.bench.deliveries.push({ column: record.data.column, audioTime: AudioMod.getTime() });
      }
      if (record?.type === 'audio_ended') window.bench.ended = true;
    });
    // Each drawn frame: when, the player's time then, and where the playhead was put.
    const { onPlaybackFrame } = await import('./editor/playback/playback.js');
    const playhead = document.getElementById('phWave');
    onPlaybackFrame(({ audioTime, nowMs }) => {
      if (window.bench.ended) return;
      const drawn = (Number(/translateX\(([-\d.]+)px\)/.exec(playhead.style.transform)?.[1]) - 140) / 200;
      window.bench.frames.push({ nowMs, audioTime, drawn });
    });
  });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.bench.ended, null, { timeout: 90000, polling: 500 });
  await page.keyboard.press('Space');
  const { deliveries, frames, columns } = await page.evaluate(() => ({ ...window.bench, columns: State.gridEls[0].length }));

  const delays = [];
  const seen = new Map();
  for (const { column, audioTime } of deliveries) {
    seen.set(column, (seen.get(column) ?? 0) + 1);
    // Column 0 is sent at the start, before the player runs; the rest after the audio reached them.
    if (column > 0) delays.push(Math.max(0, (audioTime - column / 10) * 1000));
  }
  delays.sort((a, b) => a - b);
  const missing = Array.from({ length: columns }, (_, col) => col).filter((col) => !seen.has(col)).length;
  const duplicated = [...seen.values()].filter((count) => count > 1).length;
  const late = deliveries.filter(({ column, audioTime }) => column > 0 && (audioTime - column / 10) * 1000 > 100).map(({ column }) => column);
  console.log(`column commands over 60 s: ${deliveries.length} deliveries, median delay ${percentile(delays, 0.5).toFixed(1)} ms, `
    + `max ${delays[delays.length - 1].toFixed(1)} ms, over 100 ms: ${late.length}${late.length ? ` (columns ${late.slice(0, 10).join(', ')})` : ''}, `
    + `missing ${missing}, duplicated ${duplicated}`);
  reportDrift(frames);
});
