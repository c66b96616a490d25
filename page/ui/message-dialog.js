// The page's one message dialog. Every message the user sees goes through it: plain alerts,
// OK/Cancel confirmations and one-line prompts. Requests made while a dialog is open wait
// their turn, so no message is lost and every caller gets its answer.

import { createModalButton } from './modal-box.js';

const FOCUS_DELAY_MS = 100;
const CANCEL_TEXT = 'Cancel';

const elements = () => ({
  modal: document.getElementById('messageModal'),
  title: document.getElementById('messageModalTitle'),
  content: document.getElementById('messageModalContent'),
  buttons: document.getElementById('messageModalButtons'),
});

let queue = Promise.resolve();

function buildButtons(container, labels, answer) {
  const buttons = labels.map((label, index) => createModalButton(label, index === 0, () => answer(label)));
  container.replaceChildren(...buttons);
  return buttons;
}

// Escape answers "Cancel" when the dialog offers it, or the single button of a plain message.
function escapeAnswer(labels) {
  if (labels.includes(CANCEL_TEXT)) return CANCEL_TEXT;
  return labels.length === 1 ? labels[0] : undefined;
}

// Shows one dialog and resolves with { button, text } once a button is pressed.
function present({ title, message, buttons, promptDefault }) {
  const { modal, title: titleEl, content, buttons: buttonBox } = elements();
  return new Promise((resolve) => {
    let input = null;
    const finish = (label) => {
      modal.hidden = true;
      document.removeEventListener('keydown', onKey, true);
      resolve({ button: label, text: input ? input.value : null });
    };
    const onKey = (event) => {
      if (event.key === 'Escape') {
        const label = escapeAnswer(buttons);
        if (label !== undefined) finish(label);
        event.preventDefault();
        event.stopPropagation();
      } else if (event.key === 'Enter' && input && event.target === input) {
        finish(buttons[0]);
        event.preventDefault();
        event.stopPropagation();
      }
    };

    titleEl.textContent = title;
    content.replaceChildren();
    const text = document.createElement('div');
    text.className = 'message-text';
    text.textContent = message;
    content.appendChild(text);
    if (promptDefault !== undefined) {
      input = document.createElement('input');
      input.type = 'text';
      input.className = 'message-input dialog-input';
      input.value = promptDefault;
      content.appendChild(input);
    }
    const buttonEls = buildButtons(buttonBox, buttons, finish);
    // Listen on the whole document (capture) so keys pressed before the focus lands still count
    // and never reach the editor's shortcuts.
    document.addEventListener('keydown', onKey, true);
    modal.hidden = false;
    setTimeout(() => {
      if (modal.hidden) return;
      if (input) input.focus();
      else buttonEls[0]?.focus();
    }, FOCUS_DELAY_MS);
  });
}

function enqueue(request) {
  const shown = queue.then(() => present(request));
  queue = shown.catch(() => {});
  return shown;
}

export const messageModal = {
  // Resolves with the text of the button pressed.
  async show(title, message, buttons = ['OK']) {
    const labels = Array.isArray(buttons) && buttons.length > 0 ? buttons.map(String) : ['OK'];
    const { button } = await enqueue({ title: String(title ?? ''), message: String(message ?? ''), buttons: labels });
    return button;
  },
};

export function customAlert(message) {
  return messageModal.show('Message', message, ['OK']);
}

export async function customConfirm(message) {
  return (await messageModal.show('Confirm', message, ['OK', CANCEL_TEXT])) === 'OK';
}

// Resolves with the entered text for OK or Enter, null for Cancel or Escape.
export async function customPrompt(title, message, defaultValue = '') {
  const { button, text } = await enqueue({
    title: String(title ?? ''),
    message: String(message ?? ''),
    buttons: ['OK', CANCEL_TEXT],
    promptDefault: String(defaultValue ?? ''),
  });
  return button === 'OK' ? text : null;
}

// True while a message is on screen; the editor's shortcuts stay quiet meanwhile.
export function isMessageDialogOpen() {
  const modal = document.getElementById('messageModal');
  return Boolean(modal && !modal.hidden);
}
