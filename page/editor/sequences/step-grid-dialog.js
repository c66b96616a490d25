// The "Wave Sequence Builder": step-by-step valve patterns of the 50 wave valves, typed into a
// grid of 100 steps, with its own selection and clipboard, written to and read from the wave
// sequence CSV that the "Wave Builder" dialog imports. The grid's rules and the CSV are
// document/wave-step-grid.js; the content is not kept from one opening to the next, so closing
// a grid that holds steps asks first.
import {
  STEP_COUNT, VALVE_COUNT, clearSteps, copySteps, cycledValue, emptyStepGrid, hasSteps, isStepValue, parseStepGridCsv,
  pasteSteps, stepBounds, stepGridCsv, stepGridFileName, valveGroupOf,
} from '../../document/wave-step-grid.js';
import { FIRST_VALVE_ADDRESS } from '../../document/wave-range.js';
import { writeReplacing } from '../../document/fountain-storage.js';
import { useService } from '../../core/services.js';
import { shellClient } from '../../core/shell.js';
import { createModalBox, createModalButton } from '../../ui/modal-box.js';
import { CSV_FILTERS, chooseSequenceCsv } from '../waves/wave-import.js';
import { holdKeyboard } from './dialog-keys.js';

export const BUILDER_ID = 'waveSequenceBuilder';
export const BUILDER_MESSAGES = Object.freeze({
  exportedPrefix: 'Wave sequence exported to:\n',
  loaded: 'CSV loaded successfully!',
  loadErrorPrefix: 'Error loading file: ',
  parseErrorPrefix: 'Error parsing CSV: ',
  closeQuestion: 'The steps in the Wave Sequence Builder are not kept after it closes. Close it anyway?',
});

// The help beside the grid: [text, bold parts].
const HELP_LINES = [
  ['Control valves by entering:', ['Control valves by entering:']],
  ['1 = Turn ON', ['1']],
  ['0 = Turn OFF', ['0']],
  ['Blank = No change', ['Blank']],
  ['Click to select • Shift+Click to select range • Double-click to toggle value', ['Click', 'Shift+Click', 'Double-click']],
  ['Ctrl/Cmd+C Copy • Ctrl/Cmd+X Cut • Ctrl/Cmd+V Paste • Delete Clear', ['Ctrl/Cmd+C', 'Ctrl/Cmd+X', 'Ctrl/Cmd+V', 'Delete']],
  ['Valves remain in their current state until changed.', []],
  ['To use the sequence, click Export CSV and enter a file name. Then, go to Wave Builder and select Import Sequence. '
    + 'Choose the desired file and apply it to the timeline.', ['Export CSV', 'Wave Builder', 'Import Sequence']],
];

const errorText = (error) => (typeof error === 'string' ? error : error?.message ?? String(error));
const alert = (message) => useService('dialog').alert(message);

// One help line with its bold parts.
function helpLine([text, bold]) {
  const line = document.createElement('p');
  let rest = text;
  for (const part of bold) {
    const at = rest.indexOf(part);
    line.append(rest.slice(0, at), Object.assign(document.createElement('strong'), { textContent: part }));
    rest = rest.slice(at + part.length);
  }
  line.append(rest);
  return line;
}

function headerRows() {
  const head = document.createElement('thead');
  const rows = [['Valve', (col) => String(col)], ['CTL', (col) => String(FIRST_VALVE_ADDRESS + col)]];
  rows.forEach(([label, text], index) => {
    const row = head.insertRow();
    row.appendChild(Object.assign(document.createElement('th'), { textContent: label, className: 'step-corner' }));
    for (let col = 0; col < VALVE_COUNT; col += 1) {
      const cell = Object.assign(document.createElement('th'), { textContent: text(col) });
      cell.className = index === 0 ? `valve-${valveGroupOf(col)}` : 'valve-address';
      row.appendChild(cell);
    }
  });
  return head;
}

// The step rows: a step number and 50 one-character fields each.
function stepRows() {
  const body = document.createElement('tbody');
  const cells = (row) => Array.from({ length: VALVE_COUNT },
    (_, col) => `<td><input type="text" maxlength="1" class="step-cell" data-row="${row}" data-col="${col}"></td>`).join('');
  body.innerHTML = Array.from({ length: STEP_COUNT },
    (_, row) => `<tr><th class="step-number">${row + 1}</th>${cells(row)}</tr>`).join('');
  /** @type {HTMLInputElement[][]} */
  const inputs = Array.from({ length: STEP_COUNT }, () => []);
  for (const input of body.querySelectorAll('input')) inputs[Number(input.dataset.row)].push(input);
  return { body, inputs };
}

const positionOf = (target) => (target instanceof HTMLInputElement && target.classList.contains('step-cell')
  ? { row: Number(target.dataset.row), col: Number(target.dataset.col) } : null);
const isMod = (event) => event.ctrlKey || event.metaKey;

async function exportCsv(grid) {
  const text = stepGridCsv(grid);
  const fileName = stepGridFileName(Date.now());
  const shell = shellClient();
  if (shell === null) {
    useService('download').offer(fileName, text, 'text/csv');
    return;
  }
  try {
    const path = await shell.invoke('dialog.save', { defaultPath: fileName, filters: CSV_FILTERS });
    if (typeof path !== 'string' || path === '') return;
    await writeReplacing(path, text);
    alert(`${BUILDER_MESSAGES.exportedPrefix}${path}`);
  } catch (error) {
    alert(errorText(error));
  }
}

// Asks for a CSV and reads it; answers the new grid, or null (cancelled, or the user was told why).
async function loadCsv() {
  let text;
  try {
    text = await chooseSequenceCsv();
  } catch (error) {
    alert(`${BUILDER_MESSAGES.loadErrorPrefix}${errorText(error)}`);
    return null;
  }
  if (text === null) return null;
  try {
    const result = parseStepGridCsv(String(text));
    if ('error' in result) {
      alert(result.error);
      return null;
    }
    return result.grid;
  } catch (error) {
    alert(`${BUILDER_MESSAGES.parseErrorPrefix}${errorText(error)}`);
    return null;
  }
}

/** Opens the builder with an empty grid. */
export function openWaveSequenceBuilder() {
  if (document.getElementById(BUILDER_ID)) return;
  let grid = emptyStepGrid();
  /** @type {import('../../document/wave-step-grid.js').StepBounds | null} */
  let selected = null;
  /** @type {import('../../document/wave-step-grid.js').StepClipboard | null} */
  let clipboard = null;

  const { backdrop, box } = createModalBox({ id: BUILDER_ID, boxClass: 'step-grid-box', title: 'Wave Sequence Builder' });
  const table = document.createElement('table');
  table.className = 'step-grid';
  const { body, inputs } = stepRows();
  table.append(headerRows(), body);

  // The value shown in a cell, and as its data-value for its colour.
  const show = ({ row, col }, value) => {
    inputs[row][col].value = value;
    inputs[row][col].dataset.value = value;
  };
  const showValues = () => grid.forEach((values, row) => values.forEach((value, col) => show({ row, col }, value)));
  const markSelection = (next) => {
    const each = (bounds, on) => {
      if (bounds === null) return;
      for (let row = bounds.r0; row <= bounds.r1; row += 1) {
        for (let col = bounds.c0; col <= bounds.c1; col += 1) inputs[row][col].classList.toggle('selected', on);
      }
    };
    each(selected, false);
    selected = next;
    each(selected, true);
  };
  const select = (position, extend) => {
    if (extend && selected !== null) {
      markSelection(stepBounds({ row: selected.r0, col: selected.c0 }, position));
    } else {
      markSelection(stepBounds(position, position));
    }
  };
  const setValue = ({ row, col }, value) => {
    grid[row][col] = value;
    show({ row, col }, value);
  };

  table.addEventListener('mousedown', (event) => {
    // Shift+click extends the selection rather than selecting text.
    if (event.shiftKey && positionOf(event.target) !== null) event.preventDefault();
  });
  table.addEventListener('click', (event) => {
    const position = positionOf(event.target);
    if (position === null) return;
    select(position, event.shiftKey);
    /** @type {HTMLInputElement} */ (event.target).select();
  });
  table.addEventListener('input', (event) => {
    const position = positionOf(event.target);
    if (position === null) return;
    const value = /** @type {HTMLInputElement} */ (event.target).value.trim();
    if (!isStepValue(value)) {
      inputs[position.row][position.col].value = grid[position.row][position.col];
      return;
    }
    setValue(position, value);
    select(position, false);
  });
  table.addEventListener('dblclick', (event) => {
    const position = positionOf(event.target);
    if (position === null) return;
    setValue(position, cycledValue(grid[position.row][position.col]));
    select(position, false);
  });

  const onKey = (event) => {
    const key = event.key.toLowerCase();
    if (isMod(event) && ['c', 'x', 'v'].includes(key)) {
      event.preventDefault();
      if (selected === null) return;
      if (key === 'v') {
        if (clipboard !== null) pasteSteps(grid, clipboard, selected.r0, selected.c0);
      } else {
        clipboard = copySteps(grid, selected);
        if (key === 'x') clearSteps(grid, selected);
      }
      showValues();
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      // Typing in a field that holds a value deletes just that value, unless more than one
      // cell is selected: then the whole selection is emptied.
      const field = event.target;
      const single = selected === null || (selected.r0 === selected.r1 && selected.c0 === selected.c1);
      if (field instanceof HTMLInputElement && field.value !== '' && single) return;
      event.preventDefault();
      if (selected !== null) clearSteps(grid, selected);
      clipboard = null;
      showValues();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      markSelection(null);
    }
  };

  let releaseKeys = () => {};
  const close = () => {
    releaseKeys();
    backdrop.remove();
    selected = null;
  };
  const closeAsking = async () => {
    if (hasSteps(grid) && !(await useService('dialog').confirm(BUILDER_MESSAGES.closeQuestion))) return;
    close();
  };
  backdrop.addEventListener('click', (event) => {
    if (event.target === backdrop) closeAsking();
  });

  const load = async () => {
    const loaded = await loadCsv();
    if (loaded === null) return;
    grid = loaded;
    showValues();
    markSelection(null);
    alert(BUILDER_MESSAGES.loaded);
  };
  const toolbar = document.createElement('div');
  toolbar.className = 'step-grid-toolbar';
  toolbar.append(
    createModalButton('Load CSV', false, () => { load(); }),
    createModalButton('Export CSV', true, () => { exportCsv(grid); }),
    createModalButton('Close', false, () => { closeAsking(); }),
  );
  const scroller = document.createElement('div');
  scroller.className = 'step-grid-scroll';
  scroller.appendChild(table);
  const help = document.createElement('div');
  help.className = 'step-grid-help';
  help.append(...HELP_LINES.map(helpLine));
  const main = document.createElement('div');
  main.className = 'step-grid-main';
  main.append(scroller, help);
  box.append(toolbar, main);

  releaseKeys = holdKeyboard(onKey);
  document.body.appendChild(backdrop);
}
