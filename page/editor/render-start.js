// Connects the displays that follow a rendered column to the page: the row-name marks, the
// click-debug display and the Active Water window (key A, the toolbar's Active button). After
// every change of the grid the render index is brought up to the last column between frames,
// so that landing on any column stays quick.
import { installRowNameMarks } from './row-name-marks.js';
import { installClickDebug } from './click-debug.js';
import { installActiveWaterWindow } from './active-water-window.js';
import { indexAhead } from './render-column-state.js';
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { Grid } from '../document/grid.js';

const INDEX_SLICE_DELAY_MS = 16;
let indexing = false;

function startIndexingAhead() {
  if (indexing) return;
  indexing = true;
  indexAhead((step) => setTimeout(step, INDEX_SLICE_DELAY_MS), () => { indexing = false; });
}

installRowNameMarks();
installClickDebug();
installActiveWaterWindow();
addCellChangeRefresher(startIndexingAhead);
Grid.addBuildStep(startIndexingAhead);
startIndexingAhead();
