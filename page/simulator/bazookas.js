// The bazookas: two jets outside modules 1 and 7 that shoot inwards, 30° from vertical. The
// level eases through the `bazookas` transition (in level units); a fall to 0 runs the height
// down linearly over 1.5 s.
import { FIXTURES } from './constants.js';
import { jitter, levelToHeight, rand, vyForHeight } from './formulas.js';
import { stepFallingDrops } from './falling-drops.js';

const { maxHeight: MAX_HEIGHT, defaultAngleDeg: ANGLE_DEG } = FIXTURES.bazookas;
const RAMP_DOWN_SECONDS = 1.5;
const LINE_WIDTH = 2.3;
const FADE_SCALE = 1.4;
const FALLS_BELOW = 10;

export class Bazookas {
  /** @param {import('./formation-pools.js').JetPool} pool */
  constructor(pool) {
    this.pool = pool;
    this.accumulator = 0;
    this.height = 0; // px
    this.rampStart = null;
    this.rampStartHeight = 0;
    this.rampDuration = RAMP_DOWN_SECONDS;
    this.angle = (ANGLE_DEG * Math.PI) / 180;
    this.particleLife = 0.8;
    this.fadeScale = FADE_SCALE;
    /** @type {{ x: number, y: number, direction: number }[]} */
    this.nozzles = [];
    this.scale = 1;
    this.lineWidth = LINE_WIDTH;
  }

  /**
   * Places the two nozzles outside modules 1 and 7; left unplaced without all seven centres.
   * @param {import('./geometry.js').Geometry} geometry
   */
  place(geometry) {
    const { centers, scale: s, effectiveRingSpacing: rs, baselineY: b } = geometry;
    this.scale = s;
    if (centers.length < 7) {
      this.nozzles = [];
      return;
    }
    const outside = 7.5 * rs + (18 * s + 5);
    this.nozzles = [
      { x: centers[0] - outside, y: b, direction: 1 },
      { x: centers[6] + outside, y: b, direction: -1 },
    ];
  }

  /**
   * The level becomes the transition's target; the angle stays 30° whatever is commanded.
   * @param {import('./controls.js').ControlSet} controls
   * @param {import('./water-transitions.js').WaterTransitions} transitions
   * @param {number} now s
   */
  applyLevels(controls, transitions, now) {
    transitions.setTarget('bazookas', controls.get('bazHeight'), now);
    this.angle = (ANGLE_DEG * Math.PI) / 180;
    this.particleLife = controls.get('bazLife');
  }

  /** @param {number} now s */
  advanceRamp(now) {
    if (this.rampStart === null) return;
    const elapsed = now - this.rampStart;
    if (elapsed >= this.rampDuration) {
      this.height = 0;
      this.rampStart = null;
    } else {
      this.height = this.rampStartHeight * (1 - Math.max(0, elapsed) / this.rampDuration);
    }
  }

  /**
   * Takes the height of the eased level; a level that snapped to 0 starts the linear fall.
   * @param {number} currentLevel the transition's current level
   * @param {number} now s
   */
  followTransition(currentLevel, now) {
    const h = levelToHeight(currentLevel, MAX_HEIGHT);
    if (h > 0) {
      this.rampStart = null;
      this.height = h;
    } else if (this.height > 0 && this.rampStart === null) {
      this.rampStart = now;
      this.rampStartHeight = this.height;
    }
  }

  /**
   * @param {number} dt
   * @param {import('./level-of-detail.js').LevelOfDetail} lod
   */
  emit(dt, lod) {
    if (this.nozzles.length < 2 || !(this.height > 0)) return;
    const theta = this.angle;
    const speed = Math.abs(vyForHeight(this.height)) / Math.max(0.001, Math.cos(theta));
    this.accumulator += lod.rates.bazookas * dt;
    const count = Math.floor(this.accumulator);
    this.accumulator -= count;
    const pool = this.pool;
    const limit = lod.limits.bazookas;
    const s = this.scale;
    const widthBase = this.lineWidth * lod.particleSizeMultiplier;
    for (let k = 0; k < count && pool.activeCount < limit; k++) {
      const nozzle = this.nozzles[k % 2];
      const i = pool.acquire();
      pool.x[i] = nozzle.x;
      pool.y[i] = nozzle.y;
      pool.px[i] = nozzle.x;
      pool.py[i] = nozzle.y;
      pool.vx[i] = nozzle.direction * speed * Math.sin(theta) + jitter(-6, 6) * s;
      pool.vy[i] = -speed * Math.cos(theta) + jitter(-25, 25) * s;
      pool.life[i] = this.particleLife;
      pool.age[i] = 0;
      pool.a[i] = 1;
      pool.thick[i] = widthBase * (0.95 + rand(0, 0.1));
      pool.baseY[i] = nozzle.y;
    }
  }

  /** @param {number} dt */
  integrate(dt) {
    stepFallingDrops(this.pool, dt, { fade: this.fadeScale, fallsBelow: FALLS_BELOW });
  }
}
