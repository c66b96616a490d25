// Wires the toolbar, its four dropdowns and the hidden action triggers to the actions of the
// action table. Which element starts which action is data; an action whose feature is not built
// yet does nothing.
import { runAction } from '../core/actions.js';
import { readSetting } from '../core/settings.js';
import { wireHoverDropdown } from '../ui/dropdown.js';
import { setPlaybackViewMode } from './playback/playback-view.js';
import { SKIP_AMOUNT_KEYS } from './playback/seek-times.js';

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
  ['shortcutsMenuBtn', 'showShortcuts'],
  ['shortcutsBtn', 'showShortcuts'],
];

// Skip buttons: a plain click skips, Shift+click opens the amount menu.
const SKIP_BUTTONS = [
  ['backVar', 'skipBack', 'back'],
  ['fwdVar', 'skipForward', 'forward'],
];

// Shows the stored skip amounts on their buttons ("-10s", "+10s"); the tooltips keep their fixed texts.
export function showSkipAmounts() {
  document.getElementById('backVar').textContent = `-${readSetting(SKIP_AMOUNT_KEYS.back)}s`;
  document.getElementById('fwdVar').textContent = `+${readSetting(SKIP_AMOUNT_KEYS.forward)}s`;
}

function wireOpenButton() {
  document.getElementById('openMenuBtn').addEventListener('click', (event) => {
    if (event.shiftKey) window.location.reload();
    else runAction('openAudio');
  });
}

function markOnly(list, item, className) {
  for (const other of list.querySelectorAll('button')) other.classList.toggle(className, other === item);
}

function wireDropdowns() {
  const runItem = (item) => runAction(item.dataset.action);
  wireHoverDropdown(document.getElementById('undoMenuBtn'), document.getElementById('waveDropdown'), runItem);
  wireHoverDropdown(document.getElementById('editingMenuBtn'), document.getElementById('editingDropdown'), runItem);

  const audioList = document.getElementById('audioDropdown');
  wireHoverDropdown(document.getElementById('audioMenuBtn'), audioList, (item) => {
    if (item.dataset.rate !== undefined) {
      markOnly(audioList, item, 'selected');
      runAction('setPlaybackRate', Number(item.dataset.rate));
    } else {
      runItem(item);
    }
  });

  const playbackList = document.getElementById('playbackDropdown');
  wireHoverDropdown(document.getElementById('playbackMenuBtn'), playbackList, (item) => {
    if (setPlaybackViewMode(item.dataset.viewMode)) markOnly(playbackList, item, 'active');
  });
}

export function wireToolbar() {
  wireOpenButton();
  for (const [id, action] of CLICK_ACTIONS) {
    document.getElementById(id)?.addEventListener('click', () => runAction(action));
  }
  for (const [id, action, direction] of SKIP_BUTTONS) {
    document.getElementById(id).addEventListener('click', (event) => {
      if (event.shiftKey) runAction('skipAmountMenu', direction, event);
      else runAction(action);
    });
  }
  document.getElementById('fileInput').addEventListener('change', (event) => {
    runAction('openFiles', Array.from(event.target.files ?? []));
  });
  wireDropdowns();
  showSkipAmounts();
}
