// The palette window put together: its markup, the current colour, the swatch grid with its
// stored user slots, the complementary row, the eyedropper, the size button and the extended
// palette button. `createPalette` builds nothing until `build` runs; the composition root calls
// it at start, so the swatches, their restore and the current colour exist while the window is
// still hidden.
import { State } from '../document/state.js';
import { hasService, useService } from '../core/services.js';
import { buildPaletteWindow, createWindowPlacement } from './palette-window.js';
import { INITIAL_COLOUR, createCurrentColour } from './current-colour.js';
import { createSwatchGrid, isSwatchLocked } from './swatch-grid.js';
import { readStoredSwatches } from './swatch-store.js';
import { createHarmonyRow } from './harmony-row.js';
import { createEyedropper } from './eyedropper.js';
import { createSizeControl } from './palette-size.js';
import { createGradientControls } from './gradient-controls.js';

export function createPalette() {
  let parts = null;

  function build() {
    if (parts !== null) return parts.controls.win;
    const controls = buildPaletteWindow();
    const placement = createWindowPlacement(controls.win, controls.handle);
    const current = createCurrentColour(controls);
    const harmony = createHarmonyRow(controls.harmony, controls.harmonyList, (hex) => current.setColour(hex));
    const eyedropper = createEyedropper(controls.eyedropper);
    let gradient = null;
    const grid = createSwatchGrid(controls.grid, {
      pick(slot) {
        if (slot.kind === 'gradient') gradient.setEnds(slot.start, slot.end);
        const colour = current.setColour(slot.kind === 'gradient' ? slot.start : slot.hex);
        harmony.show(colour);
      },
      slotColour: current.slotColour,
      colourName: () => State.activeColorName,
    });
    gradient = createGradientControls(controls, { current, grid });
    parts = { controls, placement, current, harmony, eyedropper, grid, gradient };

    current.wire();
    grid.wire();
    gradient.wire();
    if (!grid.hasUserColours()) grid.restore(readStoredSwatches());
    current.setColour(INITIAL_COLOUR);
    createSizeControl(controls.win, controls.size);
    controls.chip.addEventListener('click', () => harmony.show(current.currentColour()));
    controls.eyedropper.addEventListener('click', () => eyedropper.toggle());
    controls.extended.addEventListener('click', (event) => {
      if (hasService('extendedPalette')) useService('extendedPalette').open({ x: event.clientX, y: event.clientY });
    });
    placement.enableDrag();
    return controls.win;
  }

  const built = () => {
    if (parts === null) build();
    return parts;
  };

  // A colour picked from a named list (the extended palette), or from anywhere else without a name.
  function pickColour(colour, { name = null } = {}) {
    const { current, harmony } = built();
    const canonical = current.setColour(colour, { name });
    if (canonical !== null) harmony.show(canonical);
    return canonical;
  }

  // The colour of a grid cell while the eyedropper is on; the eyedropper then switches off.
  function eyedropperPick(colour) {
    const { current, eyedropper } = built();
    const canonical = current.setColour(colour);
    eyedropper.set(false);
    return canonical;
  }

  return {
    build,
    toggle: () => built().placement.toggle(),
    isShown: () => parts !== null && parts.placement.isShown(),
    enableDragWindow: () => built().placement.enableDrag(),
    applyPaletteLock: () => built().grid.applyPaletteLock(),
    isSwatchLocked,
    currentColour: () => built().current.currentColour(),
    pickColour,
    eyedropperPick,
    isEyedropperOn: () => State.eyedropperActive,
    setEyedropper: (on) => built().eyedropper.set(on),
    toggleEyedropper: () => built().eyedropper.toggle(),
    applyGradient: () => built().gradient.applyGradient(),
    applyFadeUp: () => built().gradient.applyFadeUp(),
    applyFadeDown: () => built().gradient.applyFadeDown(),
    fillSelection: () => built().gradient.fill(),
    setupDrops: () => built().gradient.setupDrops(),
  };
}
