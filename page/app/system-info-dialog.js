// The system information dialog (`systemInfoDialog` over `systemInfoOverlay`): the GPU, the
// screen, the display scale and a performance rating from three short timed tests, with an
// export of the same as "system-info.rtf" (beside nothing: the user picks the place in the
// shell, a download in a browser).
import { shellClient } from '../core/shell.js';
import { useService } from '../core/services.js';
import { writeReplacing } from '../document/fountain-storage.js';
import { createInfoDialog, part } from './info-dialog.js';
import {
  RTF_FILE_NAME, RTF_MIME_TYPE, TEST_DIVISORS, displayScaleText, ratingText, screenText, systemInfoRtf, testScore,
} from './system-info.js';

export const RATING_DELAY_MS = 100;
const LOADING = 'Loading...';
const TESTING = 'Testing...';
const FIELDS = [['gpu', 'GPU:'], ['screen', 'Screen Resolution:'], ['scale', 'Display Scale:'], ['rating', 'Performance Rating:']];

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));

// The renderer's name from a WebGL context: the unmasked one where the browser tells it.
export function gpuName() {
  try {
    const canvas = document.createElement('canvas');
    const gl = canvas.getContext('webgl') ?? canvas.getContext('experimental-webgl');
    if (!gl) return 'Not available';
    const debug = gl.getExtension('WEBGL_debug_renderer_info');
    return String(debug ? gl.getParameter(debug.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
  } catch (error) {
    console.error(`❌ GPU detection failed: ${errorText(error)}`);
    return 'Unable to detect';
  }
}

function timed(work) {
  const start = performance.now();
  work();
  return performance.now() - start;
}

// The three tests' scores; the drawing test is left out where no drawing surface is available.
function performanceScores() {
  const scores = [];
  let sum = 0;
  scores.push(testScore(timed(() => {
    for (let i = 0; i < 1_000_000; i += 1) sum += Math.sqrt(i);
  }), TEST_DIVISORS.math));
  scores.push(testScore(timed(() => {
    const container = document.createElement('div');
    for (let i = 0; i < 1000; i += 1) container.appendChild(Object.assign(document.createElement('span'), { textContent: `Item ${i}` }));
  }), TEST_DIVISORS.dom));
  const canvas = Object.assign(document.createElement('canvas'), { width: 500, height: 500 });
  const context = canvas.getContext('2d');
  if (context) {
    scores.push(testScore(timed(() => {
      for (let i = 0; i < 1000; i += 1) {
        context.fillStyle = `rgb(${Math.random() * 255}, ${Math.random() * 255}, ${Math.random() * 255})`;
        context.fillRect(Math.random() * 490, Math.random() * 490, 10, 10);
      }
    }), TEST_DIVISORS.canvas));
  }
  // The sum is read so that the arithmetic test cannot be skipped as work without a result.
  return Number.isFinite(sum) ? scores : [];
}

let dialog = null;
const values = {};

function shownInfo() {
  return Object.fromEntries(FIELDS.map(([key]) => [key, values[key].textContent]));
}

async function saveInShell(shell, text) {
  const path = await shell.invoke('dialog.save', {
    defaultPath: RTF_FILE_NAME, filters: [{ name: 'Rich Text', extensions: ['rtf'] }],
  });
  if (typeof path !== 'string' || path === '') return;
  await writeReplacing(path, text);
  console.log(`✅ System information saved to ${path}`);
}

async function exportRtf() {
  const text = systemInfoRtf(shownInfo());
  const shell = shellClient();
  if (shell === null) {
    useService('download').offer(RTF_FILE_NAME, text, RTF_MIME_TYPE);
    return;
  }
  try {
    await saveInShell(shell, text);
  } catch (error) {
    console.error(`❌ Saving the system information failed: ${errorText(error)}`);
    useService('dialog').alert(`Error saving ${RTF_FILE_NAME}: ${errorText(error)}`);
  }
}

function build() {
  dialog = createInfoDialog({ overlayId: 'systemInfoOverlay', dialogId: 'systemInfoDialog', title: '💻 System Information' });
  const table = part('div', 'info-dialog-fields');
  for (const [key, label] of FIELDS) {
    values[key] = part('span', 'info-dialog-value', LOADING);
    values[key].id = `systemInfo-${key}`;
    table.append(part('span', 'info-dialog-label', label), values[key]);
  }
  const exportButton = part('button', 'modal-btn primary', 'Export as RTF');
  exportButton.type = 'button';
  exportButton.addEventListener('click', exportRtf);
  const buttons = part('div', 'dialog-buttons');
  buttons.appendChild(exportButton);
  dialog.dialog.append(table, buttons);
}

function fill() {
  try {
    values.gpu.textContent = gpuName();
    values.screen.textContent = screenText(screen.width, screen.height);
    values.scale.textContent = displayScaleText(window.devicePixelRatio);
    values.rating.textContent = TESTING;
  } catch (error) {
    console.error(`❌ Reading the system information failed: ${errorText(error)}`);
    return;
  }
  setTimeout(() => {
    try {
      const scores = performanceScores();
      if (scores.length > 0) values.rating.textContent = ratingText(scores);
    } catch (error) {
      console.error(`❌ The performance tests failed: ${errorText(error)}`);
    }
  }, RATING_DELAY_MS);
}

// Shows the dialog with "Loading..." values at once, then fills them.
export function showSystemInfo() {
  if (dialog === null) build();
  for (const [key] of FIELDS) values[key].textContent = LOADING;
  dialog.show();
  setTimeout(fill, 0);
}
