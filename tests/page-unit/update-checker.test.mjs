// The update check's dialogs and status text for each answer of the shell's updater, with a
// fake clock for the 5 s start-up delay and the 15 s limit.
import { test, beforeEach, afterEach, mock } from 'node:test';
import assert from 'node:assert/strict';
import {
  createUpdateChecker, CHECKING_TEXT, STARTUP_CHECK_DELAY_MS, UPDATE_CHECK_TIMEOUT_MS,
} from '../../page/app/update-checker.js';

const WINDOWS_URL = 'https://downloads.example.com/tq5-0.81.0.msi';
const manifest = (platforms) => ({ version: '0.81.0', platforms });
const NEWER = { version: '0.81.0', rawJson: manifest({ 'windows-x86_64': { url: WINDOWS_URL } }) };

let shown;
let answers;
let opened;
let checks;
let status;

// A shell whose updater answers `check()` (a value, a rejection, or a promise that never settles).
function installShell(check) {
  globalThis.tq5Shell = {
    async invoke(command, args) {
      if (command === 'app.getVersion') return '0.80.0';
      if (command === 'updater.check') {
        checks.push(args);
        return check();
      }
      if (command === 'opener.openUrl') return opened.push(args.url) && null;
      throw new Error(`unexpected ${command}`);
    },
  };
}

function checker(platform = 'Win32') {
  return createUpdateChecker({
    show: async (title, message, buttons) => {
      shown.push({ title, message, buttons });
      return answers.shift() ?? buttons[0];
    },
    status: {
      read: () => ({ ...status }),
      show: (text, colour) => Object.assign(status, { text, colour }),
      restore: (saved) => Object.assign(status, saved),
      text: () => status.text,
    },
    platform: () => platform,
  });
}

beforeEach(() => {
  shown = [];
  answers = [];
  opened = [];
  checks = [];
  status = { text: 'Editing', colour: '' };
});

afterEach(() => {
  delete globalThis.tq5Shell;
  mock.timers.reset();
});

test('each answer of the updater leads to its dialog; Download opens only a secure address', async () => {
  const cases = [
    { name: 'newer, Download', answer: NEWER, choose: ['Download'], titles: ['Update Available'], opened: [WINDOWS_URL] },
    { name: 'newer, Later', answer: NEWER, choose: ['Later'], titles: ['Update Available'], opened: [] },
    { name: 'newer on a Mac', answer: { version: '0.81.0', rawJson: manifest({ 'darwin-aarch64': { url: 'https://d.example/a.dmg' } }) },
      platform: 'MacIntel', titles: ['Update Available'], opened: ['https://d.example/a.dmg'] },
    { name: 'no entry for the platform', answer: { version: '0.81.0', rawJson: manifest({ 'darwin-aarch64': { url: 'https://d.example/a.dmg' } }) },
      titles: ['Update Available', 'Download Error'], opened: [] },
    { name: 'a plain http address', answer: { version: '0.81.0', rawJson: manifest({ 'windows-x86_64': { url: 'http://d.example/a.msi' } }) },
      titles: ['Update Available', 'Download Error'], opened: [] },
    { name: 'no later release', answer: null, titles: ['No Updates'], opened: [] },
    { name: 'the same version', answer: { version: '0.80.0', rawJson: manifest({}) }, titles: ['No Updates'], opened: [] },
  ];
  for (const entry of cases) {
    shown = [];
    opened = [];
    answers = [...(entry.choose ?? [])];
    installShell(async () => entry.answer);
    await checker(entry.platform).checkForUpdates(true);
    assert.deepEqual(shown.map(({ title }) => title), entry.titles, entry.name);
    assert.deepEqual(opened, entry.opened, entry.name);
    assert.deepEqual(status, { text: 'Editing', colour: '' }, entry.name);
  }
  assert.equal(shown[0].message, "You're running the latest version (0.80.0).");
});

test('the dialog texts name both versions and the manual download page', async () => {
  installShell(async () => ({ version: '0.81.0', rawJson: manifest({}) }));
  await checker().checkForUpdates(false);
  assert.deepEqual(shown[0], {
    title: 'Update Available',
    message: 'Version 0.81.0 is available!\n\nCurrent version: 0.80.0\n\nWould you like to download it now?',
    buttons: ['Download', 'Later'],
  });
  assert.match(shown[1].message, /^Download URL not found in update manifest\.\n\nPlease visit https:\/\/\S+ to download manually\.$/);
});

test('a failed check is reported even when quiet; a quiet check with no update shows nothing', async () => {
  installShell(async () => { throw 'Failed to check for updates: the update server answered HTTP 500'; });
  const quiet = checker();
  await quiet.checkForUpdates(false);
  assert.deepEqual(shown, [{
    title: 'Update Check Failed',
    message: 'Unable to check for updates:\n\nFailed to check for updates: the update server answered HTTP 500\n\n'
      + 'Please check your internet connection.',
    buttons: ['OK'],
  }]);
  assert.equal(status.text, 'Editing');
  shown = [];
  installShell(async () => null);
  await quiet.checkForUpdates(false);
  assert.deepEqual(shown, []);
});

test('a check without an answer gives up after 15 s', async () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  installShell(() => new Promise(() => {}));
  const running = checker().checkForUpdates(true);
  await Promise.resolve();
  assert.equal(status.text, CHECKING_TEXT);
  mock.timers.tick(UPDATE_CHECK_TIMEOUT_MS - 1);
  await Promise.resolve();
  assert.deepEqual(shown, []);
  mock.timers.tick(1);
  await running;
  assert.deepEqual(shown.map(({ title, message }) => [title, message]), [[
    'Update Check Failed',
    'Unable to check for updates:\n\nno answer within 15 s\n\nPlease check your internet connection.',
  ]]);
  assert.equal(status.text, 'Editing');
});

test('two clicks in quick succession run one check; the start-up check waits 5 s and needs the shell', async () => {
  installShell(async () => null);
  const updates = checker();
  await Promise.all([updates.checkForUpdates(true), updates.checkForUpdates(true)]);
  assert.equal(checks.length, 1);

  mock.timers.enable({ apis: ['setTimeout'] });
  updates.checkOnStartup();
  mock.timers.tick(STARTUP_CHECK_DELAY_MS - 1);
  assert.equal(checks.length, 1);
  mock.timers.tick(1);
  assert.equal(checks.length, 2);

  delete globalThis.tq5Shell;
  updates.checkOnStartup();
  mock.timers.tick(STARTUP_CHECK_DELAY_MS);
  await updates.checkForUpdates(true);
  assert.deepEqual(shown.map(({ title, message }) => [title, message]), [
    ['No Updates', "You're running the latest version (0.80.0)."],
    ['Update Check Unavailable', 'The updater is not available in this environment.'],
  ]);
  assert.equal(checks.length, 2);
});
