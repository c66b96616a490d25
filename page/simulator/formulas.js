// Formulas shared by every water formation: level → height, launch speed for a height,
// random draws and a smooth 1-D noise.
import { MODULE_GRAVITY } from './constants.js';

let randomSource = Math.random;

/**
 * Lets tests make the random draws repeatable; any uniform generator in [0, 1) will do.
 * @param {(() => number) | null} [source] Math.random when absent
 */
export function setRandomSource(source) {
  randomSource = source ?? Math.random;
}

/**
 * @param {number} value
 * @param {number} low
 * @param {number} high
 * @returns {number}
 */
export function clamp(value, low, high) {
  return value < low ? low : value > high ? high : value;
}

/**
 * The height of a level 0–5 on a jet whose level 5 reaches `max`, in whole px.
 * @param {number} level
 * @param {number} max
 * @returns {number}
 */
export function levelToHeight(level, max) {
  return Math.round((clamp(level, 0, 5) / 5) * max);
}

/**
 * Initial upward speed of a module, spout or bazooka jet of nominal height h. The factor is
 * √2 rather than 2, so such a jet peaks at about 0.71 · h.
 * @param {number} height
 * @returns {number} px/s, negative: upwards
 */
export function vyForHeight(height) {
  return -Math.sqrt(Math.SQRT2 * MODULE_GRAVITY * Math.max(0, height));
}

/**
 * A uniform draw in [low, high).
 * @param {number} low
 * @param {number} high
 * @returns {number}
 */
export function rand(low, high) {
  return low + (high - low) * randomSource();
}

export const jitter = rand;

/**
 * @param {number} t
 * @param {number} seed
 * @returns {number} in −0.8 … 0.8
 */
export function noise1d(t, seed) {
  return 0.5 * Math.sin(2 * (2.17 * t + seed)) + 0.3 * Math.sin(0.91 * t + 0.73 * seed);
}

/**
 * A small seeded generator (mulberry32) for repeatable tests and benchmarks.
 * @param {number} seed
 * @returns {() => number} draws in [0, 1)
 */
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
