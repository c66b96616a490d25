// Smooth height transitions of the water formations. Each key eases from where it is towards
// its target along a cubic ease-in-out; a repeated target never restarts the ramp.

export const TRANSITION_DURATIONS = Object.freeze({
  r1o: 2.0,
  r1e: 2.0,
  r3o: 1.5,
  r3e: 1.5,
  r4o: 1.2,
  r4e: 1.2,
  r5o: 1.0,
  r5e: 1.0,
  swOdd: 1.5,
  swEven: 1.5,
  candOdd: { up: 1.8, down: 1.0 },
  candEven: { up: 1.8, down: 1.0 },
  peacock: 1.2,
  bazookas: 1.5, // runs in level units 0–5
});

const SETTLED = 0.01;
const SNAP_TO_ZERO_BELOW = 5;

/**
 * @param {number} p progress 0–1
 * @returns {number}
 */
export function easeInOutCubic(p) {
  return p < 0.5 ? 4 * p * p * p : 1 - (2 - 2 * p) ** 3 / 2;
}

export class WaterTransitions {
  /** @param {Record<string, number | { up: number, down: number }>} [durations] key → s */
  constructor(durations = TRANSITION_DURATIONS) {
    this.records = new Map();
    for (const [key, duration] of Object.entries(durations)) {
      const up = typeof duration === 'number' ? duration : duration.up;
      const down = typeof duration === 'number' ? null : duration.down;
      this.records.set(key, { current: 0, target: 0, start: 0, startTime: 0, duration: up, downDuration: down });
    }
  }

  /**
   * Starts the ramp of `key` towards `target` at time `now` (s); unknown keys are ignored.
   * @param {string} key
   * @param {number} target
   * @param {number} now
   */
  setTarget(key, target, now) {
    const record = this.records.get(key);
    if (!record || record.target === target) return;
    record.start = record.current;
    record.startTime = now;
    record.target = target;
  }

  /**
   * Eases every key to time `now` (s).
   * @param {number} now
   */
  update(now) {
    for (const record of this.records.values()) {
      if (record.target === 0 && record.current === 0) continue;
      if (Math.abs(record.current - record.target) > SETTLED) {
        const falling = record.downDuration !== null && record.target < record.start;
        const duration = falling ? record.downDuration : record.duration;
        const p = Math.min(1, (now - record.startTime) / duration);
        record.current = record.start + (record.target - record.start) * easeInOutCubic(Math.max(0, p));
        if (record.target === 0 && record.current < SNAP_TO_ZERO_BELOW) record.current = 0;
      } else {
        record.current = record.target;
      }
    }
  }

  /**
   * @param {string} key
   * @returns {number} 0 for an unknown key
   */
  getCurrent(key) {
    return this.records.get(key)?.current ?? 0;
  }

  /**
   * @param {string} key
   * @returns {number} 0 for an unknown key
   */
  getTarget(key) {
    return this.records.get(key)?.target ?? 0;
  }

  /**
   * Whether any key is above zero or heading there.
   * @returns {boolean}
   */
  hasAnyActive() {
    for (const record of this.records.values()) {
      if (record.current > SETTLED || record.target > SETTLED) return true;
    }
    return false;
  }
}
