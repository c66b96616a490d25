// The complete fountain state at one column, worked out from the grid for the simulator while
// playback is stopped: the latest command of every fixture since the last reset, the sweep
// setting, the lighting of every light output, the water rows that are on and the water levels
// in force. Pure: no DOM, importable in Node.
//
// A column index makes every look-up independent of how far back a setting lies: walking the
// columns once, it keeps for every fixture key, water row, sweep row and light row the columns
// where it has a value. The index covers columns 0 … `indexedUpTo`. An edit whose changed cells
// are known re-indexes just those columns; any other change cuts the index back to the first
// column whose cached commands were dropped.
import { State } from './state.js';
import { ROWS, WAVE_ROW, findRowByLabel } from './grid-rows.js';
import { isResetColumn } from './grid.js';
import { CommandCache } from './command-cache.js';
import { generateColumnCommands } from './ctl-generator.js';
import { BLACK_HEX, SPEED_NAMES, lookupSweepCommand } from './ctl-code-tables.js';
import { LIGHT_OUTPUTS, OUTPUT_KIND, sixDigitHex } from './light-outputs.js';

/**
 * @typedef {import('./cell-record.js').Cell} Cell
 * @typedef {{ command: string, hex: string, module: string, row: number, col: number }} LightingEntry
 */

const SWEEP_ROWS = { speed: findRowByLabel('Speed'), direction: findRowByLabel('Direction'), distance: findRowByLabel('Distance') };
const WATER_ROWS = ROWS.filter((row) => row.waterCell).map((row) => row.index);

// ---- fixture keys --------------------------------------------------------------------------

const THREE_DIGITS = /^\d{3}$/;

// Splits a command at its one dash; null when it is not exactly two parts around one dash.
function commandParts(command) {
  const dash = command.indexOf('-');
  if (dash < 0 || command.indexOf('-', dash + 1) >= 0) return null;
  return [command.slice(0, dash), command.slice(dash + 1)];
}

/**
 * The fixture a command sets, so that each fixture keeps one command when commands are merged.
 * @param {string} command
 * @param {boolean} [playing]
 * @returns {string}
 */
export function fixtureKey(command, playing = false) {
  const parts = commandParts(command);
  if (parts === null) return command;
  const [code, valueText] = parts;
  const value = THREE_DIGITS.test(valueText) ? Number(valueText) : NaN;
  if (value >= 16 && value <= 21) return `${code}-A`;
  if (value >= 32 && value <= 37) return `${code}-B`;
  if (code === '033') return 'sweep-together';
  if (code === '034') return 'sweep-opposing';
  const codeNumber = THREE_DIGITS.test(code) ? Number(code) : NaN;
  if (codeNumber >= 700 && codeNumber <= 749) return `wave-valve-${code}`;
  return playing ? command : code;
}

/** @type {(command: string) => boolean} */
export const hasDashForm = (command) => commandParts(command) !== null;

// ---- column lists --------------------------------------------------------------------------

// Columns (ascending) where a value is set, with the value set there.
class ColumnList {
  constructor() {
    this.cols = [];
    this.values = [];
  }

  push(col, value) {
    this.cols.push(col);
    this.values.push(value);
  }

  get lastCol() {
    return this.cols.length === 0 ? -1 : this.cols[this.cols.length - 1];
  }

  // Position of the latest entry at or before `col`, or −1.
  at(col) {
    let low = 0;
    let high = this.cols.length - 1;
    let found = -1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      if (this.cols[mid] <= col) {
        found = mid;
        low = mid + 1;
      } else {
        high = mid - 1;
      }
    }
    return found;
  }

  valueAt(col) {
    const at = this.at(col);
    return at < 0 ? undefined : this.values[at];
  }

  truncateAfter(col) {
    while (this.cols.length > 0 && this.cols[this.cols.length - 1] > col) {
      this.cols.pop();
      this.values.pop();
    }
  }

  // Whether an entry lies at one of the ascending columns.
  hasEntryAt(columns) {
    return columns.some((col) => {
      const at = this.at(col);
      return at >= 0 && this.cols[at] === col;
    });
  }

  // Replaces the entries at the columns of `replaced` (a Set) by `added` ([col, value] pairs,
  // ascending), in one merging pass.
  replaceColumns(replaced, added) {
    const cols = [];
    const values = [];
    let next = 0;
    for (let i = 0; i < this.cols.length; i += 1) {
      const col = this.cols[i];
      for (; next < added.length && added[next][0] < col; next += 1) {
        cols.push(added[next][0]);
        values.push(added[next][1]);
      }
      if (!replaced.has(col)) {
        cols.push(col);
        values.push(this.values[i]);
      }
    }
    for (; next < added.length; next += 1) {
      cols.push(added[next][0]);
      values.push(added[next][1]);
    }
    this.cols = cols;
    this.values = values;
  }
}

// The colour a light row shows, for the edit lighting: its `hex`, else its command colour,
// else a "#RRGGBB" of its drawn background; only six digits count. A cell showing the `A` mark
// has none of its own.
const DRAWN_COLOUR = /#[0-9A-Fa-f]{6}\b/;
/**
 * @param {Cell | undefined} cell
 * @returns {string | null}
 */
export function cellColourHex(cell) {
  if (cell === undefined || cell.text === 'A') return null;
  const own = sixDigitHex(cell.hex) ?? sixDigitHex(cell.color);
  if (own !== null) return own;
  return drawnColourHex(cell.fill) ?? drawnColourHex(cell.visualColor);
}

function drawnColourHex(colour) {
  if (typeof colour !== 'string') return null;
  const found = colour.match(DRAWN_COLOUR);
  return found === null ? null : found[0].slice(1).toUpperCase();
}

const EDIT_LIGHT_ROWS = [...new Set(LIGHT_OUTPUTS.flatMap((output) => [output.row, ...output.children]))];

// ---- the index -----------------------------------------------------------------------------

const index = {
  grid: null,
  changeCount: -1,
  indexedUpTo: -1,
  // Columns whose cells changed since the index last caught up (see noteChangedCells).
  changedColumns: new Set(),
  resets: new ColumnList(), // value: true; every column whose reset mark is set, column 0 included
  byKey: new Map(), // fixture key → ColumnList of the column's first command of that key
  water: new Map(WATER_ROWS.map((row) => [row, new ColumnList()])),
  sweep: { speed: new ColumnList(), direction: new ColumnList(), distance: new ColumnList() },
  lights: new Map(EDIT_LIGHT_ROWS.map((row) => [row, new ColumnList()])),
};

function allLists() {
  return [index.resets, ...index.byKey.values(), ...index.water.values(), ...Object.values(index.sweep), ...index.lights.values()];
}

function truncateIndex(col) {
  for (const list of allLists()) list.truncateAfter(col);
  index.indexedUpTo = Math.min(index.indexedUpTo, col);
}

function listOfKey(key) {
  let list = index.byKey.get(key);
  if (list === undefined) {
    list = new ColumnList();
    index.byKey.set(key, list);
  }
  return list;
}

// Visits every (list, value) entry that column `col` contributes to the index.
function visitColumnEntries(col, visit) {
  const grid = State.gridEls;
  if (isResetColumn(col)) visit(index.resets, true);
  const commands = generateColumnCommands(col);
  if (commands.length > 0) {
    const seen = new Set();
    for (const command of commands) {
      if (!hasDashForm(command)) continue;
      const key = fixtureKey(command, false);
      if (seen.has(key)) continue;
      seen.add(key);
      visit(listOfKey(key), command);
    }
  }
  for (const [row, list] of index.water) {
    const level = grid[row][col].water;
    if (level !== undefined) visit(list, level);
  }
  const sweepValues = [
    [index.sweep.speed, grid[SWEEP_ROWS.speed][col].scSpeed],
    [index.sweep.direction, grid[SWEEP_ROWS.direction][col].scDir],
    [index.sweep.distance, grid[SWEEP_ROWS.distance][col].scDist],
  ];
  for (const [list, value] of sweepValues) if (value !== undefined) visit(list, value);
  for (const [row, list] of index.lights) {
    const hex = cellColourHex(grid[row][col]);
    if (hex !== null) visit(list, hex);
  }
}

const appendEntry = (col) => (list, value) => list.push(col, value);

// Re-indexes the given columns (all within the index) in place.
function reindexColumns(columns) {
  const sorted = [...columns].sort((a, b) => a - b);
  const added = new Map();
  for (const col of sorted) {
    visitColumnEntries(col, (list, value) => {
      const entries = added.get(list) ?? [];
      entries.push([col, value]);
      added.set(list, entries);
    });
  }
  for (const list of allLists()) {
    const entries = added.get(list) ?? [];
    if (entries.length > 0 || list.hasEntryAt(sorted)) list.replaceColumns(columns, entries);
  }
}

// Brings the index in line with the grid: a new grid starts it afresh; columns known to have
// changed are re-indexed; any other dropped commands cut it back to before the first of them.
function revalidate() {
  if (index.grid !== State.gridEls) {
    index.grid = State.gridEls;
    index.changedColumns.clear();
    truncateIndex(-1);
  } else if (index.changeCount !== CommandCache.changeCount) {
    const { columns, from } = CommandCache.changesSince(index.changeCount);
    for (const col of columns) index.changedColumns.add(col);
    truncateIndex(from - 1);
  }
  index.changeCount = CommandCache.changeCount;
  if (index.changedColumns.size === 0) return;
  const changed = [...index.changedColumns].filter((col) => col <= index.indexedUpTo);
  index.changedColumns.clear();
  if (changed.length > 0) reindexColumns(new Set(changed));
}

/**
 * Told after every change of cells (a cell-change refresher): when the cache drop of this
 * change is the only one since the index caught up, just the changed columns are re-indexed
 * later. A change in the wave row is left to the cut-back: a wave range reaches beyond its cells.
 * @param {{ cells: Cell[], minCol: number }} change
 * @returns {void}
 */
export function noteChangedCells({ cells, minCol }) {
  if (index.grid !== State.gridEls || CommandCache.changeCount !== index.changeCount + 1) return;
  if (cells.length === 0 || CommandCache.changeLog.at(-1)?.from !== minCol) return;
  if (cells.some((cell) => cell.row === WAVE_ROW)) return;
  for (const cell of cells) index.changedColumns.add(cell.col);
  index.changeCount = CommandCache.changeCount;
}

/**
 * Brings the index up to column `col` (within the grid). Answers the last indexed column.
 * @param {number} col
 * @returns {number}
 */
export function indexUpTo(col) {
  revalidate();
  const last = Math.min(col, (State.gridEls[0]?.length ?? 0) - 1);
  for (let c = index.indexedUpTo + 1; c <= last; c += 1) visitColumnEntries(c, appendEntry(c));
  if (last > index.indexedUpTo) index.indexedUpTo = last;
  return index.indexedUpTo;
}

/**
 * Indexes ahead in slices of `sliceColumns`, one per `schedule` call, until the whole grid is
 * covered, then calls `done`; the page runs it when idle so that a far jump finds the index ready.
 * @param {(step: () => void) => void} schedule
 * @param {() => void} [done]
 * @param {number} [sliceColumns]
 * @returns {void}
 */
export function indexAhead(schedule, done = () => {}, sliceColumns = 2000) {
  const step = () => {
    const columns = State.gridEls[0]?.length ?? 0;
    revalidate();
    if (index.indexedUpTo >= columns - 1) {
      done();
      return;
    }
    indexUpTo(index.indexedUpTo + sliceColumns);
    schedule(step);
  };
  schedule(step);
}

// ---- the state at a column -----------------------------------------------------------------

/**
 * The latest column at or before `col` whose "Reset Fountain" cell holds the reset mark (0 when none).
 * @param {number} col
 * @returns {number}
 */
export function resetStart(col) {
  indexUpTo(col);
  const at = index.resets.at(col);
  return at < 0 ? 0 : index.resets.cols[at];
}

/**
 * The merged commands of a stopped render at `col`: the latest command of each fixture key since
 * the latest reset, in the order a backward scan from `col` takes them, plus the commands of
 * `col` itself that are not of the dash form. Answers a Map key → command.
 * @param {number} col
 * @returns {Map<string, string>}
 */
export function stoppedCommandMap(col) {
  const start = resetStart(col);
  const picked = [];
  for (const [key, list] of index.byKey) {
    const at = list.at(col);
    if (at >= 0 && list.cols[at] >= start) picked.push({ key, command: list.values[at], col: list.cols[at] });
  }
  const map = new Map();
  const own = generateColumnCommands(col);
  const order = new Map(own.map((command, position) => [command, position]));
  picked.sort((a, b) => b.col - a.col || (order.get(a.command) ?? 0) - (order.get(b.command) ?? 0));
  for (const command of own) {
    if (!hasDashForm(command) && !map.has(command)) map.set(command, command);
  }
  for (const { key, command } of picked) if (!map.has(key)) map.set(key, command);
  return map;
}

/**
 * The merged commands of a render while playing: every column from the latest reset to `col`,
 * later commands replacing earlier ones of the same key.
 * @param {number} col
 * @returns {Map<string, string>}
 */
export function playingCommandMap(col) {
  const map = new Map();
  for (let c = resetStart(col); c <= col; c += 1) {
    for (const command of generateColumnCommands(c)) map.set(fixtureKey(command, true), command);
  }
  return map;
}

/**
 * The sweep setting in force at `col`: { speed, direction, distance } (undefined where unset).
 * @param {number} col
 * @returns {{ speed?: string, direction?: string, distance?: string }}
 */
export function sweepSettingAt(col) {
  indexUpTo(col);
  return {
    speed: index.sweep.speed.valueAt(col),
    direction: index.sweep.direction.valueAt(col),
    distance: index.sweep.distance.valueAt(col),
  };
}

/**
 * Puts the sweep command in force at `col` into the map; without all three settings both sweep
 * drives are sent stopped, so the map is never empty.
 * @param {Map<string, string>} map
 * @param {number} col
 * @returns {void}
 */
export function addSweepCommand(map, col) {
  const { speed, direction, distance } = sweepSettingAt(col);
  if (speed !== undefined && direction !== undefined && distance !== undefined) {
    const command = lookupSweepCommand(speed, direction, distance);
    if (command !== null) map.set(command.startsWith('034') ? 'sweep-opposing' : 'sweep-together', command);
    return;
  }
  map.set('sweep-together', '033-000');
  map.set('sweep-opposing', '034-000');
}

/**
 * The latest water level of a water row at or before `col` (undefined when never set).
 * @param {number} row
 * @param {number} col
 * @returns {number | undefined}
 */
export function waterLevelAt(row, col) {
  indexUpTo(col);
  return index.water.get(row)?.valueAt(col);
}

// ---- the edit lighting ---------------------------------------------------------------------

/**
 * A row's colour scanning back from `col`: six upper-case digits, "000000" when none.
 * @param {number} row
 * @param {number} col
 * @returns {string}
 */
export function backwardColour(row, col) {
  indexUpTo(col);
  return index.lights.get(row)?.valueAt(col) ?? BLACK_HEX;
}

const hasAnyColour = (cell) => cell !== undefined
  && (sixDigitHex(cell.hex) !== null || sixDigitHex(cell.color) !== null || cellColourHex({ ...cell, text: undefined }) !== null);

const OUTPUT_OF_ROW = new Map(LIGHT_OUTPUTS.map((output) => [output.row, output]));
const entryOf = (row, hex, col) => {
  const output = OUTPUT_OF_ROW.get(row);
  return { command: `${output.prefix}${hex}`, hex, module: output.kind === OUTPUT_KIND.PEACOCK_CHILD ? `Peacock ${output.label}` : output.label, row, col };
};

// The children's colours of a group at `col` by the three rules: an `A` mark lets each child
// speak; a colour in the group's own cell, or a non-black colour found scanning back, is given
// to every child; otherwise each child keeps its own.
function groupChildren(parentRow, childRows, col) {
  const parentCell = State.gridEls[parentRow][col];
  const own = () => childRows.map((child) => entryOf(child, backwardColour(child, col), col));
  if (parentCell.text === 'A') return own();
  const parentColour = backwardColour(parentRow, col);
  if (hasAnyColour(parentCell) || parentColour !== BLACK_HEX) {
    return childRows.map((child) => entryOf(child, parentColour, col));
  }
  return own();
}

const MODULE_GROUPS = LIGHT_OUTPUTS.filter((output) => output.kind === OUTPUT_KIND.MODULE);
const PEACOCK_GROUP = LIGHT_OUTPUTS.find((output) => output.kind === OUTPUT_KIND.PEACOCK_LIGHTS);
const SINGLE_ROWS = LIGHT_OUTPUTS.filter((output) => output.kind === OUTPUT_KIND.GREEN).map((output) => output.row);

/**
 * The lighting of the 25 outputs that a render sends: module sides 1 to 7 (left, then right),
 * the six Peacock lights, then "Spout/Helix Left" … "Back Row".
 * @param {number} col
 * @returns {LightingEntry[]}
 */
export function generateEditLighting(col) {
  indexUpTo(col);
  const entries = [];
  for (const group of MODULE_GROUPS) entries.push(...groupChildren(group.row, group.children, col));
  entries.push(...groupChildren(PEACOCK_GROUP.row, PEACOCK_GROUP.children, col));
  for (const row of SINGLE_ROWS) entries.push(entryOf(row, backwardColour(row, col), col));
  return entries;
}

// ---- displays that follow the rendered column ----------------------------------------------

// Which commands light a water row's name: [labels, code, on values, off value].
export const ACTIVE_WATER_TABLE = Object.freeze(/** @type {Array<[string[], string[], [number, number], number]>} */ ([
  [['Ring 1 -> A', 'Ring 3 -> A', 'Ring 4 -> A', 'Ring 5 -> A'], ['001', '003', '004', '005'], [17, 21], 16],
  [['Ring 1 -> B', 'Ring 3 -> B', 'Ring 4 -> B', 'Ring 5 -> B'], ['001', '003', '004', '005'], [33, 37], 32],
  [['Candelabra -> A'], ['008'], [17, 21], 16],
  [['Candelabra -> B'], ['008'], [33, 37], 32],
  [['Sweeps -> A'], ['006'], [17, 21], 16],
  [['Sweeps -> B'], ['006'], [33, 37], 32],
  [['Peacock'], ['010'], [1, 5], 0],
  [['Helix'], ['011'], [1, 5], 0],
  [['Spout'], ['007'], [33, 37], 32],
  [['Doves'], ['013'], [1, 5], 0],
  [['Bazookas'], ['007'], [17, 21], 16],
  [['Curtain'], ['009'], [17, 21], 16],
]).flatMap(([labels, codes, [low, high], off]) => labels.map((label, i) => Object.freeze({
  label, row: findRowByLabel(label), code: codes[i], low, high, off,
}))));

const pad3 = (n) => String(n).padStart(3, '0');

/**
 * Whether each row of the active-water table is on after the commands of columns 0 … col − 1:
 * Map row index → boolean.
 * @param {number} col
 * @returns {Map<number, boolean>}
 */
export function activeWaterRows(col) {
  const through = col - 1;
  if (through >= 0) indexUpTo(through);
  const states = new Map();
  for (const entry of ACTIVE_WATER_TABLE) {
    const list = index.byKey.get(fixtureKey(`${entry.code}-${pad3(entry.off)}`));
    let on = false;
    for (let at = through < 0 || list === undefined ? -1 : list.at(through); at >= 0; at -= 1) {
      const [code, valueText] = commandParts(list.values[at]);
      const value = Number(valueText);
      if (code !== entry.code || !THREE_DIGITS.test(valueText)) continue;
      if (value >= entry.low && value <= entry.high) on = true;
      else if (value !== entry.off) continue;
      break;
    }
    states.set(entry.row, on);
  }
  return states;
}

const LIGHTING_INDICATOR_GROUPS = Object.freeze([
  ['Spout/Helix', 'Spout/Helix Left', 'Spout/Helix Right'],
  ['Dove', 'Dove Left', 'Dove Right'],
].map((labels) => labels.map(findRowByLabel)));
const LIGHTING_INDICATOR_SPAN = 500;
const BLACK_TEXTS = new Set(['#000000', '#000', 'rgb(0, 0, 0)']);
const isBlackText = (colour) => BLACK_TEXTS.has(String(colour).toLowerCase());

const shownColour = (cell) => cell.color ?? (cell.hex === undefined ? undefined : `#${cell.hex}`) ?? cell.visualColor;

/**
 * Whether the Spout/Helix and Dove lights are on at `col`: Map group row index → boolean.
 * @param {number} col
 * @returns {Map<number, boolean>}
 */
export function activeLightGroups(col) {
  const states = new Map();
  for (const rows of LIGHTING_INDICATOR_GROUPS) {
    let on = false;
    scan: for (let c = col - 1; c >= Math.max(0, col - LIGHTING_INDICATOR_SPAN); c -= 1) {
      for (const row of rows) {
        const colour = shownColour(State.gridEls[row][c]);
        if (colour !== undefined) {
          on = !isBlackText(colour);
          break scan;
        }
      }
    }
    states.set(rows[0], on);
  }
  return states;
}

const DIRECTION_NAMES = { T: 'Together', O: 'Opposed' };
const DISTANCE_NAMES = { S: 'Short', L: 'Long' };
const NOT_FOUND = '—';

/**
 * What the Active Water window shows at `col`: { items: [{ text, active }], sweep } where
 * `sweep` is the sweep line or null when no sweep value is set at or before the column.
 * @param {number} col
 * @returns {{ items: Array<{ text: string, active: boolean }>, sweep: string | null }}
 */
export function activeWaterContent(col) {
  indexUpTo(col);
  const items = [];
  for (const row of WATER_ROWS) {
    const level = waterLevelAt(row, col);
    if (!(level > 0)) continue;
    const label = ROWS[row].label.replace(' -> A', ' (A)').replace(' -> B', ' (B)');
    items.push({ text: `${label} Level ${level}`, active: State.gridEls[row][col].water > 0 });
  }
  const { speed, direction, distance } = sweepSettingAt(col);
  const anySweep = speed !== undefined || direction !== undefined || distance !== undefined;
  const sweep = anySweep
    ? `Speed: ${SPEED_NAMES[Number(speed)] ?? NOT_FOUND} | Dir: ${DIRECTION_NAMES[direction] ?? NOT_FOUND} | Dist: ${DISTANCE_NAMES[distance] ?? NOT_FOUND}`
    : null;
  return { items, sweep };
}

/**
 * The click-debug time of a column: minutes ":" seconds "." tenths, nothing padded ("1:5.3").
 * @param {number} col
 * @returns {string}
 */
export function columnTimeText(col) {
  const tenths = Math.floor(col);
  return `${Math.floor(tenths / 600)}:${Math.floor((tenths % 600) / 10)}.${tenths % 10}`;
}

