// Remembering the window's size: every resize schedules, 500 ms after the last one, storing the
// page's inner size under "windowSize"; at start, inside the desktop shell, a stored size is
// given back to the main window. A size taken while the window is minimised or squeezed is not
// kept, and a stored size is never made larger than the screen's free area.
import { readSetting, readStoredText, writeSetting } from '../core/settings.js';
import { shellClient } from '../core/shell.js';

export const WINDOW_SIZE_KEY = 'windowSize';
export const SAVE_DELAY_MS = 500;
// Below this the window is minimised or squeezed by accident, not sized by the user.
export const SMALLEST_KEPT = Object.freeze({ width: 400, height: 300 });

/**
 * Whether a window size is worth keeping.
 * @param {{ width: number, height: number } | null} size
 * @returns {boolean}
 */
export function isKeptSize(size) {
  return size !== null && Number.isFinite(size?.width) && Number.isFinite(size?.height)
    && size.width >= SMALLEST_KEPT.width && size.height >= SMALLEST_KEPT.height;
}

/**
 * The size to give the window at start: the stored one in whole pixels, limited to the screen's
 * free area; null when none is stored or the stored one is not worth keeping.
 * @param {{ width: number, height: number } | null} stored
 * @param {{ width: number, height: number }} available
 * @returns {{ width: number, height: number } | null}
 */
export function restoredSize(stored, available) {
  if (!isKeptSize(stored)) return null;
  const limit = (value, most) => Math.round(Number.isFinite(most) && most > 0 ? Math.min(value, most) : value);
  return { width: limit(stored.width, available.width), height: limit(stored.height, available.height) };
}

function storedSize() {
  const size = readSetting(WINDOW_SIZE_KEY);
  if (size === null && readStoredText(WINDOW_SIZE_KEY) !== null) {
    console.warn('⚠️ The stored window size is unreadable and is ignored');
  }
  return size;
}

async function applyStoredSize(shell) {
  const size = restoredSize(storedSize(), { width: screen.availWidth, height: screen.availHeight });
  if (size === null) return;
  try {
    await shell.invoke('window.setSize', size);
  } catch (error) {
    console.error(`❌ The window size was not restored: ${error?.message ?? error}`);
  }
}

function saveCurrentSize() {
  const size = { width: window.innerWidth, height: window.innerHeight };
  if (document.hidden || !isKeptSize(size)) return;
  writeSetting(WINDOW_SIZE_KEY, size);
}

let saveTimer = null;

export function installWindowSize() {
  window.addEventListener('resize', () => {
    clearTimeout(saveTimer);
    saveTimer = setTimeout(saveCurrentSize, SAVE_DELAY_MS);
  });
  const shell = shellClient();
  if (shell !== null) applyStoredSize(shell);
}
