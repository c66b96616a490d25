// Starts the fountain simulator: creates its surface, the engine and its canvas layer, starts
// the frame loop and listens on the message bus. Answers the simulator's page-wide objects.
import { createSimulatorCore } from '../simulator/simulator-core.js';
import { SimulatorEngine } from '../simulator/simulator-engine.js';
import { createSimulatorCTL } from '../simulator/ctl-interpreter.js';
import { createMessageHandlers } from '../simulator/simulator-messages.js';
import { createWaterRenderer } from '../simulator/water-renderer.js';
import { LOD_STORAGE_KEY, storedSpawnRate } from '../simulator/level-of-detail.js';
import { installPanelHeight } from '../simulator/panel-height.js';
import { createBrightness } from '../simulator/brightness.js';
import { installBrightnessDialog } from '../simulator/brightness-dialog.js';
import { installLodDialog } from '../simulator/lod-dialog.js';
import { installStatsBadge } from '../simulator/stats-badge.js';
import { FrameStatistics } from '../simulator/frame-statistics.js';
import { onBusMessage, postToPage } from '../core/message-bus.js';
import { readSetting } from '../core/settings.js';
import { installGpuCompute } from './gpu-start.js';

// The optional control panels of the simulator (elements with class "sim-control-panel"); the
// main window has none, so hiding and showing them changes nothing there.
const controlPanels = {
  setVisible(visible) {
    for (const panel of document.querySelectorAll('.sim-control-panel')) panel.hidden = !visible;
  },
};

// Every input and selection element of the page announces its changes to the simulator,
// so it becomes the last-changed control and the targets are derived again.
function attachPropagation(engine) {
  for (const element of document.querySelectorAll('input, select')) {
    const propagate = () => engine.propagate(element.id);
    element.addEventListener('input', propagate);
    element.addEventListener('change', propagate);
  }
}

function watchSurfaceSize(core, resize) {
  window.addEventListener('resize', resize);
  const parent = core.simCanvas?.parentElement;
  if (!parent || typeof ResizeObserver !== 'function') return;
  const observer = new ResizeObserver(resize);
  observer.observe(parent);
  window.addEventListener('pagehide', () => observer.disconnect());
}

// Posts a simulator message on the bus; the real cycle length of a wave also goes to the
// page-wide callback an embedding page may define.
function postFromSimulator(message) {
  postToPage(message);
  const callback = globalThis.waveCycleLengthCallback;
  if (message.type !== 'wave_cycle_length' || typeof callback !== 'function') return;
  try {
    callback(message.data.cycleLength);
  } catch (error) {
    console.error('❌ waveCycleLengthCallback failed:', error);
  }
}

function start() {
  const SimulatorCore = createSimulatorCore();
  const log = { debug: SimulatorCore.debugLog, error: (...args) => console.error(...args) };
  // The level of detail is read before the engine makes its pools, which keep its limits.
  const engine = new SimulatorEngine({
    baseSpawnRate: storedSpawnRate(readSetting(LOD_STORAGE_KEY)),
    warn: (...args) => console.warn(...args),
  });
  const SimulatorCTL = createSimulatorCTL(engine, log);
  const brightness = createBrightness();
  const renderer = createWaterRenderer(SimulatorCore, engine, brightness);
  const panel = SimulatorCore.$('waterSimulator');

  // The page's own inputs; the simulator's dialogs below are not controls of the fountain.
  attachPropagation(engine);
  const lodDialog = installLodDialog({
    currentRate: () => engine.levelOfDetail.baseSpawnRate,
    applyRate: (rate) => engine.setSpawnRate(rate),
  });
  const badge = installStatsBadge({ panel, onOpen: () => lodDialog.open(), post: postToPage });
  engine.applyHelixSpoutLock();
  const resize = () => {
    SimulatorCore.sizeSurface();
    engine.resize();
    renderer.invalidate();
  };
  resize();
  engine.applyLevels();
  watchSurfaceSize(SimulatorCore, resize);
  // A restored context starts blank: an idle fountain must be drawn again too.
  SimulatorCore.simCanvas?.addEventListener('contextrestored', () => renderer.invalidate());

  const statistics = new FrameStatistics(performance.now());
  const tick = (now) => {
    engine.frame(now);
    renderer.draw();
    if (statistics.countFrame(now)) badge.show(statistics.fps, engine.totalParticles(), engine.levelOfDetail.baseSpawnRate);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);

  const brightnessDialog = installBrightnessDialog({ panel, brightness });
  const { gpuPaths, showGpuTestDialog } = installGpuCompute(engine);
  const messages = createMessageHandlers({
    engine, ctl: SimulatorCTL, post: postFromSimulator, log, controlPanels, brightnessDialog,
  });
  onBusMessage(messages.types, messages.handleMessage);
  brightnessDialog.loadStored();

  installPanelHeight({
    container: SimulatorCore.$('simulatorContainer'),
    frame: SimulatorCore.$('waterSimulator') ?? SimulatorCore.simCanvas,
    resizer: SimulatorCore.$('simResizer'),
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
    peacockLighting: engine.peacockLighting,
    waterTransitions: engine.transitions,
    particlePools: engine.pools,
    moduleJets: engine.jets,
    peacockSystem: engine.peacock,
    helixSystem: engine.helix,
    spoutSystem: engine.spout,
    bazookaSystem: engine.bazookas,
    dovesSystem: engine.doves,
    curtainSystem: engine.curtain,
    waveValves: engine.valves,
    Timing: engine.timing,
    get levelOfDetail() {
      return engine.levelOfDetail;
    },
    brightness,
    gpuPaths,
    particleCount: () => engine.totalParticles(),
    $: SimulatorCore.$,
    initialized: true,
  };
  return {
    SimulatorCore,
    SimulatorCTL,
    SimulatorAPI,
    resetAllSystems: () => engine.resetAllSystems(),
    resetFountainDisplay: () => engine.resetFountainDisplay(),
    showGpuTestDialog,
  };
}

// Starts the simulator; a failure is logged and leaves the page without one, so the editor
// still starts. Answers its page-wide objects (none after a failure).
export function startSimulator() {
  try {
    return start();
  } catch (error) {
    console.error('Initialization error:', error);
    return {};
  }
}
