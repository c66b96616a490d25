// While one of the sequence dialogs is open it owns the keyboard: its handler sees every key
// first, and no key reaches the editor's shortcuts. A message shown over the dialog keeps its
// own keys.
import { isMessageDialogOpen } from '../../ui/message-dialog.js';

/**
 * Starts sending key presses to `onKey(event)`; answers the function that stops it.
 * @param {(event: KeyboardEvent) => void} onKey
 * @returns {() => void}
 */
export function holdKeyboard(onKey) {
  const listener = (event) => {
    if (isMessageDialogOpen()) return;
    event.stopPropagation();
    onKey(event);
  };
  document.addEventListener('keydown', listener, true);
  return () => document.removeEventListener('keydown', listener, true);
}
