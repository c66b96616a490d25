// What the menu items do that no other room already offers as one call: the View menu's on/off
// items and Audio Range over the view state, showing the status bar and the click-debug display,
// the Light Helper through its trigger, and the fountain export that is not offered yet.
import { postToPage } from '../core/message-bus.js';
import { useService } from '../core/services.js';
import { applyViewState, currentViewState } from '../editor/timeline/timeline-bands.js';

export const EXPORT_FOUNTAIN_MESSAGE = 'Export Fountain File functionality - Coming soon!';
export const LIGHT_HELPER_MISSING_MESSAGE = 'Light Helper not available. Please make sure the page is fully loaded.';

const alert = (message) => useService('dialog').alert(message);
const element = (id) => document.getElementById(id);

// An on/off field of the view state as an action record.
export function viewToggleAction(name, label, field) {
  return {
    name, label,
    perform: () => applyViewState({ [field]: currentViewState[field] === false }),
    checked: () => currentViewState[field] !== false,
  };
}

// An Audio Range item: shows the waveform through one frequency band.
export function spectrumAction(name, label, spectrum) {
  return {
    name, label,
    perform: () => applyViewState({ spectrum }),
    checked: () => currentViewState.spectrum === spectrum,
  };
}

export const bandScopeAction = (name, label) => ({
  name, label,
  perform: () => applyViewState({
    visualizationMode: currentViewState.visualizationMode === 'bandscope' ? 'waveform' : 'bandscope',
  }),
  checked: () => currentViewState.visualizationMode === 'bandscope',
});

export function exportFountainSoon() {
  alert(EXPORT_FOUNTAIN_MESSAGE);
}

// The Light Helper is switched by its trigger, so the trigger's label follows.
export function lightHelperThroughTrigger() {
  const trigger = element('lightHelperBtn');
  if (trigger === null) alert(LIGHT_HELPER_MISSING_MESSAGE);
  else trigger.click();
}

export const isStatusBarShown = () => element('statusBar')?.style.display !== 'none';

export function toggleStatusBar() {
  const bar = element('statusBar');
  if (bar !== null) bar.style.display = isStatusBarShown() ? 'none' : '';
}

export const isClickDebugShown = () => element('cellClickDebug')?.style.display === 'flex';

export function toggleClickDebug() {
  postToPage({ type: isClickDebugShown() ? 'HIDE_DEBUG' : 'SHOW_DEBUG' });
}
