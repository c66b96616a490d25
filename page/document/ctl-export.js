// The CTL file: the whole show as the fountain controller reads it, a header line and then one
// time-stamped line per column that has something to say. Its column procedure differs from
// the playback generator's: water is written exactly as set (an "all off" wave silences
// nothing), sweep commands are written where a sweep setting is made, and a light output is
// written only where its colour changes, a gradient as start colour, fade timer and end colour.
//
// One forward pass over the columns: the sweep settings in force and the last command written
// for each output are carried from column to column, and the lighting resolver's backward scans
// resume where the previous column's stopped, so a one-hour show takes well under a second.
// Every piece written passes the command grammar, so no text from a file or a message can add
// a line or anything else the controller would misread. Pure: no DOM, importable in Node.
import { ROWS, WAVE_ROW, findRowByLabel } from './grid-rows.js';
import { State } from './state.js';
import { CELL_MARK } from './cell-record.js';
import { invalidateCaches } from './command-cache.js';
import { appendReset, appendWater, appendWaveStep } from './ctl-generator.js';
import { NOTHING_SILENCED } from './wave-commands.js';
import {
  BLACK_HEX, GRADIENT_TIMER_CODES, LIGHTING_CODES, formatCommandValue, lookupSweepCommand, tableEntry,
} from './ctl-code-tables.js';
import { OUTPUT_BY_ROW, OUTPUT_KIND, continuesGradient, outputsOfKind, sixDigitHex } from './light-outputs.js';
import { generateLightingCommands } from './lighting-resolver.js';
import { isStepCommand } from './fountain-cells.js';
import { DEFAULT_APP_VERSION, getAppVersion } from '../core/app-version.js';

export const CTL_HEADER_PREFIX = 'Created by ZARN Vellicor v';

const COLUMNS_PER_MINUTE = 600;
const COLUMNS_PER_SECOND = 10;

const SPEED_ROW = findRowByLabel('Speed');
const DIRECTION_ROW = findRowByLabel('Direction');
const DISTANCE_ROW = findRowByLabel('Distance');

const MODULES = outputsOfKind(OUTPUT_KIND.MODULE);
const MODULE_CHILDREN = outputsOfKind(OUTPUT_KIND.MODULE_CHILD);

// A lighting command: a three-digit code, a hyphen and six upper-case hexadecimal digits. Every
// other command (water, sweep, wave, reset, timer) is the grammar of an imported wave step.
const LIGHTING_COMMAND = /^\d{3}-[0-9A-F]{6}$/;
const HEX_DIGITS = /^[0-9A-F]{6}$/;

/**
 * Whether a piece of text is a CTL command the file may hold.
 * @param {string} piece
 * @returns {boolean}
 */
export const isCtlCommand = (piece) => isStepCommand(piece) || LIGHTING_COMMAND.test(piece);

// A version text fit for the header line: printable ASCII without leading or trailing blanks.
const VERSION_TEXT = /^[\x21-\x7E](?:[\x20-\x7E]{0,62}[\x21-\x7E])?$/;

/**
 * The header line for a version text; a text that is not a plain version (a line break, control
 * characters, very long) is replaced by the built-in version.
 * @param {string} version
 * @param {(message: string) => void} [warn]
 * @returns {string}
 */
export function ctlHeaderLine(version, warn = console.warn) {
  if (VERSION_TEXT.test(version)) return `${CTL_HEADER_PREFIX}${version}`;
  warn(`⚠️ The version text ${JSON.stringify(version)} is not a plain version; the CTL header names ${DEFAULT_APP_VERSION}`);
  return `${CTL_HEADER_PREFIX}${DEFAULT_APP_VERSION}`;
}

const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * The time stamp MM:SS.T of a column (more minute digits after 99 minutes): 43 → "00:04.3".
 * @param {number} col
 * @returns {string}
 */
export function ctlTimeStamp(col) {
  const minutes = Math.floor(col / COLUMNS_PER_MINUTE);
  const seconds = Math.floor(col / COLUMNS_PER_SECOND) % 60;
  return `${twoDigits(minutes)}:${twoDigits(seconds)}.${col % COLUMNS_PER_SECOND}`;
}

// ---- one export ----------------------------------------------------------------------------

// Every light output is one row, and its key is that row's label (Peacock Light k is the row
// "Light k"), so the export keeps its per-output state in arrays indexed by row.
const ROW_COUNT = ROWS.length;
const IS_MODULE_SIDE = new Uint8Array(ROW_COUNT);
for (const side of MODULE_CHILDREN) IS_MODULE_SIDE[side.row] = 1;

/**
 * The state carried from column to column through one export. `tracked[row]` is the last
 * lighting command written for the output of that row; the `…At` arrays hold the column in which
 * a gradient spoke for the row's output, the resolver gave it an entry, or it must be written anew.
 * @typedef {{
 *   tracked: (string | undefined)[], trackedSides: number, handledAt: Int32Array, presentAt: Int32Array,
 *   forcedAt: Int32Array, gradientStarts: Map<number, number[]>, speed: string | undefined,
 *   direction: string | undefined, distance: string | undefined, valid: Set<string>, dropped: Set<string>,
 *   warn: (message: string) => void,
 * }} ExportRun
 */

/**
 * @param {(message: string) => void} warn
 * @returns {ExportRun}
 */
function newRun(warn) {
  return {
    tracked: new Array(ROW_COUNT).fill(undefined),
    // How many module sides have a recorded state: while none has, no side can go dark.
    trackedSides: 0,
    handledAt: new Int32Array(ROW_COUNT).fill(-1),
    presentAt: new Int32Array(ROW_COUNT).fill(-1),
    forcedAt: new Int32Array(ROW_COUNT).fill(-1),
    gradientStarts: gradientStartsByColumn(),
    speed: undefined,
    direction: undefined,
    distance: undefined,
    // Pieces already found to be commands, and pieces already reported as not.
    valid: new Set(),
    dropped: new Set(),
    warn,
  };
}

function record(run, row, command) {
  if (IS_MODULE_SIDE[row] === 1 && run.tracked[row] === undefined) run.trackedSides += 1;
  run.tracked[row] = command;
}

function forget(run, row) {
  if (IS_MODULE_SIDE[row] === 1 && run.tracked[row] !== undefined) run.trackedSides -= 1;
  run.tracked[row] = undefined;
}

const cellAt = (row, col) => State.gridEls[row]?.[col];

// Sweep: carries the latest settings forward; where this column makes a setting, the command of
// the settings in force (speed 0 needs no other value; any other speed needs all three).
function appendSweep(commands, col, run) {
  const speed = cellAt(SPEED_ROW, col)?.scSpeed;
  const direction = cellAt(DIRECTION_ROW, col)?.scDir;
  const distance = cellAt(DISTANCE_ROW, col)?.scDist;
  if (speed === undefined && direction === undefined && distance === undefined) return;
  if (speed !== undefined) run.speed = speed;
  if (direction !== undefined) run.direction = direction;
  if (distance !== undefined) run.distance = distance;
  const command = lookupSweepCommand(run.speed, run.direction, run.distance);
  if (command !== null) commands.push(command);
}

// Column 0: every module starts black, and nothing else is lit.
function appendColumn0Lighting(commands, run) {
  for (const module of MODULES) {
    const command = `${module.prefix}${BLACK_HEX}`;
    commands.push(command);
    record(run, module.row, command);
  }
}

// The gradient that starts at the cell, as its three commands, or the reason it cannot be written.
function gradientCommands(label, gradient) {
  const code = tableEntry(LIGHTING_CODES, label);
  const timerCode = tableEntry(GRADIENT_TIMER_CODES, label);
  if (code === undefined || timerCode === undefined) return { reason: 'the row has no gradient codes' };
  const start = sixDigitHex(gradient.startColor);
  const end = sixDigitHex(gradient.endColor);
  if (start === null || end === null || !HEX_DIGITS.test(start) || !HEX_DIGITS.test(end)) return { reason: 'a colour is not #RRGGBB' };
  if (!Number.isInteger(gradient.count) || gradient.count < 0) return { reason: 'its length is not a whole number of columns' };
  return { commands: [`${code}-${start}`, `${timerCode}-${formatCommandValue(gradient.count)}`, `${code}-${end}`] };
}

const startsGradient = (cell) => cell !== undefined && cell.marks !== undefined && cell.marks.has(CELL_MARK.GRADIENT_START);

const hasGradientRecord = (gradient) => gradient !== null && typeof gradient === 'object'
  && gradient.count !== undefined && gradient.startColor !== undefined && gradient.endColor !== undefined;

/**
 * The rows whose cell starts a gradient, by column, each list in row order. Found row by row
 * once per export: a walk along each row is far quicker than looking at every row of every column.
 * @returns {Map<number, number[]>}
 */
function gradientStartsByColumn() {
  const starts = new Map();
  for (let row = 0; row < ROW_COUNT; row += 1) {
    const cells = State.gridEls[row] ?? [];
    for (let col = 0; col < cells.length; col += 1) {
      const cell = cells[col];
      if (!startsGradient(cell) || !hasGradientRecord(cell.gradientData)) continue;
      const rows = starts.get(col);
      if (rows === undefined) starts.set(col, [row]);
      else rows.push(row);
    }
  }
  return starts;
}

// Gradient pass: every row whose cell starts a gradient writes start colour, timer, end colour;
// the end colour becomes the row's recorded state and the row (a module with its two sides) is
// spoken for in this column.
function appendGradients(commands, col, run) {
  const rows = run.gradientStarts.get(col);
  if (rows === undefined) return;
  for (const row of rows) {
    const { label } = ROWS[row];
    const gradient = gradientCommands(label, State.gridEls[row][col].gradientData);
    if (gradient.commands === undefined) {
      run.warn(`⚠️ Gradient on "${label}" at ${ctlTimeStamp(col)} left out of the CTL file: ${gradient.reason}`);
      continue;
    }
    commands.push(...gradient.commands);
    record(run, row, gradient.commands[2]);
    run.handledAt[row] = col;
    if (OUTPUT_BY_ROW.get(row)?.kind === OUTPUT_KIND.MODULE) {
      for (const side of ROWS[row].children) run.handledAt[side] = col;
    }
  }
}

const continuesGradientAt = (row, col) => {
  const cell = cellAt(row, col);
  return cell !== undefined && continuesGradient(cell);
};

// An entry a gradient speaks for in this column: the gradient pass handled its output, or its
// row (for a module side, its module's row) continues a gradient here.
function spokenForByGradient(row, col, run) {
  if (run.handledAt[row] === col || continuesGradientAt(row, col)) return true;
  return IS_MODULE_SIDE[row] === 1 && continuesGradientAt(ROWS[row].parent, col);
}

// A module side written earlier that has no entry now has gone dark. When its module speaks in
// this column, the side forgets its recorded state and the module's entry is written again, so
// the fountain returns to the module colour; while the module does not (the other side is still
// lit, or the module never had a colour), the side is written black. Answers those commands.
function darkModuleSides(entries, col, run) {
  const blacks = [];
  if (run.trackedSides === 0) return blacks;
  for (let i = 0; i < entries.length; i += 1) run.presentAt[entries[i].row] = col;
  for (const side of MODULE_CHILDREN) {
    const recorded = run.tracked[side.row];
    if (recorded === undefined || run.presentAt[side.row] === col || spokenForByGradient(side.row, col, run)) continue;
    if (run.presentAt[side.parent] === col) {
      forget(run, side.row);
      run.forcedAt[side.parent] = col;
      continue;
    }
    const black = `${side.prefix}${BLACK_HEX}`;
    if (recorded === black) continue;
    blacks.push(black);
    record(run, side.row, black);
  }
  return blacks;
}

// Change pass: an output's command is written where it differs from its recorded state; black
// is never the first thing written for an output.
function appendChanges(commands, col, run) {
  const entries = generateLightingCommands(col);
  const blacks = darkModuleSides(entries, col, run);
  for (let i = 0; i < entries.length; i += 1) {
    const { row, command, hex } = entries[i];
    if (spokenForByGradient(row, col, run)) continue;
    const recorded = run.tracked[row];
    if (command === recorded && run.forcedAt[row] !== col) continue;
    if (recorded === undefined && hex === BLACK_HEX) continue;
    if (command === null || !isValidPiece(command, col, run)) continue;
    commands.push(command);
    record(run, row, command);
  }
  commands.push(...blacks);
}

function isValidPiece(piece, col, run) {
  if (run.valid.has(piece)) return true;
  if (isCtlCommand(piece)) {
    run.valid.add(piece);
    return true;
  }
  if (!run.dropped.has(piece)) {
    run.dropped.add(piece);
    run.warn(`⚠️ ${JSON.stringify(piece)} at ${ctlTimeStamp(col)} is not a CTL command; left out of the CTL file`);
  }
  return false;
}

// The column's commands that pass the command grammar; the rest are reported once per export.
function checkedPieces(commands, col, run) {
  let allValid = true;
  for (let i = 0; i < commands.length; i += 1) {
    if (!run.valid.has(commands[i])) allValid = false;
  }
  return allValid ? commands : commands.filter((piece) => isValidPiece(piece, col, run));
}

/**
 * The commands the CTL file writes for column `col`, in order: reset, wave, water, sweep,
 * lighting. Columns must be asked for in order, from 0, with one `run`.
 * @param {number} col
 * @param {ExportRun} run
 * @returns {string[]}
 */
function exportColumn(col, run) {
  const commands = [];
  appendReset(commands, col);
  const waveCell = cellAt(WAVE_ROW, col);
  if (waveCell !== undefined) appendWaveStep(commands, waveCell, col);
  appendWater(commands, col, NOTHING_SILENCED);
  appendSweep(commands, col, run);
  if (col === 0) {
    appendColumn0Lighting(commands, run);
  } else {
    appendGradients(commands, col, run);
    appendChanges(commands, col, run);
  }
  return checkedPieces(commands, col, run);
}

/**
 * The CTL file text of the show in the grid: the header, then for each column with commands its
 * time stamp and commands, every line ended by a line feed. Drops the whole command cache first.
 * @param {{ version?: string, warn?: (message: string) => void }} [options] the version text
 *   (the application's by default) and where warnings go (the console by default)
 * @returns {string}
 */
export function generateCTLFile({ version = getAppVersion(), warn = console.warn } = {}) {
  invalidateCaches();
  const run = newRun(warn);
  const lines = [ctlHeaderLine(String(version), warn)];
  const columnCount = State.gridEls[0]?.length ?? 0;
  for (let col = 0; col < columnCount; col += 1) {
    const commands = exportColumn(col, run);
    if (commands.length > 0) lines.push(`${ctlTimeStamp(col)} ${commands.join(' ')}`);
  }
  return `${lines.join('\n')}\n`;
}
