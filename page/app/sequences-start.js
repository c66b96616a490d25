// Saved sequences: Escape closes the menu that places a picked sequence (the sequence keeps
// waiting for the next press on the grid). The dialogs and the wave sequence builder open from
// the action table.
import { addChainStep } from '../core/actions.js';
import { closePlacingMenu } from '../editor/sequences/placing-menu.js';

export function installSequences() {
  addChainStep('escape', closePlacingMenu);
}
