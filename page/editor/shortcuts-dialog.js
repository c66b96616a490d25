// The shortcuts dialog: five headed lists of the editor's keys and gestures. A line that
// documents one action names it, and its bold key part and text come from that action's record
// in the action table; the other lines are [bold key part or null, rest of the line].
import { createModalBox, createModalButton, showModalBackdrop } from '../ui/modal-box.js';
import { findAction } from '../core/actions.js';

const SHORTCUT_SECTIONS = [
  ['Grid Functions', [
    'playPause',
    ['Shift', '= Select'],
    'preview',
    'dropMarker',
    'toggleLoop',
    'beatDetection',
    'toggleBeatMarkers',
    'togglePalette',
    'applyGradient',
    'fillSelection',
    'toggleAudioSync',
    'waveDialog',
    'setLevel',
    'nudge',
    'escape',
    'undoHistory',
    ['Ctrl/Cmd + C / X / V', '= copy / cut / paste'],
    'save',
    'refreshSimulator',
    ['Option + Right Click', '= Remove a locked cell'],
  ]],
  ['Waveform', [
    [null, 'Click along the timeline to move the playhead and waveform'],
    [null, 'Shift + Drag on the timeline = Create a loop'],
    [null, 'Right Click = remove marker to remove'],
  ]],
  ['Water Controls', [
    [null, 'Click a cell in the WATER header to create a note'],
    [null, 'Click a cell to set the level'],
    [null, 'Click + Drag left or right to reposition the cell'],
    [null, 'Right-click to clear the cell'],
  ]],
  ['Wave Control', [
    ['Cmd + Drag', '= Move wave cells'],
  ]],
  ['Color Palette', [
    [null, 'Select a color by clicking on the swatch color'],
    [null, 'To assign a custom color, click a blank swatch'],
    [null, 'Shift + Click a blank swatch to access extended palettes'],
    [null, 'To set a gradient color, click the start swatch, then pick a color; repeat for the end'],
    'toggleEyedropper',
    ['Shift + Option + Click', '= Pick color from cell (direct color grab)'],
  ]],
];

// The [bold, rest] of a line; an action's line is its key label and help text.
export function shortcutLine(line) {
  if (typeof line !== 'string') return line;
  const record = findAction(line);
  if (record?.keyLabel === undefined || record.help === undefined) throw new Error(`Action "${line}" has no shortcut line`);
  return [record.keyLabel, record.help];
}

// Every section as [heading, [[bold, rest] …]].
export function shortcutSections() {
  return SHORTCUT_SECTIONS.map(([heading, lines]) => [heading, lines.map(shortcutLine)]);
}

const DIALOG_ID = 'shortcuts-dialog';

function buildLine([bold, rest]) {
  const item = document.createElement('li');
  if (bold !== null) {
    const key = document.createElement('b');
    key.textContent = bold;
    item.append(key, ` ${rest}`);
  } else {
    item.textContent = rest;
  }
  return item;
}

function buildDialog(close) {
  const { backdrop, box } = createModalBox({ id: DIALOG_ID, boxClass: 'shortcuts-box', title: 'Keyboard Shortcuts' });
  for (const [heading, lines] of shortcutSections()) {
    const head = document.createElement('h3');
    head.textContent = heading;
    const list = document.createElement('ul');
    list.append(...lines.map(buildLine));
    box.append(head, list);
  }
  const ok = createModalButton('OK', true, close);
  const buttons = document.createElement('div');
  buttons.className = 'dialog-buttons';
  buttons.appendChild(ok);
  box.appendChild(buttons);
  backdrop.addEventListener('click', (event) => {
    if (event.target === backdrop) close();
  });
  return { backdrop, ok };
}

let closeOpenDialog = null;

export function isShortcutsDialogOpen() {
  return closeOpenDialog !== null;
}

// Opens the dialog; an open one is replaced.
export function showShortcutsDialog() {
  closeOpenDialog?.();
  let close = null;
  const { backdrop, ok } = buildDialog(() => close());
  close = showModalBackdrop(backdrop, () => {
    if (closeOpenDialog === close) closeOpenDialog = null;
  });
  closeOpenDialog = close;
  ok.focus();
}
