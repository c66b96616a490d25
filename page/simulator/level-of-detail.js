// Level of detail: the base spawn rate (particles per second per ring nozzle at 350 px) and
// what follows from it.
import { LOD_DEFAULTS } from './constants.js';

export const LOD_STORAGE_KEY = 'waterSimLOD';
const FULL_DETAIL_RATE = 240;
const LOWEST_RATE = 100;

/**
 * The level-of-detail settings of a base spawn rate.
 * @param {number} rate
 * @returns {{
 *   baseSpawnRate: number, lodMultiplier: number, particleSizeMultiplier: number, simplifiedLighting: boolean,
 * }}
 */
export function levelOfDetailFor(rate) {
  const lodMultiplier = rate / FULL_DETAIL_RATE;
  return {
    baseSpawnRate: rate,
    lodMultiplier,
    particleSizeMultiplier: 1 + (1 - lodMultiplier),
    simplifiedLighting: false,
  };
}

/**
 * The stored rate when it is a number in 100–240, otherwise the default.
 * @param {string | null | undefined} storedText
 * @returns {number}
 */
export function storedSpawnRate(storedText) {
  if (storedText === null || storedText === undefined || String(storedText).trim() === '') {
    return LOD_DEFAULTS.baseSpawnRate;
  }
  const rate = Number(storedText);
  return Number.isInteger(rate) && rate >= LOWEST_RATE && rate <= FULL_DETAIL_RATE ? rate : LOD_DEFAULTS.baseSpawnRate;
}
