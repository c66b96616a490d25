// The timeline of a 60-minute song: waveform peak computation for 44.1 kHz stereo (goal
// < 500 ms), the redraw when the bands scroll (goal < 4 ms), and the other waveform views.
// Peaks are measured in Node and in Chromium (the engine family of the shell's web view), the
// scroll redraw in Chromium on the real page. Prints figures; never fails on a time.
import { summary } from './lib/figures.mjs';

const SONG_SEC = 3600;
const SAMPLE_RATE = 44100;
const RUNS = 5;

// Runs in whatever engine loads it: builds an hour of a two-channel song with a synthetic
// signal and times the song's figures from a fresh song object each run (nothing cached).
async function measurePeaks(peaksUrl, songSec, sampleRate, runs) {
  const { songWaveformFromAudioBuffer } = await import(peaksUrl);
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
  const channels = [makeChannel(0), makeChannel(1)];
  const buffer = { numberOfChannels: 2, sampleRate, duration: songSec, getChannelData: (n) => channels[n] };
  const exact = Math.round(songSec * 200);
  const canvas = Math.min(exact, 32000);
  const time = (work) => {
    const start = performance.now();
    work();
    return performance.now() - start;
  };
  const result = { full: [], low: [], rms: [], bandscope: [], cached: [] };
  for (let run = 0; run < runs; run += 1) {
    const song = songWaveformFromAudioBuffer(buffer);
    result.full.push(time(() => song.peaks('full', exact, canvas)));
    result.cached.push(time(() => song.peaks('full', exact, canvas)));
    if (run < 2) {
      result.low.push(time(() => song.peaks('low', exact, canvas)));
      result.rms.push(time(() => song.rmsSegments()));
      result.bandscope.push(time(() => song.bandScopeLevels(canvas)));
    }
  }
  return result;
}

function reportPeaks(engine, result) {
  console.log(`${engine}: peaks "full" (60 min, 44.1 kHz stereo, 158,760,000 samples per channel) ${summary(result.full)}`);
  console.log(`${engine}: the same peaks again from the song's cache ${summary(result.cached)}`);
  console.log(`${engine}: other views, once per song: "low" filtered peaks ${summary(result.low)}, `
    + `"rms" segments ${summary(result.rms)}, band scope levels ${summary(result.bandscope)}`);
}

// On the real page: an hour-long grid, the waveform drawn from cached peaks, then the redraw
// that runs on every scroll of the bands at positions across the song.
async function measureScrollRedraw(page) {
  return page.evaluate(async (songSec) => {
    const { rebuildGrid } = await import('./app/editor-start.js');
    const bands = await import('./editor/timeline/timeline-bands.js');
    rebuildGrid(songSec);
    // A quiet hour at 8 kHz keeps the page's memory small; drawing works from peaks alone.
    const buffer = new AudioBuffer({ length: 8000 * songSec, sampleRate: 8000, numberOfChannels: 1 });
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < channel.length; i += 1) channel[i] = 0.5 * Math.sin(i / 9);
    bands.setWaveformAudio(buffer);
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
