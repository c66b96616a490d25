// What follows every change of show-grid cells, whether an edit or an undo: the show becomes
// unsaved, the cached commands from the smallest touched column on are dropped, whatever is
// derived from the touched columns is refreshed (each owner registers its refresher: sweep
// summary, Spout/Helix blocking, `A` marks, Peacock Lights indicator), then the grid view, and the
// simulator is re-rendered at one column. While a fountain file loads none of this happens;
// the load does it once at its end.
import { State } from './state.js';
import { invalidateCaches } from './command-cache.js';
import { useService } from '../core/services.js';

/**
 * What changed: the touched cells and their column span; `wholeGrid` after a whole load.
 * @typedef {import('./cell-record.js').Cell} Cell
 * @typedef {{ cells: Cell[], minCol: number, maxCol: number, wholeGrid?: boolean }} CellChange
 */

// Refreshers of derived state run first; the view's run after them, so that they draw the
// derived marks too.
const refreshers = [];
const viewRefreshers = [];

/**
 * Registers `refresh(change)`, run after every change; returns the remover. A refresher of
 * derived state may answer the span of columns it changed beyond the change ({ minCol, maxCol });
 * view refreshers ({ view: true }) run last and see the change widened to those spans.
 * @param {(change: CellChange) => ({ minCol: number, maxCol: number } | void)} refresh
 * @param {{ view?: boolean }} [options]
 * @returns {() => void}
 */
export function addCellChangeRefresher(refresh, { view = false } = {}) {
  const list = view ? viewRefreshers : refreshers;
  list.push(refresh);
  return () => {
    const at = list.indexOf(refresh);
    if (at >= 0) list.splice(at, 1);
  };
}

function runGuarded(refresh, change) {
  try {
    return refresh(change);
  } catch (error) {
    console.error(`❌ refreshing after a cell change failed: ${error?.message ?? error}`);
    return undefined;
  }
}

/**
 * Runs every registered refresher for `change`, the view's last; a failing one is logged and the
 * rest still run.
 * @param {CellChange} change
 * @returns {void}
 */
export function runCellChangeRefreshers(change) {
  let { minCol, maxCol } = change;
  for (const refresh of [...refreshers]) {
    const span = runGuarded(refresh, change);
    if (span && Number.isFinite(span.minCol) && Number.isFinite(span.maxCol)) {
      minCol = Math.min(minCol, span.minCol);
      maxCol = Math.max(maxCol, span.maxCol);
    }
  }
  const shown = { ...change, minCol, maxCol };
  for (const refresh of [...viewRefreshers]) runGuarded(refresh, shown);
}

/**
 * Re-renders the simulator at `col` through the column renderer service.
 * @param {number} col
 * @returns {void}
 */
export function renderAtColumn(col) {
  useService('columnRenderer').renderToColumn(col);
}

/**
 * Smallest and largest column of the touched cells.
 * @param {Cell[]} cells
 * @returns {{ minCol: number, maxCol: number }}
 */
export function columnSpan(cells) {
  let minCol = Infinity;
  let maxCol = -Infinity;
  for (const { col } of cells) {
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
  }
  return { minCol, maxCol };
}

/**
 * Runs the effects for the touched cell records; the simulator is re-rendered at `renderCol`.
 * Answers whether anything ran.
 * @param {Cell[]} cells
 * @param {number} renderCol
 * @returns {boolean}
 */
export function afterCellsChanged(cells, renderCol) {
  if (State.isImportingFountain || cells.length === 0) return false;
  const { minCol, maxCol } = columnSpan(cells);
  State.hasUnsavedChanges = true;
  State.editCount += 1;
  invalidateCaches(minCol);
  runCellChangeRefreshers({ cells, minCol, maxCol });
  renderAtColumn(renderCol);
  return true;
}
