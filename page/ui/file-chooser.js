// The page's file chooser for one text file, where there is no native open dialog: answers the
// chosen file's text, or null when the choice was cancelled.

// The browser's chooser tells of a cancel only in newer versions: when the window has its focus
// back and no file arrived this long after, the choice counts as cancelled.
export const CHOOSER_CANCEL_MS = 1000;

/**
 * Opens the chooser for one file of the given types (the input's `accept`).
 * @param {string} accept
 * @returns {Promise<string | null>}
 */
export function chooseTextFile(accept) {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.hidden = true;
    let settled = false;
    let cancelTimer = null;
    const settle = (finish) => {
      if (settled) return;
      settled = true;
      clearTimeout(cancelTimer);
      window.removeEventListener('focus', onFocus);
      input.remove();
      finish();
    };
    const onFocus = () => {
      cancelTimer = setTimeout(() => settle(() => resolve(null)), CHOOSER_CANCEL_MS);
    };
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (!file) {
        settle(() => resolve(null));
        return;
      }
      file.text().then((text) => settle(() => resolve(text)), (error) => settle(() => reject(error)));
    });
    input.addEventListener('cancel', () => settle(() => resolve(null)));
    document.body.appendChild(input);
    window.addEventListener('focus', onFocus);
    input.click();
  });
}
