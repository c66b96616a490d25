// Colours of the lit module drops. The lights that do not depend on the particle are parsed
// once per frame into a light frame; the per-particle rules then only do arithmetic.
import { MODULE_COUNT } from './constants.js';

const BLEND_HALF_WIDTH = 20; // px either side of a module centre where its two halves blend
const STRIP_HALF_WIDTH = 40; // px either side of module 4's centre lit by the strips
const DOVE_REACH = 100;
const BACK_ROW_FULL_HEIGHT = 350; // the top of ring 5 at level 5
const CENTRE_MODULE = 3; // module 4

/**
 * @typedef {{
 *   centers: Float64Array, doveCenters: Float64Array, modules: Uint8Array, strips: Uint8Array, stripOn: boolean[],
 *   doves: Uint8Array, doveOn: boolean[], anyDoveOn: boolean, backRow: Uint8Array, backRowOn: boolean,
 *   surfaceHeight: number,
 * }} LightFrame
 */

/**
 * Red, green, blue integers of a "#RRGGBB" text written into out at offset; missing gives black.
 * @param {unknown} colour
 * @param {Uint8Array} out
 * @param {number} [offset]
 */
export function parseColour(colour, out, offset = 0) {
  const value = typeof colour === 'string' ? Number.parseInt(colour.slice(1, 7), 16) : NaN;
  const rgb = Number.isNaN(value) ? 0 : value;
  out[offset] = (rgb >> 16) & 255;
  out[offset + 1] = (rgb >> 8) & 255;
  out[offset + 2] = rgb & 255;
}

function isDark(rgb, offset) {
  return rgb[offset] === 0 && rgb[offset + 1] === 0 && rgb[offset + 2] === 0;
}

/**
 * The light frame: the lights of one drawn frame as numbers, filled by fillLightFrame.
 * @returns {LightFrame}
 */
export function createLightFrame() {
  return {
    centers: new Float64Array(MODULE_COUNT),
    doveCenters: new Float64Array(2),
    modules: new Uint8Array(MODULE_COUNT * 6), // per module: left r, g, b, right r, g, b
    strips: new Uint8Array(6), // left strip r, g, b, right strip r, g, b
    stripOn: [false, false],
    doves: new Uint8Array(6),
    doveOn: [false, false],
    anyDoveOn: false,
    backRow: new Uint8Array(3),
    backRowOn: false,
    surfaceHeight: 450,
  };
}

/**
 * Fills the light frame from the light controls, the back-row colour and the geometry.
 * @param {LightFrame} frame
 * @param {import('./controls.js').ControlSet} controls
 * @param {{ backRow: string }} lighting
 * @param {import('./geometry.js').Geometry} geometry
 * @returns {LightFrame} the frame
 */
export function fillLightFrame(frame, controls, lighting, geometry) {
  frame.centers.set(geometry.centers);
  frame.doveCenters.set(geometry.doveCenters);
  frame.surfaceHeight = geometry.height;
  for (let g = 0; g < MODULE_COUNT; g++) {
    parseColour(controls.get(`m${g + 1}L`), frame.modules, g * 6);
    parseColour(controls.get(`m${g + 1}R`), frame.modules, g * 6 + 3);
  }
  parseColour(controls.get('spoutHelixLeft'), frame.strips, 0);
  parseColour(controls.get('spoutHelixRight'), frame.strips, 3);
  parseColour(controls.get('doveLeft'), frame.doves, 0);
  parseColour(controls.get('doveRight'), frame.doves, 3);
  parseColour(lighting.backRow, frame.backRow, 0);
  for (let side = 0; side < 2; side++) {
    frame.stripOn[side] = !isDark(frame.strips, side * 3);
    frame.doveOn[side] = !isDark(frame.doves, side * 3);
  }
  frame.anyDoveOn = frame.doveOn[0] || frame.doveOn[1];
  frame.backRowOn = !isDark(frame.backRow, 0);
  return frame;
}

// Light of module `moduleIndex` at x: the halves blend within 20 px of the centre.
function moduleLight(frame, moduleIndex, x, out) {
  const c = frame.centers[moduleIndex];
  const m = frame.modules;
  const o = moduleIndex * 6;
  if (Math.abs(x - c) < BLEND_HALF_WIDTH) {
    const b = (x - c + BLEND_HALF_WIDTH) / (2 * BLEND_HALF_WIDTH);
    out[0] = Math.round(m[o] * (1 - b) + m[o + 3] * b);
    out[1] = Math.round(m[o + 1] * (1 - b) + m[o + 4] * b);
    out[2] = Math.round(m[o + 2] * (1 - b) + m[o + 5] * b);
  } else {
    const h = x < c ? o : o + 3;
    out[0] = m[h];
    out[1] = m[h + 1];
    out[2] = m[h + 2];
  }
}

/**
 * Light of the nearest module at x; on equal distance the module further left wins.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {Uint8Array} out red, green, blue
 */
export function moduleLightAt(frame, x, out) {
  let nearest = 0;
  let best = Infinity;
  for (let g = 0; g < MODULE_COUNT; g++) {
    const distance = Math.abs(x - frame.centers[g]);
    if (distance < best) {
      best = distance;
      nearest = g;
    }
  }
  moduleLight(frame, nearest, x, out);
}

function copyFrom(source, offset, out) {
  out[0] = source[offset];
  out[1] = source[offset + 1];
  out[2] = source[offset + 2];
}

/**
 * Colour of a ring, sweep or candelabra drop at (x, y): the centre strips (else the module
 * light), then the dove lights, then the back-row wash.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out red, green, blue
 */
export function moduleDropColour(frame, x, y, out) {
  const c4 = frame.centers[CENTRE_MODULE];
  if (frame.stripOn[0] && x >= c4 - STRIP_HALF_WIDTH && x < c4) copyFrom(frame.strips, 0, out);
  else if (frame.stripOn[1] && x >= c4 && x <= c4 + STRIP_HALF_WIDTH) copyFrom(frame.strips, 3, out);
  else moduleLightAt(frame, x, out);
  if (frame.anyDoveOn) doveOverlay(frame, x, out);
  if (frame.backRowOn) backRowWash(frame, y, out);
}

function doveOverlay(frame, x, out) {
  for (let unit = 0; unit < 2; unit++) {
    if (!frame.doveOn[unit] || Math.abs(x - frame.doveCenters[unit]) > DOVE_REACH) continue;
    const d = frame.doves;
    for (let ch = 0; ch < 3; ch++) out[ch] = Math.round(0.25 * out[ch] + 0.75 * d[unit * 3 + ch]);
    return;
  }
}

// Water low down is lit 25 % by the back row, water 350 px up and higher fully.
function backRowWash(frame, y, out) {
  const n = Math.min(1, (frame.surfaceHeight - y) / BACK_ROW_FULL_HEIGHT);
  const intensity = 0.25 + 0.75 * n;
  const back = frame.backRow;
  for (let ch = 0; ch < 3; ch++) out[ch] = Math.min(255, Math.round(out[ch] * (1 - intensity) + back[ch] * intensity));
}

/**
 * Lit water leans a little to blue.
 * @param {Uint8Array} out red, green, blue, changed in place
 */
export function tintWater(out) {
  const r = out[0];
  const g = out[1];
  const b = out[2];
  out[0] = Math.round(0.7 * r + 0.3 * Math.max(0, r - 20));
  out[1] = Math.round(0.7 * g + 0.3 * Math.max(0, g - 10));
  out[2] = Math.round(0.7 * b + 0.3 * Math.min(255, b + 30));
}
