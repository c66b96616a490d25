// The frame of the menus' small dialogs: a dialog box with a title and a × button over a
// darkened overlay; the × button or a click on the overlay beside the box closes it. The
// overlay stays in the page, hidden, between showings.

export const part = (tag, className, text = '') => Object.assign(document.createElement(tag), { className, textContent: text });

/**
 * @param {{ overlayId: string, dialogId: string, title: string, boxClass?: string, onClose?: () => void }} options
 * @returns {{ overlay: HTMLElement, dialog: HTMLElement, show: () => void, close: () => void }}
 */
export function createInfoDialog({ overlayId, dialogId, title, boxClass = '', onClose = () => {} }) {
  const overlay = part('div', 'modal-backdrop');
  overlay.id = overlayId;
  overlay.hidden = true;
  const dialog = part('div', `dialog-box info-dialog ${boxClass}`.trim());
  dialog.id = dialogId;
  dialog.setAttribute('role', 'dialog');
  const closeButton = part('button', 'info-dialog-close', '×');
  closeButton.type = 'button';
  closeButton.title = 'Close';
  dialog.append(closeButton, part('h2', '', title));
  overlay.appendChild(dialog);
  const close = () => {
    if (overlay.hidden) return;
    overlay.hidden = true;
    onClose();
  };
  closeButton.addEventListener('click', close);
  overlay.addEventListener('click', (event) => {
    if (event.target === overlay) close();
  });
  document.body.appendChild(overlay);
  return { overlay, dialog, show: () => { overlay.hidden = false; }, close };
}
