// The GPU test dialog: compares the page's particle step with the native GPU path at a few
// batch sizes and logs the timings, each line stamped with the local time and coloured by its
// kind. Shown with the class "visible" on its overlay and box; closed by its ✕, a click on
// the overlay or Escape. One test runs at a time: the buttons wait while one runs.
import { closeOnEscape, element } from './overlay-elements.js';
import { GPU_TEST_WELCOME, runBenchmark, runSingleTest } from './gpu-test.js';

const SHOWN = 'visible';
export const GPU_LINE_COLOURS = Object.freeze({
  info: 'rgba(156, 220, 254, 0.9)',
  success: '#4ec9b0',
  error: '#f48771',
  warning: '#dcdcaa',
  comparison: '#fbbf24',
});
const SINGLE_TESTS = [
  { id: 'gpuTest10', label: 'Test 10 Particles', count: 10 },
  { id: 'gpuTest1000', label: 'Test 1,000', count: 1000 },
  { id: 'gpuTest10000', label: 'Test 10,000', count: 10000 },
];

/**
 * Builds the dialog. `gpuStep(particles, parameters)` sends one batch to the native path.
 * @param {{ gpuStep: import('./gpu-test.js').TestRun['gpuStep'], now?: () => number }} parts
 * @returns {{ open: () => void, close: () => void, isOpen: () => boolean }}
 */
export function installGpuTestDialog({ gpuStep, now = () => performance.now() }) {
  const results = element('div', { id: 'gpuTestResults', className: 'gpu-test-results',
    attributes: { role: 'log', 'aria-live': 'polite' } });
  const closeButton = element('button', { id: 'closeGpuTestBtn', className: 'sim-dialog-close', text: '✕',
    attributes: { type: 'button', title: 'Close' } });
  const button = (id, label) => element('button', { id, className: 'gpu-test-button', text: label,
    attributes: { type: 'button' } });
  const singles = SINGLE_TESTS.map(({ id, label, count }) => ({ count, node: button(id, label) }));
  const benchmark = button('gpuTestBenchmark', 'Run Benchmark');
  const clear = button('gpuTestClear', 'Clear');
  const runButtons = [...singles.map(({ node }) => node), benchmark];
  const dialog = element('div', { id: 'gpuTestDialog', className: 'sim-dialog gpu-test-dialog',
    attributes: { role: 'dialog', 'aria-label': 'GPU Acceleration Test' } }, [
    element('div', { className: 'sim-dialog-header' }, [element('span', { text: '🚀 GPU Acceleration Test' }), closeButton]),
    element('div', { className: 'gpu-test-buttons' }, [...runButtons, clear]),
    results,
  ]);
  const overlay = element('div', { id: 'gpuTestOverlay', className: 'gpu-test-overlay' });
  document.body.append(overlay, dialog);

  /** @param {import('./gpu-test.js').TestLine[]} lines */
  function log(lines) {
    const stamp = new Date().toLocaleTimeString();
    for (const { text, kind } of lines) {
      const row = element('div', { className: 'gpu-test-line', text: `[${stamp}] ${text}` });
      row.style.color = GPU_LINE_COLOURS[kind];
      results.append(row);
    }
    results.scrollTop = results.scrollHeight;
  }

  function reset() {
    results.replaceChildren();
    log(GPU_TEST_WELCOME);
  }

  // Runs one test with the run buttons held until it has finished.
  async function runExclusive(test) {
    for (const node of runButtons) node.toggleAttribute('disabled', true);
    try {
      await test({ gpuStep, now, log });
    } finally {
      for (const node of runButtons) node.toggleAttribute('disabled', false);
    }
  }

  for (const { count, node } of singles) node.addEventListener('click', () => runExclusive((run) => runSingleTest(count, run)));
  benchmark.addEventListener('click', () => runExclusive(runBenchmark));
  clear.addEventListener('click', reset);

  const isOpen = () => dialog.classList.contains(SHOWN);
  const close = () => {
    dialog.classList.remove(SHOWN);
    overlay.classList.remove(SHOWN);
  };
  closeButton.addEventListener('click', close);
  overlay.addEventListener('click', close);
  closeOnEscape(isOpen, close);
  reset();

  return {
    open() {
      overlay.classList.add(SHOWN);
      dialog.classList.add(SHOWN);
    },
    close,
    isOpen,
  };
}
