// The show grid as playback reads it: each column's commands, lighting, sweep settings and the
// wave configuration starting there. Free of the DOM.
import { State } from '../../document/state.js';
import { getWaveRowIndex } from '../../document/grid-rows.js';
import { CELL_MARK, hasMark } from '../../document/cell-record.js';
import { parseWaveConfig } from '../../document/command-cache.js';
import { generateColumnCommands, generateLightingCommands, lookupSweepCommand } from '../../document/ctl-generator.js';

const WAVE_ROW = getWaveRowIndex();
const SWEEP_FIELDS = [['speed', 'Speed', 'scSpeed'], ['direction', 'Direction', 'scDir'], ['distance', 'Distance', 'scDist']];

function sweepAt(col) {
  const set = {};
  for (const [key, label, field] of SWEEP_FIELDS) {
    const value = State.gridEls[State.sweepRowIdx[label]]?.[col]?.[field];
    if (value !== undefined) set[key] = value;
  }
  return set;
}

// The parsed configuration of a wave start marker in the column; null when there is none or
// it cannot be parsed.
function waveConfigAt(col) {
  const cell = State.gridEls[WAVE_ROW]?.[col];
  if (cell === undefined || !hasMark(cell, CELL_MARK.WAVE_START_MARKER) || typeof cell.waveConfig !== 'string') return null;
  const config = parseWaveConfig(cell.waveConfig);
  return config !== null && typeof config === 'object' ? config : null;
}

export const gridPlaybackSource = {
  commandsAt: (col) => generateColumnCommands(col),
  lightingAt: (col) => generateLightingCommands(col) ?? [],
  sweepAt,
  waveConfigAt,
  sweepCommand: lookupSweepCommand,
};
