// The wave curtain (`curtainSystem`): 50 nozzles in front of the modules, one behind each wave
// valve. A wave request becomes a schedule of valve configurations; while a run is active
// each open valve sprays at the height its schedule commands, otherwise an open valve sprays
// steadily. The droplets fly under gravity with a gentle sideways waver.
import { MODULE_GRAVITY, SURFACE_WIDTH } from './constants.js';
import { jitter } from './formulas.js';
import { TimingTable } from './timing.js';
import { VALVE_COUNT } from './wave-valves.js';
import {
  ACTION, IDLE_HEIGHT, PEAK_HEIGHT, actionStep, actionTypeOf, allOffValves, configuredHeight, inferDirection,
  outlastsCycle, pulseIsOn, scheduleAction,
} from './wave-schedule.js';

const NOZZLE_ABOVE_WATER = 5;
const BASE_EMISSION = 140; // droplets per second at the curtain maximum
const CURTAIN_MAXIMUM = 250;
const FALLS_BELOW = 8;
const DEFAULT_RAMP = 0.2;
const DEFAULT_HOLD = 0.2;

/**
 * @typedef {import('./wave-schedule.js').ValveConfig} ValveConfig
 * @typedef {{
 *   cycleLength: number, globalStep: number, startTime: number, configs: (ValveConfig | null)[],
 *   timingIndices: number[], scheduled: number[], onDuration: number, holdDuration: number, directionMode: string,
 *   bothDirections: boolean,
 * }} RunTiming the timing a run's heights are computed from: the live values, or the snapshot of a preview
 */

const isNumber = (value) => typeof value === 'number' && Number.isFinite(value);

export class CurtainSystem {
  /**
   * @param {{ valves: import('./wave-valves.js').WaveValves, pool: import('./formation-pools.js').CurtainPool,
   *   timing: TimingTable, warn?: (message: string, ...details: any[]) => void }} parts
   */
  constructor({ valves, pool, timing, warn = () => {} }) {
    this.valves = valves;
    this.pool = pool;
    this.timing = timing;
    this.warn = warn;
    this.running = false;
    this.startTime = 0;
    this.onDuration = DEFAULT_RAMP;
    this.holdDuration = DEFAULT_HOLD;
    this.totalDuration = 5.3;
    this.cycleLength = 5.3;
    this.globalStep = 0.1;
    this.directionMode = 'ltr';
    this.bothDirections = true;
    /** @type {(ValveConfig | null)[]} */
    this.configs = new Array(VALVE_COUNT).fill(null);
    this.timingIndices = new Array(VALVE_COUNT).fill(0);
    /** @type {number[]} */
    this.scheduled = [];
    this.accumulators = new Float64Array(VALVE_COUNT);
    this.preview = false;
    /** @type {RunTiming | null} */
    this.frozen = null;
    this.nozzleX = new Float64Array(VALVE_COUNT);
    this.nozzleY = 0;
    this.spacing = 26;
    this.frameHeights = new Float64Array(VALVE_COUNT);
  }

  /**
   * Places the nozzles `spacing` apart, centred on the surface, 5 px above the water line;
   * the emission accumulators start afresh.
   * @param {{ width?: number, baselineY: number }} geometry
   * @param {number} spacing px
   */
  placeNozzles(geometry, spacing) {
    this.spacing = spacing;
    const middle = (geometry.width ?? SURFACE_WIDTH) / 2;
    for (let i = 0; i < VALVE_COUNT; i++) this.nozzleX[i] = middle - ((VALVE_COUNT - 1) * spacing) / 2 + i * spacing;
    this.nozzleY = geometry.baselineY - NOZZLE_ABOVE_WATER;
    this.accumulators.fill(0);
  }

  /**
   * Any change of the controls resets ramp and hold to the curtain controls and works out the
   * global timing again.
   * @param {import('./controls.js').ControlSet} controls
   */
  applyControls(controls) {
    this.onDuration = controls.get('curtainRamp');
    this.holdDuration = controls.get('curtainHold');
    this.recomputeGlobalTiming();
  }

  // Sequential timing over all 50 valves; left alone while a run is active.
  recomputeGlobalTiming() {
    if (this.running) return;
    const rampAndHold = this.onDuration + this.holdDuration;
    const duration = Math.max(this.totalDuration, rampAndHold);
    this.globalStep = (duration - rampAndHold) / Math.max(1, VALVE_COUNT - 1);
    this.cycleLength = (VALVE_COUNT - 1) * this.globalStep + rampAndHold;
  }

  /**
   * The timing heights are computed from: the preview's snapshot while there is one.
   * @returns {RunTiming}
   */
  runTiming() {
    return this.frozen ?? this;
  }

  /** Ends the run: no more scheduled heights, no snapshot. */
  stopRun() {
    this.running = false;
    this.frozen = null;
    this.preview = false;
  }

  // Empties the curtain pool and the per-valve accumulators.
  clearWater() {
    this.pool.clear();
    this.accumulators.fill(0);
  }

  takeSnapshot() {
    this.frozen = {
      cycleLength: this.cycleLength,
      globalStep: this.globalStep,
      startTime: this.startTime,
      configs: this.configs.map((config) => (config ? { ...config } : null)),
      timingIndices: [...this.timingIndices],
      scheduled: [...this.scheduled],
      onDuration: this.onDuration,
      holdDuration: this.holdDuration,
      directionMode: this.directionMode,
      bothDirections: this.bothDirections,
    };
  }

  /**
   * Handles the data of a "wave_animation" request at time now (s). Answers the cycle length
   * to report when the request is a wave that started, else null.
   * @param {any} data
   * @param {number} now
   * @returns {number | null}
   */
  handleRequest(data, now) {
    const { action1, action2 } = data;
    const actions = [action1, action2];
    const types = actions.map(actionTypeOf);
    const removing = types.includes(ACTION.REMOVE);

    // 1. A clean start; a wave-remove keeps the water it is about to take down.
    this.running = false;
    if (!removing) this.clearWater();
    this.frozen = null;
    this.preview = data.duringWavePreview === true;

    // 2. Duration, ramp and hold.
    const duration = isNumber(data.duration090) && data.duration090 > 0 ? data.duration090 * 0.1
      : isNumber(data.duration) ? data.duration : 0;
    if (duration > 0) {
      this.totalDuration = duration;
      this.onDuration = isNumber(data.ramp) ? data.ramp : this.onDuration || DEFAULT_RAMP;
      this.holdDuration = isNumber(data.hold) ? data.hold : this.holdDuration || DEFAULT_HOLD;
    }
    this.recomputeGlobalTiming();

    // 3. The request's type and direction come from its first action.
    const requestType = types[0];
    this.directionMode = inferDirection(action1, data);
    this.bothDirections = this.directionMode === 'both';

    // 4. All-off: exactly the valves of both actions, or every valve when they name none.
    if (types.includes(ACTION.ALL_OFF)) {
      const off = actions.flatMap((action) => allOffValves(action, this.warn));
      if (off.length > 0) for (const valve of off) this.valves.set(valve, false);
      else this.valves.allOff();
      this.running = false;
      this.configs.fill(null);
      this.scheduled = [];
      this.cycleLength = 0;
      this.frozen = null;
      return null;
    }

    // 5. A clean slate, unless water is to be taken down.
    if (!removing) this.valves.allOff();

    // 6–7. Schedules; the ramp follows the effect the scheduled valves belong to.
    const schedules = actions.map((action) => scheduleAction(action, this.warn));
    this.onDuration = this.timing.get(TimingTable.detectEffect(schedules.flatMap((schedule) => schedule.valves)));
    const ramp = this.onDuration;
    const hold = this.holdDuration;

    // 8. The step between consecutive starts of each action.
    const steps = schedules.map((schedule, k) => actionStep(types[k], schedule.stepCount, duration, ramp, hold));

    // 9. Valve configurations: action 1 first, action 2 for the valves action 1 left.
    this.configs.fill(null);
    this.scheduled = [];
    schedules.forEach((schedule, k) => {
      const action = actions[k];
      const direction = inferDirection(action, data);
      const pulsate = Number(action?.pulsate);
      schedule.valves.forEach((valve, position) => {
        if (this.configs[valve] !== null) return;
        if (types[k] === ACTION.REMOVE) {
          if (!this.valves.isOn(valve)) return;
        } else {
          this.valves.set(valve, true);
        }
        this.configs[valve] = {
          timingIndex: schedule.timing[position],
          direction,
          actionType: types[k],
          bothDirections: direction === 'both',
          stepBetween: steps[k],
          maxTimingIndex: schedule.stepCount - 1,
          actionNumber: k + 1,
          pulsate: Number.isFinite(pulsate) ? pulsate : 0,
        };
        this.timingIndices[valve] = schedule.timing[position];
        this.scheduled.push(valve);
      });
    });

    // 10. Cycle length.
    let cycle = ramp + hold;
    schedules.forEach((schedule, k) => {
      if (schedule.stepCount <= 0) return;
      const tail = types[k] === ACTION.SINGULAR ? ramp : hold;
      cycle = Math.max(cycle, (schedule.stepCount - 1) * steps[k] + ramp + tail);
    });
    this.cycleLength = cycle;

    // 11. Nothing selected: no wave starts.
    if (this.scheduled.length === 0) return null;

    // 12–13. Start, and freeze the timing of a preview.
    if (!removing) this.clearWater();
    this.running = true;
    this.startTime = now;
    if (this.preview) this.takeSnapshot();

    // 14. A wave reports its real cycle length.
    return requestType === ACTION.WAVE ? this.cycleLength : null;
  }

  /** "wave_stop": the run ends and every valve closes. */
  stopWave() {
    this.stopRun();
    this.valves.allOff();
  }

  /**
   * "wave_go": a manual run with the curtain controls' settings and every valve open. It
   * schedules nothing, so only valves still configured by an earlier request show water.
   * @param {import('./controls.js').ControlSet} controls
   * @param {{ width?: number, baselineY: number } | null} geometry null before the surface is sized
   * @param {number} now s
   */
  go(controls, geometry, now) {
    this.stopRun();
    const spacing = controls.get('curtainSpacing');
    if (geometry && spacing !== this.spacing) this.placeNozzles(geometry, spacing);
    this.totalDuration = controls.get('curtainDuration');
    this.onDuration = controls.get('curtainRamp');
    this.holdDuration = controls.get('curtainHold');
    this.bothDirections = controls.get('curtainBoth') === true;
    this.recomputeGlobalTiming();
    this.valves.allOn();
    this.clearWater();
    this.running = true;
    this.startTime = now;
  }

  /**
   * Whether the run takes water down: some configuration is a wave-remove.
   * @param {RunTiming} run
   * @returns {boolean}
   */
  static isRemoving(run) {
    return run.configs.some((config) => config !== null && config.actionType === ACTION.REMOVE);
  }

  /**
   * The height valve i commands t seconds into the active run (before any pulsation).
   * @param {number} i
   * @param {number} t
   * @returns {number} px
   */
  valveHeight(i, t) {
    const run = this.runTiming();
    return this.heightIn(run, CurtainSystem.isRemoving(run), i, t);
  }

  /**
   * @param {RunTiming} run
   * @param {boolean} removing
   * @param {number} i
   * @param {number} t
   * @returns {number} px
   */
  heightIn(run, removing, i, t) {
    const config = run.configs[i];
    const beyondCycle = t < 0 || t > run.cycleLength;
    if (config === null) return !beyondCycle && removing && this.valves.isOn(i) ? PEAK_HEIGHT : 0;
    if (beyondCycle && !outlastsCycle(config.actionType)) return 0;
    return configuredHeight(config, t, run.onDuration, run.holdDuration);
  }

  /**
   * The heights every valve sprays at, at frame time now (s): scheduled heights while a run is
   * active, the steady height otherwise; closed valves and pulse pauses give 0. A wave-remove
   * run whose cycle is over ends here, closing the valves it took down.
   * @param {number} now
   * @param {Float64Array} out 50 heights
   * @returns {Float64Array}
   */
  heightsAt(now, out) {
    const valves = this.valves;
    if (!this.running) {
      for (let i = 0; i < VALVE_COUNT; i++) {
        out[i] = valves.isOn(i) && pulseIsOn(this.configs[i]?.pulsate ?? 0, now) ? IDLE_HEIGHT : 0;
      }
      return out;
    }
    const run = this.runTiming();
    const t = now - run.startTime;
    const removing = CurtainSystem.isRemoving(run);
    for (let i = 0; i < VALVE_COUNT; i++) {
      const config = run.configs[i];
      out[i] = valves.isOn(i) && pulseIsOn(config?.pulsate ?? 0, t) ? this.heightIn(run, removing, i, t) : 0;
    }
    if (removing && t > run.cycleLength) {
      run.configs.forEach((config, i) => {
        if (config === null || config.actionType !== ACTION.REMOVE) return;
        valves.set(i, false);
        this.configs[i] = null;
      });
      this.stopRun();
    }
    return out;
  }

  /**
   * Step 6 of the frame: each open valve emits droplets at a rate that follows its height.
   * @param {number} dt
   * @param {number} now frame time in s
   */
  emit(dt, now) {
    const heights = this.heightsAt(now, this.frameHeights);
    const pool = this.pool;
    const y = this.nozzleY;
    for (let i = 0; i < VALVE_COUNT; i++) {
      const height = heights[i];
      if (!(height > 0)) continue;
      this.accumulators[i] += ((BASE_EMISSION * height) / CURTAIN_MAXIMUM) * dt;
      if (this.accumulators[i] < 1) continue;
      const launch = -Math.sqrt(2 * MODULE_GRAVITY * height);
      while (this.accumulators[i] >= 1) {
        this.accumulators[i] -= 1;
        const k = pool.acquire();
        pool.x[k] = this.nozzleX[i];
        pool.y[k] = y;
        pool.vx[k] = jitter(-6, 6);
        pool.vy[k] = launch + jitter(-40, 40);
        pool.idx[k] = i;
        pool.baseY[k] = y;
      }
    }
  }

  /**
   * Moves every droplet one step at frame time t (s); a droplet ends 8 px below its nozzle.
   * @param {number} dt
   * @param {number} t
   */
  integrate(dt, t) {
    const pool = this.pool;
    const { x, y, vx, vy, idx, baseY } = pool;
    const fall = MODULE_GRAVITY * dt;
    const waver = 0.2 * dt * 60;
    const phase = 7 * t;
    let i = 0;
    while (i < pool.activeCount) {
      vy[i] += fall;
      vx[i] += Math.sin(phase + idx[i]) * waver;
      x[i] += vx[i] * dt;
      y[i] += vy[i] * dt;
      if (y[i] > baseY[i] + FALLS_BELOW) pool.release(i);
      else i++;
    }
  }
}
