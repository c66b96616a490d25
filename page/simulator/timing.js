// Ramp-up times of the wave valves per effect, and the rule that names the effect of a set
// of valves.

export const DEFAULT_TIMING = Object.freeze({
  ring1: 0.2,
  ring3: 0.2,
  ring4: 0.2,
  ring5: 0.2,
  sweeps: 0.2,
  doves: 0.2,
  helix: 0.2,
  curtain: 0.2,
  peacock: 0.2,
  bazokas: 0.2,
  candelabras: 1.8,
});

// Valve index ranges that belong to each effect (indices 20–25 name no effect).
/** @type {[string, number, number][]} */
const EFFECT_RANGES = [
  ['ring1', 0, 3],
  ['ring3', 4, 7],
  ['ring4', 8, 11],
  ['ring5', 12, 15],
  ['sweeps', 16, 19],
  ['doves', 26, 27],
  ['helix', 28, 28],
  ['peacock', 29, 29],
  ['bazokas', 30, 31],
];
const RINGS = ['ring1', 'ring3', 'ring4', 'ring5'];
const SECONDARY_EFFECTS = ['doves', 'helix', 'peacock', 'bazokas'];

export class TimingTable {
  constructor() {
    this.values = { ...DEFAULT_TIMING };
  }

  /**
   * Missing or zero entries give 1 s.
   * @param {string} key
   * @returns {number} s
   */
  get(key) {
    return this.values[key] || 1.0;
  }

  reset() {
    this.values = { ...DEFAULT_TIMING };
  }

  /**
   * The effect a set of opened valves belongs to: a lone ring, else the sweeps, else the first
   * secondary effect present, else the curtain.
   * @param {Iterable<number>} valveIndices
   * @returns {string}
   */
  static detectEffect(valveIndices) {
    const present = new Set();
    for (const index of valveIndices) {
      const range = EFFECT_RANGES.find(([, low, high]) => index >= low && index <= high);
      if (range) present.add(range[0]);
    }
    const rings = RINGS.filter((ring) => present.has(ring));
    if (rings.length === 1) return rings[0];
    if (rings.length === 0 && present.has('sweeps')) return 'sweeps';
    return SECONDARY_EFFECTS.find((effect) => present.has(effect)) ?? 'curtain';
  }
}
