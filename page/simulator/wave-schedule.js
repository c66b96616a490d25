// How one action of a wave request becomes a per-valve schedule, and the height each
// scheduled valve commands at a moment of the run. Pure: no clock, no pool, no page.
import { VALVE_GROUPS, normaliseDirection, normaliseGroupName, valvesOfModules } from './wave-valves.js';

export const PEAK_HEIGHT = 240; // px, the most a valve in a running pattern commands
export const IDLE_HEIGHT = 250; // px, a valve simply on while no pattern runs

export const ACTION = Object.freeze({
  WAVE: 'wave',
  HOLD: 'wave-hold',
  REMOVE: 'wave-remove',
  SINGULAR: 'singular',
  ALL_ON: 'all-on',
  ALL_OFF: 'all-off',
});

// Types whose valves keep their height after the cycle is over.
/** @type {Set<string>} */
const OUTLASTS_CYCLE = new Set([ACTION.REMOVE, ACTION.HOLD, ACTION.ALL_ON]);
const RTL_ORDER_WORDS = new Set(['rtl', 'reverse', 'descending', 'right-to-left', 'right to left']);
const RTL_FLAGS = ['rtl', 'isRTL', 'reverse'];

/**
 * @typedef {{ modules?: unknown, group?: unknown, direction?: unknown, action?: unknown, pulsate?: unknown,
 *   [hint: string]: unknown }} WaveAction
 * @typedef {{ valves: number[], timing: number[], stepCount: number }} ActionSchedule the valves an action
 *   runs, the timing index of each, and the number of steps
 * @typedef {{ timingIndex: number, direction: string, actionType: string, bothDirections: boolean,
 *   stepBetween: number, maxTimingIndex: number, actionNumber: number, pulsate: number }} ValveConfig
 */

const isRecord = (value) => value !== null && typeof value === 'object';
const present = (value) => value !== null && value !== undefined && value !== '';

/**
 * The type of an action: its `action`, "wave" when missing.
 * @param {WaveAction | null | undefined} action
 * @returns {string}
 */
export function actionTypeOf(action) {
  const type = isRecord(action) ? action.action : null;
  return typeof type === 'string' && type !== '' ? type : ACTION.WAVE;
}

/**
 * The direction an action runs in — ltr, rtl, both or none (or an unknown word, which runs
 * like ltr) — from its own fields, with the request's data as fallback.
 * @param {WaveAction | null | undefined} action
 * @param {Record<string, unknown> | null | undefined} data
 * @returns {string}
 */
export function inferDirection(action, data) {
  const own = isRecord(action) ? action : {};
  const request = isRecord(data) ? data : {};
  let direction = normaliseDirection(present(own.direction) ? own.direction : present(request.direction) ? request.direction : 'ltr');
  const both = typeof own.bothDirections === 'boolean' ? own.bothDirections : request.bothDirections;
  if (both === true) direction = 'both';
  if (direction !== 'both' && direction !== 'none') {
    const flagged = RTL_FLAGS.some((flag) => own[flag] === true || request[flag] === true);
    const ownWords = [own.order, own.dir, own.directionMode].filter(present);
    const words = ownWords.length > 0 ? ownWords : [request.order].filter(present);
    const ordered = words.some((word) => RTL_ORDER_WORDS.has(String(word).trim().toLowerCase()));
    if (flagged || ordered) direction = 'rtl';
  }
  if (actionTypeOf(action) === ACTION.ALL_ON || direction === 'none') return 'none';
  return direction;
}

// Listed modules (or a group of whole modules) run side by side: each valve's index is its
// place within its module, and the steps are those of the largest module.
function parallel(moduleLists) {
  const valves = [];
  const timing = [];
  let stepCount = 0;
  for (const list of moduleLists) {
    list.forEach((valve, position) => {
      valves.push(valve);
      timing.push(position);
    });
    stepCount = Math.max(stepCount, list.length);
  }
  return { valves, timing, stepCount };
}

function sequential(valves) {
  const sorted = [...valves].sort((a, b) => a - b);
  return { valves: sorted, timing: sorted.map((_, k) => k), stepCount: sorted.length };
}

function allAtOnce(valves) {
  return { valves: [...valves], timing: valves.map(() => 0), stepCount: 1 };
}

const ALL_VALVES = VALVE_GROUPS.All.valves;

/**
 * The schedule of one action: by its module list, else by its group.
 * @param {WaveAction | null | undefined} action
 * @param {(message: string, ...details: any[]) => void} [warn]
 * @returns {ActionSchedule}
 */
export function scheduleAction(action, warn = () => {}) {
  const own = isRecord(action) ? action : {};
  const type = actionTypeOf(action);
  const moduleLists = valvesOfModules(Array.isArray(own.modules) ? own.modules : []);
  const group = own.group ?? null;
  if (moduleLists.length === 0 && group === null) return { valves: [], timing: [], stepCount: 0 };
  if (type === ACTION.ALL_OFF) return { valves: [], timing: [], stepCount: 1 };
  if (moduleLists.length > 0) {
    return type === ACTION.ALL_ON ? allAtOnce(moduleLists.flat()) : parallel(moduleLists);
  }
  const canonical = normaliseGroupName(group);
  if (type === ACTION.ALL_ON) {
    if (canonical === null) warn('🌊 Unrecognized ALL-ON group selection:', group);
    return allAtOnce(canonical === null ? ALL_VALVES : VALVE_GROUPS[canonical].valves);
  }
  if (canonical === null) {
    warn('🌊 Unrecognized group selection:', group);
    return sequential(ALL_VALVES);
  }
  const { valves, modules } = VALVE_GROUPS[canonical];
  return modules ? parallel(valvesOfModules(modules)) : sequential(valves);
}

/**
 * The valves an all-off request switches off for one action: its modules' valves, else its
 * recognised group's valves; an unrecognised group adds none.
 * @param {WaveAction | null | undefined} action
 * @param {(message: string, ...details: any[]) => void} [warn]
 * @returns {number[]}
 */
export function allOffValves(action, warn = () => {}) {
  const own = isRecord(action) ? action : {};
  const moduleLists = valvesOfModules(Array.isArray(own.modules) ? own.modules : []);
  if (moduleLists.length > 0) return moduleLists.flat();
  const group = own.group ?? null;
  if (group === null) return [];
  const canonical = normaliseGroupName(group);
  if (canonical === null) {
    warn('🌊 Unrecognized group selection for ALL-OFF:', group);
    return [];
  }
  return [...VALVE_GROUPS[canonical].valves];
}

/**
 * The time between the starts of consecutive steps of an action. A wave too short for its
 * ramp and hold gets 0, so its valves start together instead of before the run.
 * @param {string} type
 * @param {number} stepCount
 * @param {number} duration s
 * @param {number} ramp s
 * @param {number} hold s
 * @returns {number} s
 */
export function actionStep(type, stepCount, duration, ramp, hold) {
  if (stepCount <= 1) return 0;
  if (type === ACTION.SINGULAR) return Math.max(0.01, duration / stepCount);
  return Math.max(0, (duration - ramp - hold) / (stepCount - 1));
}

/**
 * Cubic ease-out of x in 0–1.
 * @param {number} x
 * @returns {number}
 */
export function easeOut(x) {
  const rest = 1 - x;
  return 1 - rest * rest * rest;
}

// Progress of a ramp of r seconds u seconds after it started, eased; a ramp of 0 s is done at once.
function eased(u, r) {
  return r > 0 ? easeOut(Math.min(1, u / r)) : 1;
}

/**
 * Height of a valve of type `type` u seconds after its own start, with ramp r and hold h.
 * @param {string} type
 * @param {number} u
 * @param {number} r
 * @param {number} h
 * @returns {number} px
 */
export function heightSinceStart(type, u, r, h) {
  switch (type) {
    case ACTION.REMOVE:
      if (u < 0) return PEAK_HEIGHT;
      return u <= r ? PEAK_HEIGHT * (1 - eased(u, r)) : 0;
    case ACTION.HOLD:
      if (u < 0) return 0;
      return u <= r ? PEAK_HEIGHT * eased(u, r) : PEAK_HEIGHT;
    case ACTION.SINGULAR:
      if (u < 0) return 0;
      if (u <= r) return PEAK_HEIGHT * eased(u, r);
      return u <= 2 * r ? PEAK_HEIGHT * (1 - eased(u - r, r)) : 0;
    default:
      if (u < 0) return 0;
      if (u <= r) return PEAK_HEIGHT * eased(u, r);
      return u <= r + h ? PEAK_HEIGHT : 0;
  }
}

/**
 * Height commanded by a configured valve at run time t: the larger of its own start and, when
 * it runs from both ends, its mirror's start.
 * @param {ValveConfig} config
 * @param {number} t s since the run started
 * @param {number} ramp s
 * @param {number} hold s
 * @returns {number} px
 */
export function configuredHeight(config, t, ramp, hold) {
  const type = config.actionType;
  if (type === ACTION.ALL_ON) return t < 0 ? 0 : PEAK_HEIGHT * eased(t, ramp);
  const own = config.direction === 'rtl' ? config.maxTimingIndex - config.timingIndex : config.timingIndex;
  const step = config.stepBetween;
  const height = heightSinceStart(type, t - own * step, ramp, hold);
  if (!config.bothDirections) return height;
  return Math.max(height, heightSinceStart(type, t - (config.maxTimingIndex - own) * step, ramp, hold));
}

/**
 * Whether valves of this type keep their height after the cycle is over.
 * @param {string} type
 * @returns {boolean}
 */
export function outlastsCycle(type) {
  return OUTLASTS_CYCLE.has(type);
}

/**
 * Whether a pulsating valve is spraying at time t: only in the first half of each period.
 * @param {number} pulsate period in s; 0 (or near it) for steady
 * @param {number} t s
 * @returns {boolean}
 */
export function pulseIsOn(pulsate, t) {
  if (!(pulsate > 0.0001)) return true;
  const phase = (((t % pulsate) + pulsate) % pulsate) / pulsate;
  return phase < 0.5;
}
