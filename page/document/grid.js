// Building the show grid: 63 rows of empty cells (each row's cells share one empty record), the row-index bookkeeping in `State`,
// and the fixed content of column 0. Also the column 0 rule that guards edits there.
import { DEFAULT_DURATION_SEC, gridColumnCount, totalColsForDuration } from './grid-constants.js';
import { ROWS, COLUMN0_INIT, RESET_ROW, findRowByLabel, SWEEP_CONTROLS, WATER_HEADER_LABEL, CATEGORY, ROW_KIND } from './grid-rows.js';
import { CELL_MARK, MARK_LOOK, addMark, cellForEdit, sharedEmptyCell } from './cell-record.js';
import { CommandCache } from './command-cache.js';
import { State, resetRowBookkeeping } from './state.js';
import { useService } from '../core/services.js';

export const COLUMN0_RESERVED_MESSAGE = 'Time marker 00:00.0 is reserved for Function commands only.';

// What column 0 of each kind of initialised row holds.
const COLUMN0_CONTENT = {
  [COLUMN0_INIT.BLACK]: { color: '#000000', hex: '000000', title: 'Black (#000000) - Initialization' },
  [COLUMN0_INIT.GRAY]: { color: '#7A7A7A', hex: '7A7A7A', title: 'Gray (#7A7A7A) - Initialization' },
};

// Work that other modules attach to every build (sweep controls, notes, the Spout/Helix
// exclusion); each step runs after the rows exist and before column 0 is initialised.
const buildSteps = [];

const buildRowCells = (row, columnCount) => new Array(columnCount).fill(sharedEmptyCell(row.index, row.waterCell));

function fillRowBookkeeping(state) {
  state.waterHeaderRowIndex = findRowByLabel(WATER_HEADER_LABEL);
  for (const row of ROWS) {
    if (row.category === CATEGORY.WATER && row.kind !== ROW_KIND.CATEGORY_HEADER) state.waterRowSet.add(row.index);
  }
  state.sweepRowIdx.group = findRowByLabel(SWEEP_CONTROLS.label);
  for (const child of SWEEP_CONTROLS.children) state.sweepRowIdx[child] = findRowByLabel(child);
  const peacockLights = findRowByLabel('Peacock Lights');
  state.peacockLightsRowIdx.parent = peacockLights;
  state.peacockLightsRowIdx.children = [...ROWS[peacockLights].children];
  state.maxRowIndex = findRowByLabel('Back Row');
  state.restFountainRowIndex = findRowByLabel('Reset Fountain');
  state.fireworksSyncRowIndex = findRowByLabel('Fireworks Sync');
}

/**
 * Sets the song length and the matching `totalCols`.
 * @param {number} durationSec
 */
export function setSongDuration(durationSec) {
  State.durationSec = durationSec;
  State.totalCols = totalColsForDuration(durationSec);
}

/**
 * Puts the initialisation colours (and the reset mark) into column 0 of every row that has
 * them. Safe to call again: it only sets the same values.
 */
export function initializeColumn0() {
  for (const row of ROWS) {
    if (row.column0 === null) continue;
    const cell = cellForEdit(row.index, 0);
    if (cell === undefined) continue;
    if (row.column0 === COLUMN0_INIT.RESET) {
      Object.assign(cell, MARK_LOOK.RESET);
      addMark(cell, CELL_MARK.COLUMN0_RESET);
    } else {
      Object.assign(cell, COLUMN0_CONTENT[row.column0]);
      addMark(cell, CELL_MARK.COLUMN0_INIT);
    }
  }
}

export const Grid = {
  /**
   * Rebuilds the grid from nothing: `State.totalCols` − 2 empty cells in each of the 63 rows.
   * The cached commands of the previous grid are dropped with it.
   */
  build() {
    if (State.totalCols === 0) State.totalCols = totalColsForDuration(State.durationSec ?? DEFAULT_DURATION_SEC);
    resetRowBookkeeping(State);
    const columnCount = gridColumnCount(State.totalCols);
    State.gridEls = ROWS.map((row) => buildRowCells(row, columnCount));
    fillRowBookkeeping(State);
    CommandCache.invalidateAll();
    for (const step of buildSteps) step();
    initializeColumn0();
  },

  /**
   * Registers work to run on every build; returns the remover.
   * @param {() => void} step
   * @returns {() => void}
   */
  addBuildStep(step) {
    buildSteps.push(step);
    return () => {
      const at = buildSteps.indexOf(step);
      if (at >= 0) buildSteps.splice(at, 1);
    };
  },
};

/**
 * Whether a column's cell in "Reset Fountain" holds the reset mark.
 * @param {number} col
 * @returns {boolean}
 */
export function hasResetMark(col) {
  return State.gridEls[RESET_ROW]?.[col]?.text === MARK_LOOK.RESET.text;
}

/**
 * Whether the fountain is reset at the column: at column 0 always, elsewhere by the reset mark.
 * @param {number} col
 * @returns {boolean}
 */
export function isResetColumn(col) {
  return col === 0 || hasResetMark(col);
}

/**
 * True when an edit of a water level or colour in `col` is refused: column 0 is reserved
 * unless the loaded show has column 0 water levels or a file is being loaded.
 * @param {number} col
 * @returns {boolean}
 */
export function isColumn0Reserved(col) {
  return col === 0 && !State.hasColumn0Data && !State.isImportingFountain;
}

/**
 * Applies the column 0 rule for an edit in `col`: when refused, tells the user through the
 * message dialog and answers true.
 * @param {number} col
 * @returns {boolean}
 */
export function refuseColumn0Edit(col) {
  if (!isColumn0Reserved(col)) return false;
  useService('dialog').alert(COLUMN0_RESERVED_MESSAGE);
  return true;
}
