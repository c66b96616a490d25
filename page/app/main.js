// The page's composition root: the one module index.html loads. Every other module only
// defines things; here the rooms are installed in the page's start-up order, connected through
// the service registry, and the page-wide names that other pages, embedding pages and the
// developer console call are published on `window` from one table.
import { ColorLib } from '../lib/color.js';
import { getColorNameFromHex } from '../lib/crayola.js';
import { installMessageRouting } from '../core/message-bus.js';
import { publishPageWide } from '../core/page-wide.js';
import { installActionTable } from '../core/actions.js';
import { provideService } from '../core/services.js';
import * as GridConstants from '../document/grid-constants.js';
import { ROW_LABELS, INSERT_AFTER_CURTAIN, getRowLabel, findRowByLabel, getWaveRowIndex } from '../document/grid-rows.js';
import { State } from '../document/state.js';
import { Grid, initializeColumn0 } from '../document/grid.js';
import { CommandCache, invalidateCaches, parseWaveConfig } from '../document/command-cache.js';
import {
  CTLGenerator, WATER_FWC_COMMANDS, LIGHTING_CODES, GRADIENT_TIMER_CODES, SWEEPS_COMMANDS, SPEED_NAMES, WAVE_CHART,
  WAVE_ACTION_VALUES,
} from '../document/ctl-generator.js';
import { setCurrentAudioFile, getCurrentFileName } from '../document/current-song.js';
import { generateFountainData, loadFountainData } from '../document/fountain-data.js';
import {
  saveFountainFile, saveRecoveryFile, loadRecoveryFile, hasRecoveryFile, exportAllFountainFiles, importAllFountainFiles,
} from '../document/fountain-storage.js';
import { messageModal, customAlert, customConfirm, customPrompt } from '../ui/message-dialog.js';
import { offerDownload } from '../ui/download.js';
import { AudioMod } from '../editor/playback/audio-module.js';
import { togglePlay, onEnded, startLoop, stopLoop } from '../editor/playback/playback.js';
import { seekTo, setTimeEditable } from '../editor/playback/transport.js';
import { renderToColumn } from '../editor/render-to-column.js';
import { generateEditLighting } from '../document/column-state.js';
import { ACTION_TABLE } from './action-table.js';
import { createEmbedderService, installEmbeddingHandlers } from './embedding-messages.js';
import { startSimulator } from './simulator-start.js';
import { installColumnRender } from './render-start.js';
import { installEditor } from './editor-start.js';
import {
  installWaterCells, SweepControls, SpoutHelixExclusionPageWide, WaterPageWide, updatePeacockLightsIndicatorsPageWide,
} from './water-start.js';
import { installPalette } from './palette-start.js';
import { installExtendedPalette } from './extended-palette-start.js';
import { installPainting } from './painting-start.js';
import { installFountainFile, openShowOfSong } from './fountain-file-start.js';
import { installTransport, transportControls } from './transport-start.js';
import { installLeaveGuard } from './leave-guard.js';
import { installWaves } from './waves-start.js';
import { installGridEditing } from './grid-editing-start.js';
import { installCtlExport } from './ctl-export-start.js';
import { installMarkers } from './markers-start.js';
import { installLyricsHelper } from './lyrics-start.js';
import { installSequences } from './sequences-start.js';
import { createDirectCallObjects } from './direct-call-objects.js';
import { UpdateChecker } from './update-start.js';
import { shareWithOthers, submitSongToDatabase } from './song-sharing.js';
import { installMenus } from './menus-start.js';
import { installVideoRecorder } from './video-recorder.js';
import { installDiagnostics } from './diagnostics-start.js';

// The timeline constants other scripts read by name.
const PAGE_WIDE_CONSTANTS = [
  'COLS_PER_SEC', 'PLAY_START_COL', 'COL_W', 'ROW_H', 'NAME_W', 'TIME_W', 'PX_PER_SEC', 'DEFAULT_START_TIME_SEC',
  'PLAYHEAD_LOCK_TIME_SEC',
];

// Every page-wide name, from the rooms installed below; the simulator's names are absent when
// it failed to start, `CrashLogger` when the build switches it off.
function pageWideNames(simulator, directCalls, Palette, CrashLogger) {
  return {
    ...(CrashLogger === null ? {} : { CrashLogger }),
    ...Object.fromEntries(PAGE_WIDE_CONSTANTS.map((name) => [name, GridConstants[name]])),
    // The colour utilities and the Crayola colour names
    ColorLib, getColorNameFromHex,
    // The show grid model
    State, Grid, initializeColumn0, CommandCache, invalidateCaches, parseWaveConfig,
    ROW_LABELS, INSERT_AFTER_CURTAIN, getRowLabel, findRowByLabel, getWaveRowIndex,
    // CTL generation and its code tables
    CTLGenerator, WATER_FWC_COMMANDS, LIGHTING_CODES, GRADIENT_TIMER_CODES, SWEEPS_COMMANDS, SPEED_NAMES, WAVE_CHART,
    WAVE_ACTION_VALUES,
    // The fountain file
    saveFountainFile, generateFountainData, loadFountainData, saveRecoveryFile, loadRecoveryFile, hasRecoveryFile,
    exportAllFountainFiles, importAllFountainFiles, setCurrentAudioFile, getCurrentFileName, openShowOfSong,
    // The palette window
    Palette,
    // The message dialog
    messageModal, customAlert, customConfirm, customPrompt,
    // The player, transport and the simulator render
    AudioMod, togglePlay, seekTo, setTimeEditable, onEnded, startLoop, stopLoop, renderToColumn, generateEditLighting,
    // Water cells, sweeps and the Spout/Helix exclusion
    Water: WaterPageWide, SweepControls, SpoutHelixExclusion: SpoutHelixExclusionPageWide,
    updatePeacockLightsIndicators: updatePeacockLightsIndicatorsPageWide,
    // The simulator
    ...simulator,
    // The update check, sharing and song submission
    UpdateChecker, shareWithOthers, submitSongToDatabase,
    // Direct calls from other scripts and embedding pages
    ...directCalls,
  };
}

function start() {
  // 1. The bus first: no message may be posted before the sender check is in place.
  installMessageRouting(window);
  installEmbeddingHandlers(window);
  // 2. The message dialog, downloads and the embedding page, which later rooms may need as they start.
  provideService('dialog', { alert: customAlert, confirm: customConfirm, prompt: customPrompt });
  provideService('download', { offer: offerDownload });
  provideService('embedder', createEmbedderService(window));
  // The page-wide error handlers, and the crash logger and memory monitor when the build has them.
  const CrashLogger = installDiagnostics();
  // 3. The simulator exists, and listens, before the editor posts its first message.
  const simulator = startSimulator();
  // 4. The user actions, then the editor's rooms: the column render and its displays, the
  //    grid and its view with the toolbar and keys, water cells and sweeps, the palette window
  //    and the extended palette, painting, the fountain file, the transport, waves, grid
  //    editing and the clipboard, the CTL export and review, markers and beat detection, the
  //    Lyrics Helper, saved sequences, the video recorder, and the question before leaving with unsaved changes.
  installActionTable(ACTION_TABLE);
  installColumnRender();
  installEditor();
  installWaterCells();
  const Palette = installPalette();
  installExtendedPalette();
  installPainting();
  installFountainFile();
  installTransport();
  installWaves();
  installGridEditing();
  installCtlExport();
  installMarkers();
  installLyricsHelper();
  installSequences();
  installVideoRecorder();
  installLeaveGuard();
  // 5. The menu bar, which reaches the actions of every room above, and the window size.
  installMenus();
  // 6. The page-wide names, last, so that nothing outside sees a half-installed page.
  publishPageWide(pageWideNames(simulator, createDirectCallObjects({
    transport: transportControls, simulatorApi: simulator.SimulatorAPI ?? null,
  }), Palette, CrashLogger));
  // 6. The quiet update check, once the page runs.
  UpdateChecker.checkOnStartup();
}

start();
