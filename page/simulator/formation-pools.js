// Particle pools of the single formations and the curtain. Each formation has its own pool
// and its own fields; the spare limits of the formations are their particle limits at the
// level of detail in force at start-up.
import { ParticlePool } from './particle-pool.js';

export const CURTAIN_POOL_SPARE_LIMIT = 3000;

// A particle's opacity and width start at 1, like a fresh record of any family.
const DEFAULTS = { a: 1, thick: 1 };

/**
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   px: Float32Array, py: Float32Array, a: Float32Array, thick: Float32Array, nozzle: Uint8Array,
 * }} PeacockPool
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   z: Float32Array, px: Float32Array, py: Float32Array, pz: Float32Array, vz: Float32Array, a: Float32Array,
 *   thick: Float32Array, nozzleIndex: Uint8Array, baseY: Float32Array,
 * }} HelixPool
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   px: Float32Array, py: Float32Array, a: Float32Array, thick: Float32Array, baseY: Float32Array,
 * }} JetPool a pool of straight jets: the spout and the bazookas
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   z: Float32Array, px: Float32Array, py: Float32Array, pz: Float32Array, vz: Float32Array, a: Float32Array,
 *   thick: Float32Array, unitIndex: Uint8Array, nozzleIndex: Uint8Array, baseY: Float32Array,
 * }} DovesPool
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   idx: Uint8Array, baseY: Float32Array,
 * }} CurtainPool
 */

// The six fields every family starts with, in the order the GPU path exchanges them.
const MOTION = { x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array };

/**
 * @param {number} spareLimit
 * @returns {PeacockPool}
 */
export function createPeacockPool(spareLimit) {
  return /** @type {PeacockPool} */ (new ParticlePool({
    ...MOTION, px: Float32Array, py: Float32Array, a: Float32Array, thick: Float32Array, nozzle: Uint8Array,
  }, { maxSize: spareLimit, defaults: DEFAULTS }));
}

/**
 * @param {number} spareLimit
 * @returns {HelixPool}
 */
export function createHelixPool(spareLimit) {
  return /** @type {HelixPool} */ (new ParticlePool({
    ...MOTION, z: Float32Array, px: Float32Array, py: Float32Array, pz: Float32Array, vz: Float32Array,
    a: Float32Array, thick: Float32Array, nozzleIndex: Uint8Array, baseY: Float32Array,
  }, { maxSize: spareLimit, defaults: DEFAULTS }));
}

/**
 * The pool of the spout or of the bazookas.
 * @param {number} spareLimit
 * @returns {JetPool}
 */
export function createJetPool(spareLimit) {
  return /** @type {JetPool} */ (new ParticlePool({
    ...MOTION, px: Float32Array, py: Float32Array, a: Float32Array, thick: Float32Array, baseY: Float32Array,
  }, { maxSize: spareLimit, defaults: DEFAULTS }));
}

/**
 * @param {number} spareLimit
 * @returns {DovesPool}
 */
export function createDovesPool(spareLimit) {
  return /** @type {DovesPool} */ (new ParticlePool({
    ...MOTION, z: Float32Array, px: Float32Array, py: Float32Array, pz: Float32Array, vz: Float32Array,
    a: Float32Array, thick: Float32Array, unitIndex: Uint8Array, nozzleIndex: Uint8Array, baseY: Float32Array,
  }, { maxSize: spareLimit, defaults: DEFAULTS }));
}

/** @returns {CurtainPool} */
export function createCurtainPool() {
  return /** @type {CurtainPool} */ (new ParticlePool({
    ...MOTION, idx: Uint8Array, baseY: Float32Array,
  }, { maxSize: CURTAIN_POOL_SPARE_LIMIT }));
}
