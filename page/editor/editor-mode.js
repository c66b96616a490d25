// Edit mode and marker mode. The mode lives in State.markerMode (read from the settings store
// at start-up) and the mode button flips it and stores "true" or "false".
import { writeSetting } from '../core/settings.js';

export const MARKER_MODE_KEY = 'markerMode';

const MODE_LOOK = {
  edit: { icon: 'images/edit_mode.png', tooltip: 'Switch to Marker Mode' },
  marker: { icon: 'images/marker_mode.png', tooltip: 'Switch to Edit Mode' },
};

export function modeLook(markerMode) {
  return markerMode ? MODE_LOOK.marker : MODE_LOOK.edit;
}

function showMode(button, markerMode) {
  const look = modeLook(markerMode);
  button.title = look.tooltip;
  button.querySelector('img')?.setAttribute('src', look.icon);
}

export function wireModeButton(state, button) {
  showMode(button, state.markerMode);
  button.addEventListener('click', () => {
    state.markerMode = !state.markerMode;
    writeSetting(MARKER_MODE_KEY, state.markerMode);
    showMode(button, state.markerMode);
  });
}
