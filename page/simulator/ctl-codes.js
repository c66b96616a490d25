// CTL codes understood by the simulator: the level rows of the water formations, the sweep
// motion values, and the integer ranges by which a command is classified before any lookup.
import { SWEEP_TEMPOS } from './controls.js';

function pad3(number) {
  return String(number).padStart(3, '0');
}

// [control, function code, value of "off"]; levels 1–5 follow the off value consecutively.
/** @type {[string, number, number][]} */
const LEVEL_ROWS = [
  ['r1o', 1, 16], ['r1e', 1, 32],
  ['r3o', 3, 16], ['r3e', 3, 32],
  ['r4o', 4, 16], ['r4e', 4, 32],
  ['r5o', 5, 16], ['r5e', 5, 32],
  ['candOdd', 8, 16], ['candEven', 8, 32],
  ['swOdd', 6, 16], ['swEven', 6, 32],
  ['peacockHeight', 10, 0],
  ['helixHeight', 11, 0],
  ['spoutHeight', 7, 32],
  ['dovesHeight', 13, 0],
  ['bazHeight', 7, 16],
  ['curtainDuration', 15, 0],
];

export const CTL_CODES = Object.freeze(LEVEL_ROWS.map(([controlId, fn, off]) => Object.freeze({
  controlId,
  off: `${pad3(fn)}-${pad3(off)}`,
  levels: Object.freeze([1, 2, 3, 4, 5].map((level) => `${pad3(fn)}-${pad3(off + level)}`)),
})));

// The eighteen water controls that a reset sets to 0.
export const WATER_RESET_CONTROLS = Object.freeze([
  'r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'candOdd', 'candEven', 'swOdd', 'swEven',
  'peacockHeight', 'helixHeight', 'spoutHeight', 'dovesHeight', 'bazHeight', 'curtainDuration',
]);

export const COMMAND_KIND = Object.freeze({
  WATER: 'water',
  SWEEP: 'sweep',
  WAVE: 'wave',
  RESET: 'reset',
  MODULE_LIGHT: 'moduleLight',
  PEACOCK_FIXTURE: 'peacockFixture',
  VALVE: 'valve',
});

// Function code ranges, inclusive. Wave timer and wave codes reach the simulator as wave
// messages instead, so they are recognised here only to be passed over.
/** @type {[number, number, string][]} */
const COMMAND_RANGES = [
  [1, 20, COMMAND_KIND.WATER],
  [33, 34, COMMAND_KIND.SWEEP],
  [89, 90, COMMAND_KIND.WAVE],
  [217, 232, COMMAND_KIND.WAVE],
  [249, 255, COMMAND_KIND.WAVE],
  [301, 315, COMMAND_KIND.MODULE_LIGHT],
  [536, 541, COMMAND_KIND.PEACOCK_FIXTURE],
  [700, 749, COMMAND_KIND.VALVE],
];
const RESET_CODE = 99;
const RESET_VALUE = '000';
export const FIRST_VALVE_CODE = 700;

/**
 * Splits "FFF-VVV" into its integer code and value text; null when the code is not a number.
 * @param {unknown} text
 * @returns {{ code: number, value: string, text: string } | null}
 */
export function parseCommand(text) {
  if (typeof text !== 'string') return null;
  const [code, value = ''] = text.split('-');
  if (!/^\d+$/.test(code)) return null;
  return { code: Number(code), value, text };
}

/**
 * The COMMAND_KIND of a parsed command; null for a code the simulator does not know.
 * @param {{ code: number, value: string }} command
 * @returns {string | null}
 */
export function classifyCommand({ code, value }) {
  if (code === RESET_CODE) return value === RESET_VALUE ? COMMAND_KIND.RESET : null;
  for (const [low, high, kind] of COMMAND_RANGES) {
    if (code >= low && code <= high) return kind;
  }
  return null;
}

/**
 * Light control of a module light code: 301–307 left halves, 309–315 right halves.
 * @param {number} code
 * @returns {string | null}
 */
export function moduleLightControl(code) {
  if (code >= 301 && code <= 307) return `m${code - 300}L`;
  if (code >= 309 && code <= 315) return `m${code - 308}R`;
  return null;
}

/**
 * Light control of a peacock fixture code, 536–541.
 * @param {number} code
 * @returns {string}
 */
export function peacockFixtureControl(code) {
  return `pf${code - 536}`;
}

/**
 * Sweep motion value → speed and distance: 000 stop and off, 008 stop and short, otherwise
 * 16 · speed index + 1 (short) or + 2 (long). Null for any other value.
 * @param {number} value
 * @returns {{ tempo: string, mode: string } | null}
 */
export function decodeSweepValue(value) {
  if (value === 0) return { tempo: 'Stop', mode: 'off' };
  if (value === 8) return { tempo: 'Stop', mode: 'short' };
  const speed = Math.floor(value / 16);
  const distance = value % 16;
  if (speed < 1 || speed > 7 || (distance !== 1 && distance !== 2)) return null;
  return { tempo: SWEEP_TEMPOS[speed], mode: distance === 1 ? 'short' : 'long' };
}

export const SWEEP_DIRECTION_BY_PREFIX = Object.freeze({ '033': 'together', '034': 'opposing' });
