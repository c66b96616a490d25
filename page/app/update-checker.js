// The update check: asks the shell's updater whether a later release exists, tells the user
// through the message dialog and, on "Download", opens the release's download address in the
// default browser. Nothing is ever downloaded or installed here. A check that takes longer than
// UPDATE_CHECK_TIMEOUT_MS gives up and is reported as failed.
import { shellClient } from '../core/shell.js';
import { readSetting } from '../core/settings.js';
import { BUSY_COLOUR } from './status-text.js';

export const STARTUP_CHECK_DELAY_MS = 5000;
export const UPDATE_CHECK_TIMEOUT_MS = 15000;
export const CHECKING_TEXT = 'Checking for updates...';

const errorText = (error) => {
  if (typeof error?.message === 'string' && error.message !== '') return error.message;
  if (typeof error === 'string' && error !== '') return error;
  try {
    const json = JSON.stringify(error);
    if (json !== undefined && json !== '{}') return json;
  } catch {
    // fall through to the plain answer
  }
  return 'Unknown error';
};

/**
 * The release's download address for the page's platform, when the manifest has a secure one.
 * @param {any} manifest
 * @param {string} platformName
 * @returns {string | null}
 */
export function downloadAddress(manifest, platformName) {
  const key = /mac/i.test(platformName) ? 'darwin-aarch64' : 'windows-x86_64';
  const url = manifest?.platforms?.[key]?.url;
  if (typeof url !== 'string') return null;
  try {
    return new URL(url).protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

// Settles with the check's answer, or fails once the time is up.
function withinTime(promise, wait) {
  return new Promise((resolve, reject) => {
    const timer = wait(() => reject(new Error(`no answer within ${UPDATE_CHECK_TIMEOUT_MS / 1000} s`)),
      UPDATE_CHECK_TIMEOUT_MS);
    promise.then(resolve, reject).finally(() => clearTimeout(timer));
  });
}

/**
 * The page-wide UpdateChecker.
 * @param {{
 *   show: (title: string, message: string, buttons: string[]) => Promise<string>,
 *   status: { read(): any, show(text: string, colour: string): void, restore(saved: any): void, text(): string },
 *   platform: () => string,
 * }} parts
 */
export function createUpdateChecker({ show, status, platform }) {
  const checker = {
    checking: false,
    isAvailable: () => shellClient() !== null,

    async checkForUpdates(showNoUpdateDialog = false) {
      const shell = shellClient();
      if (shell === null) {
        if (showNoUpdateDialog) await show('Update Check Unavailable', 'The updater is not available in this environment.', ['OK']);
        return;
      }
      if (checker.checking) return;
      checker.checking = true;
      const saved = status.read();
      status.show(CHECKING_TEXT, BUSY_COLOUR);
      try {
        const endpoint = readSetting('update.endpoint');
        const [current, answer] = await withinTime(Promise.all([
          shell.invoke('app.getVersion'),
          shell.invoke('updater.check', endpoint ? { endpoint } : {}),
        ]), setTimeout);
        status.restore(saved);
        const offered = answer?.version;
        if (!offered || !current || offered === current) {
          if (showNoUpdateDialog) await show('No Updates', `You're running the latest version (${current}).`, ['OK']);
          return;
        }
        const choice = await show('Update Available',
          `Version ${offered} is available!\n\nCurrent version: ${current}\n\nWould you like to download it now?`,
          ['Download', 'Later']);
        if (choice !== 'Download') return;
        const url = downloadAddress(answer.rawJson, platform());
        if (url === null) {
          await show('Download Error', 'Download URL not found in update manifest.\n\nPlease visit '
            + `${readSetting('update.pageAddress')} to download manually.`, ['OK']);
          return;
        }
        await shell.invoke('opener.openUrl', { url });
      } catch (error) {
        status.restore(saved);
        await show('Update Check Failed',
          `Unable to check for updates:\n\n${errorText(error)}\n\nPlease check your internet connection.`, ['OK']);
      } finally {
        if (status.text() === CHECKING_TEXT) status.restore(saved);
        checker.checking = false;
      }
    },

    // One quiet check shortly after start, inside the desktop shell only.
    checkOnStartup() {
      if (checker.isAvailable()) setTimeout(() => checker.checkForUpdates(false), STARTUP_CHECK_DELAY_MS);
    },
  };
  return checker;
}
