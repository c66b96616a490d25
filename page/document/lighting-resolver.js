// The lighting state resolver: the colour in force on every light output at a column, as
// lighting state entries {command, hex, module, row, col}. Only command colours count.
import { State } from './state.js';
import { CommandCache } from './command-cache.js';
import {
  BLACK_HEX, OUTPUT_KIND, OUTPUT_BY_ROW, commandHex, lightingCommandOf, outputsOfKind, showsChildrenActive,
} from './light-outputs.js';

const MODULES = outputsOfKind(OUTPUT_KIND.MODULE);
const [PEACOCK_LIGHTS] = outputsOfKind(OUTPUT_KIND.PEACOCK_LIGHTS);
const GREEN_OUTPUTS = outputsOfKind(OUTPUT_KIND.GREEN);
const PEACOCK_CHILDREN = outputsOfKind(OUTPUT_KIND.PEACOCK_CHILD);

/**
 * A lighting state entry: the output's command for the colour, the colour's digits, the output
 * key, its row and the column where the colour was set.
 * @typedef {{ command: string | null, hex: string, module: string, row: number, col: number }} LightingEntry
 */

// Playback and the CTL export ask for column after column, and an output painted once keeps its
// colour for the rest of the show, so each row remembers its last backward scan: while no cell
// has changed since (no cache invalidation), a later scan stops where the last one started.
const scanMemos = new Map();

function scanMemoOf(rowIndex) {
  let memo = scanMemos.get(rowIndex);
  if (memo === undefined) {
    memo = { cells: null, changeCount: -1, from: -1, found: null };
    scanMemos.set(rowIndex, memo);
  }
  return memo;
}

// The last command colour of a row at or before `col`, as {col, hex}, or null. With
// `skipChildrenActive`, cells showing the `A` mark are passed over.
function lastColourAtOrBefore(rowIndex, col, skipChildrenActive) {
  const cells = State.gridEls[rowIndex];
  if (cells === undefined || cells.length === 0) return null;
  const from = Math.min(col, cells.length - 1);
  const memo = scanMemoOf(rowIndex);
  const reuse = memo.cells === cells && memo.changeCount === CommandCache.changeCount && memo.from <= from;
  const stop = reuse ? memo.from : -1;
  let found = null;
  for (let c = from; c > stop; c -= 1) {
    const cell = cells[c];
    if (skipChildrenActive && showsChildrenActive(cell)) continue;
    const hex = commandHex(cell);
    if (hex !== null) {
      found = { col: c, hex };
      break;
    }
  }
  if (found === null && reuse) found = memo.found;
  memo.cells = cells;
  memo.changeCount = CommandCache.changeCount;
  memo.from = from;
  memo.found = found;
  return found;
}

const entryFor = (output, hex, col) => ({ command: lightingCommandOf(output, hex), hex, module: output.key, row: output.row, col });

const cellAt = (rowIndex, col) => State.gridEls[rowIndex]?.[col];

const isLit = (hex) => hex !== null && hex !== BLACK_HEX;

// Module parents and the module children that speak for themselves at `col`.
function resolveModules(col, parents, children) {
  for (const module of MODULES) {
    const [left, right] = module.children;
    const leftHex = commandHex(cellAt(left, col));
    const rightHex = commandHex(cellAt(right, col));
    const parentColour = isLit(leftHex) || isLit(rightHex) ? null : lastColourAtOrBefore(module.row, col, false);
    if (parentColour !== null) {
      parents.push(entryFor(module, parentColour.hex, parentColour.col));
      continue;
    }
    if (isLit(leftHex)) children.push(entryFor(OUTPUT_BY_ROW.get(left), leftHex, col));
    if (isLit(rightHex)) children.push(entryFor(OUTPUT_BY_ROW.get(right), rightHex, col));
  }
}

function resolvePeacockLights(col) {
  if (showsChildrenActive(cellAt(PEACOCK_LIGHTS.row, col))) return null;
  const colour = lastColourAtOrBefore(PEACOCK_LIGHTS.row, col, true);
  return colour === null ? null : entryFor(PEACOCK_LIGHTS, colour.hex, colour.col);
}

function resolveGreens(col, greens) {
  for (const output of GREEN_OUTPUTS) {
    const colour = lastColourAtOrBefore(output.row, col, false);
    greens.push(colour === null ? entryFor(output, BLACK_HEX, col) : entryFor(output, colour.hex, colour.col));
  }
}

// Answers whether any Peacock child is lit.
function resolvePeacockChildren(col, lights) {
  let anyLit = false;
  for (const output of PEACOCK_CHILDREN) {
    const colour = lastColourAtOrBefore(output.row, col, false);
    if (colour === null) continue;
    lights.push(entryFor(output, colour.hex, colour.col));
    anyLit = anyLit || colour.hex !== BLACK_HEX;
  }
  return anyLit;
}

/**
 * Every light output's colour in force at `col`: module parents, "Peacock Lights", module
 * children, green outputs, Peacock children. A lit Peacock child drops "Peacock Lights".
 * @param {number} col
 * @returns {LightingEntry[]}
 */
export function generateLightingCommands(col) {
  if (!Number.isInteger(col) || col < 0) return [];
  const entries = [];
  const moduleChildren = [];
  resolveModules(col, entries, moduleChildren);
  const peacockLights = resolvePeacockLights(col);
  const greens = [];
  resolveGreens(col, greens);
  const peacockChildren = [];
  const peacockChildLit = resolvePeacockChildren(col, peacockChildren);
  if (peacockLights !== null && !peacockChildLit) entries.push(peacockLights);
  entries.push(...moduleChildren, ...greens, ...peacockChildren);
  return entries;
}
