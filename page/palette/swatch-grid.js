// The 72 swatches of the palette window. The slots are the model (swatch-table.js); each
// element is drawn from its slot. A left click on a filled swatch picks its colour, on a blank
// user slot stores the current colour there; a right click blanks a user slot; a colour dropped
// on a user slot fills it. Locked swatches refuse every change, and any change other code makes
// to their elements is undone. Shift+clicks are left to the extended palette.
import { ColorLib } from '../lib/color.js';
import {
  BLANK_SLOT, SWATCH_COUNT, freshSwatches, isLockedIndex, solidSlot, swatchColour, swatchTooltip,
} from './swatch-table.js';
import { writeSwatches } from './swatch-store.js';

// The inline style of a swatch; a blank one is drawn by the style sheet alone.
function inlineStyle(slot) {
  if (slot.kind === 'blank') return null;
  const fill = slot.kind === 'gradient' ? `linear-gradient(to right, ${slot.start}, ${slot.end})` : slot.hex;
  return `background: ${fill};`;
}

// Draws a slot on its element; touches only what differs, so that redrawing a locked swatch
// that is already right changes nothing (and wakes no observer).
function draw(swatch, slot) {
  const className = `swatch ${slot.kind}`;
  if (swatch.className !== className) swatch.className = className;
  const title = swatchTooltip(slot);
  if (swatch.title !== title) swatch.title = title;
  const hex = slot.kind === 'locked' || slot.kind === 'solid' ? slot.hex.slice(1) : null;
  if (hex === null) {
    if (swatch.hasAttribute('data-hex')) swatch.removeAttribute('data-hex');
  } else if (swatch.dataset.hex !== hex) {
    swatch.dataset.hex = hex;
  }
  const style = inlineStyle(slot);
  if (style === null) {
    if (swatch.hasAttribute('style')) swatch.removeAttribute('style');
  } else if (swatch.getAttribute('style') !== style) {
    swatch.setAttribute('style', style);
  }
}

/**
 * Whether a swatch element of the grid is locked; a number is read as the swatch index.
 * @param {unknown} swatch
 * @returns {boolean}
 */
export function isSwatchLocked(swatch) {
  if (typeof swatch === 'number') return isLockedIndex(swatch);
  if (!(swatch instanceof HTMLElement) || swatch.closest('#palette') === null) return false;
  return isLockedIndex(Number(swatch.dataset.index));
}

/**
 * @param {HTMLElement} container the grid (`palette`)
 * @param {{
 *   pick: (slot: any) => void,
 *   slotColour: () => string | null,
 *   colourName: () => string | null,
 * }} hooks what a click on a filled swatch does; the colour and name a blank slot takes
 */
export function createSwatchGrid(container, { pick, slotColour, colourName }) {
  let slots = freshSwatches();
  const elements = slots.map((slot, index) => {
    const swatch = document.createElement('div');
    swatch.dataset.index = String(index);
    // A filled swatch can be dragged as its colour (onto a user slot or a gradient end).
    swatch.draggable = true;
    draw(swatch, slot);
    return swatch;
  });
  container.replaceChildren(...elements);

  function setSlot(index, slot) {
    if (isLockedIndex(index) || index < 0 || index >= SWATCH_COUNT) return false;
    slots[index] = slot;
    draw(elements[index], slot);
    writeSwatches(slots);
    return true;
  }

  function applyPaletteLock() {
    for (let index = 0; isLockedIndex(index); index += 1) draw(elements[index], slots[index]);
  }

  function indexOf(event) {
    const swatch = event.target instanceof Element ? event.target.closest('.swatch') : null;
    return swatch === null || !container.contains(swatch) ? -1 : Number(swatch.dataset.index);
  }

  function onClick(event) {
    if (event.shiftKey || event.button !== 0) return;
    const index = indexOf(event);
    if (index < 0) return;
    const slot = slots[index];
    if (slot.kind !== 'blank') {
      pick(slot);
      return;
    }
    const filled = solidSlot(slotColour(), colourName());
    if (filled !== null) setSlot(index, filled);
  }

  function onContextMenu(event) {
    const index = indexOf(event);
    if (index < 0) return;
    event.preventDefault();
    if (!isLockedIndex(index)) setSlot(index, BLANK_SLOT);
  }

  // A locked swatch never accepts a drop: without preventDefault the browser refuses it.
  function onDragOver(event) {
    const index = indexOf(event);
    if (index < 0 || isLockedIndex(index)) return;
    event.preventDefault();
    if (event.dataTransfer !== null) event.dataTransfer.dropEffect = 'copy';
  }

  function onDrop(event) {
    const index = indexOf(event);
    if (index < 0 || isLockedIndex(index)) return;
    event.preventDefault();
    const filled = solidSlot(ColorLib.norm(event.dataTransfer?.getData('text/plain')));
    if (filled !== null) setSlot(index, filled);
  }

  function onDragStart(event) {
    const index = indexOf(event);
    const colour = index < 0 ? null : swatchColour(slots[index]);
    if (colour === null || event.dataTransfer === null) {
      event.preventDefault();
      return;
    }
    event.dataTransfer.setData('text/plain', colour);
    event.dataTransfer.effectAllowed = 'copy';
  }

  function wire() {
    container.addEventListener('dragstart', onDragStart);
    container.addEventListener('click', onClick);
    container.addEventListener('contextmenu', onContextMenu);
    container.addEventListener('dragover', onDragOver);
    container.addEventListener('drop', onDrop);
    const observer = new MutationObserver(applyPaletteLock);
    for (let index = 0; isLockedIndex(index); index += 1) {
      observer.observe(elements[index], { attributes: true, attributeFilter: ['class', 'style', 'title', 'data-hex'] });
    }
  }

  // The restored swatches replace the user slots (the locked ones stay as they are).
  function restore(stored) {
    slots = slots.map((slot, index) => (isLockedIndex(index) ? slot : stored[index] ?? BLANK_SLOT));
    slots.forEach((slot, index) => draw(elements[index], slot));
  }

  return {
    wire,
    restore,
    setSlot,
    applyPaletteLock,
    slots: () => slots.slice(),
    hasUserColours: () => slots.some((slot, index) => !isLockedIndex(index) && slot.kind !== 'blank'),
  };
}
