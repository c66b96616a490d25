// Answers the shell's native open dialog under Xvfb: types the path into its file name field
// and presses Enter. Shared by the desktop tests and benchmarks.
import { execFileSync } from 'node:child_process';

const DIALOG_SHOWN_MS = 1200;

export async function chooseInOpenDialog(path) {
  await new Promise((done) => setTimeout(done, DIALOG_SHOWN_MS));
  execFileSync('xdotool', ['type', '--delay', '10', path]);
  execFileSync('xdotool', ['key', 'Return']);
}
