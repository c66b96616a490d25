// The headless simulator: control set, change propagation, target derivation, the frame's
// order of work and the two resets. It never touches the page; the canvas layer calls
// `frame` once per display frame and draws what the pools hold.
import { LOD_DEFAULTS, MATH_CONSTANTS, SURFACE_HEIGHT, SURFACE_WIDTH } from './constants.js';
import { ControlSet, MODULE_LIGHT_IDS, PEACOCK_FIXTURE_IDS } from './controls.js';
import { computeGeometry } from './geometry.js';
import { levelOfDetailFor } from './level-of-detail.js';
import { ModuleJets, RING_CONTROLS, createModulePool } from './module-jets.js';
import { TimingTable } from './timing.js';
import { WaterTransitions } from './water-transitions.js';
import { WaveValves } from './wave-valves.js';

const MODULE_LEVEL_CONTROLS = [...RING_CONTROLS.flat(), 'swOdd', 'swEven', 'candOdd', 'candEven'];

// Values written (without announcing) by the two reset procedures.
const RESET_ALL_VALUES = Object.freeze({
  ...Object.fromEntries(MODULE_LEVEL_CONTROLS.map((id) => [id, 0])),
  simWidth: 1.2,
  swMode: 'off',
  swTempo: 'Moderato',
  swDir: 'together',
  peacockHeight: 0,
  peacockTurb: 0,
  helixHeight: 0,
  helixSpeed: 0.5,
  bazHeight: 0,
  bazLife: 0.08,
  dovesHeight: 0,
  dovesSpeed: 0,
  spoutHeight: 0,
  curtainDuration: 5.3,
  curtainRamp: 0.2,
  curtainHold: 0.2,
  curtainSpacing: 26,
  curtainBoth: true,
});
const RESET_FOUNTAIN_VALUES = Object.freeze({
  ...Object.fromEntries(MODULE_LEVEL_CONTROLS.map((id) => [id, 0])),
  peacockHeight: 0,
  helixHeight: 0,
  bazHeight: 0,
  dovesHeight: 0,
  spoutHeight: 0,
  bazLife: 0.08,
});

// Follow-up work for particular controls once the targets are derived.
const CONTROL_REACTIONS = {
  simParticleSize(engine) {
    engine.particleSizeFactor = engine.controls.get('simParticleSize');
  },
  // The group colour goes to all six peacock fixtures.
  peacockGroup(engine) {
    const colour = engine.controls.get('peacockGroup');
    for (const id of PEACOCK_FIXTURE_IDS) engine.controls.set(id, colour);
  },
};

// Read-out texts: formation heights (current over maximum), levels, speeds, colours.
/** @typedef {[string, (maxima: import('./module-jets.js').JetMaxima) => number]} HeightReadOut */
/** @type {HeightReadOut[]} */
const HEIGHT_READ_OUTS = [
  ...RING_CONTROLS.flatMap((ids, ring) => ids.map(
    (id) => /** @type {HeightReadOut} */ ([id, (maxima) => maxima.rings[ring]]),
  )),
  ['swOdd', (maxima) => maxima.sweep],
  ['swEven', (maxima) => maxima.sweep],
  ['candOdd', (maxima) => maxima.candelabra],
  ['candEven', (maxima) => maxima.candelabra],
];
const SPEED_READ_OUTS = ['helixSpeed', 'dovesSpeed'];
const COLOUR_READ_OUTS = [
  ...MODULE_LIGHT_IDS, 'peacockGroup', ...PEACOCK_FIXTURE_IDS,
  'spoutHelixLeft', 'spoutHelixRight', 'doveLeft', 'doveRight', 'backRow',
];
const PEACOCK_LEVEL_HEIGHTS = [0, 75, 150, 225, 300, 375];

export class SimulatorEngine {
  /** @param {{ clock?: () => number, baseSpawnRate?: number }} [options] `clock` answers the time in s */
  constructor({ clock = () => performance.now() / 1000, baseSpawnRate = LOD_DEFAULTS.baseSpawnRate } = {}) {
    this.clock = clock;
    this.controls = new ControlSet();
    this.transitions = new WaterTransitions();
    this.timing = new TimingTable();
    this.valves = new WaveValves();
    this.lighting = { backRow: '#000000' };
    this.pools = { module: createModulePool() };
    this.jets = new ModuleJets(this.pools.module);
    this.levelOfDetail = levelOfDetailFor(baseSpawnRate);
    this.particleSizeFactor = this.controls.get('simParticleSize');
    this.lastChanged = '';
    this.geometry = null;
    this.lastFrameMs = null;
    this.controls.onChange((id) => this.propagate(id));
  }

  /**
   * Sizing: recomputes the geometry from the spacing and stroke controls and places every nozzle.
   * @param {number} [width]
   * @param {number} [height]
   */
  resize(width = SURFACE_WIDTH, height = SURFACE_HEIGHT) {
    this.geometry = computeGeometry({
      spacing: this.controls.get('simSpacing'),
      strokeWidth: this.controls.get('simWidth'),
      width,
      height,
    });
    this.jets.place(this.geometry);
  }

  /**
   * Change propagation, run whenever a control announces a change.
   * @param {string} id
   */
  propagate(id) {
    this.lastChanged = id ?? '';
    this.applyHelixSpoutLock();
    this.applyLevels();
    CONTROL_REACTIONS[id]?.(this);
  }

  // The helix and the spout never run together: the one not just changed goes to 0.
  applyHelixSpoutLock() {
    const { controls } = this;
    if (!(controls.get('helixHeight') > 0 && controls.get('spoutHeight') > 0)) return;
    controls.write(/spout/i.test(this.lastChanged) ? 'helixHeight' : 'spoutHeight', 0);
  }

  applyLevels() {
    this.jets.applyLevels(this.controls, this.transitions, this.clock());
  }

  /** @returns {Record<string, string>} control id → text */
  readOuts() {
    const { controls, transitions } = this;
    const maxima = this.jets.maxima();
    const texts = {};
    for (const [id, maximum] of HEIGHT_READ_OUTS) {
      texts[id] = `${Math.round(transitions.getCurrent(id))}/${maximum(maxima)} px`;
    }
    const peacock = controls.get('peacockHeight');
    texts.peacockHeight = `${peacock} (${PEACOCK_LEVEL_HEIGHTS[peacock]} px)`;
    for (const id of SPEED_READ_OUTS) texts[id] = `${controls.get(id).toFixed(1)} turns/s`;
    for (const id of COLOUR_READ_OUTS) texts[id] = controls.get(id).toUpperCase();
    return texts;
  }

  /**
   * One display frame at page time nowMs: the step is the time since the previous frame,
   * capped so that a stall never flings the particles.
   * @param {number} nowMs
   */
  frame(nowMs) {
    const elapsed = this.lastFrameMs === null ? 0 : (nowMs - this.lastFrameMs) / 1000;
    this.lastFrameMs = nowMs;
    this.step(Math.min(MATH_CONSTANTS.MAX_DT, Math.max(0, elapsed)), nowMs / 1000);
  }

  /**
   * Advances the water by dt seconds at frame time t (s), in the fixed order of work.
   * @param {number} dt
   * @param {number} t
   */
  step(dt, t) {
    this.transitions.update(t);
    this.jets.copyHeights(this.transitions);
    const { jets, controls } = this;
    jets.emitRings(dt, controls, this.levelOfDetail.baseSpawnRate);
    jets.emitSweeps(dt, t, controls);
    jets.emitCandelabra(dt);
    jets.integrate(dt);
  }

  /** @returns {number} */
  totalParticles() {
    let total = 0;
    for (const pool of Object.values(this.pools)) total += pool.activeCount;
    return total;
  }

  clearPools() {
    for (const pool of Object.values(this.pools)) pool.clear();
  }

  /**
   * Writes every control of `values` without announcing.
   * @param {Record<string, unknown>} values
   */
  writeAll(values) {
    for (const [id, value] of Object.entries(values)) this.controls.write(id, value);
  }

  /**
   * Writes every module light without announcing.
   * @param {string} colour
   */
  setModuleLights(colour) {
    for (const id of MODULE_LIGHT_IDS) this.controls.write(id, colour);
  }

  finishReset() {
    this.applyLevels();
    this.applyHelixSpoutLock();
  }

  resetAllSystems() {
    this.writeAll(RESET_ALL_VALUES);
    this.setModuleLights('#ffffff');
    this.clearPools();
    this.timing.reset();
    this.valves.allOff();
    this.finishReset();
  }

  // Water off and module lights black; sweep motion, curtain settings, timing and valves stay.
  resetFountainDisplay() {
    this.writeAll(RESET_FOUNTAIN_VALUES);
    this.setModuleLights('#000000');
    this.clearPools();
    this.finishReset();
  }
}
