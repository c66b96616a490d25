// Stand-ins for the page's services in headless tests: every user message, column render and
// display refresh is recorded instead of shown, so a test can assert what the user would see.
import { provideService } from '../../page/core/services.js';
import { createMarkerList } from '../../page/document/marker-list.js';

export const seen = {
  alerts: [],
  // Answers the next confirmations take, in order; true when none is queued.
  confirmAnswers: [],
  renderedColumns: [],
  rowMarks: [],
  debugColumns: [],
  activeWaterColumns: [],
  downloads: [],
  flashes: [],
  tickRedraws: 0,
  waveAnimations: [],
  waveStops: 0,
  clearedRowMarks: 0,
};

// Forgets everything recorded so far.
export function resetSeen() {
  for (const [key, value] of Object.entries(seen)) {
    if (Array.isArray(value)) value.length = 0;
    else seen[key] = 0;
  }
}

// Installs the stand-ins; tests may replace any of them with provideService.
export function installPageServices() {
  provideService('dialog', {
    alert: (message) => seen.alerts.push(message),
    confirm: async (message) => {
      seen.alerts.push(message);
      return seen.confirmAnswers.shift() ?? true;
    },
    prompt: async () => null,
  });
  provideService('columnRenderer', { renderToColumn: (col) => seen.renderedColumns.push(col) });
  provideService('rowNameMarks', {
    show: (states) => seen.rowMarks.push(states),
    clear: () => { seen.clearedRowMarks += 1; },
  });
  provideService('clickDebug', { show: (col) => seen.debugColumns.push(col) });
  provideService('activeWater', { show: (col) => seen.activeWaterColumns.push(col) });
  provideService('ticks', { redraw: () => { seen.tickRedraws += 1; } });
  provideService('download', { offer: (fileName, text) => seen.downloads.push({ fileName, text }) });
  provideService('statusBar', { flash: (text, ms) => seen.flashes.push([text, ms]) });
  provideService('undoDialog', { open: () => {} });
  provideService('WaveAnimationAPI', {
    triggerWaveAnimation: (config) => seen.waveAnimations.push(config) > 0,
    stopWaveAnimation: () => { seen.waveStops += 1; },
  });
  provideService('ctlReview', { close: () => {} });
  provideService('embedder', { isPresent: () => false, saveFile: async () => ({ success: false, error: 'not framed' }) });
  // The marker band without its drawing: the marker list itself.
  provideService('markers', createMarkerList());
}

installPageServices();
