// Builds a headless simulator for the simulator tests: engine with a manual clock, its CTL
// interpreter and message handlers, and a record of what it posts and logs.
import { SimulatorEngine } from '../../page/simulator/simulator-engine.js';
import { createSimulatorCTL } from '../../page/simulator/ctl-interpreter.js';
import { createMessageHandlers } from '../../page/simulator/simulator-messages.js';
import { setRandomSource } from '../../page/simulator/formulas.js';

export function makeSimulator({ baseSpawnRate } = {}) {
  const clock = { now: 0 };
  const engine = new SimulatorEngine({ clock: () => clock.now, baseSpawnRate });
  engine.resize();
  const logged = [];
  const log = { debug: (...args) => logged.push(args.join(' ')), error: (...args) => logged.push(args.join(' ')) };
  const ctl = createSimulatorCTL(engine, log);
  const posted = [];
  const panelRequests = [];
  const controlPanels = { setVisible: (visible, hideAll) => panelRequests.push([visible, hideAll]) };
  const messages = createMessageHandlers({ engine, ctl, post: (message) => posted.push(message), log, controlPanels });
  const send = (type, data, extra = {}) => messages.handleMessage({ type, target: 'water', data, ...extra });
  // Runs the frame loop for `seconds` at a fixed step.
  const run = (seconds, dt = 1 / 60, onFrame = () => {}) => {
    const frames = Math.round(seconds / dt);
    for (let f = 0; f < frames; f++) {
      clock.now += dt;
      engine.step(dt, clock.now);
      onFrame(engine);
    }
  };
  return { engine, ctl, messages, send, posted, logged, clock, run, panelRequests };
}

// Random draws fixed at the middle of every range: jitter gives 0, rand(a, b) the midpoint.
export function withoutJitter() {
  setRandomSource(() => 0.5);
}

export function withRandom() {
  setRandomSource(Math.random);
}

export const WATER_CONTROLS = [
  'r1o', 'r1e', 'r3o', 'r3e', 'r4o', 'r4e', 'r5o', 'r5e', 'candOdd', 'candEven', 'swOdd', 'swEven',
  'peacockHeight', 'helixHeight', 'spoutHeight', 'dovesHeight', 'bazHeight', 'curtainDuration',
];
