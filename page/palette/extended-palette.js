// The extended palette (`modPopup`): a floating chooser with a searchable Crayola list and
// themed Color Hunt palettes. Each opening rebuilds its content on the Crayola tab; a pick makes
// the colour current and closes it unless pinned. While it is shown and not pinned, pointer
// clicks outside it reach nothing else. Texts from outside (the palette site, the stored list)
// are only ever set as plain text.
import { State } from '../document/state.js';
import { hasService, useService } from '../core/services.js';
import { readSetting, writeSetting } from '../core/settings.js';
import { crayolaListFrom, filterCrayola } from './crayola-search.js';
import { COLOR_HUNT_THEMES, DEFAULT_THEME, groupByPalette } from './color-hunt-palettes.js';
import { loadThemePalettes } from './color-hunt-request.js';
import { clampIntoView, clampWidth, popupPosition, readablePosition, readableWidth } from './popup-placement.js';

export const CRAYOLA_KEY = 'crayola.swatches';
export const DIMENSIONS_KEY = 'extendedPalette.dimensions';
export const POSITION_KEY = 'extendedPalette.position';
export const SITE_ADDRESS_KEY = 'extendedPalette.siteAddress';

export const PIN_TITLES = Object.freeze({
  off: 'Keep palette open after color selection',
  on: 'Palette will stay open (click to unpin)',
});
export const FALLBACK_NOTICE = 'Using curated palettes';
export const FALLBACK_NOTICE_MS = 2000;
const TABS = Object.freeze({ crayola: 'Crayola', colorHunt: 'Color Hunt' });

// The pointer events that the open, unpinned popup keeps from the rest of the page.
const GUARDED_EVENTS = ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'dblclick', 'auxclick', 'contextmenu'];

let popup = null;
let shown = false;
let pinned = false;
// Counts openings, closings and theme loads, so that an answer arriving late is dropped.
let generation = 0;
let noticeTimer = null;
// The controls of the current opening.
let parts = null;

function element(tag, props = {}, ...children) {
  const node = Object.assign(document.createElement(tag), props);
  node.append(...children);
  return node;
}

const closeButton = () => element('button', { type: 'button', className: 'ext-close', title: 'Close', textContent: '×' });

function colourTitle({ name, hex }) {
  return `${name} (${hex})`;
}

// ---- picking ------------------------------------------------------------------------------

// A block named only by its colour carries no colour name.
function pick({ hex, name }) {
  const colourName = name && name !== hex ? name : null;
  if (hasService('palette')) useService('palette').pickColour(hex, { name: colourName });
  else {
    State.activeColor = hex;
    State.activeColorName = colourName;
  }
  if (!pinned) closeExtendedPalette();
}

// ---- Crayola tab --------------------------------------------------------------------------

function crayolaEntry(entry) {
  const button = element(
    'button', { type: 'button', className: 'crayola-entry', title: colourTitle(entry) },
    element('span', { className: 'crayola-chip' }), element('span', { className: 'crayola-name', textContent: entry.name }),
  );
  /** @type {HTMLElement} */ (button.firstChild).style.backgroundColor = entry.hex;
  button.addEventListener('click', () => pick(entry));
  return button;
}

function buildCrayolaPane() {
  const entries = crayolaListFrom(readSetting(CRAYOLA_KEY));
  const search = element('input', {
    type: 'text', className: 'crayola-search', placeholder: 'Search Crayola name or color…', spellcheck: false, autocomplete: 'off',
  });
  const list = element('div', { className: 'crayola-grid' });
  const show = () => list.replaceChildren(...filterCrayola(entries, search.value).map(crayolaEntry));
  search.addEventListener('input', show);
  show();
  const close = closeButton();
  close.addEventListener('click', closeExtendedPalette);
  return element('div', { className: 'ext-pane' }, element('div', { className: 'ext-pane-bar' }, search, close), list);
}

// ---- Color Hunt tab -----------------------------------------------------------------------

function paletteCard({ name, entries }) {
  const blocks = entries.map((entry) => {
    const block = element('button', { type: 'button', className: 'hunt-block', title: colourTitle(entry) });
    block.style.backgroundColor = entry.hex;
    block.addEventListener('click', () => pick(entry));
    return block;
  });
  return element(
    'div', { className: 'hunt-card' },
    element('div', { className: 'hunt-card-name', textContent: name }), element('div', { className: 'hunt-card-colours' }, ...blocks),
  );
}

function showNotice(notice) {
  clearTimeout(noticeTimer);
  notice.textContent = FALLBACK_NOTICE;
  notice.hidden = false;
  noticeTimer = setTimeout(() => {
    notice.hidden = true;
  }, FALLBACK_NOTICE_MS);
}

// A detached document: scripts in it never run and nothing it names is loaded.
const parseHtml = (text) => new DOMParser().parseFromString(text, 'text/html');

async function loadTheme(pane, theme) {
  generation += 1;
  const mine = generation;
  const { list, notice } = pane;
  clearTimeout(noticeTimer);
  notice.hidden = true;
  list.replaceChildren(element('div', { className: 'hunt-message', textContent: `Loading ${theme} palettes...` }));
  const { entries, fromSite } = await loadThemePalettes(theme, { siteAddress: readSetting(SITE_ADDRESS_KEY), parseHtml });
  if (mine !== generation || !shown) return;
  if (!fromSite) showNotice(notice);
  const groups = groupByPalette(entries);
  if (groups.length === 0) list.replaceChildren(element('div', { className: 'hunt-message', textContent: 'No palettes found for this theme' }));
  else list.replaceChildren(...groups.map(paletteCard));
}

function buildColorHuntPane() {
  const select = element('select', { className: 'hunt-theme' }, ...COLOR_HUNT_THEMES.map(({ value, label }) => element('option', { value, textContent: label })));
  select.value = DEFAULT_THEME;
  const close = closeButton();
  close.addEventListener('click', closeExtendedPalette);
  const notice = element('div', { className: 'hunt-notice', hidden: true });
  const list = element('div', { className: 'hunt-list' });
  const root = element(
    'div', { className: 'ext-pane' },
    element('div', { className: 'ext-pane-bar' }, element('label', { className: 'hunt-theme-label' }, 'Theme:', select), close),
    notice, list,
  );
  const pane = { root, select, list, notice, loaded: false };
  select.addEventListener('change', () => loadTheme(pane, select.value));
  return pane;
}

// ---- the popup ----------------------------------------------------------------------------

function showPin(button) {
  button.classList.toggle('pinned', pinned);
  button.title = pinned ? PIN_TITLES.on : PIN_TITLES.off;
  button.setAttribute('aria-pressed', String(pinned));
}

function activateTab(name) {
  const { tabs, crayola, colorHunt } = parts;
  for (const [tabName, button] of Object.entries(tabs)) button.classList.toggle('active', tabName === name);
  crayola.hidden = name !== 'crayola';
  colorHunt.root.hidden = name !== 'colorHunt';
  if (name === 'colorHunt' && !colorHunt.loaded) {
    colorHunt.loaded = true;
    loadTheme(colorHunt, colorHunt.select.value);
  }
}

// Follows the pointer from a press on `handle` until release, with the pointer captured so
// that the release is seen wherever it happens.
function followPointer(handle, down, { move, release }) {
  handle.setPointerCapture?.(down.pointerId);
  const onMove = (event) => move(event);
  const onEnd = (event) => {
    handle.removeEventListener('pointermove', onMove);
    handle.removeEventListener('pointerup', onEnd);
    handle.removeEventListener('pointercancel', onEnd);
    release(event);
  };
  handle.addEventListener('pointermove', onMove);
  handle.addEventListener('pointerup', onEnd);
  handle.addEventListener('pointercancel', onEnd);
}

const viewSize = () => ({ width: window.innerWidth, height: window.innerHeight });
const popupSize = () => ({ width: popup.offsetWidth, height: popup.offsetHeight });

function placeAt({ left, top }) {
  popup.style.left = `${left}px`;
  popup.style.top = `${top}px`;
}

function enableHeaderDrag(header) {
  header.addEventListener('pointerdown', (down) => {
    if (down.button !== 0 || (down.target instanceof Element && down.target.closest('button'))) return;
    down.preventDefault();
    const dx = down.clientX - popup.offsetLeft;
    const dy = down.clientY - popup.offsetTop;
    followPointer(header, down, {
      move: (event) => placeAt({ left: event.clientX - dx, top: event.clientY - dy }),
      release: () => {
        const position = clampIntoView({ left: popup.offsetLeft, top: popup.offsetTop }, popupSize(), viewSize());
        placeAt(position);
        writeSetting(POSITION_KEY, position);
      },
    });
  });
}

function enableResize(handle) {
  handle.addEventListener('pointerdown', (down) => {
    if (down.button !== 0) return;
    down.preventDefault();
    const startWidth = popup.offsetWidth;
    const widthAt = (event) => clampWidth(startWidth + event.clientX - down.clientX);
    followPointer(handle, down, {
      move: (event) => {
        popup.style.width = `${widthAt(event)}px`;
      },
      release: (event) => {
        const width = widthAt(event);
        popup.style.width = `${width}px`;
        writeSetting(DIMENSIONS_KEY, { width });
      },
    });
  });
}

function buildContent() {
  const pin = element('button', { type: 'button', className: 'ext-pin' }, element('img', { src: 'images/pin.png', alt: '' }));
  showPin(pin);
  pin.addEventListener('click', () => {
    pinned = !pinned;
    showPin(pin);
  });
  const close = closeButton();
  close.addEventListener('click', closeExtendedPalette);
  const header = element('div', { className: 'ext-header' }, element('span', { className: 'ext-title', textContent: 'Palette' }), pin, close);
  enableHeaderDrag(header);

  const tabs = {
    crayola: element('button', { type: 'button', className: 'ext-tab', textContent: TABS.crayola }),
    colorHunt: element('button', { type: 'button', className: 'ext-tab', textContent: TABS.colorHunt }),
  };
  for (const [name, button] of Object.entries(tabs)) button.addEventListener('click', () => activateTab(name));

  const resize = element('div', { className: 'ext-resize', title: 'Drag to resize' });
  enableResize(resize);
  parts = { tabs, crayola: buildCrayolaPane(), colorHunt: buildColorHuntPane() };
  popup.replaceChildren(header, element('div', { className: 'ext-tabs' }, tabs.crayola, tabs.colorHunt), parts.crayola, parts.colorHunt.root, resize);
  activateTab('crayola');
}

/**
 * Opens (or reopens) the popup near the pointer, or at the stored position.
 * @param {{ x?: number, y?: number }} [pointer]
 */
export function openExtendedPalette({ x = window.innerWidth / 2, y = window.innerHeight / 3 } = {}) {
  generation += 1;
  pinned = false;
  buildContent();
  const width = readableWidth(readSetting(DIMENSIONS_KEY));
  popup.style.width = width === null ? '' : `${width}px`;
  popup.hidden = false;
  shown = true;
  placeAt(popupPosition({
    pointer: { x, y }, size: popupSize(), view: viewSize(), stored: readablePosition(readSetting(POSITION_KEY)),
  }));
}

/** Hides the popup, ends the outside-click guard and clears the grid's cell selection. */
export function closeExtendedPalette() {
  if (!shown) return;
  shown = false;
  generation += 1;
  clearTimeout(noticeTimer);
  popup.hidden = true;
  if (hasService('showGrid')) useService('showGrid').clearSelection();
}

export const isExtendedPaletteOpen = () => shown;
export const isExtendedPalettePinned = () => shown && pinned;

function swallow(event) {
  event.preventDefault();
  event.stopImmediatePropagation();
}

// Shift+click on a swatch outside the popup opens it there; while it is shown and not pinned,
// every other click outside it is swallowed.
function onPointerEvent(event) {
  const target = event.target instanceof Element ? event.target : null;
  if (target !== null && popup.contains(target)) return;
  if (event.shiftKey && target?.closest('.swatch')) {
    swallow(event);
    if (event.type === 'click') openExtendedPalette({ x: event.clientX, y: event.clientY });
    return;
  }
  if (shown && !pinned) swallow(event);
}

/** Builds the hidden popup and starts listening for outside clicks; once. */
export function buildExtendedPalette() {
  if (popup !== null) return;
  popup = element('div', { id: 'modPopup', hidden: true });
  popup.setAttribute('role', 'dialog');
  popup.setAttribute('aria-label', 'Palette');
  document.body.appendChild(popup);
  for (const type of GUARDED_EVENTS) window.addEventListener(type, onPointerEvent, true);
}
