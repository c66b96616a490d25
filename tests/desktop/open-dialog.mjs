// Answers the shell's native open dialog under Xvfb: waits until the dialog's window ("Open")
// is shown and holds the keyboard focus, then types the path into its file name field and
// presses Enter. Shared by the desktop tests and benchmarks.
import { execFileSync } from 'node:child_process';

const DIALOG_TIMEOUT_MS = 20000;

function dialogHasFocus() {
  try {
    const quiet = { stdio: ['ignore', 'pipe', 'ignore'] };
    const shown = execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Open$'], quiet).toString().split('\n');
    const focused = execFileSync('xdotool', ['getwindowfocus'], quiet).toString().trim();
    return shown.includes(focused);
  } catch {
    return false; // the search finds no window yet
  }
}

export async function chooseInOpenDialog(path) {
  const deadline = Date.now() + DIALOG_TIMEOUT_MS;
  while (!dialogHasFocus()) {
    if (Date.now() > deadline) throw new Error('the open dialog did not appear with the keyboard focus');
    await new Promise((done) => setTimeout(done, 50));
  }
  execFileSync('xdotool', ['type', '--delay', '10', path]);
  execFileSync('xdotool', ['key', 'Return']);
}
