// A stand-in for the system's browser: an "xdg-open" first on the PATH that records every
// address the shell hands it, so no test opens a real browser.
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

// Installs it under `folder`; answers the environment to launch the application with and a
// reader of the addresses opened so far.
export async function installStandInBrowser(folder) {
  const log = join(folder, 'opened.txt');
  const script = join(folder, 'bin', 'xdg-open');
  await mkdir(join(folder, 'bin'));
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  await chmod(script, 0o755);
  return {
    env: { PATH: `${join(folder, 'bin')}:${process.env.PATH}`, BROWSER: '' },
    opened: async () => (await readFile(log, 'utf8').catch(() => '')).split('\n').filter(Boolean),
  };
}
