// Page-wide objects through which any script, an embedding page included, calls the editor
// and the simulator directly instead of posting messages. The composition root builds them
// from the transport and the simulator it has installed.
import { State } from '../document/state.js';

// Calls api[command](data) when the object has such a function of its own making (members
// every object inherits, such as "constructor", do not count).
function callMember(api, command, data) {
  if (api == null || command in Object.prototype || typeof api[command] !== 'function') return undefined;
  return api[command](data);
}

// `transport` = { play, pause, stop, audioSync }; `simulatorApi` = the simulator's page-wide
// object, or null when the simulator failed to start.
export function createDirectCallObjects({ transport, simulatorApi }) {
  const AudioGridAPI = {
    play: () => transport.play(),
    pause: () => transport.pause(),
    stop: () => transport.stop(),
    audioSync: (data) => transport.audioSync(data),
    State,
    initialized: true,
  };
  const TQ5Bridge = {
    sendToSimulator: (command, data) => callMember(simulatorApi, command, data),
    sendToAudioGrid: (command, data) => callMember(AudioGridAPI, command, data),
  };
  const TQ5State = {
    simulator: { isRunning: false, brightness: 100, formations: {} },
    audioGrid: { isPlaying: false, currentTime: 0, duration: 0, timeline: [] },
    ui: { viewOptions: { waveform: true, beatMarkers: true, beatDetection: true, lyrics: true } },
  };
  return { AudioGridAPI, TQ5Bridge, TQ5State };
}
