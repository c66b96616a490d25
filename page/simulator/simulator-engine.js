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
import {
  createCurtainPool, createDovesPool, createHelixPool, createJetPool, createPeacockPool,
} from './formation-pools.js';
import { Peacock } from './peacock.js';
import { Helix } from './helix.js';
import { Spout } from './spout.js';
import { Doves } from './doves.js';
import { Bazookas } from './bazookas.js';
import { CurtainSystem } from './curtain.js';
import { createLightingRecord, createPeacockLightingRecord } from './lighting-records.js';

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
  curtainSpacing(engine) {
    if (engine.geometry) engine.curtain.placeNozzles(engine.geometry, engine.controls.get('curtainSpacing'));
  },
  ...Object.fromEntries([0, 1, 2, 3, 4, 5].map((f) => [`pt${f}`, (engine) => engine.peacockLighting.updateTilts()])),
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
  /**
   * `clock` answers the time in s; `warn` receives the simulator's warnings (geometry not
   * ready, unrecognised wave groups).
   * @param {{ clock?: () => number, baseSpawnRate?: number, warn?: (message: string, ...details: any[]) => void }} [options]
   */
  constructor({ clock = () => performance.now() / 1000, baseSpawnRate = LOD_DEFAULTS.baseSpawnRate, warn = () => {} } = {}) {
    this.clock = clock;
    this.warn = warn;
    this.controls = new ControlSet();
    this.transitions = new WaterTransitions();
    this.timing = new TimingTable();
    this.valves = new WaveValves();
    this.lighting = createLightingRecord(this.controls);
    this.peacockLighting = createPeacockLightingRecord(this.controls);
    // The level of detail comes first: the pools keep their start-up limits as spare limits.
    this.levelOfDetail = levelOfDetailFor(baseSpawnRate);
    const { limits } = this.levelOfDetail;
    this.pools = {
      module: createModulePool(),
      peacock: createPeacockPool(limits.peacock),
      helix: createHelixPool(limits.helix),
      spout: createJetPool(limits.spout),
      bazookas: createJetPool(limits.bazookas),
      doves: createDovesPool(limits.doves),
      curtain: createCurtainPool(),
    };
    this.jets = new ModuleJets(this.pools.module);
    this.peacock = new Peacock(this.pools.peacock);
    this.helix = new Helix(this.pools.helix);
    this.spout = new Spout(this.pools.spout);
    this.doves = new Doves(this.pools.doves);
    this.bazookas = new Bazookas(this.pools.bazookas);
    this.curtain = new CurtainSystem({ valves: this.valves, pool: this.pools.curtain, timing: this.timing, warn });
    // The two particle steps another integrator (the GPU path) may stand in for.
    this.integrators = {
      module: (dt) => this.jets.integrate(dt),
      peacock: (dt, t) => this.peacock.integrate(dt, t, this.geometry?.width ?? SURFACE_WIDTH),
    };
    this.particleSizeFactor = this.controls.get('simParticleSize');
    this.lastChanged = '';
    this.geometry = null;
    this.lastFrameMs = null;
    this.controls.onChange((id) => this.propagate(id));
  }

  /**
   * Applies a base spawn rate: particle limits, emission rates and particle size follow.
   * @param {number} rate
   */
  setSpawnRate(rate) {
    this.levelOfDetail = levelOfDetailFor(rate);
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
    const geometry = this.geometry;
    this.jets.place(geometry);
    this.peacock.place(geometry);
    this.helix.place(geometry, this.warn);
    this.spout.place(geometry);
    this.doves.place(geometry, this.warn);
    this.bazookas.place(geometry);
    this.curtain.placeNozzles(geometry, this.controls.get('curtainSpacing'));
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

  // Targets of every formation from the controls: module jets, then the single formations,
  // then the curtain settings.
  applyLevels() {
    const { controls, transitions } = this;
    const now = this.clock();
    this.jets.applyLevels(controls, transitions, now);
    this.peacock.applyLevels(controls, transitions, now);
    this.helix.applyLevels(controls);
    this.bazookas.applyLevels(controls, transitions, now);
    this.doves.applyLevels(controls, this.lastChanged, now);
    this.spout.applyLevels(controls, now);
    this.curtain.applyControls(controls);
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
    const { jets, controls, transitions, peacock, helix, spout, doves, bazookas, curtain, integrators } = this;
    const lod = this.levelOfDetail;
    peacock.advanceRamp(t);
    spout.advanceRamp(t);
    bazookas.advanceRamp(t);
    doves.advanceRamp(t);
    transitions.update(t);
    jets.copyHeights(transitions);
    peacock.followTransition(transitions.getCurrent('peacock'), t);
    bazookas.followTransition(transitions.getCurrent('bazookas'), t);
    curtain.emit(dt, t);
    curtain.integrate(dt, t);
    jets.emitRings(dt, controls, lod.baseSpawnRate);
    jets.emitSweeps(dt, t, controls);
    jets.emitCandelabra(dt);
    integrators.module(dt);
    peacock.emit(dt, lod);
    integrators.peacock(dt, t);
    helix.emit(dt, lod);
    bazookas.emit(dt, lod);
    helix.integrate(dt);
    bazookas.integrate(dt);
    doves.emit(dt, lod);
    doves.integrate(dt);
    spout.emit(dt, lod);
    spout.integrate(dt);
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
    const spacing = this.controls.get('curtainSpacing');
    if (this.geometry && spacing !== this.curtain.spacing) this.curtain.placeNozzles(this.geometry, spacing);
    this.applyLevels();
    this.applyHelixSpoutLock();
  }

  resetAllSystems() {
    this.writeAll(RESET_ALL_VALUES);
    this.setModuleLights('#ffffff');
    this.clearPools();
    this.curtain.stopRun();
    this.timing.reset();
    this.valves.allOff();
    this.finishReset();
  }

  // Water off and module lights black; sweep motion, curtain settings, timing and valves stay.
  resetFountainDisplay() {
    this.writeAll(RESET_FOUNTAIN_VALUES);
    this.setModuleLights('#000000');
    this.clearPools();
    this.curtain.stopRun();
    this.finishReset();
  }
}
