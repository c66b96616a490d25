// The playback map: for every column with something to send, its CTL commands (with the sweep
// command in force), its changed lighting and the wave configuration starting there. Built in
// chunks of 25 columns with a short pause between them so that the display keeps its frame
// rate, and used by the column-command timer once complete. Also the live form of one column,
// used until the map is ready. Free of the DOM: the grid is read through `source`.
//
// source = {
//   commandsAt(col)      CTL command texts of the column
//   lightingAt(col)      lighting state entries of the column
//   sweepAt(col)         { speed, direction, distance } set in the column (each may be absent)
//   waveConfigAt(col)    parsed wave configuration of a wave start marker there, or null
//   sweepCommand(speed, direction, distance)  the sweep command, or null
// }

export const MAP_CHUNK_COLUMNS = 25;
export const MAP_CHUNK_PAUSE_MS = 4;

const isSweepCode = (command) => command.startsWith('033-') || command.startsWith('034-');

// Lighting entries whose command differs from the last one of the same output in `lastByModule`
// (which is updated).
export function changedLighting(entries, lastByModule) {
  const changed = [];
  for (const entry of entries) {
    if (!entry?.command || lastByModule.get(entry.module) === entry.command) continue;
    lastByModule.set(entry.module, entry.command);
    changed.push(entry);
  }
  return changed;
}

// Carries the sweep settings forward; answers the sweep command once all three are known.
export function createSweepCarrier(sweepCommand) {
  const running = { speed: undefined, direction: undefined, distance: undefined };
  return (set) => {
    for (const key of ['speed', 'direction', 'distance']) {
      if (set?.[key] !== undefined && set[key] !== null && set[key] !== '') running[key] = set[key];
    }
    if (running.speed === undefined || running.direction === undefined || running.distance === undefined) return null;
    if (String(running.speed) === '0') return running.direction === 'O' ? '034-000' : '033-000';
    return sweepCommand(running.speed, running.direction, running.distance);
  };
}

// One column of the map, or null when it has nothing to send.
function mapEntry(col, source, carrySweep, lastLighting) {
  let ctlCommands = source.commandsAt(col);
  const sweep = carrySweep(source.sweepAt(col));
  if (sweep !== null) ctlCommands = [...ctlCommands.filter((command) => !isSweepCode(command)), sweep];
  const lightingCommands = changedLighting(source.lightingAt(col), lastLighting);
  const waveConfig = source.waveConfigAt(col);
  if (ctlCommands.length === 0 && lightingCommands.length === 0 && waveConfig === null) return null;
  return { ctlCommands, lightingCommands, waveConfig };
}

const pause = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// Builds the map for columns 0 … lastColumn. Resolves to the Map, or to null when
// `isCancelled()` turned true between chunks (playback stopped or restarted).
export async function buildPlaybackMap(source, lastColumn, {
  isCancelled = () => false, chunk = MAP_CHUNK_COLUMNS, pauseMs = MAP_CHUNK_PAUSE_MS,
} = {}) {
  const map = new Map();
  const carrySweep = createSweepCarrier(source.sweepCommand);
  const lastLighting = new Map();
  for (let from = 0; from <= lastColumn; from += chunk) {
    if (from > 0) await pause(pauseMs);
    if (isCancelled()) return null;
    const to = Math.min(lastColumn, from + chunk - 1);
    for (let col = from; col <= to; col += 1) {
      const entry = mapEntry(col, source, carrySweep, lastLighting);
      if (entry !== null) map.set(col, entry);
    }
  }
  return map;
}

// One column generated on the spot, before the map is ready: its wave configuration, its
// commands, and of its lighting only what changed since the last sent (`lastLighting`).
export function liveEntry(col, source, lastLighting) {
  return {
    ctlCommands: source.commandsAt(col),
    lightingCommands: changedLighting(source.lightingAt(col), lastLighting),
    waveConfig: source.waveConfigAt(col),
  };
}
