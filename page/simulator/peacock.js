// The peacock: a fan of 13 nozzles on a small arc at the centre front, each leaning its own
// way, under its own lighter gravity, swaying gently and stirred by a turbulence noise. Its
// height follows the `peacock` water transition; the last pixels of a fall run out on a
// linear ramp.
import { FIXTURES, PEACOCK_GRAVITY } from './constants.js';
import { clamp, noise1d, rand } from './formulas.js';

const { nozzles: NOZZLES, arcRadius: ARC_RADIUS, levelHeights: LEVEL_HEIGHTS, nozzleOffsetsDeg: OFFSETS } = FIXTURES.peacock;
const DEG = Math.PI / 180;
const ARC_START_DEG = 165;
const ARC_STEP_DEG = 12.5;
const RAMP_DOWN_SECONDS = 1.5;
const SWAY_HZ = 0.2;
const SWAY_PX = 10;
const NOISE_RATE = 0.8;
const NOISE_PER_NOZZLE = 0.17;
const TURBULENCE_PX = 50;
const OFF_SCREEN_MARGIN = 100;
const NOISE_SEED_RANGE = 1_000_000;

/**
 * Arc angle of nozzle i (0–12) in degrees: 165° down to 15° in steps of 12.5°.
 * @param {number} i
 * @returns {number}
 */
export function peacockArcAngle(i) {
  return ARC_START_DEG - i * ARC_STEP_DEG;
}

/**
 * Lean of nozzle i (0–12) from vertical in degrees, positive to the right: arc angle + 90° +
 * the nozzle's offset, folded into −180…180.
 * @param {number} i
 * @returns {number}
 */
export function peacockLean(i) {
  const psi = peacockArcAngle(i) + 90 + OFFSETS[i];
  return ((((psi + 180) % 360) + 360) % 360) - 180;
}

/**
 * @typedef {{ x: number, y: number, psiDeg: number, sin: number, cos: number }} PeacockNozzle
 */

export class Peacock {
  /** @param {import('./formation-pools.js').PeacockPool} pool */
  constructor(pool) {
    this.pool = pool;
    this.accumulator = 0;
    this.noiseSeed = rand(0, NOISE_SEED_RANGE);
    this.swayHz = SWAY_HZ;
    this.swayPx = SWAY_PX;
    this.masterLevel = 0; // px
    this.rampStart = null; // s, while a ramp-down runs
    this.rampStartValue = 0;
    this.rampDuration = RAMP_DOWN_SECONDS;
    this.turbulence = 0;
    this.lineWidth = 1;
    this.opacityBias = 0.9;
    /** @type {PeacockNozzle[]} */
    this.nozzles = [];
    this.nozzleRotation = 0;
    this.baseX = 0;
    this.baseY = 0;
  }

  /**
   * Places the nozzles on their arc around the peacock centre.
   * @param {import('./geometry.js').Geometry} geometry
   */
  place(geometry) {
    this.baseX = geometry.peacockBaseX;
    this.baseY = geometry.peacockBaseY;
    this.lineWidth = geometry.effectiveStroke;
    this.nozzles = Array.from({ length: NOZZLES }, (_, i) => {
      const arc = peacockArcAngle(i) * DEG;
      const psiDeg = peacockArcAngle(i) + 90 + OFFSETS[i];
      return {
        x: this.baseX + ARC_RADIUS * Math.cos(arc),
        y: this.baseY - ARC_RADIUS * Math.sin(arc),
        psiDeg,
        sin: Math.sin(psiDeg * DEG),
        cos: Math.cos(psiDeg * DEG),
      };
    });
  }

  /**
   * Target height and turbulence from the controls.
   * @param {import('./controls.js').ControlSet} controls
   * @param {import('./water-transitions.js').WaterTransitions} transitions
   * @param {number} now s
   */
  applyLevels(controls, transitions, now) {
    transitions.setTarget('peacock', LEVEL_HEIGHTS[controls.get('peacockHeight')] ?? 0, now);
    this.turbulence = controls.get('peacockTurb');
  }

  /**
   * The linear ramp-down at time now (s).
   * @param {number} now
   */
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
   * Takes the height of the eased transition; when it has snapped to 0 the linear ramp takes
   * the last pixels down.
   * @param {number} current the transition's current height
   * @param {number} now s
   */
  followTransition(current, now) {
    if (current > 0) {
      this.rampStart = null;
      this.masterLevel = current;
    } else if (this.masterLevel > 0 && this.rampStart === null) {
      this.rampStart = now;
      this.rampStartValue = this.masterLevel;
    }
  }

  /**
   * Emits this frame's share of particles, nozzle after nozzle.
   * @param {number} dt
   * @param {import('./level-of-detail.js').LevelOfDetail} lod
   */
  emit(dt, lod) {
    this.accumulator += lod.rates.peacock * dt;
    const count = Math.floor(this.accumulator);
    if (count <= 0) return;
    this.accumulator -= count;
    const apex = this.masterLevel;
    if (!(apex > 0) || this.nozzles.length === 0) return;
    const pool = this.pool;
    const limit = lod.limits.peacock;
    const speed = Math.sqrt(2 * PEACOCK_GRAVITY * apex);
    const widthBase = this.lineWidth * lod.particleSizeMultiplier;
    for (let k = 0; k < count; k++) {
      const nozzleIndex = (k + this.nozzleRotation) % NOZZLES;
      const nozzle = this.nozzles[nozzleIndex];
      const w = speed * rand(0.97, 1.03);
      const vx = w * nozzle.sin;
      const vy = -w * nozzle.cos;
      const life = ((2 * Math.abs(vy)) / PEACOCK_GRAVITY + 0.16) * rand(0.9, 1.1);
      if (pool.activeCount >= limit) continue;
      const i = pool.acquire();
      pool.x[i] = nozzle.x;
      pool.y[i] = nozzle.y;
      pool.px[i] = nozzle.x;
      pool.py[i] = nozzle.y;
      pool.vx[i] = vx;
      pool.vy[i] = vy;
      pool.life[i] = life;
      pool.age[i] = 0;
      pool.a[i] = rand(0.85 * this.opacityBias, 1.0);
      pool.thick[i] = widthBase * rand(0.9, 1.5);
      pool.nozzle[i] = nozzleIndex;
    }
    this.nozzleRotation = (this.nozzleRotation + count) % NOZZLES;
  }

  /**
   * The horizontal push of sway and turbulence over dt at frame time t (s), in px/s, as a
   * function of the particle index (the turbulence differs by nozzle).
   * @param {number} dt
   * @param {number} t
   * @returns {(i: number) => number}
   */
  driftFor(dt, t) {
    const sway = Math.sin(2 * Math.PI * this.swayHz * t) * this.swayPx * dt;
    const stir = TURBULENCE_PX * this.turbulence * dt;
    if (stir === 0) return () => sway;
    const { nozzle } = this.pool;
    const noiseT = NOISE_RATE * t;
    const seed = this.noiseSeed;
    return (i) => sway + noise1d(noiseT + NOISE_PER_NOZZLE * nozzle[i], seed) * stir;
  }

  /**
   * Moves every particle one step at frame time t (s); particles leave at the bottom edge,
   * beside the surface or at the end of their life.
   * @param {number} dt
   * @param {number} t
   * @param {number} surfaceWidth
   */
  integrate(dt, t, surfaceWidth) {
    const pool = this.pool;
    const { x, y, px, py, vx, vy, life, age, a } = pool;
    const fall = PEACOCK_GRAVITY * dt;
    const drift = this.driftFor(dt, t);
    let i = 0;
    while (i < pool.activeCount) {
      px[i] = x[i];
      py[i] = y[i];
      vx[i] += drift(i);
      vy[i] += fall;
      x[i] += vx[i] * dt;
      y[i] += vy[i] * dt;
      age[i] += dt;
      a[i] = clamp((1 - age[i] / life[i]) * 1.15, 0, 1);
      if (this.isGone(i, surfaceWidth)) pool.release(i);
      else i++;
    }
  }

  /**
   * Whether particle i has left: below the bottom edge, beside the surface or past its life.
   * @param {number} i
   * @param {number} surfaceWidth
   * @returns {boolean}
   */
  isGone(i, surfaceWidth) {
    const { x, y, life, age } = this.pool;
    return y[i] > this.baseY + ARC_RADIUS || x[i] < -OFF_SCREEN_MARGIN || x[i] > surfaceWidth + OFF_SCREEN_MARGIN
      || age[i] > life[i];
  }

  /**
   * Takes a step made elsewhere (the GPU path) over dt at frame time t (s): the sway and
   * turbulence join the returned horizontal speed, the old position becomes the previous one,
   * position, speed and age come from `records` (in pool order), the opacity follows the age,
   * and the particles that have left are removed.
   * @param {{ x: number, y: number, vx: number, vy: number, age: number }[]} records
   * @param {number} dt
   * @param {number} t
   * @param {number} surfaceWidth
   */
  applyStep(records, dt, t, surfaceWidth) {
    const pool = this.pool;
    const { x, y, px, py, vx, vy, life, age, a } = pool;
    const count = Math.min(records.length, pool.activeCount);
    const drift = this.driftFor(dt, t);
    for (let i = 0; i < count; i++) {
      const record = records[i];
      px[i] = x[i];
      py[i] = y[i];
      vx[i] = record.vx + drift(i);
      vy[i] = record.vy;
      x[i] = record.x;
      y[i] = record.y;
      age[i] = record.age;
      a[i] = clamp((1 - age[i] / life[i]) * 1.15, 0, 1);
    }
    let i = 0;
    while (i < pool.activeCount) {
      if (this.isGone(i, surfaceWidth)) pool.release(i);
      else i++;
    }
  }
}
