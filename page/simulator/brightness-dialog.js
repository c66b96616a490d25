// The brightness dialog: a button over the simulator panel opens it; two sliders set the water
// and background brightness (0–200 %), each shown beside its label and written to the settings
// store at once. The dialog and its overlay are shown by the class "visible"; its ✕, a click on
// the overlay or Escape closes it.
import { readSetting, writeSetting } from '../core/settings.js';
import { closeOnEscape, element } from './overlay-elements.js';
import {
  BACKGROUND_BRIGHTNESS_KEY, BRIGHTNESS_MAX_PERCENT, WATER_BRIGHTNESS_KEY, brightnessText, storedBrightnessPercent,
} from './brightness.js';

const SHOWN = 'visible';

function sliderRow(label, sliderId, valueId) {
  const value = element('span', { id: valueId, className: 'sim-brightness-value', text: '100%' });
  const slider = /** @type {HTMLInputElement} */ (element('input', {
    id: sliderId,
    attributes: { type: 'range', min: '0', max: String(BRIGHTNESS_MAX_PERCENT), step: '1', value: '100' },
  }));
  const row = element('div', { className: 'sim-brightness-row' }, [
    element('label', { attributes: { for: sliderId } }, [`${label} `, value]),
    slider,
    element('div', { className: 'sim-brightness-scale' }, [
      element('span', { text: '0% Dark' }), element('span', { text: '100% Normal' }), element('span', { text: '200% Bright' }),
    ]),
  ]);
  return { row, slider, value };
}

/**
 * Builds the button (in `panel`), the dialog and its overlay. `brightness` holds the
 * multipliers the renderer reads.
 * @param {{ panel: HTMLElement | null, brightness: { water: number, background: number } }} parts
 * @returns {{ open: () => void, close: () => void, loadStored: () => void }}
 */
export function installBrightnessDialog({ panel, brightness }) {
  const overlay = element('div', { id: 'brightnessOverlay', className: 'sim-overlay' });
  const water = sliderRow('Water Brightness:', 'simulatorBrightnessSlider', 'simulatorBrightnessValue');
  const backdrop = sliderRow('Background Brightness:', 'backgroundBrightnessSlider', 'backgroundBrightnessValue');
  const closeButton = element('button', { id: 'closeBrightnessBtn', className: 'sim-dialog-close', text: '✕',
    attributes: { type: 'button', title: 'Close' } });
  const dialog = element('div', { id: 'brightnessDialog', className: 'sim-dialog',
    attributes: { role: 'dialog', 'aria-label': 'Brightness' } }, [
    element('div', { className: 'sim-dialog-header' }, [element('span', { text: 'Brightness' }), closeButton]),
    water.row,
    backdrop.row,
  ]);
  document.body.append(overlay, dialog);

  const button = element('button', { id: 'waterBrightnessBtn', className: 'sim-panel-button',
    attributes: { type: 'button', title: 'Water Brightness' } }, [
    element('img', { attributes: { src: 'images/brightness.png', alt: '' } }),
  ]);
  panel?.append(button);

  const open = () => {
    overlay.classList.add(SHOWN);
    dialog.classList.add(SHOWN);
  };
  const close = () => {
    overlay.classList.remove(SHOWN);
    dialog.classList.remove(SHOWN);
  };

  // A percentage shown, applied and (when `store`) remembered.
  function setWater(percent, store) {
    water.slider.value = String(percent);
    water.value.textContent = brightnessText(percent);
    brightness.water = percent / 100;
    if (store) writeSetting(WATER_BRIGHTNESS_KEY, String(percent));
  }
  function setBackground(percent, store) {
    backdrop.slider.value = String(percent);
    backdrop.value.textContent = brightnessText(percent);
    brightness.background = percent / 100;
    if (store) writeSetting(BACKGROUND_BRIGHTNESS_KEY, String(percent));
  }

  water.slider.addEventListener('input', () => setWater(Number(water.slider.value), true));
  backdrop.slider.addEventListener('input', () => setBackground(Number(backdrop.slider.value), true));
  button.addEventListener('click', open);
  closeButton.addEventListener('click', close);
  overlay.addEventListener('click', close);
  closeOnEscape(() => dialog.classList.contains(SHOWN), close);

  return {
    open,
    close,
    loadStored() {
      setWater(storedBrightnessPercent(readSetting(WATER_BRIGHTNESS_KEY)), false);
      setBackground(storedBrightnessPercent(readSetting(BACKGROUND_BRIGHTNESS_KEY)), false);
    },
  };
}
