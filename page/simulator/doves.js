// The doves: two fan units of seven nozzles, between modules 2 and 3 and between modules 5
// and 6, that can turn about the vertical. Level 5 sets them turning; a lower level stops the
// turn, and a fall runs down linearly over 1.5 s through in-between heights.
import { FIXTURES, MODULE_GRAVITY } from './constants.js';
import { jitter, rand } from './formulas.js';
import { stepFallingDrops } from './falling-drops.js';

const { nozzlesPerUnit: PER_UNIT, units: UNITS, levelHeights: LEVEL_HEIGHTS, baseOffset: BASE_OFFSET } = FIXTURES.doves;
const NOZZLE_COUNT = PER_UNIT * UNITS;
const FAN_ANGLES = Object.freeze([-15, -10, -5, 0, 5, 10, 15].map((deg) => (deg * Math.PI) / 180));
const RAMP_DOWN_SECONDS = 1.5;
const TURNING_SPEED = 0.3; // turns per second at level 5
const LINE_WIDTH = 2.0;
const FALLS_BELOW = 10;

/**
 * The height of a level that may be fractional: in between the heights of the levels either side.
 * @param {number} level
 * @returns {number} px
 */
export function dovesHeightOf(level) {
  if (!(level > 0)) return 0;
  const i = Math.min(5, Math.floor(level));
  const j = Math.min(5, i + 1);
  return LEVEL_HEIGHTS[i] + (LEVEL_HEIGHTS[j] - LEVEL_HEIGHTS[i]) * (level - i);
}

export class Doves {
  /** @param {import('./formation-pools.js').DovesPool} pool */
  constructor(pool) {
    this.pool = pool;
    this.accumulator = 0;
    this.nextNozzle = 0;
    this.masterLevel = 0;
    this.rampStart = null;
    this.rampStartValue = 0;
    this.rampGoal = 0;
    this.rampDuration = RAMP_DOWN_SECONDS;
    this.rotationSpeed = 0;
    this.rotation = 0;
    this.unitX = [0, 0];
    this.unitY = 0;
    this.placed = false;
    this.lineWidth = LINE_WIDTH;
  }

  /**
   * Places the two units; without six module centres the doves keep no nozzles.
   * @param {import('./geometry.js').Geometry} geometry
   * @param {(message: string) => void} [warn]
   */
  place(geometry, warn = () => {}) {
    this.placed = geometry.centers.length >= 6;
    if (!this.placed) {
      warn('Geometry centers not ready for doves setup');
      return;
    }
    this.unitX = [...geometry.doveCenters];
    this.unitY = geometry.baselineY - BASE_OFFSET;
  }

  /**
   * Level, turning and ramps from the controls. The turn follows the level only when the doves
   * level itself was the last control changed (or none was): level 5 turns, lower levels stop.
   * A lower level while a ramp-down runs towards another goal retargets the ramp from where the
   * level is now.
   * @param {import('./controls.js').ControlSet} controls
   * @param {string} lastChanged
   * @param {number} now s
   */
  applyLevels(controls, lastChanged, now) {
    const level = controls.get('dovesHeight');
    if (lastChanged === 'dovesHeight' || lastChanged === '') {
      if (level === 5) controls.write('dovesSpeed', TURNING_SPEED);
      else {
        controls.write('dovesSpeed', 0);
        this.rotation = 0;
      }
    }
    this.rotationSpeed = controls.get('dovesSpeed');
    if (level < this.masterLevel) {
      if (this.rampStart === null || this.rampGoal !== level) {
        this.rampStart = now;
        this.rampStartValue = this.masterLevel;
        this.rampGoal = level;
      }
    } else {
      if (level > this.masterLevel) this.masterLevel = level;
      this.rampStart = null;
    }
  }

  /** @param {number} now s */
  advanceRamp(now) {
    if (this.rampStart === null) return;
    const elapsed = now - this.rampStart;
    if (elapsed >= this.rampDuration) {
      this.masterLevel = this.rampGoal;
      this.rampStart = null;
    } else {
      const start = this.rampStartValue;
      this.masterLevel = start - ((start - this.rampGoal) * Math.max(0, elapsed)) / this.rampDuration;
    }
  }

  /**
   * @param {number} dt
   * @param {import('./level-of-detail.js').LevelOfDetail} lod
   */
  emit(dt, lod) {
    if (!(this.masterLevel > 0) || !this.placed) return;
    const height = dovesHeightOf(this.masterLevel);
    if (height <= 0) return;
    this.rotation += this.rotationSpeed * dt * 2 * Math.PI;
    this.accumulator += lod.rates.doves * dt;
    const count = Math.floor(this.accumulator);
    if (count <= 0) return;
    this.accumulator -= count;
    const pool = this.pool;
    const limit = lod.limits.doves;
    const speed = Math.sqrt(2 * MODULE_GRAVITY * height);
    const cosPhi = Math.cos(this.rotation);
    const sinPhi = Math.sin(this.rotation);
    const widthBase = this.lineWidth * lod.particleSizeMultiplier;
    for (let n = 0; n < count && pool.activeCount < limit; n++) {
      const nozzle = this.nextNozzle;
      this.nextNozzle = (nozzle + 1) % NOZZLE_COUNT;
      const unit = nozzle < PER_UNIT ? 0 : 1;
      const alpha = FAN_ANGLES[nozzle % PER_UNIT];
      const w = speed * rand(0.96, 1.04);
      const vy = -w * Math.cos(Math.abs(alpha)) + jitter(-15, 15);
      const x = this.unitX[unit];
      const i = pool.acquire();
      pool.x[i] = x;
      pool.y[i] = this.unitY;
      pool.z[i] = 0;
      pool.px[i] = x;
      pool.py[i] = this.unitY;
      pool.pz[i] = 0;
      pool.vx[i] = w * Math.sin(alpha) * cosPhi + jitter(-8, 8);
      pool.vz[i] = w * Math.sin(alpha) * sinPhi + jitter(-8, 8);
      pool.vy[i] = vy;
      pool.life[i] = ((2 * Math.abs(vy)) / MODULE_GRAVITY + 0.15) * rand(0.9, 1.1);
      pool.age[i] = 0;
      pool.a[i] = rand(0.85, 1.0);
      pool.thick[i] = widthBase * rand(0.9, 1.1);
      pool.unitIndex[i] = unit;
      pool.nozzleIndex[i] = nozzle;
      pool.baseY[i] = this.unitY;
    }
  }

  /** @param {number} dt */
  integrate(dt) {
    stepFallingDrops(this.pool, dt, { fade: 1.1, fallsBelow: FALLS_BELOW, depth: true });
  }
}
