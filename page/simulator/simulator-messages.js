// The simulator's side of the in-page message bus: what each message addressed to the water
// does. Handlers never throw; a malformed message is ignored or logged.
import { FIRST_VALVE_CODE, WATER_RESET_CONTROLS } from './ctl-codes.js';
import { PEACOCK_FIXTURE_IDS } from './controls.js';
import { VALVE_COUNT } from './wave-valves.js';

const VALVE_ON_VALUES = new Set(['001', 1, '1']);
const IMPORT_SEQUENCE_SOURCE = 'r25_import_sequence';
const MODULE_ID = /^module(\d+)$/i;

// "#RRGGBB" from a colour given with or without its leading hash sign.
function withHash(hex) {
  if (typeof hex !== 'string') return null;
  return hex.startsWith('#') ? hex : '#' + hex;
}

/**
 * The all-off wave request that stopping playback sends to the valves.
 * @returns {{ type: string, source: string, target: string, timestamp: number, data: object }}
 */
export function allOffWaveRequest() {
  return {
    type: 'wave_animation',
    source: 'stop_playback',
    target: 'water',
    timestamp: Date.now(),
    data: {
      action1: { modules: [], group: 'all', direction: 'none', action: 'all-off', pulsate: 0 },
      action2: { modules: [], group: null, direction: 'none', action: null, pulsate: 0 },
      duration: 0,
      duringWavePreview: false,
    },
  };
}

/**
 * The handlers of the bus records addressed to the water. `controlPanels.setVisible(visible,
 * hideAll)` shows or hides the simulator's optional control panels, where a page has any;
 * `brightnessDialog.open()` shows the brightness dialog, where there is one.
 * @param {{
 *   engine: import('./simulator-engine.js').SimulatorEngine, ctl: import('./ctl-interpreter.js').SimulatorCTL,
 *   post: (message: { type: string, [field: string]: any }) => void, log: { debug: (...args: any[]) => void, error: (...args: any[]) => void },
 *   controlPanels?: { setVisible: (visible: boolean, hideAll: boolean) => void },
 *   brightnessDialog?: { open: () => void },
 * }} parts
 * @returns {{ handleMessage: (message: any) => boolean, types: string[] }}
 */
export function createMessageHandlers({
  engine, ctl, post, log, controlPanels = { setVisible() {} }, brightnessDialog = { open() {} },
}) {
  const { controls } = engine;

  const handlers = {
    ctl_commands(message) {
      if (message.data && typeof message.data === 'object') ctl.applyCtlCommands(message.data);
    },

    apply_ctl_command(message) {
      if (message.source !== IMPORT_SEQUENCE_SOURCE || !message.data) return;
      const { address, value } = message.data;
      const code = Number(address);
      if (!(Number.isInteger(code) && code >= FIRST_VALVE_CODE && code < FIRST_VALVE_CODE + VALVE_COUNT)) {
        log.debug('⚠️ Invalid CTL address for wave valve: ' + address);
        return;
      }
      engine.valves.set(code - FIRST_VALVE_CODE, VALVE_ON_VALUES.has(value));
    },

    control_update(message) {
      const { controlType, value } = message.data ?? {};
      if (controlType === 'particleSize') {
        const factor = Number(value);
        if (Number.isFinite(factor)) engine.particleSizeFactor = factor;
        return;
      }
      controls.set(controlType, value);
    },

    set_module_lighting(message) {
      const { moduleId, leftRGB, rightRGB } = message.data ?? {};
      if (!moduleId || (!leftRGB && !rightRGB)) {
        log.debug('💡 Missing required data in set_module_lighting:', message.data);
        return;
      }
      const match = MODULE_ID.exec(String(moduleId));
      if (!match) {
        log.debug('💡 Invalid moduleId format:', moduleId);
        return;
      }
      if (leftRGB) controls.set(`m${match[1]}L`, leftRGB);
      if (rightRGB) controls.set(`m${match[1]}R`, rightRGB);
    },

    peacock_lighting(message) {
      const { parent, children } = message.data ?? {};
      const parentColour = withHash(parent?.hex);
      if (parentColour) {
        for (const id of PEACOCK_FIXTURE_IDS) controls.set(id, parentColour);
        if (controls.get('peacockGroup') !== parentColour.toLowerCase()) controls.set('peacockGroup', parentColour);
      }
      for (const child of Array.isArray(children) ? children : []) {
        const fixture = Number(child?.lightNum);
        if (Number.isInteger(fixture) && fixture >= 1 && fixture <= 6) controls.set(`pf${fixture - 1}`, withHash(child.hex));
      }
    },

    reset_animation() {
      log.debug('🔄 Reset animation command received');
      for (const id of WATER_RESET_CONTROLS) controls.set(id, 0);
      log.debug('✅ Animation reset complete');
    },

    reset_all() {
      engine.resetAllSystems();
    },

    reset_fountain() {
      engine.resetFountainDisplay();
    },

    stop_playback() {
      post(allOffWaveRequest());
    },

    wave_animation(message) {
      const data = message.data;
      if (data === null || typeof data !== 'object') return;
      const cycleLength = engine.curtain.handleRequest(data, engine.clock());
      if (cycleLength !== null) post({ type: 'wave_cycle_length', target: 'parent', data: { cycleLength } });
    },

    wave_stop() {
      engine.curtain.stopWave();
    },

    wave_go() {
      engine.curtain.go(controls, engine.geometry, engine.clock());
    },

    show_brightness_dialog() {
      brightnessDialog.open();
    },

    hide_controls(message) {
      controlPanels.setVisible(false, Boolean(message.hideAll ?? message.data?.hideAll));
    },

    show_controls() {
      controlPanels.setVisible(true, false);
    },
  };

  // Handles one bus record; false when it was not for the simulator.
  function handleMessage(message) {
    const handler = message?.target === 'water' && Object.hasOwn(handlers, message.type) ? handlers[message.type] : null;
    if (!handler) return false;
    try {
      handler(message);
    } catch (error) {
      log.error('❌ Simulator message failed: ' + message.type, error);
    }
    return true;
  }

  return { handleMessage, types: Object.keys(handlers) };
}
