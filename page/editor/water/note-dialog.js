// The note dialog of a WATER header cell: "Enter note (max 50 chars)", one line of at most 50
// characters, "Cancel" and "OK". OK with text sets the note, OK with nothing removes it.
import { setNote, noteAt, editableNoteText, NOTE_MAX_CHARS } from '../../document/water-notes.js';
import { createModalBox, createModalButton } from '../../ui/modal-box.js';
import { setGridPointerBlocked } from '../grid/grid-pointer.js';

export const NOTE_DIALOG_ID = 'noteDialog';
export const NOTE_PROMPT = 'Enter note (max 50 chars)';
const PLACEHOLDER = 'Type your note...';

let closeOpen = null;

/**
 * Whether the dialog is open.
 * @returns {boolean}
 */
export const isNoteDialogOpen = () => closeOpen !== null;

/**
 * Opens the dialog for the header cell of `col`; a request while one is open is ignored.
 * @param {number} col
 */
export function openNoteDialog(col) {
  if (closeOpen !== null) return;
  const { backdrop, box } = createModalBox({ id: NOTE_DIALOG_ID, boxClass: 'note-dialog', title: NOTE_PROMPT });
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'dialog-input';
  input.maxLength = NOTE_MAX_CHARS;
  input.placeholder = PLACEHOLDER;
  input.value = editableNoteText(noteAt(col) ?? '');
  const close = () => {
    backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    setGridPointerBlocked(NOTE_DIALOG_ID, false);
    closeOpen = null;
  };
  const confirm = () => {
    const text = input.value;
    close();
    setNote(col, text);
  };
  // The dialog owns the keyboard: Enter confirms, Escape cancels, no key reaches the editor.
  const onKey = (event) => {
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      confirm();
    }
  };
  const buttons = document.createElement('div');
  buttons.className = 'dialog-buttons';
  buttons.append(createModalButton('Cancel', false, close), createModalButton('OK', true, confirm));
  box.append(input, buttons);
  document.body.appendChild(backdrop);
  document.addEventListener('keydown', onKey, true);
  setGridPointerBlocked(NOTE_DIALOG_ID, true);
  closeOpen = close;
  input.focus();
}
