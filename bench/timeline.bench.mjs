// The timeline of a 60-minute song: waveform peak computation for 44.1 kHz stereo (goal
// < 500 ms), the redraw when the bands scroll (goal < 4 ms), and the other waveform views.
// Peaks are measured in Node and in Chromium (the engine family of the shell's web view), the
// scroll redraw in Chromium on the real page. Prints figures; never fails on a time.
import { summary } from './lib/figures.mjs';

const SONG_SEC = 3600;
const SAMPLE_RATE = 44100;
const RUNS = 5;

// Runs in whatever engine loads it: builds an hour of a two-channel song with a synthetic
// signal and times the song's figures from fresh figures each run (nothing cached): "full"
// alone, then the first pass a song's worker makes ("full", "rms" and the band scope) and the
// pass of one filtered view, each fed in 2^20-frame chunks.
async function measurePeaks(peaksUrl, songSec, sampleRate, runs) {
  const { computeMinMaxPeaks, WaveformFigures, songWaveformOfSamples } = await import(peaksUrl);
  const length = songSec * sampleRate;
  const makeChannel = (phase) => {
    const samples = new Float32Array(length);
    let noise = 12345;
    for (let i = 0; i < length; i += 1) {
      noise = (noise * 1103515245 + 12345) & 0x7fffffff;
      samples[i] = 0.6 * Math.sin(i * 0.031 + phase) * Math.sin(i * 0.00001) + 0.2 * (noise / 0x7fffffff - 0.5);
    }
    return samples;
  };
  const channel = makeChannel(0);
  const exact = Math.round(songSec * 200);
  const canvas = Math.min(exact, 32000);
  const time = (work) => {
    const start = performance.now();
    work();
    return performance.now() - start;
  };
  const spec = { sampleRate, frameCount: length, durationSec: songSec, exactWidth: exact, canvasWidth: canvas };
  const song = songWaveformOfSamples(channel, spec);
  const result = { full: [], first: [], low: [], cached: [] };
  const pass = (views) => () => {
    const figures = new WaveformFigures(spec, views);
    for (let at = 0; at < length; at += 1 << 20) figures.add(channel.subarray(at, at + (1 << 20)));
    figures.result();
  };
  for (let run = 0; run < runs; run += 1) {
    result.full.push(time(() => computeMinMaxPeaks(channel, sampleRate, exact, canvas)));
    result.cached.push(time(() => song.peaks('full', exact, canvas)));
    if (run < 2) {
      result.first.push(time(pass(undefined)));
      result.low.push(time(pass(['low'])));
    }
  }
  return result;
}

function reportPeaks(engine, result) {
  console.log(`${engine}: peaks "full" (60 min, 44.1 kHz, 158,760,000 samples of the first channel) ${summary(result.full)}`);
  console.log(`${engine}: the same peaks again from the song's figures ${summary(result.cached)}`);
  console.log(`${engine}: the worker's first pass over the song in chunks ("full", "rms", band scope) ${summary(result.first)}; `
    + `a filtered view's own pass ("low") ${summary(result.low)}`);
}

// On the real page: an hour-long grid, the waveform drawn from cached peaks, then the redraw
// that runs on every scroll of the bands at positions across the song.
async function measureScrollRedraw(page) {
  return page.evaluate(async (songSec) => {
    const { rebuildGrid } = await import('./app/editor-start.js');
    const bands = await import('./editor/timeline/timeline-bands.js');
    const { songSamplesOfChannels } = await import('./document/song-samples.js');
    rebuildGrid(songSec);
    // A quiet hour at 8 kHz keeps the page's memory small; drawing works from peaks alone.
    const channel = Float32Array.from({ length: 8000 * songSec }, (_, i) => 0.5 * Math.sin(i / 9));
    const drawn = new Promise((resolve) => { bands.onWaveformDrawn(resolve); });
    bands.setWaveformSamples(Promise.resolve(songSamplesOfChannels([channel], 8000)));
    await drawn;
    const band = document.getElementById('markerBand');
    const ticks = document.getElementById('ticks');
    const flush = () => ticks.getContext('2d').getImageData(0, 0, 1, 1);
    const scrollEnd = band.scrollWidth - band.clientWidth;
    const redraw = [];
    const redrawRastered = [];
    for (let step = 0; step <= 200; step += 1) {
      band.scrollLeft = Math.round((scrollEnd * step) / 200);
      let start = performance.now();
      bands.drawTicks();
      redraw.push(performance.now() - start);
      start = performance.now();
      bands.drawTicks();
      flush();
      redrawRastered.push(performance.now() - start);
    }
    const waveform = [];
    for (let run = 0; run < 5; run += 1) {
      const start = performance.now();
      bands.redrawWaveform('full');
      document.getElementById('wave').getContext('2d').getImageData(0, 0, 1, 1);
      waveform.push(performance.now() - start);
    }
    return { redraw, redrawRastered, waveform, tickCanvas: ticks.width };
  }, SONG_SEC);
}

async function inChromium() {
  const { withBrowserPage } = await import('./lib/browser-page.mjs');
  return withBrowserPage({ path: 'index.html', viewport: { width: 1600, height: 1000 } }, async (page) => {
    await page.waitForFunction(() => window.State?.gridEls?.length === 63);
    const scroll = await measureScrollRedraw(page);
    console.log(`chromium: scroll redraw of the tick band (${scroll.tickCanvas} px canvas at 201 positions of an hour) `
      + `${summary(scroll.redraw)}; including rasterising ${summary(scroll.redrawRastered)}`);
    console.log(`chromium: whole waveform band from cached peaks (32,000 px, on a view change, not on scroll) ${summary(scroll.waveform)}`);
    const peaks = await page.evaluate(
      ([source, songSec, sampleRate]) => new Function(`return (${source})`)()('/editor/timeline/timeline-peaks.js', songSec, sampleRate, 3),
      [measurePeaks.toString(), SONG_SEC, SAMPLE_RATE],
    );
    reportPeaks('chromium', peaks);
  });
}

console.log('timeline, 60-minute song (goals: peaks < 500 ms, scroll redraw < 4 ms)');
const peaksUrl = new URL('../page/editor/timeline/timeline-peaks.js', import.meta.url).href;
reportPeaks(`node ${process.version}`, await measurePeaks(peaksUrl, SONG_SEC, SAMPLE_RATE, RUNS));
try {
  await inChromium();
} catch (error) {
  console.log(`chromium: not measured (${error.message.split('\n')[0]})`);
}
