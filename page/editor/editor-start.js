// Editor start-up: builds the empty show grid of a 60-second song and wires the toolbar,
// keyboard and status bar, in the editor's fixed order. Feature modules that arrive later
// install their actions in editor-actions.js and hook in where the order names them.
import { State, Grid, setSongDuration, DEFAULT_DURATION_SEC } from '../document/grid-model.js';
import { attachGridView, buildGridView, refreshAll, setModuleGroupsOpen } from './grid-view.js';
import { installKeyboardDispatcher } from './keyboard-dispatcher.js';
import { setEditorAction } from './editor-actions.js';
import { wireToolbar } from './toolbar.js';
import { wireModeButton } from './editor-mode.js';
import { installGridFrameResizer } from './grid-frame-resizer.js';
import { setStatusSources, startStatusBarTimer } from './status-bar.js';
import { showShortcutsDialog } from './shortcuts-dialog.js';
import { initTimeline, resize as resizeBands } from './timeline-bands.js';
import { installUndo } from './undo-dialog.js';

// Settings store; a page without one (or one that throws) keeps every default.
const storage = (() => {
  try {
    return window.localStorage;
  } catch {
    return { getItem: () => null, setItem: () => {} };
  }
})();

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

// The actions this layer owns; the other keys and buttons wait for their features.
function installOwnActions() {
  setEditorAction('escape', clearCellSelection);
  setEditorAction('collapseModuleGroups', () => setModuleGroupsOpen(false));
  setEditorAction('expandModuleGroups', () => setModuleGroupsOpen(true));
  setEditorAction('showShortcuts', showShortcutsDialog);
}

let started = false;

export function init() {
  if (started) return;
  started = true;
  attachGridView(document.getElementById('gridArea'), document.getElementById('rows'));
  rebuildGrid(DEFAULT_DURATION_SEC);
  initTimeline();
  installUndo();
  installOwnActions();
  installKeyboardDispatcher(State);
  wireToolbar(storage);
  wireModeButton(State, document.getElementById('modeToggleBtn'), storage);
  installGridFrameResizer(document.getElementById('frame'), document.getElementById('grab'));
}

init();
setStatusSources({ isPlaying: () => State.isPlaying });
startStatusBarTimer();
