// Starts the fountain simulator: creates the engine and its canvas layer, starts the frame
// loop, listens on the message bus and publishes the simulator's page-wide objects.
import { SimulatorCore } from './simulator-core.js';
import { SimulatorEngine } from './simulator-engine.js';
import { createSimulatorCTL } from './ctl-interpreter.js';
import { createMessageHandlers } from './simulator-messages.js';
import { createWaterRenderer } from './water-renderer.js';
import { LOD_STORAGE_KEY, storedSpawnRate } from './level-of-detail.js';
import { installPanelHeight } from './panel-height.js';
import { onBusMessage, postToPage } from '../frame/message-bus.js';

const log = { debug: SimulatorCore.debugLog, error: (...args) => console.error(...args) };

// The optional control panels of the simulator (elements with class "sim-control-panel"); the
// main window has none, so hiding and showing them changes nothing there.
const controlPanels = {
  setVisible(visible) {
    for (const panel of document.querySelectorAll('.sim-control-panel')) panel.hidden = !visible;
  },
};

function readSetting(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Every input and selection element of the page announces its changes to the simulator,
// so it becomes the last-changed control and the targets are derived again.
function attachPropagation(engine) {
  for (const element of document.querySelectorAll('input, select')) {
    const propagate = () => engine.propagate(element.id);
    element.addEventListener('input', propagate);
    element.addEventListener('change', propagate);
  }
}

function watchSurfaceSize(resize) {
  window.addEventListener('resize', resize);
  const parent = SimulatorCore.simCanvas?.parentElement;
  if (!parent || typeof ResizeObserver !== 'function') return;
  const observer = new ResizeObserver(resize);
  observer.observe(parent);
  window.addEventListener('pagehide', () => observer.disconnect());
}

function start() {
  const engine = new SimulatorEngine({ baseSpawnRate: storedSpawnRate(readSetting(LOD_STORAGE_KEY)) });
  const SimulatorCTL = createSimulatorCTL(engine, log);
  const renderer = createWaterRenderer(SimulatorCore, engine);

  attachPropagation(engine);
  engine.applyHelixSpoutLock();
  const resize = () => {
    SimulatorCore.sizeSurface();
    engine.resize();
    renderer.invalidate();
  };
  resize();
  engine.applyLevels();
  watchSurfaceSize(resize);
  // A restored context starts blank: an idle fountain must be drawn again too.
  SimulatorCore.simCanvas?.addEventListener('contextrestored', () => renderer.invalidate());

  const tick = (now) => {
    engine.frame(now);
    renderer.draw();
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);

  const messages = createMessageHandlers({ engine, ctl: SimulatorCTL, post: postToPage, log, controlPanels });
  onBusMessage(messages.types, messages.handleMessage);

  installPanelHeight({
    container: SimulatorCore.$('simulatorContainer'),
    frame: SimulatorCore.$('waterSimulator') ?? SimulatorCore.simCanvas,
    resizer: SimulatorCore.$('simResizer'),
    storage: localStorage,
    onResized: resize,
  });

  if (SimulatorCore.isPopup) {
    document.body.classList.add('popup-mode');
    const frame = SimulatorCore.$('waterSimulator');
    if (frame) frame.style.background = 'url("images/Tarrow_Bluff.jpg") center / cover no-repeat';
  }

  const SimulatorAPI = {
    applyLevels: () => engine.applyLevels(),
    updateOutputs: () => engine.readOuts(),
    controls: engine.controls,
    lighting: engine.lighting,
    waterTransitions: engine.transitions,
    particlePools: engine.pools,
    moduleJets: engine.jets,
    waveValves: engine.valves,
    Timing: engine.timing,
    particleCount: () => engine.totalParticles(),
    $: SimulatorCore.$,
    initialized: true,
  };
  return {
    SimulatorCTL,
    SimulatorAPI,
    resetAllSystems: () => engine.resetAllSystems(),
    resetFountainDisplay: () => engine.resetFountainDisplay(),
  };
}

let published = {};
try {
  published = start();
} catch (error) {
  console.error('Initialization error:', error);
}

export const { SimulatorCTL, SimulatorAPI, resetAllSystems, resetFountainDisplay } = published;
Object.assign(window, published);
export { SimulatorCore };
