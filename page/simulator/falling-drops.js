// One step of the drops of a jet that fly and fall under gravity and fade with age: each drop
// remembers where it was (for its streak), moves, and is released once it has fallen
// `fallsBelow` pixels below its base or outlived its life. Shared by the helix, spout, doves and
// bazookas, whose drops differ only in how quickly they fade and where they end.
import { MODULE_GRAVITY } from './constants.js';
import { clamp } from './formulas.js';

/**
 * @param {any} pool a particle pool with x, y, px, py, vx, vy, life, age, a, baseY (and z, pz, vz
 *   when `depth` is set)
 * @param {number} dt seconds
 * @param {{ fade: number, fallsBelow: number, depth?: boolean }} options `fade` scales the
 *   opacity's fall with age
 */
export function stepFallingDrops(pool, dt, { fade, fallsBelow, depth = false }) {
  const { x, y, z, px, py, pz, vx, vy, vz, life, age, a, baseY } = pool;
  const fall = MODULE_GRAVITY * dt;
  let i = 0;
  while (i < pool.activeCount) {
    px[i] = x[i];
    py[i] = y[i];
    vy[i] += fall;
    x[i] += vx[i] * dt;
    y[i] += vy[i] * dt;
    if (depth) {
      pz[i] = z[i];
      z[i] += vz[i] * dt;
    }
    age[i] += dt;
    a[i] = clamp((1 - age[i] / life[i]) * fade, 0, 1);
    if (y[i] > baseY[i] + fallsBelow || age[i] > life[i]) pool.release(i);
    else i++;
  }
}
