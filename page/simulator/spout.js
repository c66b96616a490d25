// The spout: one tall jet on the centre module. A new level takes effect at once; level 0
// runs the level down linearly over half a second, so the jet steps down level by level.
import { FIXTURES } from './constants.js';
import { jitter, vyForHeight } from './formulas.js';
import { stepFallingDrops } from './falling-drops.js';

const { levelHeights: LEVEL_HEIGHTS, maxHeight: MAX_HEIGHT, lineWidth: LINE_WIDTH } = FIXTURES.spout;
const RAMP_DOWN_SECONDS = 0.5;
const LIFE_SECONDS = 5.0;
const FALLS_BELOW = 8;
const CENTRE_MODULE = 3; // module 4

export class Spout {
  /** @param {import('./formation-pools.js').JetPool} pool */
  constructor(pool) {
    this.pool = pool;
    this.accumulator = 0;
    this.masterLevel = 0; // 0–5, fractional while ramping down
    this.rampStart = null;
    this.rampStartValue = 0;
    this.rampDuration = RAMP_DOWN_SECONDS;
    this.placed = false;
    this.nozzleX = 0;
    this.nozzleY = 0;
    this.scale = 1;
    this.lineWidth = LINE_WIDTH;
  }

  /**
   * One nozzle on module 4; left unplaced without its centre.
   * @param {import('./geometry.js').Geometry} geometry
   */
  place(geometry) {
    this.placed = geometry.centers.length > CENTRE_MODULE;
    if (!this.placed) return;
    this.nozzleX = geometry.centers[CENTRE_MODULE];
    this.nozzleY = geometry.baselineY;
    this.scale = geometry.scale;
  }

  /**
   * @param {import('./controls.js').ControlSet} controls
   * @param {number} now s
   */
  applyLevels(controls, now) {
    const level = controls.get('spoutHeight');
    if (level > 0) {
      this.masterLevel = level;
      this.rampStart = null;
    } else if (this.masterLevel > 0 && this.rampStart === null) {
      this.rampStart = now;
      this.rampStartValue = this.masterLevel;
    }
  }

  /** @param {number} now s */
  advanceRamp(now) {
    if (this.rampStart === null) return;
    const elapsed = now - this.rampStart;
    if (elapsed >= this.rampDuration) {
      this.masterLevel = 0;
      this.rampStart = null;
    } else {
      this.masterLevel = this.rampStartValue * (1 - Math.max(0, elapsed) / this.rampDuration);
    }
  }

  /**
   * The height the spout emits at: the level height of the whole part of its level.
   * @returns {number} px
   */
  emittedHeight() {
    if (!(this.masterLevel > 0)) return 0;
    return LEVEL_HEIGHTS[Math.max(0, Math.floor(this.masterLevel))] ?? 0;
  }

  /**
   * @param {number} dt
   * @param {import('./level-of-detail.js').LevelOfDetail} lod
   */
  emit(dt, lod) {
    if (!this.placed) return;
    const height = this.emittedHeight();
    if (height <= 0) return;
    const s = this.scale;
    this.accumulator += (lod.baseSpawnRate * height * dt) / Math.max(1, MAX_HEIGHT * s);
    const pool = this.pool;
    const limit = lod.limits.spout;
    const launch = vyForHeight(height);
    const width = this.lineWidth * lod.particleSizeMultiplier;
    // At the limit the accumulator keeps what is left for later frames.
    while (this.accumulator >= 1 && pool.activeCount < limit) {
      this.accumulator -= 1;
      const i = pool.acquire();
      pool.x[i] = this.nozzleX;
      pool.y[i] = this.nozzleY;
      pool.px[i] = this.nozzleX;
      pool.py[i] = this.nozzleY;
      pool.vx[i] = jitter(-2, 2) * s;
      pool.vy[i] = launch + jitter(-40, 40) * s;
      pool.life[i] = LIFE_SECONDS;
      pool.age[i] = 0;
      pool.a[i] = 1;
      pool.thick[i] = width;
      pool.baseY[i] = this.nozzleY;
    }
  }

  /** @param {number} dt */
  integrate(dt) {
    stepFallingDrops(this.pool, dt, { fade: 1.1, fallsBelow: FALLS_BELOW });
  }
}
