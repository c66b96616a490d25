// The extended palette's installation: the hidden popup with its outside-click guard and its
// Shift+click opener, the 'extendedPalette' service the palette window's button calls, and
// Escape closing it.
import { addChainStep } from '../core/actions.js';
import { provideService } from '../core/services.js';
import {
  buildExtendedPalette, closeExtendedPalette, isExtendedPaletteOpen, isExtendedPalettePinned, openExtendedPalette,
} from '../palette/extended-palette.js';

export function installExtendedPalette() {
  buildExtendedPalette();
  provideService('extendedPalette', {
    open: openExtendedPalette,
    close: closeExtendedPalette,
    isOpen: isExtendedPaletteOpen,
    isPinned: isExtendedPalettePinned,
  });
  addChainStep('escape', closeExtendedPalette);
}
