// The gradient controls of the palette window: the start and end drops with the active end, the
// preview between them, Swap, and the span buttons (gradient, fill, fade up, fade down). The span
// operations themselves are document logic (document/gradient-fill.js); this view reads the ends
// and the selection, shows their messages and clears the selection where they do.
import { State } from '../document/state.js';
import { selectionBounds } from '../document/selection-bounds.js';
import {
  applyGradient as gradientOverSelection, applyFade, fillSelection, fadeColourFrom, FADE,
} from '../document/gradient-fill.js';
import { ColorLib } from '../lib/color.js';
import { readSetting, writeSetting } from '../core/settings.js';
import { hasService, useService } from '../core/services.js';
import {
  EMPTIED, EMPTY_DROP_DRAWN, END, END_KEYS, endColour, previewColour, swapEnds,
} from './gradient-ends.js';
import { FIRST_USER_SLOT, gradientSlot, swatchColour, isLockedIndex } from './swatch-table.js';

/** @typedef {import('./gradient-ends.js').EndValue} EndValue */

function tell(message) {
  if (message !== null && hasService('dialog')) useService('dialog').alert(message);
}

function clearGridSelection() {
  if (hasService('showGrid')) useService('showGrid').clearSelection();
}

/**
 * @param {Record<string, HTMLElement>} controls the window's elements (palette-window.js)
 * @param {{
 *   current: { setColour: (colour: unknown) => string | null, setBrightness: (value: unknown) => void, currentColour: () => string | null },
 *   grid: { slots: () => any[], setSlot: (index: number, slot: any) => boolean },
 * }} parts
 */
export function createGradientControls(controls, { current, grid }) {
  const { startDrop, endDrop, gradPreview, chip, harmonyList, hex } = controls;
  const dropOf = { [END.START]: startDrop, [END.END]: endDrop };
  /** @type {{ start: EndValue, end: EndValue }} */
  const ends = {
    start: ColorLib.norm(readSetting(END_KEYS[END.START])),
    end: ColorLib.norm(readSetting(END_KEYS[END.END])),
  };
  let active = null;

  function draw() {
    for (const which of [END.START, END.END]) {
      dropOf[which].style.background = ColorLib.norm(ends[which]) ?? EMPTY_DROP_DRAWN;
      dropOf[which].classList.toggle('active', active === which);
    }
    gradPreview.style.background = `linear-gradient(to right, ${previewColour(ends.start, END.START)}, ${previewColour(ends.end, END.END)})`;
  }

  function setActive(which) {
    active = which;
    draw();
  }

  function setEnds(start, end) {
    ends.start = ColorLib.norm(start);
    ends.end = ColorLib.norm(end);
    State.startColor = ends.start;
    State.endColor = ends.end;
    draw();
  }

  // The click that sets the active end: the chip, a complementary swatch or a filled palette
  // swatch. Answers the colour it stands for, or null for any other click.
  function colourOfClick(target) {
    if (!(target instanceof Element)) return null;
    if (target === chip) return current.currentColour();
    const swatch = target.closest('.swatch');
    if (swatch === null) return null;
    if (harmonyList.contains(swatch)) return ColorLib.norm(swatch.dataset.hex);
    if (!controls.grid.contains(swatch)) return null;
    const slot = grid.slots()[Number(swatch.dataset.index)];
    return slot === undefined ? null : swatchColour(slot);
  }

  // Runs before the chip and the swatches see the click, so that it does nothing else.
  function onWindowClick(event) {
    if (active === null || event.button !== 0) return;
    const colour = colourOfClick(event.target);
    if (colour === null) return;
    event.stopPropagation();
    event.preventDefault();
    ends[active] = colour;
    writeSetting(END_KEYS[active], colour);
    current.setBrightness(100);
    active = null;
    draw();
  }

  // The ends read for the operations: an emptied end is black, one never set keeps what
  // `State` held.
  function readEnds() {
    const start = endColour(ends.start);
    const end = endColour(ends.end);
    if (start !== null) State.startColor = start;
    if (end !== null) State.endColor = end;
  }

  function applyGradient() {
    readEnds();
    const result = gradientOverSelection(selectionBounds(), State.startColor, State.endColor);
    if (result.ok) clearGridSelection();
    else tell(result.message);
    return result.ok;
  }

  function fade(direction) {
    const result = applyFade(selectionBounds(), fadeColourFrom(/** @type {HTMLInputElement} */ (hex).value, State.activeColor), direction);
    if (!result.ok) tell(result.message);
    return result.ok;
  }

  function fill() {
    const result = fillSelection(selectionBounds(), State.activeColor);
    if (result.ok) clearGridSelection();
    return result.ok;
  }

  // The ends as a gradient swatch in the first blank user slot; nothing when an end was never
  // set or no slot is blank.
  function saveGradientSwatch() {
    const start = endColour(ends.start);
    const end = endColour(ends.end);
    if (start === null || end === null) return false;
    const index = grid.slots().findIndex((slot, i) => i >= FIRST_USER_SLOT && !isLockedIndex(i) && slot.kind === 'blank');
    if (index < 0) return false;
    return grid.setSlot(index, gradientSlot(start, end));
  }

  function swap() {
    const swapped = swapEnds(ends);
    if (swapped === null) return;
    ends.start = swapped.start;
    ends.end = swapped.end;
    [State.startColor, State.endColor] = [State.endColor, State.startColor];
    draw();
  }

  function wireDrop(which) {
    const drop = dropOf[which];
    drop.addEventListener('click', () => setActive(which));
    drop.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      ends[which] = EMPTIED;
      draw();
    });
    drop.addEventListener('dragover', (event) => {
      event.preventDefault();
      if (event.dataTransfer !== null) event.dataTransfer.dropEffect = 'copy';
    });
    drop.addEventListener('drop', (event) => {
      event.preventDefault();
      const colour = ColorLib.norm(event.dataTransfer?.getData('text/plain'));
      if (colour === null) return;
      ends[which] = colour;
      current.setColour(colour);
      draw();
    });
  }

  let dropsWired = false;
  function setupDrops() {
    if (dropsWired) return;
    dropsWired = true;
    wireDrop(END.START);
    wireDrop(END.END);
  }

  function wire() {
    controls.win.addEventListener('click', onWindowClick, true);
    setupDrops();
    gradPreview.addEventListener('click', () => {
      applyGradient();
      saveGradientSwatch();
    });
    gradPreview.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      swap();
    });
    controls.gradientBtn.addEventListener('click', () => applyGradient());
    controls.fillBtn.addEventListener('click', () => fill());
    controls.swapBtn.addEventListener('click', () => swap());
    controls.fadeUpBtn.addEventListener('click', () => fade(FADE.UP));
    controls.fadeDownBtn.addEventListener('click', () => fade(FADE.DOWN));
    draw();
  }

  return {
    wire,
    setupDrops,
    setEnds,
    applyGradient,
    applyFadeUp: () => fade(FADE.UP),
    applyFadeDown: () => fade(FADE.DOWN),
    fill,
    swap,
    saveGradientSwatch,
    activeEnd: () => active,
  };
}
