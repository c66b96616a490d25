// Painting light cells: the click handlers on the grid, and the `A` marks of the light groups
// kept up to date after every change of cells, an undo and a load.
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { refreshGroupRows } from '../document/light-painting.js';
import { installLightCellClicks } from '../editor/painting/light-cell-clicks.js';

export function installPainting() {
  addCellChangeRefresher(refreshGroupRows);
  installLightCellClicks();
}
