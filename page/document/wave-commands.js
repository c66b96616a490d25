// Wave valve commands of a wave configuration, and the water rows an "all off" wave silences.
import {
  WATER_FWC_COMMANDS, WATER_ROW_VALVES, WAVE_CHART, WAVE_ACTION_VALUES, WAVE_GROUP_TARGETS,
  WAVE_ALL_ON_VALUE, WAVE_ALL_OFF_VALUE, WAVE_PULSATE_OFFSET, WAVE_TIMER_CODE, PULSATE_TIMER_CODE,
  formatCommandValue, tableEntry,
} from './ctl-code-tables.js';
import { findRowByLabel } from './grid-rows.js';
import { parseWaveConfig } from './command-cache.js';
import { postToPage } from '../core/message-bus.js';

const NO_DIRECTION = 'none';
// A wave that travels ("wave") needs one extra second on its timer for the travel itself.
const TRAVEL_EXTRA_HUNDREDTHS = 100;

/**
 * A wave configuration and its two actions; `timer` and `pulsate` are in seconds.
 * @typedef {{
 *   action?: string, direction?: string, pulsate?: number | string, group?: string | null,
 *   individual?: (number | string)[],
 * }} WaveAction
 * @typedef {{ timer?: number | string, startCol?: number, action1?: WaveAction, action2?: WaveAction }} WaveConfig
 */

/**
 * Seconds → whole hundredths, halves rounded up. The product is first rounded to six decimals
 * so that binary fractions (0.285 × 100 = 28.499999…) round as written.
 * @param {number} seconds
 * @returns {number}
 */
export function secondsToHundredths(seconds) {
  return Math.floor(Math.round(seconds * 100 * 1e6) / 1e6 + 0.5);
}

// A missing action, or one without a chosen direction, has direction "none".
const directionOf = (action) => action?.direction ?? NO_DIRECTION;

function pulsateOf(action) {
  const pulsate = Number(action?.pulsate);
  return pulsate > 0 ? pulsate : 0;
}

const individualModules = (action) => (Array.isArray(action?.individual) ? action.individual : []);

// The value an action sends to each of its targets, or null when its key is unknown.
function actionValue(action) {
  if (action.action === 'all-on') return WAVE_ALL_ON_VALUE;
  if (action.action === 'all-off') return WAVE_ALL_OFF_VALUE;
  const direction = directionOf(action);
  const key = direction === NO_DIRECTION ? String(action.action) : `${action.action}-${direction}`;
  const value = tableEntry(WAVE_ACTION_VALUES, key);
  if (value === undefined) return null;
  return formatCommandValue(pulsateOf(action) > 0 ? value + WAVE_PULSATE_OFFSET : value);
}

// One command per known individual module, in list order, then one for a known group.
function targetCommands(action, config, col, commands) {
  const modules = individualModules(action);
  const group = action?.group;
  if (modules.length === 0 && !group) return;
  // "All off" switches the valves once, at the first column of its range.
  if (action.action === 'all-off' && !(Number.isInteger(config.startCol) && config.startCol === col)) return;
  const value = actionValue(action);
  if (value === null) return;
  for (const module of modules) {
    const code = tableEntry(WAVE_CHART.modules, String(module));
    if (code !== undefined) commands.push(`${code}-${value}`);
  }
  if (group) {
    const code = tableEntry(WAVE_CHART.groups, group);
    if (code !== undefined) commands.push(`${code}-${value}`);
  }
}

const debugAction = (action) => ({
  action: action?.action ?? null, direction: action?.direction ?? null, pulsate: action?.pulsate ?? 0,
});

/**
 * The commands a wave configuration (record, or its JSON text) emits at column `col`:
 * wave timer, pulsate timers, then each action's target commands. Posts "wave_debug".
 * @param {WaveConfig | string} waveConfig
 * @param {number} col
 * @returns {string[]}
 */
export function generateWaveCommands(waveConfig, col) {
  const config = typeof waveConfig === 'string' ? parseWaveConfig(waveConfig) : waveConfig;
  if (config === null || typeof config !== 'object') {
    console.error(`❌ Wave configuration at column ${col} is not valid; its wave commands are skipped`);
    return [];
  }
  const actions = [config.action1, config.action2];
  const commands = [];
  const timer = Number(config.timer);
  const emitted090 = timer > 0 && actions.some((action) => directionOf(action) !== NO_DIRECTION);
  if (emitted090) {
    const travels = actions.some((action) => action?.action === 'wave');
    const hundredths = secondsToHundredths(timer) + (travels ? TRAVEL_EXTRA_HUNDREDTHS : 0);
    commands.push(`${WAVE_TIMER_CODE}-${formatCommandValue(hundredths)}`);
  }
  for (const action of actions) {
    const pulsate = pulsateOf(action);
    if (pulsate > 0) commands.push(`${PULSATE_TIMER_CODE}-${formatCommandValue(secondsToHundredths(pulsate))}`);
  }
  for (const action of actions) targetCommands(action, config, col, commands);
  postToPage({
    type: 'wave_debug',
    source: 'TQ5',
    target: 'parent',
    data: {
      colIndex: col, timer: config.timer, emitted090,
      action1: debugAction(config.action1), action2: debugAction(config.action2),
    },
  });
  return commands;
}

// Water formation rows that can be silenced: [row index, valve module, side].
const VALVE_ROWS = Object.keys(WATER_FWC_COMMANDS)
  .filter((label) => tableEntry(WATER_ROW_VALVES, label) !== undefined)
  .map((label) => [findRowByLabel(label), WATER_ROW_VALVES[label].module, WATER_ROW_VALVES[label].side]);

export const NOTHING_SILENCED = Object.freeze(new Set());
const silencedByConfig = new WeakMap();

function targetsValve(action, module, side) {
  if (individualModules(action).some((chosen) => String(chosen) === String(module))) return true;
  const group = typeof action.group === 'string' ? tableEntry(WAVE_GROUP_TARGETS, action.group) : undefined;
  return group !== undefined && group.modules.includes(module) && group.sides.includes(side);
}

/**
 * Row indices of the water formation rows whose level commands the wave silences while it
 * runs: the valves targeted by its first "all off" action (action 1 before action 2).
 * @param {WaveConfig | null} config
 * @returns {ReadonlySet<number>}
 */
export function silencedWaterRows(config) {
  if (config === null || typeof config !== 'object') return NOTHING_SILENCED;
  const known = silencedByConfig.get(config);
  if (known !== undefined) return known;
  const allOff = [config.action1, config.action2].find((action) => action?.action === 'all-off');
  const silenced = allOff === undefined ? NOTHING_SILENCED
    : new Set(VALVE_ROWS.filter(([, module, side]) => targetsValve(allOff, module, side)).map(([row]) => row));
  silencedByConfig.set(config, silenced);
  return silenced;
}
