// The hybrid integrators: above a particle count a family's step can run on the native GPU
// compute path instead of the page. Each path has its own switch, off unless turned on, and two
// thresholds with a gap between them so that it does not flicker between the paths. A step sent
// to the GPU answers later; its result is taken only when the pool is still at the generation
// the batch was taken from (no particle added or removed since), otherwise the page integrates.
// While a batch is out, the family's particles wait for it.
import { MODULE_GRAVITY, PEACOCK_GRAVITY, SURFACE_WIDTH } from './constants.js';

/**
 * @typedef {{ x: number, y: number, vx: number, vy: number, life: number, age: number }} StepRecord
 * @typedef {{ deltaTime: number, gravity: number, damping: number }} StepParameters
 * @typedef {(records: StepRecord[], parameters: StepParameters) => Promise<StepRecord[]>} GpuStep
 * @typedef {{ warn: (...args: any[]) => void, error: (...args: any[]) => void }} GpuLog
 */

// Module drops do not age on the page: they go with a long life and no age.
const MODULE_DROP_LIFE = 10.0;

export const GPU_PATH_SETTINGS = Object.freeze({
  modules: { label: 'Modules', enterAbove: 1000, leaveBelow: 500, gravity: MODULE_GRAVITY, damping: 1.0 },
  // The page's own peacock physics, so that switching paths leaves the jets as they were.
  peacock: { label: 'Peacock', enterAbove: 1800, leaveBelow: 800, gravity: PEACOCK_GRAVITY, damping: 1.0 },
});

/**
 * One family's switchable step.
 */
export class GpuPath {
  /**
   * @param {{
   *   label: string, enterAbove: number, leaveBelow: number, gravity: number, damping: number,
   *   pool: import('./particle-pool.js').ParticlePool & { x: Float32Array, y: Float32Array, vx: Float32Array,
   *     vy: Float32Array, life: Float32Array, age: Float32Array },
   *   ages: boolean,
   *   pageStep: (dt: number, t: number) => void,
   *   applyStep: (records: StepRecord[], dt: number, t: number) => void,
   *   gpuStep: GpuStep, log: GpuLog, onSwitch: () => void,
   * }} parts `ages`: whether life and age go as they are (else as 10 s and 0)
   */
  constructor(parts) {
    this.parts = parts;
    this.label = parts.label;
    this.enabled = false;
    this.onGpu = false;
    this.pending = false;
    this.used = false;
  }

  /**
   * Turns the switch on or off; off returns the family to the page at once.
   * @param {boolean} enabled
   */
  setEnabled(enabled) {
    this.enabled = enabled;
    if (!enabled && this.onGpu) this.setOnGpu(false);
  }

  /** @param {boolean} onGpu */
  setOnGpu(onGpu) {
    this.onGpu = onGpu;
    this.parts.onSwitch();
  }

  /**
   * The family's step for this frame.
   * @param {number} dt
   * @param {number} t
   */
  step(dt, t) {
    const { pool, enterAbove, leaveBelow, pageStep } = this.parts;
    if (this.enabled) {
      if (!this.onGpu && pool.activeCount > enterAbove) this.setOnGpu(true);
      else if (this.onGpu && pool.activeCount < leaveBelow) this.setOnGpu(false);
    }
    if (!this.onGpu) {
      if (!this.pending) pageStep(dt, t);
      return;
    }
    if (!this.pending) this.send(dt, t);
  }

  /**
   * Sends the live particles as one batch; answers when its result has been dealt with.
   * @param {number} dt
   * @param {number} t
   * @returns {Promise<void>}
   */
  send(dt, t) {
    const { pool, ages, gravity, damping, gpuStep, applyStep, pageStep, log } = this.parts;
    const count = pool.activeCount;
    const generation = pool.generation;
    const { x, y, vx, vy, life, age } = pool;
    const records = new Array(count);
    for (let i = 0; i < count; i++) {
      records[i] = {
        x: x[i], y: y[i], vx: vx[i], vy: vy[i],
        life: ages ? life[i] : MODULE_DROP_LIFE, age: ages ? age[i] : 0,
      };
    }
    this.pending = true;
    // The read-out is refreshed on a path's first use as well as on every switch.
    if (!this.used) {
      this.used = true;
      this.parts.onSwitch();
    }
    return gpuStep(records, { deltaTime: dt, gravity, damping }).then((result) => {
      this.pending = false;
      if (pool.generation !== generation) {
        log.warn(`⚠️ ${this.label}: particles changed during the GPU step (sent ${count}, now ${pool.activeCount}); stepping on the page`);
        pageStep(dt, t);
        return;
      }
      applyStep(result, dt, t);
    }, (error) => {
      this.pending = false;
      log.error(`❌ ${this.label} GPU step failed:`, error?.message ?? error);
      pageStep(dt, t);
    });
  }
}

/**
 * The `gpuStatus` read-out: the families now on the GPU path, or null when none is.
 * @param {GpuPath[]} paths
 * @returns {string | null}
 */
export function gpuStatusText(paths) {
  const onGpu = paths.filter((path) => path.onGpu).map((path) => path.label);
  return onGpu.length ? `GPU (${onGpu.join(', ')})` : null;
}

/**
 * The two paths for an engine, standing in for its module and peacock steps.
 * @param {import('./simulator-engine.js').SimulatorEngine} engine
 * @param {{ gpuStep: GpuStep, log: GpuLog, onSwitch: () => void }} parts
 * @returns {{ modules: GpuPath, peacock: GpuPath }}
 */
export function installGpuPaths(engine, { gpuStep, log, onSwitch }) {
  const pageSteps = { ...engine.integrators };
  const width = () => engine.geometry?.width ?? SURFACE_WIDTH;
  const modules = new GpuPath({
    ...GPU_PATH_SETTINGS.modules, pool: engine.pools.module, ages: false, gpuStep, log, onSwitch,
    pageStep: (dt) => pageSteps.module(dt),
    applyStep: (records) => engine.jets.applyStep(records),
  });
  const peacock = new GpuPath({
    ...GPU_PATH_SETTINGS.peacock, pool: engine.pools.peacock, ages: true, gpuStep, log, onSwitch,
    pageStep: (dt, t) => pageSteps.peacock(dt, t),
    applyStep: (records, dt, t) => engine.peacock.applyStep(records, dt, t, width()),
  });
  engine.integrators.module = (dt) => modules.step(dt, 0);
  engine.integrators.peacock = (dt, t) => peacock.step(dt, t);
  return { modules, peacock };
}
