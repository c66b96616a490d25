// Beat detection on a 60-minute song (44.1 kHz, first channel): the energy method (full
// spectrum and the bass band, whose filter is the widest) and the vocal method, run in slices
// exactly as the page runs them. For each: seconds to the end (and the CPU seconds, since a
// shared machine stretches wall time), the extra memory beyond the song's samples at its
// highest, and the longest stretch the run holds the thread between two slices (the page's
// main-thread block), as wall time and as the process's CPU time in that stretch (on a busy
// machine the wall time also counts the moments the process waited for a processor; the CPU
// time also counts the collector's helper threads). Goals: energy < 3 s, vocal < 8 s, < 100 MB, < 50 ms. Prints figures;
// never fails on a time.
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { runInSlices } from '../page/document/chunked-work.js';
import { energyBeatSteps, vocalOnsetSteps, estimateBpm } from '../page/document/beat-detection.js';

// Memory figures need the collector on call: run again with it exposed.
if (typeof globalThis.gc !== 'function') {
  const again = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url)], { stdio: 'inherit' });
  process.exit(again.status ?? 1);
}

const RATE = 44100;
const MINUTES = 60;
const MB = 1024 * 1024;

// An hour of music-like sound: eight seconds of a 120 BPM kick, a voice-like tone in phrases
// and noise, repeated.
function song() {
  const samples = new Float32Array(MINUTES * 60 * RATE);
  const pattern = samples.subarray(0, 8 * RATE);
  let seed = 11;
  for (let i = 0; i < pattern.length; i += 1) {
    const t = i / RATE;
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    const sinceBeat = t % 0.5;
    const kick = sinceBeat < 0.06 ? 0.7 * Math.exp(-sinceBeat * 60) * Math.sin(2 * Math.PI * 70 * sinceBeat) : 0;
    const phrase = (t % 4) < 1.2 ? 0.25 * Math.sin(2 * Math.PI * 440 * t) + 0.08 * Math.sin(2 * Math.PI * 3500 * t) : 0;
    pattern[i] = kick + phrase + 0.03 * (seed / 0x7fffffff - 0.5);
  }
  for (let at = pattern.length; at < samples.length; at += pattern.length) {
    samples.copyWithin(at, 0, Math.min(pattern.length, samples.length - at));
  }
  return samples;
}

const used = () => {
  const { heapUsed, arrayBuffers } = process.memoryUsage();
  return heapUsed + arrayBuffers;
};

async function measure(label, makeSteps) {
  globalThis.gc();
  const baseline = used();
  let peak = baseline;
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
    peak = Math.max(peak, used());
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
  const times = await runInSlices(makeSteps(), { pause });
  const end = performance.now();
  endSlice();
  peak = Math.max(peak, used());
  const cpu = process.cpuUsage(cpuBefore);
  console.log(`${label}: ${((end - start) / 1000).toFixed(2)} s (CPU ${((cpu.user + cpu.system) / 1e6).toFixed(2)} s); `
    + `extra memory at most ${((peak - baseline) / MB).toFixed(1)} MB; longest main-thread block ${longestMs.toFixed(1)} ms `
    + `(CPU ${longestCpuMs.toFixed(1)} ms); `
    + `${times.length} markers, ${estimateBpm(times)} BPM`);
}

console.log(`beat detection on a ${MINUTES}-minute song at ${RATE} Hz `
  + '(goals: energy < 3 s, vocal < 8 s, extra memory < 100 MB, longest block < 50 ms)');
const samples = song();
await measure('energy, full spectrum', () => energyBeatSteps(samples, RATE, { band: 'overall', sensitivity: 6 }));
await measure('energy, bass band', () => energyBeatSteps(samples, RATE, { band: 'bass', sensitivity: 6 }));
await measure('vocal', () => vocalOnsetSteps(samples, RATE));
