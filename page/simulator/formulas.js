// Formulas shared by every water formation: level → height, launch speed for a height,
// random draws and a smooth 1-D noise.
import { MODULE_GRAVITY } from './constants.js';

let randomSource = Math.random;

// Lets tests make the random draws repeatable; any uniform generator in [0, 1) will do.
export function setRandomSource(source) {
  randomSource = source ?? Math.random;
}

export function clamp(value, low, high) {
  return value < low ? low : value > high ? high : value;
}

export function levelToHeight(level, max) {
  return Math.round((clamp(level, 0, 5) / 5) * max);
}

// Initial upward speed of a module, spout or bazooka jet of nominal height h. The factor is
// √2 rather than 2, so such a jet peaks at about 0.71 · h.
export function vyForHeight(height) {
  return -Math.sqrt(Math.SQRT2 * MODULE_GRAVITY * Math.max(0, height));
}

export function rand(low, high) {
  return low + (high - low) * randomSource();
}

export const jitter = rand;

export function noise1d(t, seed) {
  return 0.5 * Math.sin(2 * (2.17 * t + seed)) + 0.3 * Math.sin(0.91 * t + 0.73 * seed);
}

// A small seeded generator (mulberry32) for repeatable tests and benchmarks.
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
