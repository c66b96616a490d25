// The "Wave Builder" dialog (key W or "*", the Wave drop-down, a click on a range's "W"): edits
// the two actions of a wave over the selected wave cells and marks the range, previews it, or
// switches to importing a wave sequence CSV. The rules live in document/wave-config.js; this
// module draws a state and hands every press to them.
import { State } from '../../document/state.js';
import { WAVE_ROW } from '../../document/grid-rows.js';
import { CELL_MARK, hasMark } from '../../document/cell-record.js';
import { parseWaveConfig } from '../../document/command-cache.js';
import { getCurrentFileName } from '../../document/current-song.js';
import { saveRecoveryFile } from '../../document/fountain-storage.js';
import {
  WAVE_MODULES, WAVE_GROUPS, WAVE_DIRECTIONS, WAVE_ACTIONS, FIREWORKS_MAX_STEPS, ADJUST_MAX_STEPS, EXTEND_MAX_SECONDS,
  newDialogState, dialogStateFromConfig, switchAction, toggleModule, toggleGroup, toggleDirection, toggleAction,
  setFireworks, setAdjustment, setExtend, disabledGroups, offDisabled, totalTimeText, waveTimerOf, buildWaveConfig,
  previewSettleSeconds, fireworksLabel, adjustmentLabel, extendLabel, formatWaveTime,
} from '../../document/wave-config.js';
import { addWaveRange } from '../../document/wave-edits.js';
import { useService } from '../../core/services.js';
import { createModalBox, createModalButton } from '../../ui/modal-box.js';
import { makeDraggable } from '../../ui/draggable-box.js';
import { setGridPointerBlocked } from '../grid/grid-pointer.js';
import { clearWaveSelection, waveSelection } from './wave-selection.js';
import { startWavePreview } from './wave-preview.js';
import { IMPORTED_MESSAGE, importSequenceCsv, startPlacingSteps } from './wave-import.js';

export const WAVE_DIALOG_ID = 'waveBuilderDialog';
export const NO_SELECTION_MESSAGE = 'No wave cells selected. Please select cells first.';
export const EDIT_MODES = Object.freeze({ GROUP: 'Group Valves', IMPORT: 'Import Sequence' });
const GRID_BLOCK_REASON = 'waveBuilder';
const CUT_SHORT_STATUS_MS = 4000;

let openDialog = null;

const isMessageShown = () => document.getElementById('messageModal')?.hidden === false;

export const isWaveBuilderOpen = () => openDialog !== null;

const element = (tag, className, text) => {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
};

// A titled section of option buttons: [value, label] pairs, each button carrying its value.
function buttonSection(title, options, kind) {
  const section = element('div', 'wave-section');
  section.appendChild(element('div', 'wave-section-title', title));
  const row = element('div', `wave-options wave-${kind}s`);
  for (const [value, label] of options) {
    const button = element('button', 'wave-option', label);
    button.type = 'button';
    button.dataset[kind] = value;
    row.appendChild(button);
  }
  section.appendChild(row);
  return section;
}

// A labelled slider with its value shown beside it.
function slider(title, min, max, name) {
  const box = element('label', 'wave-slider');
  const head = element('span', 'wave-slider-title', title);
  const input = element('input');
  input.type = 'range';
  input.min = String(min);
  input.max = String(max);
  input.step = '1';
  input.name = name;
  const value = element('span', 'wave-slider-value');
  box.append(head, input, value);
  return { box, input, value };
}

function buildView() {
  const { backdrop, box } = createModalBox({ id: WAVE_DIALOG_ID, boxClass: 'wave-builder', title: 'Wave Builder' });
  const heading = box.querySelector('h2');

  const modeRow = element('label', 'wave-mode');
  modeRow.appendChild(element('span', 'wave-mode-title', 'Edit Mode'));
  const mode = element('select', 'wave-mode-select');
  for (const label of [EDIT_MODES.GROUP, EDIT_MODES.IMPORT]) {
    const option = element('option', '', label);
    option.value = label;
    mode.appendChild(option);
  }
  modeRow.appendChild(mode);

  const tabs = element('div', 'wave-tabs');
  const tabButtons = ['Action 1', 'Action 2'].map((label, index) => {
    const button = element('button', 'wave-tab', label);
    button.type = 'button';
    button.dataset.tab = String(index);
    tabs.appendChild(button);
    return button;
  });

  const card = element('div', 'wave-card');
  card.append(
    buttonSection('Individual Module Selection', WAVE_MODULES.map((module) => [module, module]), 'module'),
    buttonSection('Group Selection', WAVE_GROUPS, 'group'),
    buttonSection('Direction', WAVE_DIRECTIONS, 'direction'),
    buttonSection('Wave Action', WAVE_ACTIONS, 'action'),
  );

  const fireworks = slider('Fireworks', 0, FIREWORKS_MAX_STEPS, 'fireworks');
  const adjust = slider('Adjustment Time', -ADJUST_MAX_STEPS, ADJUST_MAX_STEPS, 'adjust');
  const extend = slider('Extend Preview Audio', 0, EXTEND_MAX_SECONDS, 'extend');
  const extendNote = element('div', 'wave-note', 'Adds to 5 second base playback');
  const total = element('div', 'wave-total');

  const footer = element('div', 'wave-footer');
  const preview = createModalButton('Preview', false, () => {});
  const add = createModalButton('Add Wave', true, () => {});
  const cancel = createModalButton('Cancel', false, () => {});
  footer.append(preview, add, cancel);

  box.append(modeRow, tabs, card, fireworks.box, adjust.box, extend.box, extendNote, total, footer);
  return { backdrop, box, heading, mode, tabButtons, card, fireworks, adjust, extend, total, preview, add, cancel };
}

function render(view, state) {
  const shown = state.actions[state.current];
  view.tabButtons.forEach((button, index) => button.classList.toggle('active', index === state.current));
  const groupsOff = disabledGroups(state);
  for (const button of view.card.querySelectorAll('.wave-option')) {
    const { module, group, direction, action } = button.dataset;
    let chosen = false;
    let disabled = false;
    if (module !== undefined) chosen = shown.individual.includes(module);
    else if (group !== undefined) {
      chosen = shown.group === group;
      disabled = !chosen && groupsOff.has(group);
    } else if (direction !== undefined) chosen = shown.direction === direction;
    else if (action !== undefined) {
      chosen = shown.action === action;
      disabled = action === 'all-off' && offDisabled(state);
    }
    button.classList.toggle('active', chosen);
    button.disabled = disabled;
  }
  view.fireworks.input.value = String(state.fireworksSteps);
  view.fireworks.value.textContent = fireworksLabel(state.fireworksSteps);
  view.adjust.input.value = String(state.adjustSteps);
  view.adjust.value.textContent = adjustmentLabel(state.adjustSteps);
  view.extend.input.value = String(state.extendSeconds);
  view.extend.value.textContent = extendLabel(state.extendSeconds);
  view.total.textContent = totalTimeText(state);
}

// The dialog's state for the selection: a range opened from its start marker is filled from its
// configuration (an unreadable one opens empty), anything else starts a new wave.
function stateForSelection(columns) {
  const first = State.gridEls[WAVE_ROW]?.[columns[0]];
  if (first !== undefined && hasMark(first, CELL_MARK.WAVE_START_MARKER)) {
    return dialogStateFromConfig(parseWaveConfig(first.waveConfig ?? ''), columns.length);
  }
  return newDialogState(columns.length);
}

function writeRecoveryCopy() {
  if (State.isPlaying || getCurrentFileName() === null) return;
  saveRecoveryFile().catch((error) => console.error(`❌ recovery write failed: ${error?.message ?? error}`));
}

function markRange(columns, state) {
  const startCol = columns[0];
  const result = addWaveRange(startCol, buildWaveConfig(state, startCol));
  clearWaveSelection();
  if (result?.cutShort) {
    const text = `Wave shortened to ${formatWaveTime(Math.round(result.timer * 10))}: it ends before the next wave or step`;
    useService('statusBar').flash(text, CUT_SHORT_STATUS_MS);
  }
}

// Opens the dialog for the wave selection; with none, says so. A second request while open is
// ignored.
export function openWaveBuilder() {
  if (openDialog !== null) return;
  const columns = waveSelection();
  if (columns.length === 0) {
    useService('dialog').alert(NO_SELECTION_MESSAGE);
    return;
  }
  writeRecoveryCopy();
  let state = stateForSelection(columns);
  const view = buildView();
  let preview = null;
  let pressStartedOutside = false;

  const stopPreview = () => {
    const running = preview;
    preview = null;
    running?.stop();
  };
  const update = (next) => {
    state = next;
    render(view, state);
  };
  const onKey = (event) => {
    // The dialog owns the keyboard: no key reaches the editor's shortcuts. While a message is
    // shown over it, Escape belongs to the message.
    event.stopPropagation();
    if (event.key === 'Escape' && !isMessageShown()) {
      event.preventDefault();
      close();
    }
  };
  const close = () => {
    if (openDialog === null) return;
    openDialog = null;
    stopPreview();
    removeResize();
    view.backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    setGridPointerBlocked(GRID_BLOCK_REASON, false);
  };

  view.card.addEventListener('click', (event) => {
    const button = event.target.closest('.wave-option');
    if (!button || button.disabled) return;
    const { module, group, direction, action } = button.dataset;
    if (module !== undefined) update(toggleModule(state, module));
    else if (group !== undefined) update(toggleGroup(state, group));
    else if (direction !== undefined) update(toggleDirection(state, direction));
    else if (action !== undefined) update(toggleAction(state, action));
  });
  view.tabButtons.forEach((button, index) => button.addEventListener('click', () => update(switchAction(state, index))));
  view.fireworks.input.addEventListener('input', () => update(setFireworks(state, Number(view.fireworks.input.value))));
  view.adjust.input.addEventListener('input', () => update(setAdjustment(state, Number(view.adjust.input.value))));
  view.extend.input.addEventListener('input', () => update(setExtend(state, Number(view.extend.input.value))));

  view.preview.addEventListener('click', () => {
    stopPreview();
    view.add.disabled = true;
    // A preview may end while it starts (an error), before it is known here.
    let running = null;
    running = startWavePreview({
      action1: state.actions[0],
      action2: state.actions[1],
      duration: waveTimerOf(state),
      settleSeconds: previewSettleSeconds(state),
      firstCol: columns[0],
      extendSeconds: state.extendSeconds,
      onEnd: () => {
        if (preview === running) preview = null;
        view.add.disabled = false;
      },
    });
    preview = running;
  });
  view.add.addEventListener('click', () => {
    if (view.add.disabled) return;
    const chosen = state;
    close();
    markRange(columns, chosen);
  });
  view.cancel.addEventListener('click', close);

  view.mode.addEventListener('change', async () => {
    if (view.mode.value !== EDIT_MODES.IMPORT) return;
    const result = await importSequenceCsv();
    if (result.sequence === undefined) {
      view.mode.value = EDIT_MODES.GROUP;
      if (result.error !== undefined) useService('dialog').alert(result.error);
      return;
    }
    startPlacingSteps(result.sequence);
    close();
    useService('dialog').alert(IMPORTED_MESSAGE);
  });

  // A click outside the box closes the dialog, but only when the press started outside too:
  // the end of a drag of the header over the backdrop is no such click.
  view.backdrop.addEventListener('pointerdown', (event) => { pressStartedOutside = event.target === view.backdrop; });
  view.backdrop.addEventListener('click', (event) => {
    if (event.target === view.backdrop && pressStartedOutside) close();
  });

  render(view, state);
  document.body.appendChild(view.backdrop);
  const removeResize = makeDraggable(view.box, view.heading);
  document.addEventListener('keydown', onKey, true);
  setGridPointerBlocked(GRID_BLOCK_REASON, true);
  openDialog = { close };
  view.add.focus();
}

// Closes the dialog if it is open (stopping a running preview).
export function closeWaveBuilder() {
  openDialog?.close();
}
