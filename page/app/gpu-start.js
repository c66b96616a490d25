// The GPU particle path: the hybrid integrators of the module drops and the peacock (both
// switched off), the status-bar read-out `gpuStatus`, and the GPU test dialog. The native
// command steps a batch; in a plain browser there is no native core and every request fails.
import { shellClient } from '../core/shell.js';
import { provideService } from '../core/services.js';
import { gpuStatusText, installGpuPaths } from '../simulator/gpu-paths.js';
import { installGpuTestDialog } from '../simulator/gpu-test-dialog.js';

const STATUS_IDLE_TEXT = 'JS';

/**
 * One batch through the native command.
 * @param {object[]} particles
 * @param {{ deltaTime: number, gravity: number, damping: number }} parameters
 * @returns {Promise<any>}
 */
function gpuStep(particles, { deltaTime, gravity, damping }) {
  const shell = shellClient();
  if (!shell) return Promise.reject(new Error('GPU compute needs the desktop application'));
  return shell.invoke('update_particles_gpu', { particlesData: particles, deltaTime, gravity, damping });
}

/**
 * Installs the GPU path on the engine and the test dialog; answers the two paths and the
 * operation that shows the dialog.
 * @param {import('../simulator/simulator-engine.js').SimulatorEngine} engine
 */
export function installGpuCompute(engine) {
  const status = document.getElementById('gpuStatus');
  const showStatus = () => {
    if (!status) return;
    const text = gpuStatusText([paths.modules, paths.peacock]);
    status.textContent = text ?? STATUS_IDLE_TEXT;
    status.classList.toggle('gpu-active', text !== null);
    status.classList.toggle('gpu-js', text === null);
  };
  const paths = installGpuPaths(engine, {
    gpuStep,
    log: { warn: (...args) => console.warn(...args), error: (...args) => console.error(...args) },
    onSwitch: showStatus,
  });
  const dialog = installGpuTestDialog({ gpuStep });
  provideService('gpuTestDialog', dialog);
  return { gpuPaths: paths, showGpuTestDialog: () => dialog.open() };
}
