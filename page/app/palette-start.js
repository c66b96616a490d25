// Palette start-up: builds the palette window (hidden) with its swatches, their restore and the
// current colour, provides the 'palette' service the grid and the extended palette use, and
// answers the page-wide `Palette` object.
import { provideService } from '../core/services.js';
import { createPalette } from '../palette/palette.js';

export function installPalette() {
  const palette = createPalette();
  palette.build();
  provideService('palette', {
    isShown: palette.isShown,
    toggle: palette.toggle,
    currentColour: palette.currentColour,
    pickColour: palette.pickColour,
    eyedropperPick: palette.eyedropperPick,
    isEyedropperOn: palette.isEyedropperOn,
    setEyedropper: palette.setEyedropper,
    applyGradient: palette.applyGradient,
    applyFadeUp: palette.applyFadeUp,
    applyFadeDown: palette.applyFadeDown,
    fillSelection: palette.fillSelection,
  });
  return Object.freeze({
    build: palette.build,
    toggle: palette.toggle,
    applyGradient: palette.applyGradient,
    applyFadeUp: palette.applyFadeUp,
    applyFadeDown: palette.applyFadeDown,
    setupDrops: palette.setupDrops,
    enableDragWindow: palette.enableDragWindow,
    applyPaletteLock: palette.applyPaletteLock,
    isSwatchLocked: palette.isSwatchLocked,
  });
}
