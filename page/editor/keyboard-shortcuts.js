// The matching rule of the editor's shortcut keys, free of the DOM so it can be tested
// headless. The key bindings come from the action table in table order; the first binding that
// matches decides.
//
// Binding fields: `keys` (KeyboardEvent.key values, letters in lower case) and/or `codes`
// (KeyboardEvent.code values); `shift`, `mod`, `alt`: required state of that modifier when
// given (`mod: false` means neither Ctrl nor Cmd is held); `arg`: passed to the action;
// `action`: the action's name. A binding whose action is not enabled at the moment is passed over.

// Ctrl on most systems, Cmd on macOS.
export function isModHeld(keyEvent, isMac) {
  return Boolean(isMac ? keyEvent.metaKey : keyEvent.ctrlKey);
}

function keyMatches(entry, keyEvent) {
  const key = typeof keyEvent.key === 'string' && keyEvent.key.length === 1 ? keyEvent.key.toLowerCase() : keyEvent.key;
  return Boolean(entry.keys?.includes(key) || entry.codes?.includes(keyEvent.code));
}

function entryMatches(entry, keyEvent, { isMac = false, isEnabled = () => true } = {}) {
  if (!keyMatches(entry, keyEvent)) return false;
  if (entry.shift !== undefined && Boolean(keyEvent.shiftKey) !== entry.shift) return false;
  if (entry.alt !== undefined && Boolean(keyEvent.altKey) !== entry.alt) return false;
  if (entry.mod === true && !isModHeld(keyEvent, isMac)) return false;
  if (entry.mod === false && (keyEvent.ctrlKey || keyEvent.metaKey)) return false;
  return isEnabled(entry.action);
}

// The first binding that the key press matches, or null. Inside a text-entry target only
// Escape is looked at.
export function matchShortcut(bindings, keyEvent, context = {}) {
  if (context.inTextEntry && keyEvent.key !== 'Escape') return null;
  return bindings.find((entry) => entryMatches(entry, keyEvent, context)) ?? null;
}

const TEXT_INPUT_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);
// Containers whose whole content counts as text entry: the note dialog marks itself with the
// class "note-dialog"; anything with role "textbox" likewise.
const TEXT_ENTRY_CONTAINERS = '.note-dialog, [role="textbox"]';

// Whether a key aimed at `target` belongs to that element rather than to the editor.
export function isTextEntryTarget(target) {
  if (!target || typeof target !== 'object') return false;
  if (TEXT_INPUT_TAGS.has(String(target.tagName).toUpperCase())) return true;
  if (target.isContentEditable) return true;
  return typeof target.closest === 'function' && target.closest(TEXT_ENTRY_CONTAINERS) !== null;
}
