// The lighting state resolver: the colour in force on every light output at a column, as
// lighting state entries {command, hex, module, row, col}. Only command colours count.
import { State } from './state.js';
import { CommandCache } from './command-cache.js';
import {
  BLACK_HEX, OUTPUT_KIND, OUTPUT_BY_ROW, commandHex, outputsOfKind, showsChildrenActive,
} from './light-outputs.js';

const MODULES = outputsOfKind(OUTPUT_KIND.MODULE);
const [PEACOCK_LIGHTS] = outputsOfKind(OUTPUT_KIND.PEACOCK_LIGHTS);
const GREEN_OUTPUTS = outputsOfKind(OUTPUT_KIND.GREEN);
const PEACOCK_CHILDREN = outputsOfKind(OUTPUT_KIND.PEACOCK_CHILD);

// Playback and the CTL export ask for column after column, and an output painted once keeps its
// colour for the rest of the show, so each row remembers its last backward scan: while no cell
// has changed since (no cache invalidation), a later scan stops where the last one started.
const scanMemos = new Map();

function scanMemoFor(rowIndex, cells, from) {
  const memo = scanMemos.get(rowIndex);
  const valid = memo !== undefined && memo.cells === cells && memo.changeCount === CommandCache.changeCount
    && memo.from <= from;
  return valid ? memo : null;
}

// The last command colour of a row at or before `col`, as {col, hex}, or null. With
// `skipChildrenActive`, cells showing the `A` mark are passed over.
function lastColourAtOrBefore(rowIndex, col, skipChildrenActive) {
  const cells = State.gridEls[rowIndex];
  if (cells === undefined || cells.length === 0) return null;
  const from = Math.min(col, cells.length - 1);
  const memo = scanMemoFor(rowIndex, cells, from);
  const stop = memo === null ? -1 : memo.from;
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
  if (found === null && memo !== null) found = memo.found;
  scanMemos.set(rowIndex, { cells, changeCount: CommandCache.changeCount, from, found });
  return found;
}

const entryFor = (output, hex, col) => ({ command: output.prefix + hex, hex, module: output.key, row: output.row, col });

const cellAt = (rowIndex, col) => State.gridEls[rowIndex]?.[col];

const isLit = (hex) => hex !== null && hex !== BLACK_HEX;

// Module parents and the module children that speak for themselves at `col`.
function resolveModules(col, parents, children) {
  for (const module of MODULES) {
    const childHexes = module.children.map((child) => commandHex(cellAt(child, col)));
    const parentColour = childHexes.some(isLit) ? null : lastColourAtOrBefore(module.row, col, false);
    if (parentColour !== null) {
      parents.push(entryFor(module, parentColour.hex, parentColour.col));
      continue;
    }
    module.children.forEach((child, i) => {
      if (isLit(childHexes[i])) children.push(entryFor(OUTPUT_BY_ROW.get(child), childHexes[i], col));
    });
  }
}

function resolvePeacockLights(col) {
  if (showsChildrenActive(cellAt(PEACOCK_LIGHTS.row, col))) return null;
  const colour = lastColourAtOrBefore(PEACOCK_LIGHTS.row, col, true);
  return colour === null ? null : entryFor(PEACOCK_LIGHTS, colour.hex, colour.col);
}

function resolveGreens(col) {
  return GREEN_OUTPUTS.map((output) => {
    const colour = lastColourAtOrBefore(output.row, col, false);
    return colour === null ? entryFor(output, BLACK_HEX, col) : entryFor(output, colour.hex, colour.col);
  });
}

function resolvePeacockChildren(col) {
  return PEACOCK_CHILDREN.flatMap((output) => {
    const colour = lastColourAtOrBefore(output.row, col, false);
    return colour === null ? [] : [entryFor(output, colour.hex, colour.col)];
  });
}

// Every light output's colour in force at `col`: module parents, "Peacock Lights", module
// children, green outputs, Peacock children. A lit Peacock child drops "Peacock Lights".
export function generateLightingCommands(col) {
  if (!Number.isInteger(col) || col < 0) return [];
  const parents = [];
  const moduleChildren = [];
  resolveModules(col, parents, moduleChildren);
  const peacockLights = resolvePeacockLights(col);
  const greens = resolveGreens(col);
  const peacockChildren = resolvePeacockChildren(col);
  const peacockChildLit = peacockChildren.some((entry) => entry.hex !== BLACK_HEX);
  const peacock = peacockLights === null || peacockChildLit ? [] : [peacockLights];
  return [...parents, ...peacock, ...moduleChildren, ...greens, ...peacockChildren];
}
