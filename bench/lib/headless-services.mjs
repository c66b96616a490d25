// The page's services for benchmarks that run the page modules in Node: the real column render
// and its index as the page wires them, and quiet stand-ins for everything that would be shown.
import { provideService } from '../../page/core/services.js';
import { renderToColumn } from '../../page/editor/render-to-column.js';
import { noteChangedCells } from '../../page/document/column-state.js';
import { addCellChangeRefresher } from '../../page/document/edit-effects.js';
import { createMarkerList } from '../../page/document/marker-list.js';
import { Grid, setSongDuration } from '../../page/document/grid-model.js';

const quiet = () => {};
globalThis.postMessage ??= quiet;
provideService('dialog', { alert: (message) => console.log(message), confirm: async () => true, prompt: async () => null });
provideService('columnRenderer', { renderToColumn });
provideService('rowNameMarks', { show: quiet, clear: quiet });
provideService('clickDebug', { show: quiet });
provideService('activeWater', { show: quiet });
provideService('ticks', { redraw: quiet });
provideService('statusBar', { flash: quiet });
provideService('download', { offer: quiet });
provideService('undoDialog', { open: quiet });
provideService('WaveAnimationAPI', { triggerWaveAnimation: () => true, stopWaveAnimation: quiet });
provideService('ctlReview', { close: quiet });
provideService('markers', createMarkerList());
addCellChangeRefresher(noteChangedCells);

// A fresh show grid for a song of `seconds`, as opening a song builds it.
export async function buildGrid(seconds) {
  setSongDuration(seconds);
  Grid.build();
}
