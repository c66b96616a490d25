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

export function easeInOutCubic(p) {
  return p < 0.5 ? 4 * p * p * p : 1 - (2 - 2 * p) ** 3 / 2;
}

export class WaterTransitions {
  constructor(durations = TRANSITION_DURATIONS) {
    this.records = new Map();
    for (const [key, duration] of Object.entries(durations)) {
      const up = typeof duration === 'number' ? duration : duration.up;
      const down = typeof duration === 'number' ? null : duration.down;
      this.records.set(key, { current: 0, target: 0, start: 0, startTime: 0, duration: up, downDuration: down });
    }
  }

  setTarget(key, target, now) {
    const record = this.records.get(key);
    if (!record || record.target === target) return;
    record.start = record.current;
    record.startTime = now;
    record.target = target;
  }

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

  getCurrent(key) {
    return this.records.get(key)?.current ?? 0;
  }

  getTarget(key) {
    return this.records.get(key)?.target ?? 0;
  }

  hasAnyActive() {
    for (const record of this.records.values()) {
      if (record.current > SETTLED || record.target > SETTLED) return true;
    }
    return false;
  }
}
