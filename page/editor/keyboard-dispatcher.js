// Document-level keyboard handling of the editor: the main dispatcher and the handlers of the
// remaining single keys. Which key starts which action is data (keyboard-shortcuts.js); the
// actions themselves live in editor-actions.js.
import { MAIN_SHORTCUTS, OTHER_SHORTCUTS, matchShortcut, isTextEntryTarget } from './keyboard-shortcuts.js';
import { runEditorAction } from './editor-actions.js';
import { isMessageDialogOpen } from '../frame/message-dialog.js';
import { isShortcutsDialogOpen } from './shortcuts-dialog.js';

const isMac = typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform || '');

function handlerFor(table, state) {
  return (event) => {
    // An open message or shortcuts dialog owns the keyboard.
    if (isMessageDialogOpen() || isShortcutsDialogOpen()) return;
    const entry = matchShortcut(table, event, {
      isMac,
      isPlaying: Boolean(state.isPlaying),
      inTextEntry: isTextEntryTarget(event.target),
    });
    if (!entry) return;
    event.preventDefault();
    runEditorAction(entry.action, entry.arg, event);
  };
}

let installed = false;

// Installs the handlers once; `state` is the editor's shared State.
export function installKeyboardDispatcher(state) {
  if (installed) return;
  installed = true;
  document.addEventListener('keydown', handlerFor(MAIN_SHORTCUTS, state));
  document.addEventListener('keydown', handlerFor(OTHER_SHORTCUTS, state));
}
