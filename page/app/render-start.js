// Connects the simulator render of a column and the displays that follow the rendered column:
// the row-name marks, the click-debug display and the Active Water window (key A, the toolbar's
// Active button). After every change of the grid the render index is brought up to the last
// column between frames, so that landing on any column stays quick.
import { renderToColumn } from '../editor/render-to-column.js';
import { updateRowNameMarks, clearRowNameMarks } from '../editor/grid/row-name-marks.js';
import { installClickDebug, updateDebugDisplay } from '../editor/grid/click-debug.js';
import { installActiveWaterWindow, updateWaterLevelsDisplay } from '../editor/grid/active-water-window.js';
import { indexAhead, noteChangedCells } from '../document/column-state.js';
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { Grid } from '../document/grid.js';
import { provideService } from '../core/services.js';

const INDEX_SLICE_DELAY_MS = 16;
let indexing = false;

function startIndexingAhead() {
  if (indexing) return;
  indexing = true;
  indexAhead((step) => setTimeout(step, INDEX_SLICE_DELAY_MS), () => { indexing = false; });
}

export function installColumnRender() {
  provideService('columnRenderer', { renderToColumn });
  provideService('rowNameMarks', { show: updateRowNameMarks, clear: clearRowNameMarks });
  provideService('clickDebug', { show: updateDebugDisplay });
  provideService('activeWater', { show: updateWaterLevelsDisplay });
  installClickDebug();
  installActiveWaterWindow();
  addCellChangeRefresher(noteChangedCells);
  addCellChangeRefresher(startIndexingAhead);
  Grid.addBuildStep(startIndexingAhead);
  startIndexingAhead();
}
