// The Active Water window (`activePalette`): the water formations running at the rendered
// column and the sweep setting in force. Shown and hidden by the toolbar's Active button and the
// A key; dragged by its header, kept inside the window, its position kept in the settings store.
import { postToPage } from '../../core/message-bus.js';
import { activeWaterContent } from '../../document/column-state.js';
import { getLastRenderedColumn } from '../render-to-column.js';
import { readSetting, writeSetting } from '../../core/settings.js';

export const POSITION_KEY = 'zarn_water_palette_position';
export const SHOWN_AT = Object.freeze({ x: 320, y: 680 });
const RESIZE_DELAY_MS = 100;

let panel = null;

// A position kept inside the visible area.
export function clampToView({ x, y }, width, height, viewWidth, viewHeight) {
  return {
    x: Math.max(0, Math.min(x, viewWidth - width)),
    y: Math.max(0, Math.min(y, viewHeight - height)),
  };
}

function place(position) {
  const { x, y } = clampToView(position, panel.offsetWidth, panel.offsetHeight, window.innerWidth, window.innerHeight);
  panel.style.left = `${x}px`;
  panel.style.top = `${y}px`;
  return { x, y };
}

const storedPosition = () => readSetting(POSITION_KEY);

function line(text, style) {
  const element = document.createElement('div');
  element.textContent = text;
  Object.assign(element.style, style);
  return element;
}

// Refreshes the content for `col` and posts the list for an embedding page.
export function updateWaterLevelsDisplay(col) {
  const { items, sweep } = activeWaterContent(col);
  postToPage({ type: 'update_active_water', waterData: items.map(({ text, active }) => ({ text, active })) });
  if (panel === null) return;
  const content = panel.querySelector('#waterLevelsContent');
  content.replaceChildren();
  for (const { text, active } of items) {
    content.appendChild(line(text, active ? { fontWeight: 'bold', color: '#FFD700' } : {}));
  }
  if (sweep !== null) {
    const block = line('', { color: '#8AB4F8', borderTop: '1px solid #444', marginTop: '4px', paddingTop: '4px' });
    block.append(Object.assign(document.createElement('b'), { textContent: '🔄 Sweep Controls:' }), document.createElement('br'), sweep);
    content.appendChild(block);
  }
  if (items.length === 0) content.prepend(line('No water elements active', { color: '#aaa' }));
}

function makeDraggable(header) {
  header.addEventListener('pointerdown', (down) => {
    const startX = down.clientX - panel.offsetLeft;
    const startY = down.clientY - panel.offsetTop;
    header.setPointerCapture(down.pointerId);
    const move = (event) => place({ x: event.clientX - startX, y: event.clientY - startY });
    const up = () => {
      header.removeEventListener('pointermove', move);
      header.removeEventListener('pointerup', up);
      writeSetting(POSITION_KEY, { x: panel.offsetLeft, y: panel.offsetTop });
    };
    header.addEventListener('pointermove', move);
    header.addEventListener('pointerup', up);
  });
}

function buildPanel() {
  panel = document.createElement('div');
  panel.id = 'activePalette';
  panel.className = 'floating-panel';
  panel.hidden = true;
  const header = Object.assign(document.createElement('div'), { className: 'floating-panel-header', textContent: 'Active Water' });
  const content = Object.assign(document.createElement('div'), { id: 'waterLevelsContent' });
  panel.append(header, content);
  document.body.appendChild(panel);
  makeDraggable(header);
}

export function toggleActiveWater() {
  panel.hidden = !panel.hidden;
  if (panel.hidden) return;
  place(SHOWN_AT);
  updateWaterLevelsDisplay(getLastRenderedColumn());
}

export function installActiveWaterWindow() {
  buildPanel();
  const stored = storedPosition();
  if (stored !== null) place(stored);
  let resizeTimer = null;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => {
      const position = storedPosition();
      if (!panel.hidden && position !== null) place(position);
    }, RESIZE_DELAY_MS);
  });
}
