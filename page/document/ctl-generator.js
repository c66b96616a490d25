// CTL command generation: the commands of one grid column for playback, previews and the
// simulator, cached per column. Reads the show grid only.
import { ROWS, ROW_KIND, WAVE_ROW } from './grid-rows.js';
import { isResetColumn } from './grid.js';
import { CELL_MARK, hasMark } from './cell-record.js';
import { State } from './state.js';
import { CommandCache, parseWaveConfig } from './command-cache.js';
import { RESET_COMMANDS, WATER_FWC_COMMANDS, tableEntry, lookupSweepCommand } from './ctl-code-tables.js';
import {
  BLACK_HEX, LIGHT_OUTPUTS, OUTPUT_BY_ROW, OUTPUT_KIND, commandColour, continuesGradient, lightingCommandOf,
  showsChildrenActive,
} from './light-outputs.js';
import { NOTHING_SILENCED, generateWaveCommands, silencedWaterRows } from './wave-commands.js';
import { generateLightingCommands } from './lighting-resolver.js';


// Water formation rows in row order with their commands by level: [off, level 1 … level 5].
const WATER_OUTPUTS = ROWS.flatMap((row) => {
  const entry = row.kind === ROW_KIND.WATER ? tableEntry(WATER_FWC_COMMANDS, row.label) : undefined;
  return entry === undefined ? [] : [{ row: row.index, byLevel: [entry.off, ...entry.levels] }];
});

/**
 * Appends the reset commands where the fountain is reset: column 0 and every reset mark.
 * @param {string[]} commands
 * @param {number} col
 */
export function appendReset(commands, col) {
  if (isResetColumn(col)) commands.push(...RESET_COMMANDS);
}

// The configuration of the wave range the cell lies in, read from the range's first cell.
function activeWaveConfig(waveCells, cell) {
  if (cell.waveStart === undefined) return null;
  const text = waveCells[cell.waveStart]?.waveConfig;
  return typeof text === 'string' ? parseWaveConfig(text) : null;
}

/**
 * A range's start marker emits the wave builder's output; an imported step its literal commands.
 * @param {string[]} commands
 * @param {import('./cell-record.js').Cell} cell the wave row's cell at `col`
 * @param {number} col
 */
export function appendWaveStep(commands, cell, col) {
  if (hasMark(cell, CELL_MARK.WAVE_START_MARKER) || cell.text === 'W') {
    if (!hasMark(cell, CELL_MARK.WAVE_START_MARKER) || typeof cell.waveConfig !== 'string') {
      console.warn(`⚠️ Wave start marker at column ${col} has no wave configuration; no wave commands`);
      return;
    }
    commands.push(...generateWaveCommands(cell.waveConfig, col));
  } else if (typeof cell.waveCtl === 'string') {
    for (const piece of cell.waveCtl.split(' ')) {
      if (piece !== '') commands.push(piece);
    }
  }
}

// Appends the column's wave commands; answers the water rows the active wave silences.
function appendWave(commands, col) {
  const waveCells = State.gridEls[WAVE_ROW];
  const cell = waveCells?.[col];
  if (cell === undefined) return NOTHING_SILENCED;
  const silenced = silencedWaterRows(activeWaveConfig(waveCells, cell));
  appendWaveStep(commands, cell, col);
  return silenced;
}

// The two loops below run for every row of every column: plain indexed loops, which stay quick
// before the engine has optimised them (a cold cache right after a load is the common case).

/**
 * Appends the level command of every water formation row with a level at `col`, in row order,
 * except the rows in `silenced`.
 * @param {string[]} commands
 * @param {number} col
 * @param {ReadonlySet<number>} silenced row indices
 */
export function appendWater(commands, col, silenced) {
  const grid = State.gridEls;
  for (let i = 0; i < WATER_OUTPUTS.length; i += 1) {
    const output = WATER_OUTPUTS[i];
    const level = grid[output.row]?.[col]?.water;
    if (level === undefined || silenced.has(output.row)) continue;
    const command = Number.isInteger(level) ? output.byLevel[level] : undefined;
    if (command !== undefined) commands.push(command);
  }
}

function pushLighting(commands, output, colour) {
  const command = lightingCommandOf(output, colour);
  if (command !== null) commands.push(command);
}

const BLACK = `#${BLACK_HEX}`;

// A module child's colour when its parent shows "children active": its command colour, else
// its drawn colour, else black.
const childColour = (cell) => commandColour(cell) ?? cell?.visualColor ?? BLACK;

// A cell takes part in lighting when it states a colour and does not continue a gradient; a
// module row that does speaks for its children in this column.
const statesColour = (cell) => cell !== undefined && cell.hex !== undefined && !continuesGradient(cell);

function appendLighting(commands, col) {
  const grid = State.gridEls;
  for (let i = 0; i < LIGHT_OUTPUTS.length; i += 1) {
    const output = LIGHT_OUTPUTS[i];
    const cell = grid[output.row]?.[col];
    if (!statesColour(cell)) continue;
    switch (output.kind) {
      case OUTPUT_KIND.MODULE:
        if (showsChildrenActive(cell)) {
          for (const child of output.children) pushLighting(commands, OUTPUT_BY_ROW.get(child), childColour(grid[child][col]));
        } else {
          pushLighting(commands, output, commandColour(cell));
        }
        break;
      case OUTPUT_KIND.MODULE_CHILD:
        if (!statesColour(grid[output.parent][col])) pushLighting(commands, output, commandColour(cell));
        break;
      case OUTPUT_KIND.PEACOCK_LIGHTS:
        if (col !== 0 && !showsChildrenActive(cell)) pushLighting(commands, output, commandColour(cell));
        break;
      default:
        pushLighting(commands, output, commandColour(cell));
    }
  }
}

/**
 * The commands of column `col`, in order: reset, wave, water, lighting. The list is cached
 * until a cell at or before the column changes; a cached list is shared, so copy it to change it.
 * @param {number} col
 * @returns {readonly string[]}
 */
export function generateColumnCommands(col) {
  const cached = CommandCache.get(col);
  if (cached !== null) return cached;
  if (!Number.isInteger(col) || col < 0) return [];
  const commands = [];
  appendReset(commands, col);
  const silenced = appendWave(commands, col);
  appendWater(commands, col, silenced);
  appendLighting(commands, col);
  CommandCache.set(col, commands);
  return commands;
}

/** The page-wide generator; the CTL file operations join it. */
export const CTLGenerator = {
  generateColumnCommands,
  generateWaveCommands,
  generateLightingCommands,
  lookupSweepCommand,
};

export { generateWaveCommands, generateLightingCommands };
export * from './ctl-code-tables.js';
