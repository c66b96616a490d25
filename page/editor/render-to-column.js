// Rendering a column for the simulator: whenever the user lands on a column without playing,
// the complete fountain state there is sent as one "ctl_commands" message, and the displays
// that follow the column (row-name marks, Active Water window, click-debug display) are
// refreshed. The state itself is worked out in document/column-state.js; the displays are
// services of their own views.
import { State } from '../document/state.js';
import { parseWaveConfig } from '../document/command-cache.js';
import { CELL_MARK, hasMark } from '../document/cell-record.js';
import { WAVE_ROW } from '../document/grid-rows.js';
import { columnTime } from '../document/grid-constants.js';
import { hasResetMark } from '../document/grid.js';
import { generateWaveCommands, isWaveAnimationCommand } from '../document/ctl-generator.js';
import { postToPage } from '../core/message-bus.js';
import { useService } from '../core/services.js';
import {
  activeLightGroups, activeWaterRows, addSweepCommand, generateEditLighting, playingCommandMap,
  stoppedCommandMap,
} from '../document/column-state.js';

export const STICKY_WAVE_SECONDS = 9999;
const DEFAULT_WAVE_SECONDS = 1.0;
const TRAVEL_SETTLE_SECONDS = 3.0;
let lastRenderedColumn = 0;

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
  const active = [];
  for (let c = Math.min(col, waveCells.length - 1); c >= 0; c -= 1) {
    if (c < col && hasResetMark(c)) break;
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

function startWaveAnimation(api, config) {
  const sticky = isSticky(config);
  const duration = sticky ? STICKY_WAVE_SECONDS : Number(config.timer) || DEFAULT_WAVE_SECONDS;
  const started = api.triggerWaveAnimation({ action1: config.action1, action2: config.action2, duration, duringWavePreview: true });
  if (started === false) return false;
  if (!sticky) {
    const settle = actionsOf(config).includes('wave') ? TRAVEL_SETTLE_SECONDS : 0;
    setTimeout(() => api.stopWaveAnimation(), (duration + settle) * 1000);
  }
  return true;
}

function send(col, commands, extra) {
  postToPage({
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: {
      column: col, time: columnTime(col), commands, lightingCommands: generateEditLighting(col), resetLightsEnabled: true, ...extra,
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
  const waveAnimation = useService('WaveAnimationAPI');
  if (startingWave !== null) {
    if (startWaveAnimation(waveAnimation, startingWave)) {
      send(col, commands.filter((command) => !isWaveAnimationCommand(command)), { duringWavePreview: true });
    }
  } else {
    send(col, commands, {
      duringWavePreview: lasting.length > 0 || Boolean(State.lightHelperActive),
      isPlayback: playing,
    });
  }
  if (!playing) useService('rowNameMarks').show(rowMarkStates(col));
  useService('clickDebug').show(col);
  useService('activeWater').show(col);
}
