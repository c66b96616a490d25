// Answers the shell's native dialogs under Xvfb: waits until the dialog's window is shown and
// holds the keyboard focus, then types into it. Shared by the desktop tests and benchmarks.
import { execFileSync } from 'node:child_process';

const DIALOG_TIMEOUT_MS = 20000;

function dialogHasFocus(namePattern) {
  try {
    const quiet = { stdio: ['ignore', 'pipe', 'ignore'] };
    const shown = execFileSync('xdotool', ['search', '--onlyvisible', '--name', namePattern], quiet).toString().split('\n');
    const focused = execFileSync('xdotool', ['getwindowfocus'], quiet).toString().trim();
    return shown.includes(focused);
  } catch {
    return false; // the search finds no window yet
  }
}

// Waits until a window whose name matches `namePattern` is shown with the keyboard focus.
export async function waitForDialog(namePattern) {
  const deadline = Date.now() + DIALOG_TIMEOUT_MS;
  while (!dialogHasFocus(namePattern)) {
    if (Date.now() > deadline) throw new Error(`no dialog matching ${namePattern} appeared with the keyboard focus`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Presses a key (xdotool's name, e.g. "Return" or "Escape") in the dialog once it is shown.
export async function pressInDialog(namePattern, key) {
  await waitForDialog(namePattern);
  execFileSync('xdotool', ['key', key]);
}

// The open dialog ("Open"): types the path into its file name field and presses Enter.
export async function chooseInOpenDialog(path) {
  await waitForDialog('^Open$');
  execFileSync('xdotool', ['type', '--delay', '10', path]);
  execFileSync('xdotool', ['key', 'Return']);
}
