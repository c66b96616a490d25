// Where a click lands, after the cell's own click action: a WATER row (or a row marked
// `water-active`) becomes the active water row, a click elsewhere clears it; the simulator shows
// the clicked column, which becomes the last edited column, and the playhead moves there
// without centring the view.
import { State } from '../../document/state.js';
import { ROWS, CATEGORY } from '../../document/grid-rows.js';
import { columnTime } from '../../document/grid-constants.js';
import { useService } from '../../core/services.js';
import { nameCellElement } from '../grid/grid-view.js';
import { getLastRenderedColumn } from '../render-to-column.js';
import { seekTo } from '../playback/transport.js';

const isWaterRow = (row) => ROWS[row].category === CATEGORY.WATER
  || Boolean(nameCellElement(row)?.parentElement?.classList.contains('water-active'));

/**
 * The LAND stage handler of grid clicks.
 * @param {import('../grid/grid-pointer.js').CellPointer} pointer
 * @returns {boolean}
 */
export function landOnCell({ row, col }) {
  if (isWaterRow(row)) State.activeWaterRow = row;
  else if (State.activeWaterRow !== null) State.activeWaterRow = null;
  // The seek renders the column (the Active Water window with it); a column the seek cannot
  // reach is rendered here.
  seekTo(columnTime(col), false, true);
  if (getLastRenderedColumn() !== col) useService('columnRenderer').renderToColumn(col);
  State.lastEditedColumn = col;
  return false;
}
