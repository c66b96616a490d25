// The helix: four nozzles circling the centre module, turning at the commanded speed. Its
// level takes effect at once; level 0 ends it at once and lets the particles in flight finish.
import { FIXTURES, MODULE_GRAVITY } from './constants.js';
import { jitter, rand } from './formulas.js';
import { stepFallingDrops } from './falling-drops.js';

const { nozzles: NOZZLES, width: HELIX_WIDTH, levelHeights: LEVEL_HEIGHTS } = FIXTURES.helix;
const RADIUS = HELIX_WIDTH / 2;
const BASE_ABOVE_WATER = 20;
const LINE_WIDTH = 2.1;
const FALLS_BELOW = 10;
const CENTRE_MODULE = 3; // module 4

export class Helix {
  /** @param {import('./formation-pools.js').HelixPool} pool */
  constructor(pool) {
    this.pool = pool;
    this.accumulator = 0;
    this.masterLevel = 0; // 0–5
    this.rotationSpeed = 0; // turns per second
    this.rotation = 0; // rad
    this.nextNozzle = 0;
    this.nozzleCount = 0;
    this.centreX = 0;
    this.nozzleY = 0;
    this.lineWidth = LINE_WIDTH;
  }

  /**
   * Places the circle of nozzles around module 4; without its centre the helix keeps no nozzles.
   * @param {import('./geometry.js').Geometry} geometry
   * @param {(message: string) => void} [warn]
   */
  place(geometry, warn = () => {}) {
    if (!(geometry.centers.length > CENTRE_MODULE)) {
      warn('Geometry centers not ready for helix setup');
      this.nozzleCount = 0;
      return;
    }
    this.centreX = geometry.centers[CENTRE_MODULE];
    this.nozzleY = geometry.baselineY - BASE_ABOVE_WATER;
    this.nozzleCount = NOZZLES;
  }

  /**
   * Level and speed from the controls.
   * @param {import('./controls.js').ControlSet} controls
   */
  applyLevels(controls) {
    this.rotationSpeed = controls.get('helixSpeed');
    const level = controls.get('helixHeight');
    if (level > 0) this.masterLevel = level;
    else this.masterLevel = 0;
  }

  /**
   * @param {number} dt
   * @param {import('./level-of-detail.js').LevelOfDetail} lod
   */
  emit(dt, lod) {
    if (this.masterLevel <= 0 || this.nozzleCount === 0) return;
    const height = LEVEL_HEIGHTS[this.masterLevel] ?? 0;
    if (height <= 0) return;
    this.rotation += this.rotationSpeed * dt * 2 * Math.PI;
    this.accumulator += lod.rates.helix * dt;
    const count = Math.floor(this.accumulator);
    if (count <= 0) return;
    this.accumulator -= count;
    const pool = this.pool;
    const limit = lod.limits.helix;
    const speed = Math.sqrt(2 * MODULE_GRAVITY * height);
    const widthBase = this.lineWidth * lod.particleSizeMultiplier;
    for (let n = 0; n < count && pool.activeCount < limit; n++) {
      const k = this.nextNozzle;
      this.nextNozzle = (k + 1) % NOZZLES;
      const angle = (k * Math.PI) / 2 + this.rotation;
      const x = this.centreX + RADIUS * Math.cos(angle);
      const z = RADIUS * Math.sin(angle);
      const vy = -speed * rand(0.98, 1.02) + jitter(-15, 15);
      const i = pool.acquire();
      pool.x[i] = x;
      pool.y[i] = this.nozzleY;
      pool.z[i] = z;
      pool.px[i] = x;
      pool.py[i] = this.nozzleY;
      pool.pz[i] = z;
      pool.vx[i] = jitter(-8, 8);
      pool.vy[i] = vy;
      pool.vz[i] = jitter(-8, 8);
      pool.life[i] = ((2 * Math.abs(vy)) / MODULE_GRAVITY + 0.1) * rand(0.95, 1.05);
      pool.age[i] = 0;
      pool.a[i] = rand(0.9, 1.0);
      pool.thick[i] = widthBase * rand(0.9, 1.1);
      pool.nozzleIndex[i] = k;
      pool.baseY[i] = this.nozzleY;
    }
  }

  /** @param {number} dt */
  integrate(dt) {
    stepFallingDrops(this.pool, dt, { fade: 1.2, fallsBelow: FALLS_BELOW, depth: true });
  }
}
