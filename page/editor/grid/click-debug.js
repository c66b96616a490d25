// The click-debug display (`cellClickDebug`): the rendered column, its time and the column's own
// CTL commands. Shown (as a flex box) and hidden by "SHOW_DEBUG" / "HIDE_DEBUG"; hiding also
// tells an embedding page "HIDE_WAVE_INDICATOR". A click on it renders its column again.
import { onBusMessage, postToPage } from '../../core/message-bus.js';
import { generateColumnCommands } from '../../document/ctl-generator.js';
import { columnTimeText } from '../../document/column-state.js';
import { renderToColumn } from '../render-to-column.js';

let panel = null;
let shownColumn = 0;

function field(label, value, style = {}) {
  const row = document.createElement('div');
  row.append(Object.assign(document.createElement('b'), { textContent: label }), ' ');
  const text = Object.assign(document.createElement('span'), { textContent: value });
  Object.assign(text.style, style);
  row.appendChild(text);
  return row;
}

export function updateDebugDisplay(col) {
  shownColumn = col;
  if (panel === null) return;
  const commands = generateColumnCommands(col);
  panel.replaceChildren(
    field('Column:', String(col)),
    field('Time:', columnTimeText(col)),
    commands.length > 0
      ? field('CTL Commands:', commands.join(' '), { color: '#aaf' })
      : field('CTL Commands:', 'No CTL commands at this time', { color: '#888' }),
  );
}

export function installClickDebug() {
  panel = document.getElementById('cellClickDebug');
  if (panel === null) {
    panel = Object.assign(document.createElement('div'), { id: 'cellClickDebug' });
    document.body.appendChild(panel);
  }
  panel.style.display = 'none';
  panel.addEventListener('click', () => renderToColumn(shownColumn));
  onBusMessage('SHOW_DEBUG', () => { panel.style.display = 'flex'; });
  onBusMessage('HIDE_DEBUG', () => {
    panel.style.display = 'none';
    postToPage({ type: 'HIDE_WAVE_INDICATOR' });
  });
}
