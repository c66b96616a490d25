// Height of the simulator panel: dragged between 200 and 450 px by the resizer bar under it,
// remembered in the settings store. The fountain keeps its 1600 × 450 surface and is drawn
// scaled to the panel's height.
import { SURFACE_HEIGHT, SURFACE_WIDTH } from './constants.js';
import { clamp } from './formulas.js';
import { readSetting, writeSetting } from '../core/settings.js';

export const PANEL_HEIGHT_KEY = 'simResizerHeight';
export const PANEL_MIN_HEIGHT = 200;
export const PANEL_MAX_HEIGHT = SURFACE_HEIGHT;
const RESIZE_DELAY_MS = 50;

/**
 * The stored height when it is a number within the limits, otherwise the full height.
 * @param {unknown} storedText
 * @returns {number}
 */
export function storedPanelHeight(storedText) {
  const height = Number(storedText);
  const usable = storedText !== null && storedText !== '' && Number.isFinite(height)
    && height >= PANEL_MIN_HEIGHT && height <= PANEL_MAX_HEIGHT;
  return usable ? height : PANEL_MAX_HEIGHT;
}

/**
 * The panel of `height` px: the scale of the drawn surface and the width of its frame.
 * @param {number} height
 * @returns {{ height: number, scale: number, frameWidth: number }}
 */
export function panelLayout(height) {
  const scale = height / SURFACE_HEIGHT;
  return { height, scale, frameWidth: Math.round(SURFACE_WIDTH / scale) };
}

/**
 * The panel height after the pointer moved `pointerMovement` px down since the press.
 * @param {number} heightAtPress
 * @param {number} pointerMovement
 * @returns {number}
 */
export function dragHeight(heightAtPress, pointerMovement) {
  return clamp(heightAtPress + pointerMovement, PANEL_MIN_HEIGHT, PANEL_MAX_HEIGHT);
}

/**
 * Wires the resizer and applies the stored height. `frame` is the element holding the
 * canvas; `onResized` sizes the surface again 50 ms after every change.
 * @param {{ container: HTMLElement | null, frame: HTMLElement | null, resizer: HTMLElement | null,
 *   onResized: () => void }} parts
 */
export function installPanelHeight({ container, frame, resizer, onResized }) {
  if (!container || !frame) return;
  let resizeTimer = 0;
  let currentHeight = PANEL_MAX_HEIGHT;

  function apply(height) {
    const layout = panelLayout(height);
    currentHeight = height;
    container.style.height = `${height}px`;
    container.style.position = 'relative';
    container.style.overflow = 'hidden';
    Object.assign(frame.style, {
      position: 'absolute',
      top: '0',
      left: '50%',
      width: `${layout.frameWidth}px`,
      transformOrigin: 'top center',
      transform: `translateX(-50%) scale(${layout.scale})`,
    });
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(onResized, RESIZE_DELAY_MS);
  }

  apply(storedPanelHeight(readSetting(PANEL_HEIGHT_KEY)));

  resizer?.addEventListener('pointerdown', (press) => {
    if (press.button !== 0) return;
    const startY = press.clientY;
    const startHeight = currentHeight;
    const body = document.body;
    const before = { userSelect: body.style.userSelect, cursor: body.style.cursor };
    body.style.userSelect = 'none';
    body.style.cursor = 'ns-resize';
    resizer.setPointerCapture?.(press.pointerId);
    const move = (event) => apply(dragHeight(startHeight, event.clientY - startY));
    const release = () => {
      resizer.removeEventListener('pointermove', move);
      resizer.removeEventListener('pointerup', release);
      resizer.removeEventListener('pointercancel', release);
      Object.assign(body.style, before);
      writeSetting(PANEL_HEIGHT_KEY, Math.round(currentHeight));
    };
    resizer.addEventListener('pointermove', move);
    resizer.addEventListener('pointerup', release);
    resizer.addEventListener('pointercancel', release);
    press.preventDefault();
  });
}
