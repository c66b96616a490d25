// The palette window's markup (`paletteWin`) and its place on the page: built once, hidden at
// start, shown at the stored position above everything else, dragged by its handle and kept
// inside the page when released. Every text is set as plain text.
import { readSetting, writeSetting } from '../core/settings.js';
import { clampInsidePage, shownPosition } from './palette-geometry.js';

export const POSITION_KEY = 'palettePosition';
const RESIZE_DELAY_MS = 100;

function element(tag, props = {}, ...children) {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
}

function iconButton(id, title, image) {
  const button = element('button', { id, type: 'button', title, className: 'pal-icon-btn' });
  button.appendChild(element('img', { src: image, alt: '' }));
  return button;
}

function labelled(text, forId) {
  return element('label', { htmlFor: forId, textContent: text });
}

/**
 * Builds the window's elements and appends the hidden window to the page.
 * @returns {Record<string, HTMLElement>} the window and its controls by role
 */
export function buildPaletteWindow() {
  const chip = element('div', { id: 'currentColorSwatch', draggable: true });
  const handle = element('div', { id: 'palDragHandle', textContent: 'Current Color' });
  const eyedropper = iconButton('palEyedropper', 'Pick Color from Cell', 'images/eyedropper.png');
  const size = iconButton('palSize', 'Palette Size', 'images/size.png');
  const extended = iconButton('palPalette', 'Extended Palette', 'images/palette.png');
  const header = element('div', { className: 'pal-header' }, chip, handle, eyedropper, size, extended);

  const brightness = element('input', { id: 'brightness', type: 'range', min: '0', max: '100', step: '1', value: '100' });
  const brightnessNum = element('input', { id: 'brightnessNum', type: 'number', min: '0', max: '100', value: '100' });
  const brightnessRow = element('div', { className: 'pal-row' }, labelled('Brightness', 'brightness'), brightness, brightnessNum);

  const hex = element('input', {
    id: 'hex', type: 'text', maxLength: 6, placeholder: 'FFFFFF', spellcheck: false, autocomplete: 'off',
  });
  const hexRow = element('div', { className: 'pal-row' }, labelled('HEX', 'hex'), hex);

  const grid = element('div', { id: 'palette', className: 'pal-swatches' });
  const box = element('div', { className: 'pal-swatch-box' }, grid);

  const harmonyList = element('div', { className: 'pal-harmony-swatches' });
  const harmony = element(
    'div', { id: 'colorHarmonySection', hidden: true },
    element('div', { className: 'pal-harmony-title', textContent: 'Complementary Colors:' }), harmonyList,
  );

  const button = (id, text) => element('button', { id, type: 'button', textContent: text, className: 'pal-btn' });
  const gradientBtn = button('gradientBtn', 'Grd.');
  const fillBtn = button('fillBtn', 'Fill');
  const swapBtn = button('swapBtn', 'Swap');
  const fadeUpBtn = button('fadeUpBtn', 'Fade Up');
  const fadeDownBtn = button('fadeDownBtn', 'Fade Down');
  const buttonRow = element('div', { className: 'pal-btn-row' }, gradientBtn, fillBtn, swapBtn, fadeUpBtn, fadeDownBtn);
  const startDrop = element('div', {
    id: 'startDrop', className: 'pal-drop', title: 'Click to activate, then click any swatch to set start color',
  });
  const endDrop = element('div', {
    id: 'endDrop', className: 'pal-drop', title: 'Click to activate, then click any swatch to set end color',
  });
  const gradPreview = element('div', { id: 'gradPreview', title: 'Click to save this gradient to the palette' });
  const gradientRow = element('div', { className: 'pal-gradient-row' }, startDrop, gradPreview, endDrop);

  const win = element('div', { id: 'paletteWin', hidden: true }, header, brightnessRow, hexRow, box, buttonRow, gradientRow, harmony);
  document.body.appendChild(win);
  return {
    win, chip, handle, eyedropper, size, extended, brightness, brightnessNum, hex, grid, harmony, harmonyList,
    gradientBtn, fillBtn, swapBtn, fadeUpBtn, fadeDownBtn, startDrop, gradPreview, endDrop,
  };
}

const pageSize = () => ({ width: document.documentElement.clientWidth, height: document.documentElement.clientHeight });

function placeAt(win, { left, top }) {
  win.style.left = `${left}px`;
  win.style.top = `${top}px`;
}

// The window moved wholly inside the page, from where it stands now.
function keepInside(win) {
  const position = clampInsidePage(
    { left: win.offsetLeft, top: win.offsetTop }, { width: win.offsetWidth, height: win.offsetHeight }, pageSize(),
  );
  placeAt(win, position);
  return position;
}

/**
 * Showing, hiding and dragging one window.
 * @param {HTMLElement} win
 * @param {HTMLElement} handle
 */
export function createWindowPlacement(win, handle) {
  let dragWired = false;

  // The stored place; a place that would leave the window out of reach (a smaller page than
  // the one it was stored on) is pulled inside for this showing without changing what is stored.
  function show() {
    win.hidden = false;
    placeAt(win, shownPosition(readSetting(POSITION_KEY)));
    keepInside(win);
  }

  function enableDrag() {
    if (dragWired) return;
    dragWired = true;
    handle.addEventListener('pointerdown', (down) => {
      if (down.button !== 0) return;
      down.preventDefault();
      const offsetX = down.clientX - win.offsetLeft;
      const offsetY = down.clientY - win.offsetTop;
      handle.setPointerCapture(down.pointerId);
      const move = (event) => placeAt(win, { left: event.clientX - offsetX, top: event.clientY - offsetY });
      const end = () => {
        handle.removeEventListener('pointermove', move);
        handle.removeEventListener('pointerup', end);
        handle.removeEventListener('pointercancel', end);
        writeSetting(POSITION_KEY, keepInside(win));
      };
      handle.addEventListener('pointermove', move);
      handle.addEventListener('pointerup', end);
      handle.addEventListener('pointercancel', end);
    });
    // A window that grows (a larger size step, the complementary row appearing) stays inside.
    new ResizeObserver(() => {
      if (!win.hidden) keepInside(win);
    }).observe(win);
    let resizeTimer = null;
    window.addEventListener('resize', () => {
      clearTimeout(resizeTimer);
      resizeTimer = setTimeout(() => {
        if (!win.hidden) keepInside(win);
      }, RESIZE_DELAY_MS);
    });
  }

  return {
    isShown: () => !win.hidden,
    show,
    hide: () => { win.hidden = true; },
    toggle() {
      if (win.hidden) show();
      else win.hidden = true;
      return !win.hidden;
    },
    enableDrag,
  };
}
