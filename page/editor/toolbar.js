// Wires the toolbar, its four dropdowns and the hidden action triggers to the editor's named
// actions. Which element starts which action is data; the actions arrive with their features.
import { runEditorAction } from './editor-actions.js';
import { wireHoverDropdown } from './dropdown.js';
import { setPlaybackViewMode } from './playback-view.js';
import { showShortcutsDialog } from './shortcuts-dialog.js';
import { customAlert } from '../frame/message-dialog.js';

// Buttons that start one action on a click: [element id, action name].
const CLICK_ACTIONS = [
  ['saveMenuBtn', 'save'],
  ['toStart', 'seekToStart'],
  ['prevMarker', 'previousMarker'],
  ['nextMarker', 'nextMarker'],
  ['toEnd', 'seekToEnd'],
  ['playIcon', 'playPause'],
  ['togglePaletteMenuBtn', 'togglePalette'],
  ['activeWaterMenuBtn', 'toggleActiveWater'],
  ['sequencesMenuBtn', 'loadSequences'],
  ['lyricsMenuBtn', 'toggleLyrics'],
  // hidden triggers
  ['playBtn', 'playPause'],
  ['previewBtn', 'preview'],
  ['saveBtn', 'save'],
  ['recordBtn', 'record'],
  ['sequencesBtn', 'loadSequences'],
  ['lightHelperBtn', 'toggleLightHelper'],
  ['togglePalette', 'togglePalette'],
];

// Skip buttons: a plain click skips, Shift+click opens the amount menu.
const SKIP_BUTTONS = [
  ['backVar', 'skipBack', 'back'],
  ['fwdVar', 'skipForward', 'forward'],
];

export const SKIP_AMOUNT_KEYS = { back: 'jumpBackSec', forward: 'jumpFwdSec' };
const DEFAULT_SKIP_SEC = 10;

// The stored skip amount in seconds; 10 when absent, unreadable or not a positive number.
export function storedSkipSeconds(storage, direction) {
  try {
    const value = Number(storage.getItem(SKIP_AMOUNT_KEYS[direction]));
    return Number.isFinite(value) && value > 0 ? value : DEFAULT_SKIP_SEC;
  } catch {
    return DEFAULT_SKIP_SEC;
  }
}

// Shows the skip amounts on their buttons ("-10s", "+10s"); the tooltips keep their fixed texts.
export function showSkipAmounts(storage) {
  document.getElementById('backVar').textContent = `-${storedSkipSeconds(storage, 'back')}s`;
  document.getElementById('fwdVar').textContent = `+${storedSkipSeconds(storage, 'forward')}s`;
}

function wireOpenButton() {
  document.getElementById('openMenuBtn').addEventListener('click', async (event) => {
    if (event.shiftKey) {
      window.location.reload();
      return;
    }
    try {
      await runEditorAction('openAudio');
    } catch (error) {
      customAlert(`Error opening file: ${error?.message ?? error}`);
    }
  });
}

function markOnly(list, item, className) {
  for (const other of list.querySelectorAll('button')) other.classList.toggle(className, other === item);
}

function wireDropdowns() {
  const runItem = (item) => runEditorAction(item.dataset.action);
  wireHoverDropdown(document.getElementById('undoMenuBtn'), document.getElementById('waveDropdown'), runItem);
  wireHoverDropdown(document.getElementById('editingMenuBtn'), document.getElementById('editingDropdown'), runItem);

  const audioList = document.getElementById('audioDropdown');
  wireHoverDropdown(document.getElementById('audioMenuBtn'), audioList, (item) => {
    if (item.dataset.rate !== undefined) {
      markOnly(audioList, item, 'selected');
      runEditorAction('setPlaybackRate', Number(item.dataset.rate));
    } else {
      runItem(item);
    }
  });

  const playbackList = document.getElementById('playbackDropdown');
  wireHoverDropdown(document.getElementById('playbackMenuBtn'), playbackList, (item) => {
    if (setPlaybackViewMode(item.dataset.viewMode)) markOnly(playbackList, item, 'active');
  });
}

export function wireToolbar(storage) {
  wireOpenButton();
  for (const [id, action] of CLICK_ACTIONS) {
    document.getElementById(id)?.addEventListener('click', () => runEditorAction(action));
  }
  for (const [id, action, direction] of SKIP_BUTTONS) {
    document.getElementById(id).addEventListener('click', (event) => {
      if (event.shiftKey) runEditorAction('skipAmountMenu', direction, event);
      else runEditorAction(action);
    });
  }
  for (const id of ['shortcutsMenuBtn', 'shortcutsBtn']) {
    document.getElementById(id).addEventListener('click', showShortcutsDialog);
  }
  document.getElementById('fileInput').addEventListener('change', (event) => {
    runEditorAction('openFiles', Array.from(event.target.files ?? []));
  });
  wireDropdowns();
  showSkipAmounts(storage);
}
