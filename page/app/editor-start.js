// Editor start-up: builds the empty show grid of a 60-second song and its view, the bands,
// the undo dialog, the toolbar, the keyboard dispatcher, the mode button and the grid frame
// resizer, in the editor's fixed order, and provides the editor's services to the other rooms.
import { State } from '../document/state.js';
import { Grid, setSongDuration } from '../document/grid.js';
import { DEFAULT_DURATION_SEC } from '../document/grid-constants.js';
import { clearHistoryOnGridBuild } from '../document/undo-history.js';
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { attachGridView, buildGridView, refreshAll, refreshColumns } from '../editor/grid/grid-view.js';
import { installGridFrameResizer } from '../editor/grid/grid-frame-resizer.js';
import { attachGridPointer } from '../editor/grid/grid-pointer.js';
import { drawTicks, initTimeline, redrawWaveform, resize as resizeBands } from '../editor/timeline/timeline-bands.js';
import { openUndoDialog } from '../editor/undo-dialog.js';
import { installKeyboardDispatcher } from '../editor/keyboard-dispatcher.js';
import { wireToolbar } from '../editor/toolbar.js';
import { MARKER_MODE_KEY, wireModeButton } from '../editor/editor-mode.js';
import { flashStatus, startStatusBarTimer } from '../editor/status-bar.js';
import { addChainStep } from '../core/actions.js';
import { provideService } from '../core/services.js';
import { readSetting } from '../core/settings.js';

// Rebuilds the grid model and its view for a song of the given length.
export function rebuildGrid(durationSec) {
  setSongDuration(durationSec);
  Grid.build();
  buildGridView();
  resizeBands();
}

function clearCellSelection() {
  if (!State.selection.active) return;
  State.selection = { active: false, start: null, end: null };
  refreshAll();
}

export function installEditor() {
  State.markerMode = readSetting(MARKER_MODE_KEY);
  provideService('showGrid', { rebuild: rebuildGrid, clearSelection: clearCellSelection });
  provideService('undoDialog', { open: openUndoDialog });
  provideService('ticks', { redraw: drawTicks });
  provideService('waveform', { redraw: redrawWaveform });
  provideService('statusBar', { flash: flashStatus });
  clearHistoryOnGridBuild();
  addCellChangeRefresher(({ minCol, maxCol }) => refreshColumns(minCol, maxCol), { view: true });
  addChainStep('escape', clearCellSelection);

  attachGridView(document.getElementById('gridArea'), document.getElementById('rows'));
  attachGridPointer(document.getElementById('rows'));
  rebuildGrid(DEFAULT_DURATION_SEC);
  initTimeline();
  installKeyboardDispatcher();
  wireToolbar();
  wireModeButton(State, document.getElementById('modeToggleBtn'));
  installGridFrameResizer(document.getElementById('frame'), document.getElementById('grab'));
  startStatusBarTimer();
}
