// The saved sequences as the user meets them: the "Save Sequence" dialog (the S key with a
// selection) and the "Sequences" list, where picking one puts it into the cell clipboard ready
// to be placed with the next click on the grid. The store itself is document/sequence-store.js.
import { State } from '../../document/state.js';
import { copySelection } from '../../document/clipboard-items.js';
import { selectionBounds } from '../../document/selection-bounds.js';
import {
  SEQUENCE_NAME_MAX, deleteSequence, listSequences, readSequenceStore, saveSequence, sequenceName, sequencePrefix,
  sequenceSizeText,
} from '../../document/sequence-store.js';
import { useService } from '../../core/services.js';
import { createModalBox, createModalButton, showModalBackdrop } from '../../ui/modal-box.js';
import { holdKeyboard } from './dialog-keys.js';

export const SAVE_DIALOG_ID = 'saveSequenceDialog';
export const LIST_DIALOG_ID = 'sequencesDialog';
export const EMPTY_LIST_TEXTS = Object.freeze(['No sequences saved yet.', 'Select an area and press S to save a sequence.']);

const tell = (message) => {
  if (message) useService('dialog').alert(message);
};

const buttonRow = (...buttons) => {
  const row = document.createElement('div');
  row.className = 'dialog-buttons';
  row.append(...buttons);
  return row;
};

/** Opens "Save Sequence" for the active selection; without a selection nothing happens. */
export function openSaveSequenceDialog() {
  if (selectionBounds() === null || document.getElementById(SAVE_DIALOG_ID)) return;
  const { backdrop, box } = createModalBox({ id: SAVE_DIALOG_ID, boxClass: 'sequence-save-box', title: 'Save Sequence' });
  const input = Object.assign(document.createElement('input'), {
    type: 'text', className: 'dialog-input', maxLength: SEQUENCE_NAME_MAX, placeholder: 'Enter sequence name',
  });
  let releaseKeys = () => {};
  const close = () => {
    releaseKeys();
    backdrop.remove();
  };
  const save = () => {
    const name = sequenceName(input.value);
    if (name === '') return;
    const clip = copySelection();
    if (clip === null) return;
    const { warning, error } = saveSequence(name, clip, Date.now());
    close();
    tell(warning);
    tell(error);
  };
  box.append(input, buttonRow(createModalButton('Save', true, save), createModalButton('Cancel', false, close)));
  releaseKeys = holdKeyboard((event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      save();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  });
  document.body.appendChild(backdrop);
  input.focus();
}

function sequenceRow(sequence, pick, remove) {
  const row = document.createElement('div');
  row.className = 'sequence-row';
  row.dataset.name = sequence.name;
  const text = document.createElement('div');
  text.className = 'sequence-text';
  const name = document.createElement('div');
  name.className = 'sequence-name';
  name.textContent = `${sequencePrefix(sequence.data)}${sequence.name}`;
  const meta = document.createElement('div');
  meta.className = 'sequence-meta';
  meta.textContent = `${sequenceSizeText(sequence.data)} • ${new Date(sequence.timestamp).toLocaleString()}`;
  text.append(name, meta);
  const deleteButton = Object.assign(document.createElement('button'), {
    type: 'button', className: 'sequence-delete', textContent: '×', title: 'Delete',
  });
  deleteButton.addEventListener('click', (event) => {
    event.stopPropagation();
    remove(sequence.name);
  });
  row.addEventListener('click', () => pick(sequence));
  row.append(text, deleteButton);
  return row;
}

/** Opens "Sequences": the saved sequences, newest first. */
export function openSequencesDialog() {
  if (document.getElementById(LIST_DIALOG_ID)) return;
  const { backdrop, box } = createModalBox({ id: LIST_DIALOG_ID, boxClass: 'sequences-box', title: 'Sequences' });
  const list = document.createElement('div');
  list.className = 'sequence-list';
  let releaseKeys = () => {};
  const close = showModalBackdrop(backdrop, () => releaseKeys());
  // Escape closes through the backdrop's own key handling; every other key stays in the dialog.
  releaseKeys = holdKeyboard(() => {});
  const pick = (sequence) => {
    State.clip = structuredClone(sequence.data);
    State.sequenceReadyToPaste = true;
    close();
  };
  const draw = () => {
    const { sequences, warning } = readSequenceStore();
    tell(warning);
    const listed = listSequences(sequences);
    list.replaceChildren(...(listed.length === 0
      ? EMPTY_LIST_TEXTS.map((line) => Object.assign(document.createElement('p'), { className: 'sequence-empty', textContent: line }))
      : listed.map((sequence) => sequenceRow(sequence, pick, remove))));
  };
  const remove = (name) => {
    tell(deleteSequence(name));
    draw();
  };
  box.append(list, buttonRow(createModalButton('Close', true, close)));
  draw();
}
