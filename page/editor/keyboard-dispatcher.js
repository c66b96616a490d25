// Document-level keyboard handling of the editor: every key press is matched against the key
// bindings of the action table (keyboard-shortcuts.js holds the rule) and starts that action.
import { matchShortcut, isTextEntryTarget } from './keyboard-shortcuts.js';
import { keyBindings, isActionEnabled, runAction } from '../core/actions.js';
import { isMessageDialogOpen } from '../ui/message-dialog.js';
import { isShortcutsDialogOpen } from './shortcuts-dialog.js';
import { isCtlReviewOpen } from './ctl-review/ctl-review-dialog.js';

const isMac = typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform || '');

function onKeyDown(event) {
  // An open message, shortcuts or CTL review dialog owns the keyboard.
  if (isMessageDialogOpen() || isShortcutsDialogOpen() || isCtlReviewOpen()) return;
  const entry = matchShortcut(keyBindings(), event, {
    isMac,
    isEnabled: isActionEnabled,
    inTextEntry: isTextEntryTarget(event.target),
  });
  if (!entry) return;
  event.preventDefault();
  runAction(entry.action, entry.arg, event);
}

let installed = false;

// Installs the handler once.
export function installKeyboardDispatcher() {
  if (installed) return;
  installed = true;
  document.addEventListener('keydown', onKeyDown);
}
