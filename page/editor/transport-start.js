// Start-up of the audio, transport and playback: installs their editor actions (keys, toolbar
// buttons, dropdown items), the pointer controls, the loop regions, the bus messages that
// drive the transport, and the page-wide transport functions.
import { State } from '../document/state.js';
import { rebuildGrid } from './editor-start.js';
import { setEditorAction } from './editor-actions.js';
import { setStatusSources } from './status-bar.js';
import { redrawWaveform } from './timeline-bands.js';
import { registerTransport } from '../frame/direct-call-objects.js';
import { onBusMessage } from '../frame/message-bus.js';
import { currentSong } from '../document/current-song.js';
import { publishPageWide } from '../frame/page-wide.js';
import { AudioMod } from './audio-module.js';
import { openFiles, openSong, rewireHiddenOpenTrigger, setGridRebuilder } from './audio-open.js';
import {
  jumpToMarker, nudge, preview, refreshSimulator, seekPreviousEdit, seekTo, seekToEnd, seekToStart, setPlaybackRate,
  setTimeEditable, skip,
} from './transport.js';
import {
  collapseAllAndPlay, onEnded, pausePlayback, setAudioSyncOffset, shutdownPlayback, startLoop, startPlayback, stopLoop,
  togglePlay,
} from './playback.js';
import { installTransportControls, toggleSkipMenu } from './transport-controls.js';
import { installLoopRegions, toggleLoop } from './loop-regions-view.js';
import { toggleLightHelper } from './light-helper.js';

const storage = (() => {
  try {
    return window.localStorage;
  } catch {
    return { getItem: () => null, setItem: () => {} };
  }
})();

const reportPreviewFailure = (error) => console.error(`❌ preview failed: ${error?.message ?? error}`);

const ACTIONS = {
  openAudio: openSong,
  openSong: () => openSong().catch((error) => globalThis.customAlert?.(`Error opening file: ${error?.message ?? error}`)),
  openFiles: (files) => openFiles(files),
  playPause: togglePlay,
  collapseAllAndPlay,
  preview: () => preview().catch(reportPreviewFailure),
  nudge: (step) => nudge(step),
  seekPreviousEdit,
  seekToStart,
  seekToEnd,
  previousMarker: () => jumpToMarker(-1),
  nextMarker: () => jumpToMarker(1),
  skipBack: () => skip(-1),
  skipForward: () => skip(1),
  skipAmountMenu: (direction, event) => toggleSkipMenu(storage, direction, event),
  refreshSimulator,
  setPlaybackRate: (rate) => setPlaybackRate(rate),
  toggleLoop,
  toggleLightHelper,
};

// "timeline_nudge" from an embedding page: forward or back by `amount` seconds, with centring.
function onTimelineNudge({ data }) {
  try {
    const amount = Number(data?.amount) || 0;
    const now = AudioMod.getTime();
    seekTo(data?.direction === 'forward' ? now + amount : Math.max(0, now - amount), true);
  } catch (error) {
    console.error(`❌ timeline_nudge failed: ${error?.message ?? error}`);
  }
}

function install() {
  for (const [name, run] of Object.entries(ACTIONS)) setEditorAction(name, run);
  setGridRebuilder(rebuildGrid);
  AudioMod.setEndedHandler(onEnded);
  AudioMod.redrawWaveform = redrawWaveform;
  setStatusSources({
    isPlaying: () => State.isPlaying,
    currentTime: () => AudioMod.getTime(),
    fileName: () => AudioMod.getCurrentFileName() ?? '',
    filePath: () => currentSong().audioPath ?? '',
  });
  registerTransport({
    play: startPlayback,
    pause: pausePlayback,
    stop: () => {
      pausePlayback();
      seekTo(0, true);
    },
    audioSync: setAudioSyncOffset,
  });
  onBusMessage('timeline_nudge', onTimelineNudge);
  onBusMessage('audio_sync_offset', ({ offset }) => setAudioSyncOffset(offset ?? 0));
  installTransportControls();
  installLoopRegions();
  rewireHiddenOpenTrigger();
  setTimeEditable(false);
  window.addEventListener('beforeunload', shutdownPlayback);
}

install();

publishPageWide({ togglePlay, seekTo, setTimeEditable, onEnded, startLoop, stopLoop });
