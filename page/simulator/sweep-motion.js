// Swing of the two sweep jets of every module: a sine of the commanded tempo and amplitude
// that keeps its position when the tempo changes, and an eased return to upright.
import { clamp } from './formulas.js';

export const SWEEP_PERIODS = Object.freeze({
  Stop: Infinity,
  Largo: 6.0,
  Adagio: 4.5,
  Andante: 3.0,
  Moderato: 2.0,
  Allegretto: 1.5,
  Allegro: 1.0,
  Presto: 0.5,
});
const DEFAULT_PERIOD = 2.0;
const AMPLITUDES_DEG = Object.freeze({ short: 10, long: 20 });
const RETURN_DURATION = 1.0;
const CENTRED = 0.01; // rad

/**
 * @typedef {{
 *   isRight: boolean, angle: number, targetAngle: number, returning: boolean, returnStartAngle: number,
 *   returnStartTime: number, returnDuration: number, phaseOffset: number, lastTempo: number,
 *   lastDirection: string | null,
 * }} Sweep
 */

/**
 * The swing period of a tempo name in s (Infinity for Stop); an unknown name gives 2 s.
 * @param {string} tempo
 * @returns {number}
 */
export function sweepPeriod(tempo) {
  return Object.hasOwn(SWEEP_PERIODS, tempo) ? SWEEP_PERIODS[tempo] : DEFAULT_PERIOD;
}

/**
 * The swing amplitude in rad of a mode: off, short or long.
 * @param {string} mode
 * @returns {number}
 */
export function sweepAmplitude(mode) {
  return ((AMPLITUDES_DEG[mode] ?? 0) * Math.PI) / 180;
}

/**
 * A sweep jet at rest, upright.
 * @param {boolean} isRight
 * @returns {Sweep}
 */
export function createSweep(isRight) {
  return {
    isRight,
    angle: 0, // rad, positive leans right
    targetAngle: 0,
    returning: false,
    returnStartAngle: 0,
    returnStartTime: 0,
    returnDuration: RETURN_DURATION,
    phaseOffset: 0,
    lastTempo: Infinity,
    lastDirection: null,
  };
}

/**
 * Advances one sweep to frame time t (s) for the commanded tempo, mode and direction.
 * @param {Sweep} sweep
 * @param {{ tempo: string, mode: string, direction: string }} motion
 * @param {number} t
 */
export function updateSweepAngle(sweep, { tempo, mode, direction }, t) {
  if (sweep.returning) {
    const p = Math.min(1, (t - sweep.returnStartTime) / sweep.returnDuration);
    sweep.angle = sweep.returnStartAngle * (1 - p) ** 3;
    if (p >= 1) {
      sweep.returning = false;
      sweep.angle = 0;
    }
    return;
  }
  const period = sweepPeriod(tempo);
  const amplitude = sweepAmplitude(mode);
  if (period === Infinity) {
    sweep.lastTempo = Infinity;
    sweep.angle = 0;
    return;
  }
  const sign = sweep.isRight && direction === 'opposing' ? -1 : 1;
  const cycles = (2 * Math.PI * t) / period;
  if (period !== sweep.lastTempo) {
    // Pick the phase that puts the swing where the jet already points, so a new tempo
    // continues the motion instead of jumping.
    sweep.phaseOffset = Math.abs(sweep.angle) > CENTRED && amplitude > 0
      ? sign * Math.asin(clamp(sweep.angle / amplitude, -1, 1)) - cycles
      : 0;
    sweep.lastTempo = period;
  }
  sweep.angle = amplitude * Math.sin(sign * (cycles + sweep.phaseOffset));
}

/**
 * Puts the sweep upright at once.
 * @param {Sweep} sweep
 */
export function centreSweep(sweep) {
  sweep.angle = 0;
  sweep.phaseOffset = 0;
  sweep.returning = false;
}

/**
 * Starts the eased return to upright at time `now` (s).
 * @param {Sweep} sweep
 * @param {number} now
 */
export function startReturnHome(sweep, now) {
  sweep.returning = true;
  sweep.returnStartAngle = sweep.angle;
  sweep.returnStartTime = now;
  sweep.targetAngle = 0;
  sweep.phaseOffset = 0;
  sweep.lastTempo = Infinity;
}

/** @param {Sweep} sweep */
export function cancelReturnHome(sweep) {
  sweep.returning = false;
}
