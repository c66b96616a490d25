// Turns CTL commands and the colours in force into control changes. Commands are classified
// by integer ranges first; only water commands are then looked up in the code table.
import {
  COMMAND_KIND, CTL_CODES, FIRST_VALVE_CODE, SWEEP_DIRECTION_BY_PREFIX, WATER_RESET_CONTROLS,
  classifyCommand, decodeSweepValue, moduleLightControl, parseCommand, peacockFixtureControl,
} from './ctl-codes.js';
import { isBlack } from './controls.js';
import { cancelReturnHome, centreSweep, startReturnHome } from './sweep-motion.js';

const BLACK = '#000000';
const HEX_COLOUR = /^[0-9a-f]{6}$/i;
const MODULE_NUMBERS = [1, 2, 3, 4, 5, 6, 7];
const MODULE_HALF_NAME = /^Module (\d+) - (Left|Right) Side$/;
const MODULE_NAME = /Module (\d+)/;
const PEACOCK_FIXTURE_NAME = /^Peacock Light ([1-6])$/;
const PEACOCK_GROUP_NAMES = ['Peacock', 'Peacock Lights'];
const BACK_ROW_NAME = 'Back Row';
// Lighting entry names that address one light control directly.
const NAMED_LIGHTS = Object.freeze({
  'Spout/Helix Left': 'spoutHelixLeft',
  'Spout/Helix Right': 'spoutHelixRight',
  'Dove Left': 'doveLeft',
  'Dove Right': 'doveRight',
});
const SWEEP_STOP_AND_OFF = 0;

const CODE_LOOKUP = new Map();
for (const row of CTL_CODES) {
  [row.off, ...row.levels].forEach((code, level) => {
    if (!CODE_LOOKUP.has(code)) CODE_LOOKUP.set(code, { controlId: row.controlId, level });
  });
}
const ROW_BY_CONTROL = new Map(CTL_CODES.map((row) => [row.controlId, row]));

function moduleHalfControl(moduleNumber, side) {
  return `m${moduleNumber}${side === 'Left' ? 'L' : 'R'}`;
}

/**
 * The CTL interpreter of `engine`.
 * @param {import('./simulator-engine.js').SimulatorEngine} engine
 * @param {{ debug: (...args: any[]) => void }} log
 */
export function createSimulatorCTL(engine, log) {
  const { controls } = engine;

  function getCTLCode(controlId, level) {
    const row = ROW_BY_CONTROL.get(controlId);
    if (!row) return null;
    if (!level) return row.off;
    return row.levels[Math.min(5, Math.max(1, Math.round(level))) - 1];
  }

  function getCurrentCTLCode(controlId) {
    if (!controls.has(controlId)) return null;
    return getCTLCode(controlId, Number.parseInt(controls.get(controlId), 10) || 0);
  }

  function getAllCurrentCTLCodes() {
    return CTL_CODES.filter((row) => controls.has(row.controlId)).map(({ controlId }) => ({
      controlId,
      level: Number.parseInt(controls.get(controlId), 10) || 0,
      ctlCode: getCurrentCTLCode(controlId),
    }));
  }

  function findControlFromCTL(code) {
    const found = CODE_LOOKUP.get(code);
    return found ? { ...found } : null;
  }

  function executeCTL(code) {
    const found = CODE_LOOKUP.get(code);
    if (!found || !controls.has(found.controlId)) {
      log.debug('⚠️ No control found for CTL code: ' + code);
      return false;
    }
    return controls.set(found.controlId, found.level);
  }

  function executeSweepCTL(code) {
    const parts = typeof code === 'string' ? code.split('-') : [];
    if (parts.length !== 2) {
      log.debug('⚠️ Invalid sweep CTL format: ' + code);
      return false;
    }
    const direction = SWEEP_DIRECTION_BY_PREFIX[parts[0]];
    if (!direction) {
      log.debug('⚠️ Unknown sweep command prefix: ' + parts[0]);
      return false;
    }
    const decoded = /^\d+$/.test(parts[1]) ? decodeSweepValue(Number(parts[1])) : null;
    if (!decoded) {
      log.debug('⚠️ Invalid sweep value: ' + parts[1]);
      return false;
    }
    if (!['swDir', 'swTempo', 'swMode'].every((id) => controls.has(id))) return false;
    const { sweeps } = engine.jets;
    // A change of direction brings both jets upright before the new motion starts.
    for (const sweep of sweeps) {
      if (sweep.lastDirection !== null && sweep.lastDirection !== direction) centreSweep(sweep);
    }
    controls.set('swDir', direction);
    controls.set('swTempo', decoded.tempo);
    controls.set('swMode', decoded.mode);
    const now = engine.clock();
    const value = Number(parts[1]);
    for (const sweep of sweeps) {
      sweep.lastDirection = direction;
      if (value === SWEEP_STOP_AND_OFF) startReturnHome(sweep, now);
      else cancelReturnHome(sweep);
    }
    return true;
  }

  function setColour(controlId, hex) {
    return typeof hex === 'string' && HEX_COLOUR.test(hex) && controls.set(controlId, '#' + hex);
  }

  function setToZero(ids) {
    for (const id of ids) {
      if (controls.get(id) !== 0) controls.set(id, 0);
    }
  }

  function blackUnlessCollected(collected) {
    for (const n of MODULE_NUMBERS) {
      if (collected.has(`Module ${n}`)) continue;
      for (const id of [`m${n}L`, `m${n}R`]) {
        if (!isBlack(controls.get(id))) controls.set(id, BLACK);
      }
    }
    for (const [name, id] of Object.entries(NAMED_LIGHTS)) {
      if (!collected.has(name)) controls.set(id, BLACK);
    }
    if (!PEACOCK_GROUP_NAMES.some((name) => collected.has(name))) controls.set('peacockGroup', BLACK);
    if (!collected.has(BACK_ROW_NAME)) engine.lighting.backRow = BLACK;
  }

  function lightNamesIn(lightingCommands) {
    const names = new Set();
    for (const entry of lightingCommands) {
      const name = entry?.module;
      if (typeof name !== 'string') continue;
      names.add(name);
      const half = MODULE_HALF_NAME.exec(name);
      if (half) names.add(`Module ${half[1]}`);
    }
    return names;
  }

  // `fixtureCommands`: fixture index → colour digits of the 536–541 commands of the message,
  // which a group entry must not wipe out: they set their fixtures whatever the path.
  function applyLightingEntry(entry, names, peacockChildrenPresent, isPlayback, fixtureCommands) {
    const { module: name, hex } = entry ?? {};
    if (typeof name !== 'string') return;
    const half = MODULE_HALF_NAME.exec(name);
    if (half) {
      setColour(moduleHalfControl(half[1], half[2]), hex);
      return;
    }
    const parent = MODULE_NAME.exec(name);
    if (parent) {
      const n = parent[1];
      // A child entry of the same module in this list wins over the parent.
      if (names.has(`Module ${n} - Left Side`) || names.has(`Module ${n} - Right Side`)) return;
      setColour(`m${n}L`, hex);
      setColour(`m${n}R`, hex);
      return;
    }
    if (Object.hasOwn(NAMED_LIGHTS, name)) {
      setColour(NAMED_LIGHTS[name], hex);
      return;
    }
    if (PEACOCK_GROUP_NAMES.includes(name)) {
      if (isPlayback && peacockChildrenPresent) return;
      if (setColour('peacockGroup', hex)) {
        for (const [fixture, digits] of fixtureCommands) setColour(`pf${fixture}`, digits);
      }
      return;
    }
    const fixture = PEACOCK_FIXTURE_NAME.exec(name);
    if (fixture) {
      setColour(`pf${Number(fixture[1]) - 1}`, hex);
      return;
    }
    if (name === BACK_ROW_NAME && typeof hex === 'string' && HEX_COLOUR.test(hex)) {
      engine.lighting.backRow = '#' + hex.toLowerCase();
    }
  }

  // Applies one "ctl_commands" payload.
  function applyCtlCommands(data) {
    const commands = Array.isArray(data.commands) ? data.commands : [];
    const lightingCommands = Array.isArray(data.lightingCommands) ? data.lightingCommands : [];

    // Stepping through columns in edit mode starts every column from dry water.
    if (!data.duringWavePreview && !data.isPlayback) {
      setToZero(WATER_RESET_CONTROLS);
      controls.set('helixSpeed', 0.5);
    }

    let resetRequested = false;
    const water = [];
    const sweeps = [];
    const lights = [];
    for (const text of commands) {
      const command = parseCommand(text);
      const kind = command && classifyCommand(command);
      if (kind === COMMAND_KIND.RESET) resetRequested = true;
      else if (kind === COMMAND_KIND.WATER) water.push(command.text);
      else if (kind === COMMAND_KIND.SWEEP) sweeps.push(command.text);
      else if (kind === COMMAND_KIND.MODULE_LIGHT || kind === COMMAND_KIND.PEACOCK_FIXTURE) lights.push(command);
      else if (kind === COMMAND_KIND.VALVE && /^\d+$/.test(command.value)) {
        engine.valves.set(command.code - FIRST_VALVE_CODE, Number(command.value) !== 0);
      }
    }

    if (resetRequested && data.duringWavePreview !== true) {
      setToZero(WATER_RESET_CONTROLS);
      if (data.resetLightsEnabled !== false) blackUnlessCollected(lightNamesIn(lightingCommands));
    }
    for (const code of water) executeCTL(code);
    for (const code of sweeps) executeSweepCTL(code);

    let peacockChildrenPresent = false;
    const fixtureCommands = new Map();
    for (const { code, value } of lights) {
      if (code >= 536) {
        peacockChildrenPresent = true;
        if (setColour(peacockFixtureControl(code), value)) fixtureCommands.set(code - 536, value);
      } else {
        const id = moduleLightControl(code);
        if (id) setColour(id, value);
      }
    }

    if (lightingCommands.length === 0) return;
    peacockChildrenPresent ||= lightingCommands.some((entry) =>
      typeof entry?.module === 'string' && entry.module.startsWith('Peacock Light ') && entry.hex);
    const names = lightNamesIn(lightingCommands);
    for (const entry of lightingCommands) {
      applyLightingEntry(entry, names, peacockChildrenPresent, data.isPlayback === true, fixtureCommands);
    }
  }

  return {
    getCTLCode,
    getCurrentCTLCode,
    getAllCurrentCTLCodes,
    getMapping: (controlId) => ROW_BY_CONTROL.get(controlId) ?? null,
    getAllMappings: () => CTL_CODES,
    findControlFromCTL,
    executeCTL,
    executeSweepCTL,
    applyCtlCommands,
  };
}

/** @typedef {ReturnType<typeof createSimulatorCTL>} SimulatorCTL */
