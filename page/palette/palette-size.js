// The size button: cycles the window through its size steps, starting at the first on every
// start. The window's style sheet reads the scaled dimensions from custom properties.
import { SIZE_STEPS, nextSizeStep, scaledSizes } from './palette-geometry.js';

// Dimension name → the custom property the style sheet reads.
const PROPERTIES = {
  windowWidth: '--pal-window-w',
  swatchWidth: '--pal-swatch-w',
  swatchHeight: '--pal-swatch-h',
  swatchGap: '--pal-swatch-gap',
  boxPadding: '--pal-box-pad',
  dropHeight: '--pal-drop-h',
  buttonWidth: '--pal-btn-w',
  buttonHeight: '--pal-btn-h',
};

/**
 * @param {HTMLElement} win
 * @param {HTMLElement} button
 */
export function createSizeControl(win, button) {
  let step = 0;

  function apply(index) {
    step = index;
    const { factor, label } = SIZE_STEPS[step];
    for (const [name, px] of Object.entries(scaledSizes(factor))) win.style.setProperty(PROPERTIES[name], `${px}px`);
    button.title = `Palette Size: ${label}`;
  }

  apply(0);
  button.addEventListener('click', () => apply(nextSizeStep(step)));
  return { step: () => step };
}
