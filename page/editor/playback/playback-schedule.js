// The column-command schedule of playback, free of the DOM: which columns a timer tick hands
// over, given the last column sent and the player's current time. Every column between the
// last one sent and the current one is handed over in order, so a late tick loses nothing, and
// no column is handed over twice in one pass. A start, a seek or a loop jump begins a new pass.
import { timeToColumn } from '../timeline/timeline-geometry.js';
import { columnTime } from '../../document/grid-constants.js';
import { isHeldBackDuringWave } from '../../document/ctl-code-tables.js';

export const COLUMN_TIMER_MS = 100;
// Safety stops of the column-command timer: about 166 minutes of ticks, or this many errors.
export const TICK_LIMIT = 100000;
export const ERROR_LIMIT = 10;

// Columns due after `lastSent` up to and including `current`, in increasing order.
export function columnsDue(lastSent, current) {
  const due = [];
  for (let col = lastSent + 1; col <= current; col += 1) due.push(col);
  return due;
}

export function createColumnScheduler() {
  let lastSent = -1;
  return {
    get lastSent() {
      return lastSent;
    },
    // Begins a pass at time t: the column of t is the first one due.
    beginAt(t) {
      lastSent = timeToColumn(Math.max(0, t)) - 1;
    },
    // The columns due at player time t; they count as sent from then on.
    due(t) {
      return this.dueThrough(timeToColumn(Math.max(0, t)));
    },
    // The columns due up to and including `column`.
    dueThrough(column) {
      const columns = columnsDue(lastSent, column);
      if (columns.length > 0) lastSent = column;
      return columns;
    },
  };
}

// The column's commands without those a wave started by playback drives itself.
export function withoutWaveCodes(commands) {
  return commands.filter((command) => !isHeldBackDuringWave(command));
}

// How long a wave started by playback keeps its filter: its timer, plus 5 s for a travelling
// wave (either action's name contains "wave").
export function playbackWaveHoldMs(config) {
  const timer = Number(config?.timer);
  const seconds = Number.isFinite(timer) && timer > 0 ? timer : 1.0;
  const travels = [config?.action1, config?.action2].some((action) => String(action?.action ?? '').includes('wave'));
  return (seconds + (travels ? 5.0 : 0)) * 1000;
}

// The "ctl_commands" record of one played column.
export function playbackMessage(column, commands, lightingCommands, duringWavePreview) {
  return {
    type: 'ctl_commands',
    source: 'audio',
    target: 'water',
    data: {
      column,
      time: columnTime(column),
      commands,
      lightingCommands,
      duringWavePreview,
      isPlayback: true,
    },
  };
}
