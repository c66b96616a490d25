// Waves: the simulator's wave animation as the service playback and the column render call,
// the wave row's pointer input, and the wave selection, which Escape clears and which is
// forgotten when the grid is rebuilt or a show is loaded over it.
import { Grid } from '../document/grid.js';
import { addCellChangeRefresher } from '../document/edit-effects.js';
import { WaveAnimationAPI } from '../document/wave-messages.js';
import { provideService } from '../core/services.js';
import { addChainStep } from '../core/actions.js';
import { installWaveGridInput } from '../editor/waves/wave-grid-input.js';
import { clearWaveSelection, forgetWaveSelection } from '../editor/waves/wave-selection.js';

export function installWaves() {
  provideService('WaveAnimationAPI', WaveAnimationAPI);
  installWaveGridInput();
  addChainStep('escape', clearWaveSelection);
  Grid.addBuildStep(forgetWaveSelection);
  addCellChangeRefresher(({ wholeGrid }) => {
    if (wholeGrid) forgetWaveSelection();
  });
}
