// The "Enter DMX Value" dialog of a "Fireworks Sync" cell: one number field, Cancel and OK.
// Only one exists at a time; it answers the value entered or null when cancelled.
import { createModalBox, createModalButton } from '../../ui/modal-box.js';

const DIALOG_ID = 'dmx-dialog';
export const DMX_RANGE_MESSAGE = 'Please enter a valid number between 0 and 255.';
const DECIMAL = /^[+-]?\d+$/;

/**
 * The DMX value of a text: a decimal integer 0–255 after trimming, or null.
 * @param {string} text
 * @returns {number | null}
 */
export function parseDmxValue(text) {
  const trimmed = String(text).trim();
  if (!DECIMAL.test(trimmed)) return null;
  const value = Number(trimmed);
  return value >= 0 && value <= 255 ? value : null;
}

let openDialog = null;

export const isDmxDialogOpen = () => openDialog !== null;

/**
 * Asks for a DMX value, the field pre-filled with `current` and selected. Resolves with the
 * trimmed text on OK or Enter, null on Cancel, Escape or a click on the backdrop; a request
 * while the dialog is open resolves null at once.
 * @param {string} current
 * @returns {Promise<string | null>}
 */
export function askDmxValue(current) {
  if (openDialog !== null) return Promise.resolve(null);
  return new Promise((resolve) => {
    const { backdrop, box } = createModalBox({ id: DIALOG_ID, boxClass: 'dmx-box', title: 'Enter DMX Value' });
    const input = document.createElement('input');
    input.id = 'dmxInput';
    input.className = 'dialog-input';
    input.type = 'number';
    input.min = '0';
    input.max = '255';
    input.placeholder = '0-255';
    input.value = current;
    const finish = (answer) => {
      backdrop.remove();
      document.removeEventListener('keydown', onKey, true);
      openDialog = null;
      resolve(answer);
    };
    const onKey = (event) => {
      if (event.key !== 'Escape' && event.key !== 'Enter') return;
      event.preventDefault();
      event.stopPropagation();
      finish(event.key === 'Enter' ? input.value.trim() : null);
    };
    const buttons = document.createElement('div');
    buttons.className = 'dialog-buttons';
    buttons.append(
      createModalButton('Cancel', false, () => finish(null)),
      createModalButton('OK', true, () => finish(input.value.trim())),
    );
    box.append(input, buttons);
    backdrop.addEventListener('click', (event) => {
      if (event.target === backdrop) finish(null);
    });
    document.body.appendChild(backdrop);
    document.addEventListener('keydown', onKey, true);
    openDialog = backdrop;
    input.focus();
    input.select();
  });
}
