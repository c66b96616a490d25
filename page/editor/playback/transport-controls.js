// The pointer and keyboard side of the transport: clicks in the waveform and tick bands, the
// editable time display, the skip amount menu, and scrubbing by dragging a playhead.
import { State } from '../../document/state.js';
import { PX_PER_SEC } from '../../document/grid-constants.js';
import { AudioMod } from './audio-module.js';
import { WF_OFFSET, clamp, timeToX } from '../timeline/timeline-geometry.js';
import { setPlayheadsX, showTimeAfterBandClick } from '../timeline/timeline-bands.js';
import { writeSetting } from '../../core/settings.js';
import { SKIP_AMOUNT_KEYS, SKIP_CHOICES, bandPointerTime, skipLabel } from './seek-times.js';
import { seekTo, seekToTypedTime, setTimeEditable, showTime, songDuration } from './transport.js';
import { isPlaybackRunning, stopForSeek, togglePlay } from './playback.js';
import { isLoopDragging } from './loop-regions-view.js';

const element = (id) => document.getElementById(id);

function pointerTimeIn(band, event) {
  const x = event.clientX - band.getBoundingClientRect().left;
  return bandPointerTime(band.scrollLeft, x, WF_OFFSET, PX_PER_SEC);
}

// ---- band clicks -----------------------------------------------------------------------------

function onBandClick(event) {
  if (isLoopDragging() || event.shiftKey) return;
  const t = pointerTimeIn(event.currentTarget, event);
  seekTo(t, false);
  const landed = AudioMod.getTime();
  if (State.markerMode) State.markerStartTime = landed;
  showTimeAfterBandClick(landed);
}

// ---- time display ----------------------------------------------------------------------------

function wireTimeDisplay() {
  const label = element('timeLabel');
  label.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    const text = label.textContent;
    label.blur();
    if (!isPlaybackRunning()) seekToTypedTime(text);
    showTime(AudioMod.getTime());
  });
  label.addEventListener('blur', () => showTime(AudioMod.getTime()));
  // A click plays or pauses; a double-click opens the time for typing. The double-click's first
  // click has already toggled playback, so a start it made is taken back, to the same time.
  let beforeClick = null;
  label.addEventListener('click', (event) => {
    if (event.detail > 1) return;
    beforeClick = { wasPlaying: isPlaybackRunning(), time: AudioMod.getTime() };
    togglePlay();
  });
  label.addEventListener('dblclick', () => {
    if (!AudioMod.hasSong()) return;
    if (beforeClick !== null && !beforeClick.wasPlaying && isPlaybackRunning()) {
      stopForSeek();
      AudioMod.setTime(beforeClick.time);
    } else if (isPlaybackRunning()) {
      togglePlay();
    }
    beforeClick = null;
    setTimeEditable(true);
    showTime(AudioMod.getTime());
    label.focus();
    window.getSelection()?.selectAllChildren(label);
  });
}

// ---- skip amount menu ------------------------------------------------------------------------

let openMenu = null;

function closeSkipMenu() {
  if (openMenu === null) return;
  openMenu.element.remove();
  document.removeEventListener('click', openMenu.closeOnOutsideClick, true);
  clearTimeout(openMenu.listenTimer);
  openMenu = null;
}

// Shift+click on a skip button: the amounts under the button; a second Shift+click closes it.
export function toggleSkipMenu(direction, event) {
  if (openMenu !== null) {
    const sameButton = openMenu.direction === direction;
    closeSkipMenu();
    if (sameButton) return;
  }
  const button = event?.currentTarget ?? element(direction === 'back' ? 'backVar' : 'fwdVar');
  const rect = button.getBoundingClientRect();
  const menu = document.createElement('div');
  menu.className = 'skip-menu';
  menu.style.left = `${rect.left + window.scrollX}px`;
  menu.style.top = `${rect.bottom + window.scrollY + 4}px`;
  for (const value of SKIP_CHOICES[direction]) {
    const item = document.createElement('div');
    item.className = 'skip-menu-item';
    item.textContent = skipLabel(value);
    item.addEventListener('click', (clickEvent) => {
      clickEvent.stopPropagation();
      writeSetting(SKIP_AMOUNT_KEYS[direction], Math.abs(value));
      button.textContent = skipLabel(value);
      closeSkipMenu();
    });
    menu.append(item);
  }
  document.body.append(menu);
  // A click on the menu's own button is left to the button: a second Shift+click closes the
  // menu there, and closing it here first would make that click open it again.
  const closeOnOutsideClick = (clickEvent) => {
    if (!menu.contains(clickEvent.target) && !button.contains(clickEvent.target)) closeSkipMenu();
  };
  openMenu = { element: menu, direction, closeOnOutsideClick, listenTimer: null };
  openMenu.listenTimer = setTimeout(() => document.addEventListener('click', closeOnOutsideClick, true), 100);
}

// ---- scrubbing -------------------------------------------------------------------------------

function scrubTime(event) {
  const band = element('waveBand');
  const x = event.clientX - band.getBoundingClientRect().left;
  const timelineX = clamp(band.scrollLeft + x - WF_OFFSET, band.scrollLeft, band.scrollLeft + band.clientWidth - WF_OFFSET);
  return clamp(timelineX / PX_PER_SEC, 0, songDuration());
}

function onPlayheadPointerDown(event) {
  if (event.button !== 0 || isPlaybackRunning() || !AudioMod.hasSong()) return;
  event.preventDefault();
  event.stopPropagation();
  const move = (moveEvent) => {
    const t = scrubTime(moveEvent);
    AudioMod.setTime(t);
    AudioMod.getAudioElement()?.play().catch(() => {});
    setPlayheadsX(timeToX(t));
    showTime(t);
  };
  const release = () => {
    document.removeEventListener('pointermove', move);
    document.removeEventListener('pointerup', release);
    AudioMod.pause();
  };
  document.addEventListener('pointermove', move);
  document.addEventListener('pointerup', release);
}

export function installTransportControls() {
  for (const id of ['waveBand', 'markerBand']) element(id).addEventListener('click', onBandClick);
  wireTimeDisplay();
  for (const id of ['phWave', 'phTicks', 'phGrid']) element(id)?.addEventListener('pointerdown', onPlayheadPointerDown);
}
