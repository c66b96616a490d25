// The editor's shortcut tables and the matching rule, free of the DOM so they can be tested
// headless. A table is tried top to bottom and the first matching entry decides; each entry
// names the editor action it starts (see editor-actions.js).
//
// Entry fields: `keys` (KeyboardEvent.key values, letters in lower case) and/or `codes`
// (KeyboardEvent.code values); `shift`, `mod`, `alt`: required state of that modifier when
// given (`mod: false` means neither Ctrl nor Cmd is held); `whenStopped`: only while playback is stopped; `arg`: passed to the action.

const DIGIT_LEVELS = [0, 1, 2, 3, 4, 5];

// Main dispatcher, in its fixed order.
export const MAIN_SHORTCUTS = [
  { keys: ['Escape'], action: 'escape' },
  { codes: ['Space'], keys: [' '], shift: true, action: 'collapseAllAndPlay' },
  { keys: ['s'], mod: true, action: 'save' },
  { keys: ['r'], mod: true, action: 'refreshSimulator' },
  { keys: ['z'], mod: true, action: 'undoHistory' },
  { keys: ['c'], mod: true, action: 'copy' },
  { keys: ['x'], mod: true, action: 'cut' },
  { keys: ['v'], mod: true, action: 'paste' },
  { keys: ['Delete', 'Backspace'], action: 'clearCellUnderPointer' },
  { codes: ['NumpadSubtract'], action: 'clearSelectionAndReset' },
  ...DIGIT_LEVELS.map((level) => ({ codes: [`Digit${level}`, `Numpad${level}`], action: 'setLevel', arg: level })),
  { codes: ['Space'], keys: [' '], action: 'playPause' },
  { keys: ['p'], mod: false, action: 'preview' },
  { keys: ['m'], mod: false, action: 'dropMarker' },
  { keys: ['ArrowUp'], shift: true, whenStopped: true, action: 'collapseModuleGroups' },
  { keys: ['ArrowDown'], shift: true, whenStopped: true, action: 'expandModuleGroups' },
  { keys: ['ArrowLeft'], shift: true, action: 'seekPreviousEdit' },
  { keys: ['ArrowRight'], action: 'nudge', arg: 0.1 },
  { keys: ['ArrowLeft'], action: 'nudge', arg: -0.1 },
  { keys: ['g'], mod: false, action: 'applyGradient' },
  { keys: ['b'], mod: false, shift: true, action: 'toggleBeatMarkers' },
  { keys: ['b'], mod: false, action: 'beatDetection' },
  { keys: ['s'], mod: false, action: 'sequenceSave' },
  { keys: ['c'], mod: false, action: 'togglePalette' },
  { keys: ['a'], mod: false, action: 'toggleActiveWater' },
  { keys: ['q'], mod: false, action: 'toggleAudioSync' },
  { keys: ['Shift', 'Alt'], shift: true, alt: true, action: 'toggleEyedropper' },
];

// Keys served by their own document-level handlers, under the same text-entry rule.
export const OTHER_SHORTCUTS = [
  { keys: ['u'], mod: false, action: 'fadeUp' },
  { keys: ['d'], mod: false, action: 'fadeDown' },
  { keys: ['f'], mod: false, action: 'fillSelection' },
  { keys: ['l'], mod: false, action: 'toggleLoop' },
  { keys: ['w', '*'], mod: false, action: 'waveDialog' },
];

// Ctrl on most systems, Cmd on macOS.
export function isModHeld(keyEvent, isMac) {
  return Boolean(isMac ? keyEvent.metaKey : keyEvent.ctrlKey);
}

function keyMatches(entry, keyEvent) {
  const key = typeof keyEvent.key === 'string' && keyEvent.key.length === 1 ? keyEvent.key.toLowerCase() : keyEvent.key;
  return Boolean(entry.keys?.includes(key) || entry.codes?.includes(keyEvent.code));
}

function entryMatches(entry, keyEvent, { isMac = false, isPlaying = false } = {}) {
  if (!keyMatches(entry, keyEvent)) return false;
  if (entry.shift !== undefined && Boolean(keyEvent.shiftKey) !== entry.shift) return false;
  if (entry.alt !== undefined && Boolean(keyEvent.altKey) !== entry.alt) return false;
  if (entry.mod === true && !isModHeld(keyEvent, isMac)) return false;
  if (entry.mod === false && (keyEvent.ctrlKey || keyEvent.metaKey)) return false;
  if (entry.whenStopped && isPlaying) return false;
  return true;
}

// The first entry of `table` that the key press matches, or null. Inside a text-entry target
// only Escape is looked at.
export function matchShortcut(table, keyEvent, context = {}) {
  if (context.inTextEntry && keyEvent.key !== 'Escape') return null;
  return table.find((entry) => entryMatches(entry, keyEvent, context)) ?? null;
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
