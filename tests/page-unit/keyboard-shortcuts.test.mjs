import { test } from 'node:test';
import assert from 'node:assert/strict';
import { matchShortcut, isTextEntryTarget } from '../../page/editor/keyboard-shortcuts.js';
import { installActionTable, keyBindings, isActionEnabled, actionRecords } from '../../page/core/actions.js';
import { ACTION_TABLE } from '../../page/app/action-table.js';
import { State } from '../../page/document/state.js';

installActionTable(ACTION_TABLE);
const BINDINGS = keyBindings();

// A key press as the browser describes it.
const key = (keyValue, code, modifiers = {}) => ({
  key: keyValue, code, shiftKey: false, ctrlKey: false, metaKey: false, altKey: false, ...modifiers,
});
// The action and argument the key press starts; `isPlaying` is the playback state then and
// `hasSelection` whether a grid selection is active.
const matched = (press, { isPlaying = false, hasSelection = false, ...context } = {}) => {
  State.isPlaying = isPlaying;
  State.selection.active = hasSelection;
  try {
    const entry = matchShortcut(BINDINGS, press, { ...context, isEnabled: isActionEnabled });
    return entry && [entry.action, entry.arg];
  } finally {
    State.isPlaying = false;
    State.selection.active = false;
  }
};

test('the dispatcher picks the first binding in the action table\'s order', () => {
  const cases = [
    // [description, key press, context, [action, argument] or null]
    ['Escape', key('Escape', 'Escape'), {}, ['escape', undefined]],
    ['Shift+Space before Space', key(' ', 'Space', { shiftKey: true }), {}, ['collapseAllAndPlay', undefined]],
    ['Space', key(' ', 'Space'), {}, ['playPause', undefined]],
    ['Ctrl+S saves', key('s', 'KeyS', { ctrlKey: true }), {}, ['save', undefined]],
    ['S with a selection opens the sequence dialog', key('s', 'KeyS'), { hasSelection: true }, ['sequenceSave', undefined]],
    ['S without a selection does nothing', key('s', 'KeyS'), {}, null],
    ['Cmd+S on macOS saves', key('s', 'KeyS', { metaKey: true }), { isMac: true }, ['save', undefined]],
    ['Cmd+S elsewhere is not Mod', key('s', 'KeyS', { metaKey: true }), {}, null],
    ['Ctrl+R', key('r', 'KeyR', { ctrlKey: true }), {}, ['refreshSimulator', undefined]],
    ['Ctrl+Z', key('z', 'KeyZ', { ctrlKey: true }), {}, ['undoHistory', undefined]],
    ['Ctrl+C copies', key('c', 'KeyC', { ctrlKey: true }), {}, ['copy', undefined]],
    ['C toggles the palette', key('c', 'KeyC'), {}, ['togglePalette', undefined]],
    ['Ctrl+X', key('x', 'KeyX', { ctrlKey: true }), {}, ['cut', undefined]],
    ['Ctrl+V', key('v', 'KeyV', { ctrlKey: true }), {}, ['paste', undefined]],
    ['Delete', key('Delete', 'Delete'), {}, ['clearCellUnderPointer', undefined]],
    ['Backspace', key('Backspace', 'Backspace'), {}, ['clearCellUnderPointer', undefined]],
    ['numpad minus', key('-', 'NumpadSubtract'), {}, ['clearSelectionAndReset', undefined]],
    ['top-row minus is not numpad minus', key('-', 'Minus'), {}, null],
    ['3', key('3', 'Digit3'), {}, ['setLevel', 3]],
    ['Shift+3 is level 3 too', key('#', 'Digit3', { shiftKey: true }), {}, ['setLevel', 3]],
    ['numpad 5', key('5', 'Numpad5'), {}, ['setLevel', 5]],
    ['0', key('0', 'Digit0'), {}, ['setLevel', 0]],
    ['6 is no level', key('6', 'Digit6'), {}, null],
    ['P', key('p', 'KeyP'), {}, ['preview', undefined]],
    ['Ctrl+P is not preview', key('p', 'KeyP', { ctrlKey: true }), {}, null],
    ['M', key('m', 'KeyM'), {}, ['dropMarker', undefined]],
    ['Shift+Up while stopped', key('ArrowUp', 'ArrowUp', { shiftKey: true }), {}, ['collapseModuleGroups', undefined]],
    ['Shift+Up while playing', key('ArrowUp', 'ArrowUp', { shiftKey: true }), { isPlaying: true }, null],
    ['Shift+Down while stopped', key('ArrowDown', 'ArrowDown', { shiftKey: true }), {}, ['expandModuleGroups', undefined]],
    ['Shift+Left', key('ArrowLeft', 'ArrowLeft', { shiftKey: true }), {}, ['seekPreviousEdit', undefined]],
    ['Left', key('ArrowLeft', 'ArrowLeft'), {}, ['nudge', -0.1]],
    ['Right', key('ArrowRight', 'ArrowRight'), {}, ['nudge', 0.1]],
    ['G', key('g', 'KeyG'), {}, ['applyGradient', undefined]],
    ['Shift+B before B', key('B', 'KeyB', { shiftKey: true }), {}, ['toggleBeatMarkers', undefined]],
    ['B', key('b', 'KeyB'), {}, ['beatDetection', undefined]],
    ['A', key('a', 'KeyA'), {}, ['toggleActiveWater', undefined]],
    ['Q', key('q', 'KeyQ'), {}, ['toggleAudioSync', undefined]],
    ['Shift pressed with Alt held', key('Shift', 'ShiftLeft', { shiftKey: true, altKey: true }), {}, ['toggleEyedropper', undefined]],
    ['Alt pressed with Shift held', key('Alt', 'AltLeft', { shiftKey: true, altKey: true }), {}, ['toggleEyedropper', undefined]],
    ['Shift alone', key('Shift', 'ShiftLeft', { shiftKey: true }), {}, null],
    ['a key without a row', key('k', 'KeyK'), {}, null],
  ];
  for (const [description, press, context, expected] of cases) {
    assert.deepEqual(matched(press, context), expected, description);
  }
});

test('U, D, F, L, W and * have their own actions', () => {
  const cases = [
    [key('u', 'KeyU'), 'fadeUp'],
    [key('d', 'KeyD'), 'fadeDown'],
    [key('f', 'KeyF'), 'fillSelection'],
    [key('l', 'KeyL'), 'toggleLoop'],
    [key('W', 'KeyW', { shiftKey: true }), 'waveDialog'],
    [key('*', 'NumpadMultiply'), 'waveDialog'],
    [key('*', 'Digit8', { shiftKey: true }), 'waveDialog'],
    [key('f', 'KeyF', { ctrlKey: true }), null],
    [key('l', 'KeyL', { altKey: true }), null],
  ];
  for (const [press, action] of cases) {
    assert.equal(matched(press)?.[0] ?? null, action, `${press.key} ${press.code}`);
  }
});

test('inside a text-entry target only Escape reaches the editor', () => {
  const context = { inTextEntry: true };
  assert.deepEqual(matched(key('Escape', 'Escape'), context), ['escape', undefined]);
  const others = [key(' ', 'Space'), key('s', 'KeyS', { ctrlKey: true }), key('3', 'Digit3'), key('Delete', 'Delete'), key('w', 'KeyW')];
  for (const press of others) assert.equal(matched(press, context), null, press.code);
});

test('text-entry targets: form fields, editable elements, note dialogs and text boxes', () => {
  const element = (tagName, { editable = false, inside = null } = {}) => ({
    tagName,
    isContentEditable: editable,
    closest: (selector) => (inside && selector.split(',').map((s) => s.trim()).includes(inside) ? {} : null),
  });
  const cases = [
    [element('INPUT'), true],
    [element('input'), true],
    [element('TEXTAREA'), true],
    [element('SELECT'), true],
    [element('SPAN', { editable: true }), true],
    [element('BUTTON', { inside: '.note-dialog' }), true],
    [element('DIV', { inside: '[role="textbox"]' }), true],
    [element('DIV'), false],
    [element('BUTTON'), false],
    [null, false],
  ];
  for (const [target, expected] of cases) {
    assert.equal(isTextEntryTarget(target), expected, JSON.stringify(target && { tag: target.tagName }));
  }
});

test('every action has a label, a unique name and something to do', () => {
  const names = actionRecords().map((record) => record.name);
  assert.equal(new Set(names).size, names.length);
  for (const record of actionRecords()) assert.ok(record.label, record.name);
  const notYetBuilt = actionRecords().filter((record) => !record.perform && !record.chain).map((record) => record.name);
  assert.deepEqual(notYetBuilt, []);
});
