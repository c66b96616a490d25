// Page-wide objects through which any script, an embedding page included, calls the editor
// and the simulator directly instead of posting messages.
import { State } from '../document/state.js';
import { publishPageWide } from './page-wide.js';

// The editor's transport registers its functions here once it exists; until then the
// AudioGridAPI members do nothing.
const transport = {};

export function registerTransport({ play, pause, stop, audioSync }) {
  Object.assign(transport, { play, pause, stop, audioSync });
}

const callTransport = (name) => (...args) => transport[name]?.(...args);

export const AudioGridAPI = {
  play: callTransport('play'),
  pause: callTransport('pause'),
  stop: callTransport('stop'),
  audioSync: callTransport('audioSync'),
  State,
  initialized: true,
};

// Calls api[command](data) when the object has such a function of its own making (members
// every object inherits, such as "constructor", do not count).
function callMember(api, command, data) {
  if (api == null || command in Object.prototype || typeof api[command] !== 'function') return undefined;
  return api[command](data);
}

export const TQ5Bridge = {
  sendToSimulator: (command, data) => callMember(globalThis.SimulatorAPI, command, data),
  sendToAudioGrid: (command, data) => callMember(AudioGridAPI, command, data),
};

export const TQ5State = {
  simulator: { isRunning: false, brightness: 100, formations: {} },
  audioGrid: { isPlaying: false, currentTime: 0, duration: 0, timeline: [] },
  ui: { viewOptions: { waveform: true, beatMarkers: true, beatDetection: true, lyrics: true } },
};

publishPageWide({ AudioGridAPI, TQ5Bridge, TQ5State });
