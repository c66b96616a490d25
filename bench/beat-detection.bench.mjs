// Beat detection on a 60-minute song (44.1 kHz, first channel): the energy method (full
// spectrum and the bass band, whose filter is the widest) and the vocal method, run in slices
// exactly as the page runs them, each two ways: the song read in chunks made as they are asked
// for (as a streamed decode gives them; the song is never whole), and the song held whole in
// one array (the decoded buffer). For each: seconds to the end (and the CPU seconds, since a
// shared machine stretches wall time), the memory the run held at its highest beyond what was
// in use before the song was made (sampled at every chunk and every slice), and the longest
// stretch the run holds the thread between two slices (the page's main-thread block), as wall
// time and as the process's CPU time in that stretch (on a busy machine the wall time also
// counts the moments the process waited for a processor; the CPU time also counts the
// collector's helper threads). Goals: energy < 3 s, vocal < 8 s, < 200 MB held, < 50 ms.
// Prints figures with the load average; never fails on a time.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { runInSlices } from '../page/document/chunked-work.js';
import { energyBeatSteps, vocalOnsetSteps, estimateBpm } from '../page/document/beat-detection.js';
import { songSamplesOfChannels } from '../page/document/song-samples.js';

// Memory figures need the collector on call: run again with it exposed.
if (typeof globalThis.gc !== 'function') {
  const again = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url)], { stdio: 'inherit' });
  process.exit(again.status ?? 1);
}

const RATE = 44100;
const MINUTES = 60;
const MB = 1024 * 1024;

// Music-like sound: eight seconds of a 120 BPM kick, a voice-like tone in phrases and noise,
// repeated for an hour.
function pattern() {
  const samples = new Float32Array(8 * RATE);
  let seed = 11;
  for (let i = 0; i < samples.length; i += 1) {
    const t = i / RATE;
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    const sinceBeat = t % 0.5;
    const kick = sinceBeat < 0.06 ? 0.7 * Math.exp(-sinceBeat * 60) * Math.sin(2 * Math.PI * 70 * sinceBeat) : 0;
    const phrase = (t % 4) < 1.2 ? 0.25 * Math.sin(2 * Math.PI * 440 * t) + 0.08 * Math.sin(2 * Math.PI * 3500 * t) : 0;
    samples[i] = kick + phrase + 0.03 * (seed / 0x7fffffff - 0.5);
  }
  return samples;
}
const PATTERN = pattern();
const FRAMES = MINUTES * 60 * RATE;

// Copies frames [start, start + out.length) of the hour into `out`.
function fill(out, start) {
  for (let at = 0; at < out.length;) {
    const offset = (start + at) % PATTERN.length;
    const take = Math.min(out.length - at, PATTERN.length - offset);
    out.set(PATTERN.subarray(offset, offset + take), at);
    at += take;
  }
}

const used = () => {
  const { heapUsed, arrayBuffers } = process.memoryUsage();
  return heapUsed + arrayBuffers;
};
let peak = 0;
const sample = () => { peak = Math.max(peak, used()); };
// Seconds the streamed song spent making its chunks (the decode's share of a run).
let makingSec = 0;

// The hour read in chunks, each made in a new array when asked for.
function streamedSong() {
  makingSec = 0;
  return {
    sampleRate: RATE, channelCount: 1, frameCount: FRAMES, durationSec: FRAMES / RATE,
    async* chunks({ fromFrame = 0, toFrame = FRAMES, maxFrames = 1 << 20 } = {}) {
      for (let start = fromFrame; start < Math.min(toFrame, FRAMES); start += maxFrames) {
        const made = performance.now();
        const chunk = new Float32Array(Math.min(maxFrames, toFrame - start, FRAMES - start));
        fill(chunk, start);
        makingSec += (performance.now() - made) / 1000;
        sample();
        yield { startFrame: start, channels: [chunk] };
      }
    },
  };
}

// The hour held whole in one array.
function wholeSong() {
  makingSec = 0;
  const samples = new Float32Array(FRAMES);
  fill(samples, 0);
  return songSamplesOfChannels([samples], RATE);
}

async function measure(label, makeSong, makeSteps) {
  globalThis.gc();
  const baseline = used();
  peak = baseline;
  const song = makeSong();
  sample();
  let longestMs = 0;
  let longestCpuMs = 0;
  let sliceStart = performance.now();
  let sliceCpu = process.cpuUsage();
  const endSlice = () => {
    longestMs = Math.max(longestMs, performance.now() - sliceStart);
    const cpu = process.cpuUsage(sliceCpu);
    longestCpuMs = Math.max(longestCpuMs, (cpu.user + cpu.system) / 1000);
  };
  const pause = () => {
    endSlice();
    sample();
    return new Promise((resolve) => {
      setImmediate(() => {
        sliceStart = performance.now();
        sliceCpu = process.cpuUsage();
        resolve();
      });
    });
  };
  const cpuBefore = process.cpuUsage();
  const start = performance.now();
  sliceStart = start;
  sliceCpu = process.cpuUsage();
  const times = await runInSlices(makeSteps(song), { pause });
  const end = performance.now();
  endSlice();
  sample();
  const cpu = process.cpuUsage(cpuBefore);
  const making = makingSec > 0 ? `, of which making the chunks ${makingSec.toFixed(2)} s` : '';
  console.log(`${label}: ${((end - start) / 1000).toFixed(2)} s${making} (CPU ${((cpu.user + cpu.system) / 1e6).toFixed(2)} s); `
    + `memory held at most ${((peak - baseline) / MB).toFixed(1)} MB; longest main-thread block ${longestMs.toFixed(1)} ms `
    + `(CPU ${longestCpuMs.toFixed(1)} ms); `
    + `${times.length} markers, ${estimateBpm(times)} BPM`);
}

const [load1, load5] = (await import('node:os')).loadavg();
console.log(`beat detection on a ${MINUTES}-minute song at ${RATE} Hz, load average ${load1.toFixed(2)} / ${load5.toFixed(2)} `
  + '(goals: energy < 3 s, vocal < 8 s, memory held < 200 MB, longest block < 50 ms)');
const runs = [
  ['energy, full spectrum', (song) => energyBeatSteps(song, { band: 'overall', sensitivity: 6 })],
  ['energy, bass band', (song) => energyBeatSteps(song, { band: 'bass', sensitivity: 6 })],
  ['vocal', (song) => vocalOnsetSteps(song)],
];
for (const [label, makeSteps] of runs) {
  await measure(`${label}, read in chunks`, streamedSong, makeSteps);
  await measure(`${label}, held whole`, wholeSong, makeSteps);
}
