// How each drawing layer styles its particles: the colour, opacity and width steps of the
// batched layers, the depth shift of the doves and the look of the module drops, whose
// opacity and width grow with speed (and, under the back-row light, with height) and whose
// streak trails behind them along their motion.

export const COLOUR_STEP = 5;
const MAX_STREAK = 8;
const SPEED_PER_STREAK_PX = 100;
const DEPTH_SHIFT_PER_PX = 8 / 50; // a dove particle 50 px in front is drawn 8 px to the side

export const LAYER_STYLES = Object.freeze({
  peacock: Object.freeze({ opacityBias: 0.7, opacitySteps: 20 }),
  curtain: Object.freeze({ width: 3.0, opacity: 0.8 }),
  doves: Object.freeze({ opacityBias: 0.8, opacitySteps: 100 }),
  bazookas: Object.freeze({ opacityBias: 0.95, opacitySteps: 100 }),
  helix: Object.freeze({ opacityBias: 0.9, opacitySteps: 20 }),
  spout: Object.freeze({ opacityBias: 0.9, opacitySteps: 20, width: 4.0 }),
});

/**
 * A channel at the nearest multiple of 5.
 * @param {number} channel
 * @returns {number}
 */
export function quantiseChannel(channel) {
  return Math.round(channel / COLOUR_STEP) * COLOUR_STEP;
}

/**
 * Drawing opacity of a particle: its opacity times the layer's bias, in the layer's steps.
 * @param {number} opacity
 * @param {number} bias
 * @param {number} steps per unit (20 gives steps of 0.05)
 * @returns {number}
 */
export function steppedOpacity(opacity, bias, steps) {
  return Math.round(opacity * bias * steps) / steps;
}

/**
 * A line width in steps of 0.5 px.
 * @param {number} width
 * @returns {number}
 */
export function halfStepWidth(width) {
  return Math.round(width * 2) / 2;
}

/**
 * Where a dove particle at x and depth z is drawn.
 * @param {number} x
 * @param {number} z
 * @returns {number}
 */
export function depthShiftedX(x, z) {
  return x + z * DEPTH_SHIFT_PER_PX;
}

/**
 * Length of a module drop's streak: 1 px at rest, 8 px from 800 px/s.
 * @param {number} speed px/s
 * @returns {number} px
 */
export function streakLength(speed) {
  return Math.min(MAX_STREAK, Math.max(1, speed / SPEED_PER_STREAK_PX));
}

/**
 * Opacity of a module drop (at most 1): under the back-row light it grows with height and
 * speed, otherwise with speed only.
 * @param {number} speed px/s
 * @param {number} height px above its water line
 * @param {boolean} backRowOn
 * @returns {number}
 */
export function moduleDropOpacity(speed, height, backRowOn) {
  const sf = Math.min(1, speed / 500);
  if (!backRowOn) return Math.min(1, 0.85 + 0.15 * sf);
  const hf = Math.min(1, Math.max(0, height) / 200);
  return Math.min(1, 0.6 + 0.2 * hf + 0.3 * sf);
}

/**
 * Width of a module drop: the stroke width grown with speed (and with height under the back
 * row), times k, the particle size factor and multiplier.
 * @param {number} speed px/s
 * @param {number} height px above its water line
 * @param {boolean} backRowOn
 * @param {number} stroke the effective stroke width
 * @param {number} k
 * @returns {number}
 */
export function moduleDropWidth(speed, height, backRowOn, stroke, k) {
  const sf = Math.min(1, speed / 500);
  const grown = stroke * (0.8 + 0.4 * sf) * k;
  if (!backRowOn) return grown;
  const hf = Math.min(1, Math.max(0, height) / 200);
  return grown * (0.9 + 0.2 * hf);
}
