// The two lighting records: `lighting` (the module light pairs, the spout/helix strips, the
// dove lights and the back-row colour) and `peacockLighting` (the group input, the six
// fixtures with their tilts, the nozzles they are mounted on and the beam cone). Colours live
// in the control set; the back-row colour lives here, set directly by the lighting entries.
import { MODULE_COUNT } from './constants.js';

export const PEACOCK_FIXTURE_COUNT = 6;
// Fixtures 1–6 sit on peacock nozzles 2, 4, 6, 8, 10, 12 (zero-based 1, 3, … 11).
export const PEACOCK_FIXTURE_NOZZLES = Object.freeze([1, 3, 5, 7, 9, 11]);
export const PEACOCK_BEAM_CONE_DEG = 45;

/**
 * @typedef {{ left: string, right: string }} LightPair
 * @typedef {{ modules: LightPair[], spoutHelix: LightPair, doves: LightPair, backRow: string }} LightingRecord
 * @typedef {{
 *   group: string, fixtures: { colour: string, tilt: number }[], nozzleIndices: readonly number[], coneDeg: number,
 *   halfAngleDeg: number, tilts: Float64Array, updateTilts: () => void,
 * }} PeacockLightingRecord
 */

function pair(controls, leftId, rightId) {
  return {
    get left() {
      return controls.get(leftId);
    },
    get right() {
      return controls.get(rightId);
    },
  };
}

/**
 * @param {import('./controls.js').ControlSet} controls
 * @returns {LightingRecord}
 */
export function createLightingRecord(controls) {
  return {
    modules: Array.from({ length: MODULE_COUNT }, (_, g) => pair(controls, `m${g + 1}L`, `m${g + 1}R`)),
    spoutHelix: pair(controls, 'spoutHelixLeft', 'spoutHelixRight'),
    doves: pair(controls, 'doveLeft', 'doveRight'),
    backRow: '#000000',
  };
}

/**
 * @param {import('./controls.js').ControlSet} controls
 * @returns {PeacockLightingRecord}
 */
export function createPeacockLightingRecord(controls) {
  const tilts = new Float64Array(PEACOCK_FIXTURE_COUNT);
  const record = {
    get group() {
      return controls.get('peacockGroup');
    },
    fixtures: Array.from({ length: PEACOCK_FIXTURE_COUNT }, (_, f) => ({
      get colour() {
        return controls.get(`pf${f}`);
      },
      get tilt() {
        return controls.get(`pt${f}`);
      },
    })),
    nozzleIndices: PEACOCK_FIXTURE_NOZZLES,
    coneDeg: PEACOCK_BEAM_CONE_DEG,
    halfAngleDeg: PEACOCK_BEAM_CONE_DEG / 2,
    tilts,
    // The tilt table follows the tilt inputs pt0 … pt5.
    updateTilts() {
      for (let f = 0; f < PEACOCK_FIXTURE_COUNT; f++) tilts[f] = controls.get(`pt${f}`);
    },
  };
  record.updateTilts();
  return record;
}
