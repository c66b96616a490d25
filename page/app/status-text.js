// The status bar's status text and its colour, remembered and put back around work that shows
// its own status for a while (an update check, packaging a song).
// The colour of a status that tells of work under way.
export const BUSY_COLOUR = '#4ec9b0';

const statusElement = () => globalThis.document?.getElementById('statusValue') ?? null;

export const statusText = {
  read() {
    const element = statusElement();
    return element && { text: element.textContent, className: element.className, colour: element.style.color };
  },
  show(text, colour) {
    const element = statusElement();
    if (!element) return;
    element.textContent = text;
    element.style.color = colour;
  },
  restore(saved) {
    const element = statusElement();
    if (!element || !saved) return;
    element.textContent = saved.text;
    element.className = saved.className;
    element.style.color = saved.colour;
  },
  text: () => statusElement()?.textContent ?? '',
};


/**
 * Shows `text` as the status while `work` runs, then puts back `saved` (by default the status
 * before; a caller that has just saved passes the status from before the save, since the save's
 * passing "Saved" would otherwise come back and stay).
 * @template T
 * @param {string} text
 * @param {() => Promise<T>} work
 * @param {any} [saved]
 * @returns {Promise<T>}
 */
export async function withBusyStatus(text, work, saved = statusText.read()) {
  statusText.show(text, BUSY_COLOUR);
  try {
    return await work();
  } finally {
    statusText.restore(saved);
  }
}
