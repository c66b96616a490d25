// The eyedropper switch: while on, the grid's next cell click picks that cell's colour (the
// grid's click handler asks the palette service). Its button is drawn highlighted and the grid
// shows a crosshair pointer.
import { State } from '../document/state.js';

const BODY_CLASS = 'palette-eyedropper-on';

/**
 * @param {HTMLElement} button
 */
export function createEyedropper(button) {
  function set(on) {
    State.eyedropperActive = Boolean(on);
    button.classList.toggle('active', State.eyedropperActive);
    document.body.classList.toggle(BODY_CLASS, State.eyedropperActive);
    return State.eyedropperActive;
  }
  return {
    set,
    isOn: () => State.eyedropperActive,
    toggle: () => set(!State.eyedropperActive),
  };
}
