// The fountain's CTL code tables. A command is a three-digit function code, a hyphen and a
// value: three decimal digits (more for timers of 1000 and above) or, for lights, six
// upper-case hexadecimal digits RRGGBB. Tables are keyed by row label or wave target.

/**
 * The entry of `table` under `key`, or undefined; keys come from files and cells, so only the
 * table's own entries count (never "toString" and the like).
 * @template T
 * @param {Readonly<Record<string, T>> | readonly T[]} table
 * @param {string} key
 * @returns {T | undefined}
 */
export function tableEntry(table, key) {
  return Object.hasOwn(table, key) ? table[key] : undefined;
}

/**
 * A value written with at least three digits: 19 → "019", 1300 → "1300".
 * @param {number | string} value
 * @returns {string}
 */
export function formatCommandValue(value) {
  return String(value).padStart(3, '0');
}

// A light that is off.
export const BLACK_HEX = '000000';

/**
 * The function code of a command (the number before its dash), or −1.
 * @param {unknown} command
 * @returns {number}
 */
export function functionCodeOf(command) {
  const text = String(command);
  const dash = text.indexOf('-');
  const code = dash < 0 ? NaN : Number(text.slice(0, dash));
  return Number.isInteger(code) ? code : -1;
}

// Wave function codes: the wave timer and pulsate timer (089, 090), the valve codes of the wave
// chart (modules 217–232, groups 249–255), and the whole band 217–255 that a running playback
// wave keeps from the fountain.
const WAVE_TIMER_FUNCTIONS = [89, 90];
const isWaveChartFunction = (code) => (code >= 217 && code <= 232) || (code >= 249 && code <= 255);
const isWaveBandFunction = (code) => code >= 217 && code <= 255;

/**
 * Commands left to the wave animation when a wave starts at a rendered column.
 * @param {string} command
 * @returns {boolean}
 */
export function isWaveAnimationCommand(command) {
  const code = functionCodeOf(command);
  return WAVE_TIMER_FUNCTIONS.includes(code) || isWaveChartFunction(code);
}

/**
 * Commands held back while a wave runs during playback or a wave preview.
 * @param {string} command
 * @returns {boolean}
 */
export function isHeldBackDuringWave(command) {
  const code = functionCodeOf(command);
  return WAVE_TIMER_FUNCTIONS.includes(code) || isWaveBandFunction(code);
}

export const RESET_COMMAND = '099-000';
export const ALL_VALVES_OFF_COMMAND = '255-000';
// A reset of the whole fountain; every reset also switches all wave valves off.
export const RESET_COMMANDS = Object.freeze([RESET_COMMAND, ALL_VALVES_OFF_COMMAND]);

// Water formations: [label, function code, off value]. Levels 1–5 are the five values that
// follow the off value.
/** @type {[string, string, number][]} */
const WATER_FORMATIONS = [
  ['Ring 1 -> A', '001', 16], ['Ring 1 -> B', '001', 32],
  ['Ring 3 -> A', '003', 16], ['Ring 3 -> B', '003', 32],
  ['Ring 4 -> A', '004', 16], ['Ring 4 -> B', '004', 32],
  ['Ring 5 -> A', '005', 16], ['Ring 5 -> B', '005', 32],
  ['Candelabra -> A', '008', 16], ['Candelabra -> B', '008', 32],
  ['Sweeps -> A', '006', 16], ['Sweeps -> B', '006', 32],
  ['Peacock', '010', 0], ['Helix', '011', 0], ['Spout', '007', 32],
  ['Doves', '013', 0], ['Bazookas', '007', 16], ['Curtain', '009', 16],
];

export const WATER_LEVEL_COUNT = 5;

// Row label → {off, levels}: the off command and the commands of levels 1–5 in order.
export const WATER_FWC_COMMANDS = Object.freeze(Object.fromEntries(WATER_FORMATIONS.map(([label, code, off]) => {
  const levels = Array.from({ length: WATER_LEVEL_COUNT }, (_, i) => `${code}-${formatCommandValue(off + 1 + i)}`);
  return [label, Object.freeze({ off: `${code}-${formatCommandValue(off)}`, levels: Object.freeze(levels) })];
})));

/**
 * The command of a water level 0–5 on a formation row; null for an unknown row or level.
 * @param {string} label
 * @param {number} level
 * @returns {string | null}
 */
export function waterLevelCommand(label, level) {
  const entry = tableEntry(WATER_FWC_COMMANDS, label);
  if (entry === undefined || !Number.isInteger(level)) return null;
  if (level === 0) return entry.off;
  return entry.levels[level - 1] ?? null;
}

const MODULE_NUMBERS = [1, 2, 3, 4, 5, 6, 7];
const PEACOCK_LIGHT_NUMBERS = [1, 2, 3, 4, 5, 6];

// Light outputs: [label, colour code, gradient timer code or null].
const LIGHT_OUTPUTS = [
  ...MODULE_NUMBERS.map((n) => [`Module ${n}`, 16 + n, 116 + n]),
  ...MODULE_NUMBERS.map((n) => [`Module ${n} - Left Side`, 300 + n, 400 + n]),
  ...MODULE_NUMBERS.map((n) => [`Module ${n} - Right Side`, 308 + n, 408 + n]),
  ['Peacock Lights', 27, 127],
  ...PEACOCK_LIGHT_NUMBERS.map((k) => [`Light ${k}`, 535 + k, null]),
  ['Spout/Helix Left', 542, 642], ['Spout/Helix Right', 543, 643],
  ['Dove Left', 544, 644], ['Dove Right', 545, 645],
  ['Back Row', 57, 157],
];

// Row label → three-digit colour code of its lighting commands ("017" for "Module 1").
export const LIGHTING_CODES = Object.freeze(Object.fromEntries(
  LIGHT_OUTPUTS.map(([label, code]) => [label, formatCommandValue(code)]),
));

// Row label → three-digit gradient timer code; rows without one are absent.
export const GRADIENT_TIMER_CODES = Object.freeze(Object.fromEntries(
  LIGHT_OUTPUTS.filter(([, , timer]) => timer !== null).map(([label, , timer]) => [label, formatCommandValue(timer)]),
));

/**
 * A lighting command: the row's colour code and six hexadecimal digits; null for a row
 * without a code.
 * @param {string} label
 * @param {string} hex RRGGBB
 * @returns {string | null}
 */
export function lightingCommand(label, hex) {
  const code = tableEntry(LIGHTING_CODES, label);
  return code === undefined ? null : `${code}-${hex}`;
}

// Sweep speed number (text "0"–"7" in the grid) → speed name.
export const SPEED_NAMES = Object.freeze(['Stop', 'Largo', 'Adagio', 'Andante', 'Moderato', 'Allegretto', 'Allegro', 'Presto']);

// Speed name → [short value, long value].
const SWEEP_VALUES = [
  ['Stop', 0, 0], ['Pause', 8, 8], ['Largo', 17, 18], ['Adagio', 33, 34], ['Andante', 49, 50],
  ['Moderato', 65, 66], ['Allegretto', 81, 82], ['Allegro', 97, 98], ['Presto', 113, 114],
];
const SWEEP_DIRECTION_CODES = { T: '033', O: '034' };

// Direction ("T" Together, "O" Opposed) → speed name → distance ("S", "L") → command.
export const SWEEPS_COMMANDS = Object.freeze(Object.fromEntries(
  Object.entries(SWEEP_DIRECTION_CODES).map(([direction, code]) => [direction, Object.freeze(Object.fromEntries(
    SWEEP_VALUES.map(([name, short, long]) => [name, Object.freeze({
      S: `${code}-${formatCommandValue(short)}`, L: `${code}-${formatCommandValue(long)}`,
    })]),
  ))]),
));

/**
 * The sweep command for the speed number, direction and distance in force. Speed 0 stops the
 * sweep whatever else is set; any other speed needs all three values. Null when there is none.
 * @param {string | number | null | undefined} speed
 * @param {string | undefined} direction "T" or "O"
 * @param {string | undefined} distance "S" or "L"
 * @returns {string | null}
 */
export function lookupSweepCommand(speed, direction, distance) {
  if (speed === undefined || speed === null) return null;
  const speedText = String(speed);
  if (speedText === '0') return SWEEPS_COMMANDS[direction === 'O' ? 'O' : 'T'].Stop.S;
  const name = tableEntry(SPEED_NAMES, speedText);
  const byName = tableEntry(SWEEPS_COMMANDS, direction);
  const byDistance = byName === undefined || name === undefined ? undefined : tableEntry(byName, name);
  return (byDistance === undefined ? undefined : tableEntry(byDistance, distance)) ?? null;
}

// Wave valve targets → function code.
export const WAVE_CHART = Object.freeze({
  modules: Object.freeze({ 1: '217', 2: '218', 3: '219', 4: '220', 5: '221', 6: '222', 7: '232' }),
  groups: Object.freeze({
    all: '255', 'all-a': '249', 'all-b': '250', left: '251', right: '252', odd: '253', even: '254',
  }),
});

export const WAVE_ALL_ON_VALUE = '001';
export const WAVE_ALL_OFF_VALUE = '000';
// A pulsating action's value is the table value plus this.
export const WAVE_PULSATE_OFFSET = 2;

// Action + "-" + direction → value (written with three digits).
export const WAVE_ACTION_VALUES = Object.freeze({
  'wave-ltr': 16, 'wave-rtl': 32, 'wave-both': 48,
  'wave-hold-ltr': 80, 'wave-hold-rtl': 96, 'wave-hold-both': 112,
  'wave-remove-ltr': 145, 'wave-remove-rtl': 161, 'wave-remove-both': 177,
  'singular-ltr': 272, 'singular-rtl': 288, 'singular-both': 304,
});

// Wave timer codes: the wave time and an action's pulsate interval, in hundredths of a second.
export const WAVE_TIMER_CODE = '090';
export const PULSATE_TIMER_CODE = '089';

// The wave valve module behind each water formation row that an "all off" wave can silence,
// with the row's side; rows not listed are never silenced.
export const WATER_ROW_VALVES = Object.freeze(Object.fromEntries([
  ['Ring 1', 1], ['Ring 3', 3], ['Ring 4', 4], ['Ring 5', 5], ['Sweeps', 6], ['Candelabra', 8],
].flatMap(([name, module]) => ['A', 'B'].map((side) => [`${name} -> ${side}`, Object.freeze({ module, side })]))));

const ALL_VALVE_MODULES = [1, 2, 3, 4, 5, 6, 7, 8];
const BOTH_SIDES = ['A', 'B'];

// Wave group → the valve modules and row sides it reaches.
export const WAVE_GROUP_TARGETS = Object.freeze(Object.fromEntries([
  ['all', ALL_VALVE_MODULES, BOTH_SIDES],
  ['all-a', ALL_VALVE_MODULES, ['A']],
  ['all-b', ALL_VALVE_MODULES, ['B']],
  ['odd', [1, 3, 5, 7], BOTH_SIDES],
  ['even', [2, 4, 6, 8], BOTH_SIDES],
  ['left', [1, 2, 3, 4], BOTH_SIDES],
  ['right', [5, 6, 7, 8], BOTH_SIDES],
].map(([group, modules, sides]) => [group, Object.freeze({ modules: Object.freeze(modules), sides: Object.freeze(sides) })])));
