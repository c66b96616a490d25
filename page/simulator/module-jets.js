// The jets mounted on each of the seven modules: rings 1, 3, 4 and 5, the left and right
// sweeps and the candelabra. Each emits module drops into one shared pool at a rate that
// follows its current height, using fractional accumulators so that low rates still give the
// right long-run count; the drops then fly under gravity until they fall back to the water.
import { FIXTURES, MODULE_COUNT, MODULE_GRAVITY } from './constants.js';
import { ParticlePool } from './particle-pool.js';
import { jitter, levelToHeight, vyForHeight } from './formulas.js';
import { createSweep, updateSweepAngle } from './sweep-motion.js';

export const DROP_RING = 0;
export const DROP_SWEEP = 1;
export const DROP_CANDELABRA = 2;

export const MODULE_POOL_SPARE_LIMIT = 5000;

const { ringNozzleCounts: RING_NOZZLES, candelabraNozzleHeights: CANDELABRA_HEIGHTS } = FIXTURES.modules;
const CANDELABRA_TILTS = FIXTURES.modules.candelabraTiltsDeg.map((deg) => (deg * Math.PI) / 180);
const CANDELABRA_NOZZLES = CANDELABRA_HEIGHTS.length;
// Level controls and transition keys of each ring, A (odd) modules then B (even) modules.
export const RING_CONTROLS = Object.freeze([['r1o', 'r1e'], ['r3o', 'r3e'], ['r4o', 'r4e'], ['r5o', 'r5e']]);
const SWEEP_CONTROLS = ['swOdd', 'swEven'];
const CANDELABRA_CONTROLS = ['candOdd', 'candEven'];

const RING_REACHED_FRACTION = 0.95;
const MIN_EMITTING_HEIGHT = 5;
const SWEEP_EMISSION = 240;
const CANDELABRA_EMISSION = 324;
const CANDELABRA_SIDE_SHARE = 1 / 5; // each side's accumulator gets a fifth of the nozzle's rate
const DROP_FALLS_BELOW = 8;

/**
 * The pool of module drops: a particle pool with a typed array per field.
 * @typedef {ParticlePool & {
 *   x: Float32Array, y: Float32Array, vx: Float32Array, vy: Float32Array, life: Float32Array, age: Float32Array,
 *   baseY: Float32Array, moduleIndex: Uint8Array, kind: Uint8Array, ringIndex: Uint8Array, candelabraIndex: Uint8Array,
 * }} ModulePool
 * @typedef {{ rings: number[], sweep: number, candelabra: number }} JetMaxima
 * @typedef {import('./controls.js').ControlSet} ControlSet
 * @typedef {import('./water-transitions.js').WaterTransitions} WaterTransitions
 */

/**
 * Modules 1, 3, 5, 7 (indices 0, 2, 4, 6) are the A modules.
 * @param {number} moduleIndex
 * @returns {boolean}
 */
export function isAModule(moduleIndex) {
  return moduleIndex % 2 === 0;
}

/** @returns {ModulePool} */
export function createModulePool() {
  return /** @type {ModulePool} */ (new ParticlePool({
    x: Float32Array,
    y: Float32Array,
    vx: Float32Array,
    vy: Float32Array,
    life: Float32Array,
    age: Float32Array,
    baseY: Float32Array,
    moduleIndex: Uint8Array,
    kind: Uint8Array,
    ringIndex: Uint8Array,
    candelabraIndex: Uint8Array,
  }, { maxSize: MODULE_POOL_SPARE_LIMIT }));
}

export class ModuleJets {
  /** @param {ModulePool} pool */
  constructor(pool) {
    this.pool = pool;
    this.placed = false;
    this.sweeps = [createSweep(false), createSweep(true)];
    this.ringRise = new Float64Array(MODULE_COUNT);
  }

  /**
   * Places every nozzle for the geometry and starts all accumulators, heights and flags afresh.
   * @param {import('./geometry.js').Geometry} geometry
   */
  place(geometry) {
    const { centers, scale: s, effectiveRingSpacing: rs, baselineY: b } = geometry;
    this.geometry = geometry;
    this.ringX = RING_NOZZLES.map((n) => Float64Array.from(
      { length: MODULE_COUNT * n },
      (_, k) => centers[Math.floor(k / n)] - ((n - 1) * rs) / 2 + (k % n) * rs,
    ));
    this.ringAccumulators = RING_NOZZLES.map((n) => new Float64Array(MODULE_COUNT * n));
    this.ringHeights = new Float64Array(RING_NOZZLES.length * MODULE_COUNT);
    this.ringReached = new Uint8Array(RING_NOZZLES.length * MODULE_COUNT);

    const sweepOffset = 7.5 * rs + (18 * s + 5);
    this.sweepX = [centers.map((c) => c - sweepOffset + 20), centers.map((c) => c + sweepOffset - 20)];
    this.sweepAccumulators = [new Float64Array(MODULE_COUNT), new Float64Array(MODULE_COUNT)];
    this.sweepHeights = new Float64Array(MODULE_COUNT);

    const slots = MODULE_COUNT * CANDELABRA_NOZZLES;
    const candelabraX = (side) => Float64Array.from({ length: slots }, (_, k) => {
      const c = centers[Math.floor(k / CANDELABRA_NOZZLES)];
      const i = k % CANDELABRA_NOZZLES;
      return side < 0 ? c - sweepOffset + 5 * s + 2 * s * i : c + sweepOffset - 5 * s - 2 * s * i;
    });
    this.candelabraX = [candelabraX(-1), candelabraX(1)];
    this.candelabraY = Float64Array.from({ length: CANDELABRA_NOZZLES }, (_, i) => b + i * s);
    this.candelabraAccumulators = [new Float64Array(slots), new Float64Array(slots)];
    this.candelabraHeights = new Float64Array(slots);
    this.candelabraCurrent = new Float64Array(MODULE_COUNT);
    this.placed = true;
  }

  /**
   * Maxima of the module jets for the current scale, rounded after scaling.
   * @returns {JetMaxima}
   */
  maxima() {
    const s = this.geometry?.scale ?? 1;
    return {
      rings: FIXTURES.modules.ringMaxHeights.map((max) => Math.round(max * s)),
      sweep: Math.round(FIXTURES.modules.sweepMaxHeight * s),
      candelabra: Math.round(FIXTURES.modules.candelabraMaxHeight * s),
    };
  }

  /**
   * Targets of the module transitions from the level controls.
   * @param {ControlSet} controls
   * @param {WaterTransitions} transitions
   * @param {number} now s
   */
  applyLevels(controls, transitions, now) {
    const maxima = this.maxima();
    RING_CONTROLS.forEach((ids, r) => {
      for (const id of ids) transitions.setTarget(id, levelToHeight(controls.get(id), maxima.rings[r]), now);
    });
    for (const id of SWEEP_CONTROLS) transitions.setTarget(id, levelToHeight(controls.get(id), maxima.sweep), now);
    for (const id of CANDELABRA_CONTROLS) {
      transitions.setTarget(id, levelToHeight(controls.get(id), maxima.candelabra), now);
    }
  }

  /**
   * Copies the eased heights into every module's jets (A values on A modules, B on B).
   * @param {WaterTransitions} transitions
   */
  copyHeights(transitions) {
    if (!this.placed) return;
    const s = this.geometry.scale;
    const candelabraMax = Math.max(1, this.maxima().candelabra);
    for (let g = 0; g < MODULE_COUNT; g++) {
      const side = isAModule(g) ? 0 : 1;
      for (let r = 0; r < RING_CONTROLS.length; r++) {
        this.ringHeights[r * MODULE_COUNT + g] = transitions.getCurrent(RING_CONTROLS[r][side]);
      }
      this.sweepHeights[g] = transitions.getCurrent(SWEEP_CONTROLS[side]);
      const current = transitions.getCurrent(CANDELABRA_CONTROLS[side]);
      this.candelabraCurrent[g] = current;
      for (let i = 0; i < CANDELABRA_NOZZLES; i++) {
        this.candelabraHeights[g * CANDELABRA_NOZZLES + i] = Math.round((CANDELABRA_HEIGHTS[i] * s * current) / candelabraMax);
      }
    }
  }

  /**
   * A new drop at (x, y) with velocity (vx, vy); `kind` is DROP_RING, DROP_SWEEP or DROP_CANDELABRA.
   * @param {number} x
   * @param {number} y
   * @param {number} vx
   * @param {number} vy
   * @param {number} moduleIndex
   * @param {number} kind
   * @param {number} ringIndex
   * @param {number} candelabraIndex
   */
  emit(x, y, vx, vy, moduleIndex, kind, ringIndex, candelabraIndex) {
    const pool = this.pool;
    const i = pool.acquire();
    pool.x[i] = x;
    pool.y[i] = y;
    pool.vx[i] = vx;
    pool.vy[i] = vy;
    pool.baseY[i] = y;
    pool.moduleIndex[i] = moduleIndex;
    pool.kind[i] = kind;
    pool.ringIndex[i] = ringIndex;
    pool.candelabraIndex[i] = candelabraIndex;
  }

  // Highest rise above its water line of any live ring drop, per module.
  measureRingRise() {
    const { pool, ringRise } = this;
    ringRise.fill(0);
    const { y, baseY, kind, moduleIndex } = pool;
    for (let i = 0; i < pool.activeCount; i++) {
      if (kind[i] !== DROP_RING) continue;
      const rise = baseY[i] - y[i];
      if (rise > ringRise[moduleIndex[i]]) ringRise[moduleIndex[i]] = rise;
    }
  }

  /**
   * Emits the ring drops of a step of `dt` s.
   * @param {number} dt
   * @param {ControlSet} controls
   * @param {number} baseSpawnRate
   */
  emitRings(dt, controls, baseSpawnRate) {
    if (!this.placed) return;
    const { scale: s, baselineY: b } = this.geometry;
    // At exactly 100 particles per second a module whose drops already reach 95 % of the
    // ring's height emits at half rate.
    const halveWhenReached = baseSpawnRate === 100;
    if (halveWhenReached) this.measureRingRise();
    const perHeight = dt / Math.max(1, 350 * s);
    for (let r = 0; r < RING_CONTROLS.length; r++) {
      const levels = [controls.get(RING_CONTROLS[r][0]), controls.get(RING_CONTROLS[r][1])];
      const n = RING_NOZZLES[r];
      const xs = this.ringX[r];
      const accumulators = this.ringAccumulators[r];
      for (let g = 0; g < MODULE_COUNT; g++) {
        const slot = r * MODULE_COUNT + g;
        const h = this.ringHeights[slot];
        if (levels[isAModule(g) ? 0 : 1] === 0 || h < MIN_EMITTING_HEIGHT) {
          this.ringReached[slot] = 0;
          continue;
        }
        if (halveWhenReached && this.ringRise[g] >= RING_REACHED_FRACTION * h) this.ringReached[slot] = 1;
        const rate = (halveWhenReached && this.ringReached[slot] ? baseSpawnRate / 2 : baseSpawnRate) * h * perHeight;
        const launch = vyForHeight(h);
        for (let k = g * n; k < (g + 1) * n; k++) {
          accumulators[k] += rate;
          while (accumulators[k] >= 1) {
            accumulators[k] -= 1;
            this.emit(xs[k], b, jitter(-6, 6) * s, launch + jitter(-40, 40) * s, g, DROP_RING, r, 0);
          }
        }
      }
    }
  }

  /**
   * Swings both sweeps to frame time t and emits along their angles.
   * @param {number} dt
   * @param {number} t
   * @param {ControlSet} controls
   */
  emitSweeps(dt, t, controls) {
    if (!this.placed) return;
    const motion = { tempo: controls.get('swTempo'), mode: controls.get('swMode'), direction: controls.get('swDir') };
    for (const sweep of this.sweeps) updateSweepAngle(sweep, motion, t);
    const s = this.geometry.scale;
    const b = this.geometry.baselineY;
    const perHeight = (SWEEP_EMISSION * dt) / Math.max(1, this.maxima().sweep);
    const levels = [controls.get(SWEEP_CONTROLS[0]), controls.get(SWEEP_CONTROLS[1])];
    for (let g = 0; g < MODULE_COUNT; g++) {
      const h = this.sweepHeights[g];
      if (!(levels[isAModule(g) ? 0 : 1] > 0) || h < MIN_EMITTING_HEIGHT) continue;
      for (let side = 0; side < 2; side++) {
        const theta = this.sweeps[side].angle;
        const speed = Math.abs(vyForHeight(h)) / Math.max(0.001, Math.cos(theta));
        const accumulators = this.sweepAccumulators[side];
        accumulators[g] += perHeight * h;
        while (accumulators[g] >= 1) {
          accumulators[g] -= 1;
          this.emit(
            this.sweepX[side][g], b,
            speed * Math.sin(theta) + jitter(-8, 8) * s,
            -speed * Math.cos(theta) + jitter(-30, 30) * s,
            g, DROP_SWEEP, 0, 0,
          );
        }
      }
    }
  }

  /**
   * Five nozzles each side lean inwards, crossing over the module.
   * @param {number} dt
   */
  emitCandelabra(dt) {
    if (!this.placed) return;
    const s = this.geometry.scale;
    const perHeight = (CANDELABRA_EMISSION * dt * CANDELABRA_SIDE_SHARE) / Math.max(1, this.maxima().candelabra);
    for (let g = 0; g < MODULE_COUNT; g++) {
      if (this.candelabraCurrent[g] === 0) continue;
      for (let i = 0; i < CANDELABRA_NOZZLES; i++) {
        const slot = g * CANDELABRA_NOZZLES + i;
        const height = this.candelabraHeights[slot];
        if (height < MIN_EMITTING_HEIGHT) continue;
        const tilt = CANDELABRA_TILTS[i];
        const speed = Math.abs(vyForHeight(height)) / Math.max(0.001, Math.cos(tilt));
        const share = perHeight * height;
        for (let side = 0; side < 2; side++) {
          const accumulators = this.candelabraAccumulators[side];
          const lean = side === 0 ? 1 : -1; // left nozzles lean right, right nozzles left
          accumulators[slot] += share;
          while (accumulators[slot] >= 1) {
            accumulators[slot] -= 1;
            this.emit(
              this.candelabraX[side][slot], this.candelabraY[i],
              lean * speed * Math.sin(tilt) + jitter(-10, 10) * s,
              -speed * Math.cos(tilt) + jitter(-25, 25) * s,
              g, DROP_CANDELABRA, 0, i,
            );
          }
        }
      }
    }
  }

  /**
   * Moves every drop one step under gravity. Candelabra drops end at their apex, the others
   * once they fall 8 px below their water line.
   * @param {number} dt
   */
  integrate(dt) {
    const pool = this.pool;
    const { x, y, vx, vy } = pool;
    const fall = MODULE_GRAVITY * dt;
    let i = 0;
    while (i < pool.activeCount) {
      vy[i] += fall;
      x[i] += vx[i] * dt;
      y[i] += vy[i] * dt;
      if (this.isFinished(i)) pool.release(i);
      else i++;
    }
  }

  /**
   * Whether drop i is done: a candelabra drop at its apex, any other 8 px below its water line.
   * @param {number} i
   * @returns {boolean}
   */
  isFinished(i) {
    const { y, vy, baseY, kind } = this.pool;
    return kind[i] === DROP_CANDELABRA ? vy[i] >= 0 : y[i] > baseY[i] + DROP_FALLS_BELOW;
  }

  /**
   * Takes a step made elsewhere (the GPU path): position and velocity of the first drops from
   * `records` (in pool order), then the drops that are done are removed.
   * @param {{ x: number, y: number, vx: number, vy: number }[]} records
   */
  applyStep(records) {
    const pool = this.pool;
    const { x, y, vx, vy } = pool;
    const count = Math.min(records.length, pool.activeCount);
    for (let i = 0; i < count; i++) {
      const record = records[i];
      x[i] = record.x;
      y[i] = record.y;
      vx[i] = record.vx;
      vy[i] = record.vy;
    }
    let i = 0;
    while (i < pool.activeCount) {
      if (this.isFinished(i)) pool.release(i);
      else i++;
    }
  }
}
