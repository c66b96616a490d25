// The wave configuration record and the rules of the "Wave Builder" dialog, as pure state
// transitions: the dialog view only shows a state and hands button presses and slider moves
// to the functions here. Also the one rule that turns a wave time into a number of columns,
// shared by marking a range and by everything that recreates one (paste, move).
import { COLS_PER_SEC } from './grid-constants.js';
import { tenthsOf } from './time-text.js';

/**
 * One action of a wave as the dialog edits it and the configuration stores it.
 * @typedef {{ individual: string[], group: string | null, direction: string | null, action: string | null,
 *   pulsate: number }} WaveActionRecord
 * @typedef {{ action1: WaveActionRecord, action2: WaveActionRecord, timer: number, startCol: number }} WaveConfigRecord
 * The dialog's state: both actions, which one is shown (0 or 1), the selected cell count and
 * the three sliders (Fireworks and Adjustment Time in steps of 0.1 s, Extend Preview Audio in
 * whole seconds).
 * @typedef {{ actions: WaveActionRecord[], current: number, cellCount: number, fireworksSteps: number,
 *   adjustSteps: number, extendSeconds: number }} WaveDialogState
 */

export const WAVE_MODULES = Object.freeze(['1', '2', '3', '4', '5', '6', '7']);

// [value, label] in the order the dialog shows them.
export const WAVE_GROUPS = Object.freeze([
  ['all', 'All'], ['all-a', 'All (A)'], ['all-b', 'All (B)'], ['odd', 'Odd'], ['even', 'Even'], ['left', 'Left'],
  ['right', 'Right'],
]);
export const WAVE_DIRECTIONS = Object.freeze([
  ['none', 'None'], ['ltr', 'Left to Right'], ['rtl', 'Right to Left'], ['both', 'Both Directions'],
]);
export const WAVE_ACTIONS = Object.freeze([
  ['all-on', 'On'], ['all-off', 'Off'], ['wave', 'Wave'], ['wave-hold', 'Wave On'], ['wave-remove', 'Wave Off'],
  ['singular', 'Singular'],
]);

// Groups that cannot go together with a chosen group (in either action).
const WHOLE = ['all', 'all-a', 'all-b'];
const HALVES = ['left', 'right'];
const PARITY = ['odd', 'even'];
export const GROUP_EXCLUSIONS = Object.freeze({
  all: ['all-a', 'all-b', 'odd', 'even', 'left', 'right'],
  'all-a': [...PARITY, ...HALVES],
  'all-b': [...PARITY, ...HALVES],
  odd: [...WHOLE, ...HALVES],
  even: [...WHOLE, ...HALVES],
  left: [...WHOLE, ...PARITY],
  right: [...WHOLE, ...PARITY],
});

export const NO_DIRECTION = 'none';
export const ACTION_ON = 'all-on';
export const ACTION_OFF = 'all-off';
export const ACTION_WAVE = 'wave';
// Actions that switch valves without travelling: they go with direction "none".
const STANDING_ACTIONS = [ACTION_ON, ACTION_OFF];

export const FIREWORKS_MAX_STEPS = 10;
export const ADJUST_MAX_STEPS = 10;
export const EXTEND_MAX_SECONDS = 5;
// A travelling wave needs one more second for the travel itself.
const TRAVEL_EXTRA_TENTHS = 10;
export const MIN_TIMER_SEC = 0.1;
export const TOTAL_TIME_PREFIX = 'Total Wave Time: ';

const clamp = (value, low, high) => Math.min(high, Math.max(low, value));
const knownValue = (table, value) => (table.some(([known]) => known === value) ? value : null);
const stepsToSeconds = (steps) => Math.round(steps) / COLS_PER_SEC;

// ---- the timer and its columns ---------------------------------------------------------------

/**
 * A wave time in seconds, kept to whole tenths.
 * @param {number} seconds
 * @returns {number}
 */
export function roundWaveTimer(seconds) {
  const value = Number(seconds);
  return Number.isFinite(value) ? Math.round(tenthsOf(value)) / COLS_PER_SEC : 0;
}

/**
 * How many columns a wave of `timer` seconds covers: the time in tenths, rounded to the
 * nearest whole column, at least one. Marking, pasting and moving a range all use this.
 * @param {number | string | undefined} timer
 * @returns {number}
 */
export function waveTimerColumns(timer) {
  const value = Number(timer);
  if (!Number.isFinite(value)) return 1;
  return Math.max(1, Math.round(tenthsOf(value)));
}

/**
 * A time in tenths of a second as M:SS.S (seconds at least four characters): 30 → "0:03.0".
 * @param {number} tenths
 * @returns {string}
 */
export function formatWaveTime(tenths) {
  const whole = Math.max(0, Math.round(tenths));
  const minutes = Math.floor(whole / 600);
  const seconds = (whole % 600) / COLS_PER_SEC;
  return `${minutes}:${seconds.toFixed(1).padStart(4, '0')}`;
}

// ---- actions ---------------------------------------------------------------------------------

/**
 * An action with nothing chosen.
 * @returns {WaveActionRecord}
 */
export function emptyAction() {
  return { individual: [], group: null, direction: NO_DIRECTION, action: null, pulsate: 0 };
}

/**
 * The first action of a new wave: every valve on.
 * @returns {WaveActionRecord}
 */
export function defaultAction() {
  return { individual: [], group: 'all', direction: NO_DIRECTION, action: ACTION_ON, pulsate: 0 };
}

// An action read from a stored configuration: unknown values are dropped.
function actionFrom(stored) {
  const source = stored !== null && typeof stored === 'object' ? stored : {};
  const individual = Array.isArray(source.individual)
    ? [...new Set(source.individual.map(String).filter((module) => WAVE_MODULES.includes(module)))]
    : [];
  const pulsate = Number(source.pulsate);
  return {
    individual,
    group: knownValue(WAVE_GROUPS, source.group),
    direction: knownValue(WAVE_DIRECTIONS, source.direction),
    action: knownValue(WAVE_ACTIONS, source.action),
    pulsate: Number.isFinite(pulsate) && pulsate > 0 ? pulsate : 0,
  };
}

const actionIsChosen = (action) => action.action !== null && action.action !== undefined;

// ---- dialog state ----------------------------------------------------------------------------

/**
 * The dialog for a new wave over `cellCount` selected cells.
 * @param {number} cellCount
 * @returns {WaveDialogState}
 */
export function newDialogState(cellCount) {
  return {
    actions: [defaultAction(), emptyAction()], current: 0, cellCount, fireworksSteps: 0, adjustSteps: 0, extendSeconds: 0,
  };
}

/**
 * The dialog with nothing chosen in either action (a configuration that cannot be read).
 * @param {number} cellCount
 * @returns {WaveDialogState}
 */
export function emptyDialogState(cellCount) {
  return { ...newDialogState(cellCount), actions: [emptyAction(), emptyAction()] };
}

/**
 * The dialog filled from a stored configuration of a range of `cellCount` cells. The Fireworks
 * slider takes the larger pulsate. The total starts at the stored timer, with the adjustment at
 * 0: the cells count as the timer's columns less a travelling wave's extra second, so that
 * "Add Wave" without changes keeps the range instead of growing it by that second each time.
 * @param {any} config
 * @param {number} cellCount
 * @returns {WaveDialogState}
 */
export function dialogStateFromConfig(config, cellCount) {
  if (config === null || typeof config !== 'object') return emptyDialogState(cellCount);
  const actions = [actionFrom(config.action1), actionFrom(config.action2)];
  const pulsate = Math.max(actions[0].pulsate, actions[1].pulsate);
  let state = { ...newDialogState(cellCount), actions };
  state = setFireworks(state, Math.round(tenthsOf(pulsate)));
  const timer = Number(config.timer);
  if (Number.isFinite(timer) && timer > 0) {
    const timerTenths = Math.round(tenthsOf(timer));
    state = { ...state, cellCount: Math.max(0, timerTenths - (travels(state) ? TRAVEL_EXTRA_TENTHS : 0)) };
    state = setAdjustment(state, timerTenths - baseTenths(state));
  }
  return state;
}

function withAction(state, index, change) {
  const actions = state.actions.map((action, at) => (at === index ? { ...action, ...change } : action));
  return { ...state, actions };
}

const currentAction = (state) => state.actions[state.current];

/**
 * Shows action 1 (index 0) or action 2 (index 1).
 * @param {WaveDialogState} state
 * @param {number} index
 * @returns {WaveDialogState}
 */
export function switchAction(state, index) {
  return index === 0 || index === 1 ? { ...state, current: index } : state;
}

/**
 * The group buttons disabled in both actions: all of them while any module is chosen, else
 * those that cannot go with a chosen group.
 * @param {WaveDialogState} state
 * @returns {Set<string>}
 */
export function disabledGroups(state) {
  if (state.actions.some((action) => action.individual.length > 0)) return new Set(WAVE_GROUPS.map(([group]) => group));
  const disabled = new Set();
  for (const { group } of state.actions) {
    for (const excluded of (group === null ? [] : GROUP_EXCLUSIONS[group] ?? [])) disabled.add(excluded);
  }
  return disabled;
}

/**
 * Whether "Off" is disabled: the actions pulsate.
 * @param {WaveDialogState} state
 * @returns {boolean}
 */
export function offDisabled(state) {
  return state.fireworksSteps > 0;
}

/**
 * Presses a module button of the shown action: chooses it or un-chooses it. Choosing a module
 * clears the groups of both actions (and disables the group buttons, see disabledGroups). The
 * module buttons stay usable while a group is chosen, so that a module can take the place of
 * a group chosen in either action.
 * @param {WaveDialogState} state
 * @param {string} module
 * @returns {WaveDialogState}
 */
export function toggleModule(state, module) {
  if (!WAVE_MODULES.includes(module)) return state;
  const { individual } = currentAction(state);
  if (individual.includes(module)) {
    return withAction(state, state.current, { individual: individual.filter((chosen) => chosen !== module) });
  }
  const cleared = { ...state, actions: state.actions.map((action) => ({ ...action, group: null })) };
  return withAction(cleared, state.current, { individual: [...individual, module] });
}

/**
 * Presses a group button of the shown action: chooses it (clearing the modules of both
 * actions) or un-chooses it. Does nothing while the button is disabled.
 * @param {WaveDialogState} state
 * @param {string} group
 * @returns {WaveDialogState}
 */
export function toggleGroup(state, group) {
  if (knownValue(WAVE_GROUPS, group) === null) return state;
  if (currentAction(state).group === group) return withAction(state, state.current, { group: null });
  if (disabledGroups(state).has(group)) return state;
  const cleared = { ...state, actions: state.actions.map((action) => ({ ...action, individual: [] })) };
  return withAction(cleared, state.current, { group });
}

/**
 * Presses a direction button of the shown action; "None" also chooses "On".
 * @param {WaveDialogState} state
 * @param {string} direction
 * @returns {WaveDialogState}
 */
export function toggleDirection(state, direction) {
  if (knownValue(WAVE_DIRECTIONS, direction) === null) return state;
  if (currentAction(state).direction === direction) return withAction(state, state.current, { direction: null });
  const change = direction === NO_DIRECTION ? { direction, action: ACTION_ON } : { direction };
  return withAction(state, state.current, change);
}

/**
 * Presses an action button of the shown action; "On" and "Off" also choose direction "None".
 * "Off" is disabled while the actions pulsate.
 * @param {WaveDialogState} state
 * @param {string} action
 * @returns {WaveDialogState}
 */
export function toggleAction(state, action) {
  if (knownValue(WAVE_ACTIONS, action) === null) return state;
  if (currentAction(state).action === action) return withAction(state, state.current, { action: null });
  if (action === ACTION_OFF && offDisabled(state)) return state;
  const change = STANDING_ACTIONS.includes(action) ? { action, direction: NO_DIRECTION } : { action };
  return withAction(state, state.current, change);
}

/**
 * Moves the Fireworks slider: both actions pulsate at steps × 0.1 s; above 0 an "Off" action
 * becomes "Wave".
 * @param {WaveDialogState} state
 * @param {number} steps
 * @returns {WaveDialogState}
 */
export function setFireworks(state, steps) {
  const fireworksSteps = clamp(Math.round(Number(steps) || 0), 0, FIREWORKS_MAX_STEPS);
  const pulsate = stepsToSeconds(fireworksSteps);
  const actions = state.actions.map((action) => ({
    ...action,
    pulsate,
    action: fireworksSteps > 0 && action.action === ACTION_OFF ? ACTION_WAVE : action.action,
  }));
  return { ...state, actions, fireworksSteps };
}

/**
 * Moves the Adjustment Time slider (steps of 0.1 s, −10 … +10).
 * @param {WaveDialogState} state
 * @param {number} steps
 * @returns {WaveDialogState}
 */
export function setAdjustment(state, steps) {
  return { ...state, adjustSteps: clamp(Math.round(Number(steps) || 0), -ADJUST_MAX_STEPS, ADJUST_MAX_STEPS) };
}

/**
 * Moves the Extend Preview Audio slider (whole seconds, 0 … 5).
 * @param {WaveDialogState} state
 * @param {number} seconds
 * @returns {WaveDialogState}
 */
export function setExtend(state, seconds) {
  return { ...state, extendSeconds: clamp(Math.round(Number(seconds) || 0), 0, EXTEND_MAX_SECONDS) };
}

// ---- times and labels ------------------------------------------------------------------------

/**
 * Whether either action travels ("wave").
 * @param {WaveDialogState} state
 * @returns {boolean}
 */
export const travels = (state) => state.actions.some((action) => action.action === ACTION_WAVE);

/**
 * The base time in tenths: one per selected cell, plus 1.0 s for a travelling wave.
 * @param {WaveDialogState} state
 * @returns {number}
 */
export function baseTenths(state) {
  return state.cellCount + (travels(state) ? TRAVEL_EXTRA_TENTHS : 0);
}

/**
 * The total wave time in tenths: base plus adjustment, never below 0.
 * @param {WaveDialogState} state
 * @returns {number}
 */
export function totalTenths(state) {
  return Math.max(0, baseTenths(state) + state.adjustSteps);
}

/**
 * @param {WaveDialogState} state
 * @returns {string} "Total Wave Time: M:SS.S"
 */
export function totalTimeText(state) {
  return `${TOTAL_TIME_PREFIX}${formatWaveTime(totalTenths(state))}`;
}

/**
 * The wave's timer in seconds: the total time, at least 0.1 s.
 * @param {WaveDialogState} state
 * @returns {number}
 */
export function waveTimerOf(state) {
  return Math.max(1, totalTenths(state)) / COLS_PER_SEC;
}

/** @param {number} steps @returns {string} "0.0s" … "1.0s" */
export const fireworksLabel = (steps) => `${stepsToSeconds(steps).toFixed(1)}s`;

/** @param {number} steps @returns {string} "-1.0s" … "0.0s" … "+1.0s" */
export function adjustmentLabel(steps) {
  if (steps === 0) return '0.0s';
  return `${steps > 0 ? '+' : '-'}${stepsToSeconds(Math.abs(steps)).toFixed(1)}s`;
}

/** @param {number} seconds @returns {string} "+0s" … "+5s" */
export const extendLabel = (seconds) => `+${seconds}s`;

// ---- the record ------------------------------------------------------------------------------

const storedAction = (action) => ({
  individual: [...action.individual],
  group: action.group,
  direction: action.direction,
  action: action.action,
  pulsate: action.pulsate,
});

/**
 * The configuration record the dialog builds for a range starting at `startCol`.
 * @param {WaveDialogState} state
 * @param {number} startCol
 * @returns {WaveConfigRecord}
 */
export function buildWaveConfig(state, startCol) {
  return {
    action1: storedAction(state.actions[0]),
    action2: storedAction(state.actions[1]),
    timer: waveTimerOf(state),
    startCol,
  };
}

/**
 * How long a preview keeps the animation running after the wave's time: 3 s more when an
 * action travels or has nothing chosen.
 * @param {WaveDialogState} state
 * @returns {number} seconds
 */
export function previewSettleSeconds(state) {
  return state.actions.some((action) => !actionIsChosen(action) || action.action === ACTION_WAVE) ? 3 : 0;
}
