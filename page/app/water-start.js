// Installs the water cells: the derived marks that follow every change (Spout/Helix blocking,
// sweep summaries and speed marks, the Peacock Lights mark) with their redraw, the pointer
// handlers and menus, Escape for the menus and the icons of a collapsed WATER header. Also
// makes the page-wide objects of this room, whose mark updates redraw what they change.
import { State } from '../document/state.js';
import { Grid } from '../document/grid.js';
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { Water } from '../document/water-levels.js';
import { SpoutHelixExclusion, SPOUT_ROW, HELIX_ROW } from '../document/spout-helix-exclusion.js';
import { SweepControlsModel, refreshSweepDerived, updateParent } from '../document/sweep-controls.js';
import { updatePeacockLightsIndicators, isPeacockLightsRow } from '../document/peacock-lights-indicator.js';
import { WATER_HEADER_ROW } from '../document/water-notes.js';
import { addChainStep } from '../core/actions.js';
import {
  addCellLookOverlay, cellElement, isCategoryOpen, onCategoryToggle, refreshColumns,
} from '../editor/grid/grid-view.js';
import { installWaterPointer } from '../editor/water/water-pointer.js';
import { closePopupMenu } from '../editor/water/popup-menu.js';
import { openSweepMenu } from '../editor/water/sweep-menu.js';
import { headerIconOverlay } from '../editor/water/header-icons.js';

// Paint operations come in bursts (a drag, a fill); the Peacock Lights mark follows 100 ms
// after the last change of one of its rows.
export const PEACOCK_DELAY_MS = 100;

const redraw = (span) => {
  if (span !== null) refreshColumns(span.minCol, span.maxCol);
  return span;
};

const updateBlocking = () => redraw(SpoutHelixExclusion.updateRowStates());
const updatePeacock = () => redraw(updatePeacockLightsIndicators());

let peacockTimer = null;
function schedulePeacock() {
  clearTimeout(peacockTimer);
  peacockTimer = setTimeout(() => {
    peacockTimer = null;
    updatePeacock();
  }, PEACOCK_DELAY_MS);
}

function refreshDerived(change) {
  const touches = (test) => change.wholeGrid || change.cells.some((cell) => test(cell.row));
  if (touches((row) => row === SPOUT_ROW || row === HELIX_ROW)) updateBlocking();
  redraw(refreshSweepDerived(change));
  if (change.wholeGrid) updatePeacock();
  else if (touches(isPeacockLightsRow)) schedulePeacock();
}

// The sweep controls opened from code: beside the cell when it is in sight, else mid-window.
function openSweepControlsFor(cell) {
  const element = cellElement(cell.row, cell.col);
  const x = window.innerWidth / 2;
  const y = window.innerHeight / 2;
  return openSweepMenu(cell, element?.getBoundingClientRect() ?? { left: x, right: x, top: y, bottom: y });
}

export const SweepControls = Object.freeze({
  ...SweepControlsModel,
  openFor: openSweepControlsFor,
  updateParent: (col) => redraw(updateParent(col)),
});

export const SpoutHelixExclusionPageWide = Object.freeze({
  ...SpoutHelixExclusion,
  updateRowStates: updateBlocking,
  initialize: updateBlocking,
});

export const WaterPageWide = Water;
export const updatePeacockLightsIndicatorsPageWide = updatePeacock;

export function installWaterCells() {
  Grid.addBuildStep(() => {
    SpoutHelixExclusion.initialize();
    refreshSweepDerived({ cells: [], minCol: 0, maxCol: 0, wholeGrid: true });
    updatePeacockLightsIndicators();
  });
  addCellChangeRefresher(refreshDerived);
  installWaterPointer();
  addChainStep('escape', closePopupMenu);
  addCellLookOverlay(headerIconOverlay(() => !isCategoryOpen(WATER_HEADER_ROW)));
  onCategoryToggle((headerRow) => {
    if (headerRow === WATER_HEADER_ROW) refreshColumns(0, (State.gridEls[0]?.length ?? 1) - 1);
  });
  updateBlocking();
}
