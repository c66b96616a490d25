// The messages through which waves drive the simulator: starting and stopping its wave
// animation ("wave_animation", "wave_stop") and switching single wave valves from an imported
// sequence ("apply_ctl_command"). `WaveAnimationAPI` is the service playback, seeking and the
// column render call.
import { postToPage } from '../core/message-bus.js';

export const WAVE_BUILDER_SOURCE = 'r25_wave_builder';
export const IMPORT_SEQUENCE_SOURCE = 'r25_import_sequence';
const SIMULATOR = 'water';

const moduleNumbers = (list) => (Array.isArray(list) ? list.map(Number).filter(Number.isInteger) : []);

/**
 * One action as the simulator takes it: modules as integers (from `individual`, or `modules`),
 * group, direction and action (null when absent), pulsate (0 when absent).
 * @param {any} action
 * @returns {{ modules: number[], group: string | null, direction: string | null, action: string | null, pulsate: number }}
 */
export function animationAction(action) {
  const source = action !== null && typeof action === 'object' ? action : {};
  const pulsate = Number(source.pulsate);
  return {
    modules: moduleNumbers(source.individual ?? source.modules),
    group: source.group ?? null,
    direction: source.direction ?? null,
    action: source.action ?? null,
    pulsate: Number.isFinite(pulsate) ? pulsate : 0,
  };
}

/**
 * The data of a "wave_animation" message.
 * @param {{ action1?: any, action2?: any, duration?: number, duringWavePreview?: boolean }} config
 * @returns {object}
 */
export function waveAnimationData(config) {
  const duration = Number(config.duration);
  return {
    action1: animationAction(config.action1),
    action2: animationAction(config.action2),
    duration: Number.isFinite(duration) ? duration : 0,
    duringWavePreview: config.duringWavePreview === true,
  };
}

/**
 * Starts the simulator's wave animation; answers whether it was started.
 * @param {{ action1?: any, action2?: any, duration?: number, duringWavePreview?: boolean }} config
 * @returns {boolean}
 */
export function triggerWaveAnimation(config) {
  if (config === null || typeof config !== 'object') return false;
  postToPage({ type: 'wave_animation', source: WAVE_BUILDER_SOURCE, target: SIMULATOR, data: waveAnimationData(config) });
  return true;
}

/** Ends the simulator's wave animation, which closes every wave valve. */
export function stopWaveAnimation() {
  postToPage({ type: 'wave_stop', source: WAVE_BUILDER_SOURCE, target: SIMULATOR });
}

export const WaveAnimationAPI = Object.freeze({ triggerWaveAnimation, stopWaveAnimation });

/**
 * Switches one wave valve in the simulator at once (value 1 on, 0 off).
 * @param {number} address 700–749
 * @param {number} value
 */
export function sendValveCommand(address, value) {
  postToPage({
    type: 'apply_ctl_command',
    source: IMPORT_SEQUENCE_SOURCE,
    target: SIMULATOR,
    data: { address: String(address), value: String(value) },
  });
}
