// Level of detail: the base spawn rate (particles per second per ring nozzle at 350 px) and
// what follows from it — the particle size multiplier and the particle limits and emission
// rates of the single formations, scaled down from their full-detail values.
import { FIXTURES, LOD_DEFAULTS } from './constants.js';

export const LOD_STORAGE_KEY = 'waterSimLOD';
export const FULL_DETAIL_RATE = 240;
export const LOWEST_RATE = 100;
export const LOD_SLIDER_STEP = 10;
// The dialog's preset buttons: label and rate.
export const LOD_PRESETS = Object.freeze([
  Object.freeze({ label: 'Low (120)', rate: 120 }),
  Object.freeze({ label: 'Med (180)', rate: 180 }),
  Object.freeze({ label: 'High (240)', rate: 240 }),
]);

/**
 * @typedef {{ peacock: number, helix: number, spout: number, doves: number, bazookas: number }} FormationLimits
 * @typedef {{ peacock: number, helix: number, doves: number, bazookas: number }} FormationRates
 * @typedef {{
 *   baseSpawnRate: number, lodMultiplier: number, particleSizeMultiplier: number, simplifiedLighting: boolean,
 *   limits: FormationLimits, rates: FormationRates,
 * }} LevelOfDetail
 */

/**
 * The level-of-detail settings of a base spawn rate.
 * @param {number} rate
 * @returns {LevelOfDetail}
 */
export function levelOfDetailFor(rate) {
  const m = rate / FULL_DETAIL_RATE;
  const { peacock, helix, spout, doves, bazookas } = FIXTURES;
  return {
    baseSpawnRate: rate,
    lodMultiplier: m,
    particleSizeMultiplier: 1 + (1 - m),
    simplifiedLighting: false,
    limits: {
      peacock: Math.floor(peacock.maxParticles * m),
      helix: Math.floor(helix.maxParticles * m),
      spout: Math.floor(spout.maxParticles * m),
      doves: Math.floor(doves.maxParticles * m),
      bazookas: Math.floor(bazookas.maxParticles * m),
    },
    rates: {
      peacock: Math.floor(peacock.emissionPerSecond * m),
      helix: Math.floor(helix.emissionPerSecond * m),
      doves: Math.floor(doves.emissionPerSecond * m),
      bazookas: Math.floor(bazookas.emissionPerSecond * m),
    },
  };
}

/**
 * Whether a rate can be applied: a number in 100–240.
 * @param {unknown} rate
 * @returns {boolean}
 */
export function isUsableSpawnRate(rate) {
  return typeof rate === 'number' && Number.isFinite(rate) && rate >= LOWEST_RATE && rate <= FULL_DETAIL_RATE;
}

/**
 * The stored rate when it is a whole number in 100–240, otherwise the default.
 * @param {string | null | undefined} storedText
 * @returns {number}
 */
export function storedSpawnRate(storedText) {
  if (storedText === null || storedText === undefined || String(storedText).trim() === '') {
    return LOD_DEFAULTS.baseSpawnRate;
  }
  const rate = Number(storedText);
  return Number.isInteger(rate) && isUsableSpawnRate(rate) ? rate : LOD_DEFAULTS.baseSpawnRate;
}
