// The level-of-detail dialog ("Particle Performance"): a slider of the spawn rate (100–240 in
// steps of 10) and three presets, each applied at once and remembered in the settings store.
// Shown by the class "show"; closed by its ✕, a click on its backdrop or Escape.
import { writeSetting } from '../core/settings.js';
import { closeOnEscape, element } from './overlay-elements.js';
import { FULL_DETAIL_RATE, LOD_PRESETS, LOD_SLIDER_STEP, LOD_STORAGE_KEY, LOWEST_RATE } from './level-of-detail.js';

const SHOWN = 'show';

/**
 * The read-out of a rate.
 * @param {number} rate
 * @returns {string}
 */
export function spawnRateText(rate) {
  return `${Math.round(rate)} pps`;
}

/**
 * Builds the dialog. `currentRate()` answers the rate in force; `applyRate(rate)` applies one.
 * @param {{ currentRate: () => number, applyRate: (rate: number) => void }} parts
 * @returns {{ open: () => void, close: () => void, choose: (rate: number, how: 'Manual' | 'Preset') => void }}
 */
export function installLodDialog({ currentRate, applyRate }) {
  const value = element('span', { id: 'lodValue', className: 'sim-lod-value' });
  const slider = /** @type {HTMLInputElement} */ (element('input', {
    id: 'lodSlider',
    attributes: { type: 'range', min: String(LOWEST_RATE), max: String(FULL_DETAIL_RATE), step: String(LOD_SLIDER_STEP) },
  }));
  const closeButton = element('button', { id: 'lodClose', className: 'sim-dialog-close', text: '✕',
    attributes: { type: 'button', title: 'Close' } });
  const presets = LOD_PRESETS.map(({ label, rate }) => {
    const button = element('button', { className: 'sim-lod-preset', text: label,
      attributes: { type: 'button', 'data-rate': String(rate) } });
    button.addEventListener('click', () => choose(rate, 'Preset'));
    return button;
  });
  const box = element('div', { className: 'sim-dialog sim-lod-box' }, [
    element('div', { className: 'sim-dialog-header' }, [element('span', { text: 'Particle Performance' }), closeButton]),
    element('label', { attributes: { for: 'lodSlider' }, text: 'Spawn Rate (Particles Per Second)' }),
    element('div', { className: 'sim-lod-slider' }, [slider, value]),
    element('div', { className: 'sim-lod-presets' }, presets),
  ]);
  const dialog = element('div', { id: 'lodDialog', className: 'sim-lod-backdrop',
    attributes: { role: 'dialog', 'aria-label': 'Particle Performance' } }, [box]);
  document.body.append(dialog);

  function show(rate) {
    slider.value = String(rate);
    value.textContent = spawnRateText(rate);
  }

  // Applies and remembers a rate chosen by the slider ("Manual") or a preset.
  function choose(rate, how) {
    applyRate(rate);
    show(rate);
    console.log(`🎛️ ${how} LOD set:`, rate);
    if (!writeSetting(LOD_STORAGE_KEY, String(rate))) console.warn('Could not save LOD setting:', rate);
  }

  slider.addEventListener('input', () => choose(Number(slider.value), 'Manual'));
  closeButton.addEventListener('click', () => dialog.classList.remove(SHOWN));
  dialog.addEventListener('click', (event) => {
    if (event.target === dialog) dialog.classList.remove(SHOWN);
  });
  closeOnEscape(() => dialog.classList.contains(SHOWN), () => dialog.classList.remove(SHOWN));

  return {
    open() {
      show(currentRate());
      dialog.classList.add(SHOWN);
    },
    close: () => dialog.classList.remove(SHOWN),
    choose,
  };
}
