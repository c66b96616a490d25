// Leaving the page (a reload, or the window closing) with unsaved changes asks first; the web
// view shows the question and may word it its own way.
import { State } from '../document/state.js';

export const LEAVE_MESSAGE = 'You have unsaved changes. Are you sure you want to leave?';

function onBeforeUnload(event) {
  if (!State.hasUnsavedChanges) return undefined;
  event.preventDefault();
  event.returnValue = LEAVE_MESSAGE;
  return LEAVE_MESSAGE;
}

export function installLeaveGuard() {
  window.addEventListener('beforeunload', onBeforeUnload);
}
