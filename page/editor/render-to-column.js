// Rendering a column for the simulator: whenever the user lands on a column without playing,
// the complete fountain state there is sent as one "ctl_commands" message, and the displays
// that follow the column (row-name marks, Active Water window, click-debug display) are
// refreshed. The state itself is worked out in render-column-state.js; the displays register
// themselves here, so this module runs without a page too.
import { State } from '../document/state.js';
import { parseWaveConfig } from '../document/command-cache.js';
import { CELL_MARK, hasMark } from '../document/cell-record.js';
import { setColumnRenderer } from '../document/edit-effects.js';
import { findRowByLabel } from '../document/grid-rows.js';
import { generateWaveCommands } from '../document/ctl-generator.js';
import { postToPage } from '../frame/message-bus.js';
import { publishPageWide } from '../frame/page-wide.js';
import {
  WAVE_ROW, activeLightGroups, activeWaterRows, addSweepCommand, generateEditLighting, playingCommandMap,
  stoppedCommandMap,
} from './render-column-state.js';

export const STICKY_WAVE_SECONDS = 9999;
const DEFAULT_WAVE_SECONDS = 1.0;
const TRAVEL_SETTLE_SECONDS = 3.0;
// Wave timers and valve commands are left to the animation when a wave starts at the column.
const WAVE_ANIMATION_CODES = (code) => code === 89 || code === 90 || (code >= 217 && code <= 232) || (code >= 249 && code <= 255);

const RESET_ROW = findRowByLabel('Reset Fountain');
const displays = { rowMarks: null, debug: null, activeWater: null };
let lastRenderedColumn = 0;

// The views that follow the rendered column: `rowMarks(rowStates)` (Map row → on, for the
// water rows and the Spout/Helix and Dove groups), `debug(col)`, `activeWater(col)`.
export function setRenderDisplays(given) {
  Object.assign(displays, given);
}

export const getLastRenderedColumn = () => lastRenderedColumn;

const actionsOf = (config) => [config.action1?.action, config.action2?.action];
const isSticky = (config) => actionsOf(config).some((action) => action === 'wave-hold' || action === 'all-on');

// The configuration of a wave whose start marker is at `col`, or null.
function waveStartingAt(col) {
  const cell = State.gridEls[WAVE_ROW]?.[col];
  if (cell === undefined || !hasMark(cell, CELL_MARK.WAVE_START_MARKER) || typeof cell.waveConfig !== 'string') return null;
  const config = parseWaveConfig(cell.waveConfig);
  return config !== null && typeof config === 'object' ? config : null;
}

// While playing: the waves still running at `col`, scanning the wave row back to the first
// reset before it. A wave is running inside its range, and after it when it holds its water.
function lastingWaveConfigs(col) {
  const waveCells = State.gridEls[WAVE_ROW] ?? [];
  const resetCells = State.gridEls[RESET_ROW] ?? [];
  const active = [];
  for (let c = Math.min(col, waveCells.length - 1); c >= 0; c -= 1) {
    if (c < col && resetCells[c]?.text === 'X') break;
    const config = waveStartingAt(c);
    if (config === null) continue;
    const end = waveCells[c].waveEnd;
    const actions = actionsOf(config);
    if (actions.includes('all-off') && col > end) break;
    if (typeof end !== 'number' || col < c) continue;
    if (col <= end) {
      active.push({ config, start: c });
      break;
    }
    if (actions.includes('wave-hold') || actions.includes('all-on')) active.push({ config, start: c });
  }
  return active;
}

function commandCode(command) {
  const code = Number(command.slice(0, command.indexOf('-')));
  return Number.isFinite(code) ? code : -1;
}

function startWaveAnimation(config) {
  const api = globalThis.WaveAnimationAPI;
  if (typeof api?.triggerWaveAnimation !== 'function') return false;
  const sticky = isSticky(config);
  const duration = sticky ? STICKY_WAVE_SECONDS : Number(config.timer) || DEFAULT_WAVE_SECONDS;
  const started = api.triggerWaveAnimation({ action1: config.action1, action2: config.action2, duration, duringWavePreview: true });
  if (started === false) return false;
  if (!sticky) {
    const settle = actionsOf(config).includes('wave') ? TRAVEL_SETTLE_SECONDS : 0;
    setTimeout(() => api.stopWaveAnimation?.(), (duration + settle) * 1000);
  }
  return true;
}

function send(col, commands, extra) {
  postToPage({
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: {
      column: col, time: col / 10, commands, lightingCommands: generateEditLighting(col), resetLightsEnabled: true, ...extra,
    },
  });
}

// The water row and light group marks at `col` (only while stopped).
export function rowMarkStates(col) {
  const states = activeWaterRows(col);
  for (const [row, on] of activeLightGroups(col)) states.set(row, on);
  return states;
}

// Renders the simulator at column `col`; `skipWave` keeps a wave that starts there from starting.
export function renderToColumn(col, skipWave = false) {
  const columns = State.gridEls[0]?.length ?? 0;
  if (!Number.isInteger(col) || col < 0 || col >= columns) return;
  lastRenderedColumn = col;
  const playing = Boolean(State.isPlaying);
  const startingWave = skipWave ? null : waveStartingAt(col);
  const map = playing ? playingCommandMap(col) : stoppedCommandMap(col);
  addSweepCommand(map, col);
  const lasting = playing ? lastingWaveConfigs(col) : [];
  for (const { config, start } of lasting) {
    for (const command of generateWaveCommands(config, start)) map.set(command, command);
  }
  const commands = [...map.values()];
  if (startingWave !== null && typeof globalThis.WaveAnimationAPI?.triggerWaveAnimation === 'function') {
    if (startWaveAnimation(startingWave)) {
      send(col, commands.filter((command) => !WAVE_ANIMATION_CODES(commandCode(command))), { duringWavePreview: true });
    }
  } else {
    send(col, commands, {
      duringWavePreview: lasting.length > 0 || Boolean(State.lightHelperActive),
      isPlayback: playing,
    });
  }
  if (!playing) displays.rowMarks?.(rowMarkStates(col));
  displays.debug?.(col);
  displays.activeWater?.(col);
}

setColumnRenderer(renderToColumn);
publishPageWide({ renderToColumn, generateEditLighting });
