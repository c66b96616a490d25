// The "Undo History" dialog (Ctrl/Cmd+Z and Editing ▸ Undo): the history newest first; picking
// the k-th item undoes the k newest entries.
import { historyEntries, undo, entryListItem } from '../document/undo-history.js';
import { createModalBox, createModalButton } from '../ui/modal-box.js';

export const UNDO_DIALOG_ID = 'undoHistoryDialog';
const EMPTY_TEXT = 'No actions to undo';
const FOOTER_TEXT = 'Select an item to undo all actions to that point.';

let closeOpenDialog = null;

export function isUndoDialogOpen() {
  return closeOpenDialog !== null;
}

function buildItem(entry, position, pick) {
  const { description, meta, swatch } = entryListItem(entry);
  const item = document.createElement('li');
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'undo-item';
  button.dataset.position = String(position);
  const line = document.createElement('div');
  line.className = 'undo-description';
  if (swatch !== null) {
    const square = document.createElement('span');
    square.className = 'undo-swatch';
    square.style.background = swatch;
    line.appendChild(square);
  }
  line.appendChild(document.createTextNode(description));
  const metaLine = document.createElement('div');
  metaLine.className = 'undo-meta';
  metaLine.textContent = meta;
  button.append(line, metaLine);
  button.addEventListener('click', () => pick(position));
  item.appendChild(button);
  return item;
}

function buildDialog(close, pick) {
  const { backdrop, box } = createModalBox({ id: UNDO_DIALOG_ID, boxClass: 'undo-dialog', title: 'Undo History' });

  const newestFirst = historyEntries().reverse();
  if (newestFirst.length === 0) {
    const empty = document.createElement('div');
    empty.className = 'undo-empty';
    empty.textContent = EMPTY_TEXT;
    box.appendChild(empty);
  } else {
    const list = document.createElement('ul');
    list.className = 'undo-list';
    list.append(...newestFirst.map((entry, index) => buildItem(entry, index + 1, pick)));
    box.appendChild(list);
  }

  const footer = document.createElement('div');
  footer.className = 'undo-footer';
  const hint = document.createElement('span');
  hint.textContent = FOOTER_TEXT;
  const cancel = createModalButton('Cancel', false, close);
  footer.append(hint, cancel);
  box.appendChild(footer);
  return { backdrop, cancel };
}

// Opens the dialog; a request while one is open is ignored.
export function openUndoDialog() {
  if (closeOpenDialog !== null) return;
  // The dialog owns the keyboard while open: Escape closes it and no key reaches the editor's
  // shortcuts (the browser's own handling of the focused button still runs).
  const onKey = (event) => {
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };
  const close = () => {
    backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    closeOpenDialog = null;
  };
  const pick = (position) => {
    close();
    undo(position);
  };
  const { backdrop, cancel } = buildDialog(close, pick);
  document.body.appendChild(backdrop);
  document.addEventListener('keydown', onKey, true);
  closeOpenDialog = close;
  cancel.focus();
}
