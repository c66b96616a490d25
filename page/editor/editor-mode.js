// Edit mode and marker mode. The mode lives in State.markerMode (read from the settings store
// when State is created) and the mode button flips it and stores "true" or "false".
import { MARKER_MODE_KEY } from '../document/state.js';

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

export function wireModeButton(state, button, storage) {
  showMode(button, state.markerMode);
  button.addEventListener('click', () => {
    state.markerMode = !state.markerMode;
    try {
      storage.setItem(MARKER_MODE_KEY, String(state.markerMode));
    } catch (error) {
      console.warn(`⚠️ could not store the editor mode: ${error.message}`);
    }
    showMode(button, state.markerMode);
  });
}
