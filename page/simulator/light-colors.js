// The colours water takes from the lights. The simulator draws no light sources: every
// particle takes the colour of the light it is in. Everything that does not depend on the
// particle is parsed once per frame into a light frame; the per-particle rules below then only
// do arithmetic, and the black checks skip the overlays of lights that are off.
import { MODULE_COUNT } from './constants.js';
import { isBlack } from './controls.js';
import { PEACOCK_FIXTURE_COUNT } from './lighting-records.js';

const BLEND_HALF_WIDTH = 20; // px either side of a module centre where its two halves blend
const STRIP_HALF_WIDTH = 40; // px either side of module 4's centre lit by the strips (module drops)
const STRIP_REACH = 44; // px either side of module 4's centre lit by the strips (helix and spout)
const STRIP_SPLIT = 9; // px left of module 4's centre where the left strip ends (helix and spout)
const DOVE_REACH = 100;
const BACK_ROW_FULL_HEIGHT = 350; // the top of ring 5 at level 5
const CENTRE_MODULE = 3; // module 4
const DOVE_MODULES = [1, 4]; // modules 2 and 5 light dove units 0 and 1
const BEAM_REACH = 700;
const BEAM_FALLOFF = 400;
const BEAM_SHARE = 0.4;
const GROUP_SHARE = 0.15;
const WHITE_ABOVE = 200;
const DEG = Math.PI / 180;

/**
 * @typedef {{
 *   centers: Float64Array, doveCenters: Float64Array, modules: Uint8Array, strips: Uint8Array, stripOn: boolean[],
 *   doves: Uint8Array, doveOn: boolean[], anyDoveOn: boolean, backRow: Uint8Array, backRowOn: boolean,
 *   surfaceHeight: number, peacockPlaced: boolean, group: Uint8Array, groupOn: boolean, fixtures: Uint8Array,
 *   fixtureOn: boolean[], anyFixtureOn: boolean, fixtureX: Float64Array, fixtureY: Float64Array,
 *   beamDirection: Float64Array, beamHalfAngle: number, allLightsOff: boolean,
 * }} LightFrame
 * @typedef {{ lighting: import('./lighting-records.js').PeacockLightingRecord,
 *   nozzles: import('./peacock.js').PeacockNozzle[] }} PeacockLights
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
    peacockPlaced: false,
    group: new Uint8Array(3),
    groupOn: false,
    fixtures: new Uint8Array(PEACOCK_FIXTURE_COUNT * 3),
    fixtureOn: new Array(PEACOCK_FIXTURE_COUNT).fill(false),
    anyFixtureOn: false,
    fixtureX: new Float64Array(PEACOCK_FIXTURE_COUNT),
    fixtureY: new Float64Array(PEACOCK_FIXTURE_COUNT),
    beamDirection: new Float64Array(PEACOCK_FIXTURE_COUNT), // rad, counter-clockwise from the right
    beamHalfAngle: 22.5 * DEG,
    allLightsOff: true,
  };
}

function fillPeacock(frame, controls, peacock) {
  frame.peacockPlaced = Boolean(peacock && peacock.nozzles.length > 0);
  parseColour(controls.get('peacockGroup'), frame.group, 0);
  frame.groupOn = !isDark(frame.group, 0);
  frame.anyFixtureOn = false;
  for (let f = 0; f < PEACOCK_FIXTURE_COUNT; f++) {
    parseColour(controls.get(`pf${f}`), frame.fixtures, f * 3);
    frame.fixtureOn[f] = !isDark(frame.fixtures, f * 3);
    frame.anyFixtureOn ||= frame.fixtureOn[f];
  }
  if (!frame.peacockPlaced) return;
  const { lighting, nozzles } = peacock;
  frame.beamHalfAngle = lighting.halfAngleDeg * DEG;
  for (let f = 0; f < PEACOCK_FIXTURE_COUNT; f++) {
    const nozzle = nozzles[lighting.nozzleIndices[f]];
    frame.fixtureX[f] = nozzle.x;
    frame.fixtureY[f] = nozzle.y;
    frame.beamDirection[f] = (nozzle.psiDeg + 90 + lighting.tilts[f]) * DEG;
  }
}

// The all-lights-off test: the peacock group, its six fixtures and all fourteen module
// halves black; strips, doves and the back row do not count.
function allLightsOff(controls) {
  if (!isBlack(controls.get('peacockGroup'))) return false;
  for (let f = 0; f < PEACOCK_FIXTURE_COUNT; f++) if (!isBlack(controls.get(`pf${f}`))) return false;
  for (let g = 1; g <= MODULE_COUNT; g++) {
    if (!isBlack(controls.get(`m${g}L`)) || !isBlack(controls.get(`m${g}R`))) return false;
  }
  return true;
}

/**
 * Fills the light frame from the light controls, the back-row colour, the geometry and, when
 * the peacock is placed, its fixtures.
 * @param {LightFrame} frame
 * @param {import('./controls.js').ControlSet} controls
 * @param {{ backRow: string }} lighting
 * @param {import('./geometry.js').Geometry} geometry
 * @param {PeacockLights | null} [peacock]
 * @returns {LightFrame} the frame
 */
export function fillLightFrame(frame, controls, lighting, geometry, peacock = null) {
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
  fillPeacock(frame, controls, peacock);
  frame.allLightsOff = allLightsOff(controls);
  return frame;
}

/**
 * Light of module `moduleIndex` (0–6) at x: its halves blend within 20 px of its centre.
 * @param {LightFrame} frame
 * @param {number} moduleIndex
 * @param {number} x
 * @param {Uint8Array} out red, green, blue
 */
export function moduleLight(frame, moduleIndex, x, out) {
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
  // The centres are evenly spaced: the nearest is found by arithmetic, a tie rounding down.
  const first = frame.centers[0];
  const spacing = frame.centers[1] - first;
  const nearest = x <= first || !(spacing > 0) ? 0 : Math.min(MODULE_COUNT - 1, Math.ceil((x - first) / spacing - 0.5));
  moduleLight(frame, nearest, x, out);
}

function copyFrom(source, offset, out) {
  out[0] = source[offset];
  out[1] = source[offset + 1];
  out[2] = source[offset + 2];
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

/**
 * Spout/helix lighting at x: the strips over module 4 (left strip left of c4 − 9, right strip
 * from there), else module 4's own light.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {Uint8Array} out
 */
export function spoutHelixLight(frame, x, out) {
  const c4 = frame.centers[CENTRE_MODULE];
  if (frame.stripOn[0] && x >= c4 - STRIP_REACH && x < c4 - STRIP_SPLIT) copyFrom(frame.strips, 0, out);
  else if (frame.stripOn[1] && x >= c4 - STRIP_SPLIT && x <= c4 + STRIP_REACH) copyFrom(frame.strips, 3, out);
  else moduleLight(frame, CENTRE_MODULE, x, out);
}

/**
 * Helix particles: spout/helix lighting.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {Uint8Array} out
 */
export function helixColour(frame, x, out) {
  spoutHelixLight(frame, x, out);
}

/**
 * Spout particles: spout/helix lighting, then the back-row wash.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out
 */
export function spoutColour(frame, x, y, out) {
  spoutHelixLight(frame, x, out);
  if (frame.backRowOn) backRowWash(frame, y, out);
}

/**
 * Curtain droplets: module light, then the back-row wash.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out
 */
export function curtainColour(frame, x, y, out) {
  moduleLightAt(frame, x, out);
  if (frame.backRowOn) backRowWash(frame, y, out);
}

/**
 * Dove particles of unit 0 (lit by module 2) or unit 1 (module 5), then the dove lights and
 * the back-row wash.
 * @param {LightFrame} frame
 * @param {number} unit
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out
 */
export function dovesColour(frame, unit, x, y, out) {
  moduleLight(frame, DOVE_MODULES[unit], x, out);
  if (frame.anyDoveOn) doveOverlay(frame, x, out);
  if (frame.backRowOn) backRowWash(frame, y, out);
}

/**
 * Bazooka particles: module light.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {Uint8Array} out
 */
export function bazookaColour(frame, x, out) {
  moduleLightAt(frame, x, out);
}

// Angle difference wrapped into −π … π.
function wrapAngle(angle) {
  let a = angle % (2 * Math.PI);
  if (a > Math.PI) a -= 2 * Math.PI;
  else if (a < -Math.PI) a += 2 * Math.PI;
  return a;
}

/**
 * Peacock lighting at (x, y): the module light first, the fixtures' beams added on top; with
 * every fixture black a group colour tints the water a little instead.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out
 */
export function peacockLight(frame, x, y, out) {
  moduleLightAt(frame, x, out);
  if (!frame.peacockPlaced) return;
  const moduleDark = out[0] === 0 && out[1] === 0 && out[2] === 0;
  if (!frame.anyFixtureOn) {
    if (!frame.groupOn) return;
    const g = frame.group;
    for (let ch = 0; ch < 3; ch++) out[ch] = moduleDark ? g[ch] : Math.round((1 - GROUP_SHARE) * out[ch] + GROUP_SHARE * g[ch]);
    return;
  }
  let red = 0;
  let green = 0;
  let blue = 0;
  let total = 0;
  const half = frame.beamHalfAngle;
  const fixtures = frame.fixtures;
  for (let f = 0; f < PEACOCK_FIXTURE_COUNT; f++) {
    if (!frame.fixtureOn[f]) continue;
    const dx = x - frame.fixtureX[f];
    const dy = y - frame.fixtureY[f];
    const distance = Math.sqrt(dx * dx + dy * dy);
    if (distance > BEAM_REACH) continue;
    const off = Math.abs(wrapAngle(Math.atan2(-dy, dx) - frame.beamDirection[f]));
    if (off > half) continue;
    const weight = (1 - off / half) / (1 + distance / BEAM_FALLOFF);
    red += fixtures[f * 3] * weight;
    green += fixtures[f * 3 + 1] * weight;
    blue += fixtures[f * 3 + 2] * weight;
    total += weight;
  }
  if (!(total > 0)) return;
  const inverse = 1 / total;
  if (moduleDark) {
    out[0] = Math.round(red * inverse);
    out[1] = Math.round(green * inverse);
    out[2] = Math.round(blue * inverse);
  } else {
    const share = BEAM_SHARE * inverse;
    out[0] = Math.min(255, Math.round(out[0] + share * red));
    out[1] = Math.min(255, Math.round(out[1] + share * green));
    out[2] = Math.min(255, Math.round(out[2] + share * blue));
  }
}

/**
 * Peacock particles: peacock lighting; near-white water while every light is off is black.
 * @param {LightFrame} frame
 * @param {number} x
 * @param {number} y
 * @param {Uint8Array} out
 */
export function peacockColour(frame, x, y, out) {
  peacockLight(frame, x, y, out);
  if (frame.allLightsOff && out[0] > WHITE_ABOVE && out[1] > WHITE_ABOVE && out[2] > WHITE_ABOVE) {
    out[0] = 0;
    out[1] = 0;
    out[2] = 0;
  }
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
