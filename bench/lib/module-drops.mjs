// A pool of module drops in flight that never reach their water line during a run, so the
// count stays put while a benchmark steps them.
import { createModulePool, DROP_RING } from '../../page/simulator/module-jets.js';

/**
 * @param {number} count
 * @param {() => number} random uniform 0…1
 */
export function dropsInFlight(count, random) {
  const pool = createModulePool();
  for (let k = 0; k < count; k++) {
    const i = pool.acquire();
    pool.x[i] = 1600 * random();
    pool.y[i] = 395 - 300 * random();
    pool.vx[i] = -20 + 40 * random();
    pool.vy[i] = -900 + 600 * random();
    pool.baseY[i] = 1e9;
    pool.kind[i] = DROP_RING;
  }
  return pool;
}
