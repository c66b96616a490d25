// Start-up of the audio, transport and playback: the pointer controls, the loop regions, the
// bus messages that drive the transport, the hidden open trigger and the playback service.
import { onBusMessage } from '../core/message-bus.js';
import { provideService } from '../core/services.js';
import { AudioMod } from '../editor/playback/audio-module.js';
import { rewireHiddenOpenTrigger } from '../editor/playback/audio-open.js';
import { seekTo, setTimeEditable } from '../editor/playback/transport.js';
import {
  isPlaybackRunning, onEnded, pausePlayback, setAudioSyncOffset, shutdownPlayback, startPlayback, stopForSeek,
} from '../editor/playback/playback.js';
import { installTransportControls } from '../editor/playback/transport-controls.js';
import { installLoopRegions } from '../editor/playback/loop-regions-view.js';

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

// What the page-wide AudioGridAPI drives.
export const transportControls = Object.freeze({
  play: startPlayback,
  pause: pausePlayback,
  stop: () => {
    pausePlayback();
    seekTo(0, true);
  },
  audioSync: setAudioSyncOffset,
});

export function installTransport() {
  provideService('playback', { isRunning: isPlaybackRunning, stopForSeek, onEnded });
  onBusMessage('timeline_nudge', onTimelineNudge);
  onBusMessage('audio_sync_offset', ({ offset }) => setAudioSyncOffset(offset ?? 0));
  installTransportControls();
  installLoopRegions();
  rewireHiddenOpenTrigger();
  setTimeEditable(false);
  window.addEventListener('pagehide', shutdownPlayback);
}
