// The one table of user actions. The keyboard dispatcher tries the key bindings in this order
// and the first match decides; the toolbar, the shortcuts dialog and the menus read the same
// records (see core/actions.js for the fields). Actions without `perform` belong to features
// that are not built yet: their keys keep their place and do nothing.
import { State } from '../document/state.js';
import { saveFountainFile } from '../document/fountain-storage.js';
import { setModuleGroupsOpen } from '../editor/grid/grid-view.js';
import { toggleActiveWater } from '../editor/grid/active-water-window.js';
import { openUndoDialog } from '../editor/undo-dialog.js';
import { showShortcutsDialog } from '../editor/shortcuts-dialog.js';
import { openFiles, openSong } from '../editor/playback/audio-open.js';
import {
  jumpToMarker, nudge, preview, refreshSimulator, seekPreviousEdit, seekToEnd, seekToStart, setPlaybackRate, skip,
} from '../editor/playback/transport.js';
import { collapseAllAndPlay, togglePlay } from '../editor/playback/playback.js';
import { toggleSkipMenu } from '../editor/playback/transport-controls.js';
import { toggleLoop } from '../editor/playback/loop-regions-view.js';
import { toggleLightHelper } from '../editor/playback/light-helper.js';
import { openWaveBuilder } from '../editor/waves/wave-builder-dialog.js';
import { applyLevelKey } from '../editor/water/level-menu.js';
import { copyCells, cutCells, pasteCells } from '../editor/editing/clipboard-actions.js';
import { clearCellUnderPointer, clearSelectionAndReset } from '../editor/editing/grid-context.js';
import {
  startRangeCopyMode, startRangeExportMode, startRangeImportMode, startRangePasteMode,
} from '../editor/editing/range-modes.js';
import { useService } from '../core/services.js';
import { downloadCTLFile } from '../document/ctl-file.js';
import { reviewCTLFile } from '../editor/ctl-review/ctl-review.js';
import { AudioMod } from '../editor/playback/audio-module.js';
import { createAt, toggleDetectedMarkers } from '../editor/markers/marker-band.js';
import { showBeatDetectionDialog } from '../editor/markers/beat-detection-dialog.js';
import { toggleLyricsPalette } from '../editor/lyrics/lyrics-helper.js';
import { UpdateChecker } from './update-start.js';
import { shareWithOthers, submitSongToDatabase } from './song-sharing.js';
import { toggleAudioSyncPalette } from '../editor/playback/audio-sync-dialog.js';
import { loadRecoveryFile } from '../document/fountain-storage.js';
import {
  bandScopeAction, exportFountainSoon, isClickDebugShown, isStatusBarShown, lightHelperThroughTrigger, spectrumAction,
  toggleClickDebug, toggleStatusBar, viewToggleAction,
} from './menu-actions.js';
import { showSystemInfo } from './system-info-dialog.js';
import { showAbout } from './about-dialog.js';
import { openTraining } from './training-window.js';
import { openSaveSequenceDialog, openSequencesDialog } from '../editor/sequences/sequence-dialogs.js';
import { openWaveSequenceBuilder } from '../editor/sequences/step-grid-dialog.js';
import { toggleRecording } from './video-recorder.js';

const errorText = (error) => error?.message ?? String(error);
const whenStopped = () => !State.isPlaying;
const DIGIT_LEVELS = [0, 1, 2, 3, 4, 5];

/** @type {import('../core/actions.js').ActionRecord[]} */
export const ACTION_TABLE = [
  // ---- the keyboard dispatcher's order -------------------------------------------------------
  { name: 'escape', label: 'Close Menu and Clear Selection', chain: true, keys: [{ keys: ['Escape'] }],
    keyLabel: 'Esc', help: '= close menu + clear selection' },
  { name: 'collapseAllAndPlay', label: 'Collapse All and Play', perform: collapseAllAndPlay,
    keys: [{ codes: ['Space'], keys: [' '], shift: true }] },
  { name: 'save', label: 'Save Fountain File', perform: () => saveFountainFile(), keys: [{ keys: ['s'], mod: true }],
    keyLabel: 'Ctrl/Cmd + S', help: '= Save fountain file' },
  { name: 'refreshSimulator', label: 'Refresh Animation', perform: refreshSimulator, keys: [{ keys: ['r'], mod: true }],
    keyLabel: 'Ctrl/Cmd + R', help: '= Refresh animation from current position' },
  { name: 'undoHistory', label: 'Undo', perform: openUndoDialog, keys: [{ keys: ['z'], mod: true }],
    keyLabel: 'Ctrl/Cmd + Z', help: '= Open Undo History (click item to undo)' },
  { name: 'copy', label: 'Copy', perform: copyCells, keys: [{ keys: ['c'], mod: true }] },
  { name: 'cut', label: 'Cut', perform: cutCells, keys: [{ keys: ['x'], mod: true }] },
  { name: 'paste', label: 'Paste', perform: pasteCells, keys: [{ keys: ['v'], mod: true }] },
  { name: 'clearCellUnderPointer', label: 'Clear Cell', perform: (_arg, event) => clearCellUnderPointer(event),
    keys: [{ keys: ['Delete', 'Backspace'] }] },
  { name: 'clearSelectionAndReset', label: 'Clear Selection and Reset', perform: clearSelectionAndReset,
    keys: [{ codes: ['NumpadSubtract'] }] },
  { name: 'setLevel', label: 'Set Water Level', perform: (level) => applyLevelKey(level),
    keys: DIGIT_LEVELS.map((level) => ({ codes: [`Digit${level}`, `Numpad${level}`], arg: level })),
    keyLabel: '0–5', help: '= set level (selection or active cell), top-row & numpad' },
  { name: 'playPause', label: 'Play/Pause', perform: togglePlay, keys: [{ codes: ['Space'], keys: [' '] }],
    keyLabel: 'Space', help: '= Play/Pause (when not typing)' },
  { name: 'preview', label: 'Preview',
    perform: () => preview().catch((error) => console.error(`❌ preview failed: ${errorText(error)}`)),
    keys: [{ keys: ['p'], mod: false }], keyLabel: 'P', help: '= Preview (2-second)' },
  { name: 'dropMarker', label: 'Drop Marker', perform: () => createAt(AudioMod.getTime()), keys: [{ keys: ['m'], mod: false }],
    keyLabel: 'M', help: '= drop a marker at the current time' },
  { name: 'collapseModuleGroups', label: 'Collapse Module Groups', perform: () => setModuleGroupsOpen(false),
    enabled: whenStopped, keys: [{ keys: ['ArrowUp'], shift: true }] },
  { name: 'expandModuleGroups', label: 'Expand Module Groups', perform: () => setModuleGroupsOpen(true),
    enabled: whenStopped, keys: [{ keys: ['ArrowDown'], shift: true }] },
  { name: 'seekPreviousEdit', label: 'Previous Edit', perform: seekPreviousEdit, keys: [{ keys: ['ArrowLeft'], shift: true }] },
  { name: 'nudge', label: 'Nudge', perform: (step) => nudge(step),
    keys: [{ keys: ['ArrowRight'], arg: 0.1 }, { keys: ['ArrowLeft'], arg: -0.1 }],
    keyLabel: '← / →', help: '= nudge seek by 0.1s' },
  { name: 'applyGradient', label: 'Apply Gradient', perform: () => useService('palette').applyGradient(), keys: [{ keys: ['g'], mod: false }],
    keyLabel: 'G', help: '= Gradient fill' },
  { name: 'toggleBeatMarkers', label: 'Toggle Beat Markers', perform: toggleDetectedMarkers, keys: [{ keys: ['b'], mod: false, shift: true }],
    keyLabel: 'Shift + B', help: '= Toggle visibility of orange beat markers' },
  { name: 'beatDetection', label: 'Beat Detection', perform: showBeatDetectionDialog, keys: [{ keys: ['b'], mod: false }],
    keyLabel: 'B', help: '= Open beat detection dialog (choose method, sensitivity, frequency band)' },
  { name: 'sequenceSave', label: 'Save Sequence', perform: openSaveSequenceDialog, enabled: () => State.selection.active,
    keys: [{ keys: ['s'], mod: false }] },
  { name: 'togglePalette', label: 'Toggle Color Palette', perform: () => useService('palette').toggle(),
    keys: [{ keys: ['c'], mod: false }],
    keyLabel: 'C', help: '= Color palette' },
  { name: 'toggleActiveWater', label: 'Active Water', perform: toggleActiveWater, keys: [{ keys: ['a'], mod: false }] },
  { name: 'toggleAudioSync', label: 'Audio Sync', perform: toggleAudioSyncPalette, keys: [{ keys: ['q'], mod: false }],
    keyLabel: 'Q', help: '= Audio sync adjustment' },
  { name: 'toggleEyedropper', label: 'Eyedropper',
    // Holding the keys repeats the key press; only the first one switches.
    perform: (_arg, event) => {
      if (event?.repeat) return;
      useService('palette').setEyedropper(!useService('palette').isEyedropperOn());
    },
    keys: [{ keys: ['Shift', 'Alt'], shift: true, alt: true }],
    keyLabel: 'Shift + Alt', help: '= Toggle eyedropper mode (click cell to pick color)' },
  { name: 'fadeUp', label: 'Fade Up', perform: () => useService('palette').applyFadeUp(), keys: [{ keys: ['u'], mod: false }] },
  { name: 'fadeDown', label: 'Fade Down', perform: () => useService('palette').applyFadeDown(), keys: [{ keys: ['d'], mod: false }] },
  { name: 'fillSelection', label: 'Fill Selection', perform: () => useService('palette').fillSelection(), keys: [{ keys: ['f'], mod: false }],
    keyLabel: 'F', help: '= Apply active palette color to selection' },
  { name: 'toggleLoop', label: 'Loop', perform: toggleLoop, keys: [{ keys: ['l'], mod: false, alt: false }],
    keyLabel: 'L', help: '= Loop selection' },
  { name: 'waveDialog', label: 'Wave Builder', perform: openWaveBuilder, keys: [{ keys: ['w', '*'], mod: false }],
    keyLabel: 'W', help: '= Open wave builder' },
  // ---- buttons, dropdown items and menus -------------------------------------------------------
  { name: 'openAudio', label: 'Open Audio/Fountain File',
    perform: () => openSong().catch((error) => useService('dialog').alert(`Error opening file: ${errorText(error)}`)) },
  { name: 'openFiles', label: 'Open Files', perform: (files) => openFiles(files) },
  { name: 'seekToStart', label: 'Jump to Start', perform: seekToStart },
  { name: 'seekToEnd', label: 'Jump to End', perform: seekToEnd },
  { name: 'previousMarker', label: 'Previous Marker', perform: () => jumpToMarker(-1) },
  { name: 'nextMarker', label: 'Next Marker', perform: () => jumpToMarker(1) },
  { name: 'skipBack', label: 'Back', perform: () => skip(-1) },
  { name: 'skipForward', label: 'Forward', perform: () => skip(1) },
  { name: 'skipAmountMenu', label: 'Skip Amount', perform: (direction, event) => toggleSkipMenu(direction, event) },
  { name: 'setPlaybackRate', label: 'Playback Rate', perform: (rate) => setPlaybackRate(rate) },
  { name: 'toggleLightHelper', label: '💡 Light Helper', perform: toggleLightHelper },
  { name: 'showShortcuts', label: 'Shortcuts', perform: showShortcutsDialog },
  { name: 'customWave', label: 'Custom Wave', perform: openWaveSequenceBuilder },
  { name: 'copyRange', label: 'Copy Range', perform: startRangeCopyMode },
  { name: 'pasteRange', label: 'Paste Range', perform: startRangePasteMode },
  { name: 'exportRange', label: 'Export Range', perform: startRangeExportMode },
  { name: 'importRange', label: 'Import Range',
    perform: () => startRangeImportMode().catch((error) => console.error(`❌ range import failed: ${errorText(error)}`)) },
  { name: 'loadSequences', label: 'Load Sequences', perform: openSequencesDialog },
  { name: 'toggleLyrics', label: 'Lyrics Helper', perform: toggleLyricsPalette },
  { name: 'record', label: 'Record', perform: toggleRecording },
  { name: 'exportCTL', label: '📤 Export CTL', perform: () => downloadCTLFile() },
  { name: 'reviewCTL', label: '👁️ Review CTL', perform: () => reviewCTLFile() },
  { name: 'checkForUpdates', label: 'Check for Updates', perform: () => UpdateChecker.checkForUpdates(true) },
  { name: 'submitSong', label: '🚀 Submit Song', perform: () => submitSongToDatabase() },
  { name: 'shareWithOthers', label: '🤝 Share With Others', perform: () => shareWithOthers() },
  // ---- menus -----------------------------------------------------------------------------------
  { name: 'exportFountain', label: '💧 Export Fountain File', perform: exportFountainSoon },
  { name: 'loadRecovery', label: '🔄 Load Recovery File', perform: () => loadRecoveryFile() },
  spectrumAction('spectrumFull', 'Full Spectrum', 'full'),
  spectrumAction('spectrumLow', 'Low (20-200 Hz)', 'low'),
  spectrumAction('spectrumMid', 'Mid (200 Hz - 2 kHz)', 'mid'),
  spectrumAction('spectrumVocal', 'Vocal (300 Hz - 3 kHz)', 'vocal'),
  spectrumAction('spectrumHigh', 'High (2-20 kHz)', 'high'),
  spectrumAction('spectrumRms', 'RMS Volume', 'rms'),
  bandScopeAction('viewBandScope', 'Band Scope'),
  viewToggleAction('viewWaveform', 'Waveform', 'waveform'),
  viewToggleAction('viewBeatMarkers', 'Beat Markers', 'beatMarkers'),
  viewToggleAction('viewBeatDetection', 'Beat Detection', 'beatDetection'),
  viewToggleAction('viewLyrics', 'Lyrics', 'lyrics'),
  { name: 'viewStatusBar', label: 'Status Bar', perform: toggleStatusBar, checked: isStatusBarShown },
  { name: 'lightHelperMenu', label: '💡 Light Helper', perform: lightHelperThroughTrigger },
  { name: 'toggleClickDebug', label: 'Show Debug', perform: toggleClickDebug, checked: isClickDebugShown },
  { name: 'showSystemInfo', label: '💻 System Info', perform: showSystemInfo },
  { name: 'gpuTest', label: '🚀 GPU Test', perform: () => useService('gpuTestDialog').open() },
  { name: 'openTraining', label: 'Training', perform: openTraining },
  { name: 'showAbout', label: 'About', perform: showAbout },
];
