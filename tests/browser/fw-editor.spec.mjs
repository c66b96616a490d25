// The fireworks zone editor page: a 10 s song fitted to a 1280 px waveform (128 px per second),
// marked, played and saved, in a plain browser and with a stand-in for the desktop shell.
import { readFileSync } from 'node:fs';
import { test, expect } from '@playwright/test';
import { audioFixture } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1280, height: 720 } });

const PX_PER_SEC = 128;
const SONG = audioFixture('tone-10s.wav');
const loadedStatus = (name) => `✅ ${name} (0:10.0) — click to seek, F to mark zone`;
const ZONE_DEFINED = 'Zone defined (0:05.5). Click 💾 Save .fountain to continue.';

// The zone file of 1.5 s → 7.0 s of the 10 s song.
const zoneFileOf = (name) => `{
  "grid": {},
  "markers": [],
  "notes": {},
  "settings": {
    "totalCols": 102,
    "durationSec": 10,
    "fwMode": true,
    "fwSkipZone": {
      "startSec": 1.5,
      "endSec": 7
    }
  },
  "audioFile": "${name}",
  "version": 1,
  "fwZoneOnly": true
}`;

const byId = (page, id) => page.locator(`#${id}`);
const status = (page) => byId(page, 'statusText');

// Scanning and decoding may take a while on a busy machine.
const LOAD_TIMEOUT_MS = 20000;
const expectLoaded = (page, name) => expect(status(page)).toHaveText(loadedStatus(name), { timeout: LOAD_TIMEOUT_MS });

async function openInBrowser(page, path) {
  await page.goto('fw-editor.html');
  await page.setInputFiles('#fwFileInput', path);
}

// Clicks the waveform at a time under 10 s (whole pixels at 128 px per second).
async function seek(page, seconds) {
  await byId(page, 'waveCanvas').click({ position: { x: seconds * PX_PER_SEC, y: 100 } });
  await expect(byId(page, 'timeDisplay')).toHaveText(`0:0${seconds.toFixed(1)}`);
}

async function markZone(page) {
  await seek(page, 1.5);
  await page.keyboard.press('f');
  await seek(page, 7);
  await page.keyboard.press('f');
  await expect(status(page)).toHaveText(ZONE_DEFINED);
}

// The colour of one pixel of a canvas, as #rrggbb.
const pixel = (page, id, x, y) => page.evaluate(([canvasId, px, py]) => {
  const [r, g, b] = document.getElementById(canvasId).getContext('2d').getImageData(px, py, 1, 1).data;
  return `#${[r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
}, [id, x, y]);

test('before a file: the toolbar, the invitation and the hint line', async ({ page }) => {
  await page.goto('fw-editor.html');
  await expect(page).toHaveTitle('TQ5 Fireworks Zone Editor');
  const controls = [
    // [id, text, enabled]
    ['openBtn', '📂 Open Audio', true],
    ['playBtn', '▶ Play', false],
    ['timeDisplay', '0:00.0', true],
    ['markStartBtn', '[ Mark START', false],
    ['markEndBtn', 'Mark END ]', false],
    ['resetZoneBtn', '✕ Reset Zone', false],
    ['zoneDisplay', 'No zone defined', true],
    ['saveBtn', '💾 Save .fountain', false],
    ['statusText', 'Open an FW- audio file to begin.', true],
    ['backBtn', '← Back to Editor', true],
  ];
  for (const [id, text, enabled] of controls) {
    await expect(byId(page, id)).toHaveText(text);
    await expect(byId(page, id)).toBeEnabled({ enabled });
  }
  const order = await page.evaluate(() => [...document.querySelectorAll('#fwToolbar > *')].map((el) => el.id));
  expect(order).toEqual(controls.map(([id]) => id));
  await expect(byId(page, 'fwHint')).toHaveText(
    'Fireworks Zone Editor | Press F at the START of fireworks, then F again at the END | Space Play / Pause | Click waveform to seek');
  await expect(page.locator('#fwHint .hint-title')).toHaveCSS('color', 'rgb(232, 108, 42)');
  await expect(byId(page, 'timelineCanvas')).toHaveJSProperty('height', 24);
  expect(await pixel(page, 'waveCanvas', 5, 5)).toBe('#0b1223');
  // F and Space do nothing without a file.
  await page.keyboard.press('f');
  await expect(status(page)).toHaveText('Open an FW- audio file to begin.');
});

test('marking: F and the mark buttons through every step and text, Reset Zone, and the download', async ({ page }) => {
  await openInBrowser(page, SONG);
  await expectLoaded(page, 'tone-10s.wav');
  const steps = [
    // [action, status, zone text, start button, end button, Reset enabled, Save enabled]
    [() => seek(page, 1.5), loadedStatus('tone-10s.wav'), 'No zone defined', '[ Mark START', 'Mark END ]', false, false],
    [() => page.keyboard.press('f'), 'START marked at 0:01.5. Press F at the END of fireworks.',
      'START: 0:01.5 — now mark END', '✓ START set', 'Mark END ]', true, false],
    [() => page.keyboard.press('F'), '⚠ End time must be after start. Seek forward and press F again.',
      'START: 0:01.5 — now mark END', '✓ START set', 'Mark END ]', true, false],
    [() => seek(page, 7), '⚠ End time must be after start. Seek forward and press F again.',
      'START: 0:01.5 — now mark END', '✓ START set', 'Mark END ]', true, false],
    [() => byId(page, 'markEndBtn').click(), ZONE_DEFINED,
      'Zone: 0:01.5 → 0:07.0 (0:05.5)', '✓ START set', '✓ END set', true, true],
    [() => byId(page, 'resetZoneBtn').click(), 'Zone reset. Press F to mark the START.',
      'No zone defined', '[ Mark START', 'Mark END ]', false, false],
    [() => byId(page, 'markStartBtn').click(), 'START marked at 0:07.0. Press F at the END of fireworks.',
      'START: 0:07.0 — now mark END', '✓ START set', 'Mark END ]', true, false],
  ];
  for (const [act, statusText, zoneText, startText, endText, canReset, canSave] of steps) {
    await act();
    await expect(status(page)).toHaveText(statusText);
    await expect(byId(page, 'zoneDisplay')).toHaveText(zoneText);
    await expect(byId(page, 'markStartBtn')).toHaveText(startText);
    await expect(byId(page, 'markEndBtn')).toHaveText(endText);
    await expect(byId(page, 'resetZoneBtn')).toBeEnabled({ enabled: canReset });
    await expect(byId(page, 'saveBtn')).toBeEnabled({ enabled: canSave });
  }
  // The zone is tinted from its start to the right edge while it has no end.
  expect(await pixel(page, 'waveCanvas', 1200, 5)).not.toBe('#0b1223');
  expect(await pixel(page, 'waveCanvas', 800, 5)).toBe('#0b1223');

  await byId(page, 'resetZoneBtn').click();
  await markZone(page);
  await page.keyboard.press('f');
  await expect(status(page)).toHaveText(ZONE_DEFINED);
  const [download] = await Promise.all([page.waitForEvent('download'), byId(page, 'saveBtn').click()]);
  expect(download.suggestedFilename()).toBe('tone-10s.fountain');
  expect(readFileSync(await download.path(), 'utf8')).toBe(zoneFileOf('tone-10s.wav'));
  await expect(status(page)).toHaveText('✅ Downloaded .fountain file');
});

test('Space plays and pauses, once per press even with the Play button focused', async ({ page }) => {
  await page.addInitScript(() => {
    window.playerCalls = [];
    for (const name of ['play', 'pause']) {
      const original = HTMLMediaElement.prototype[name];
      HTMLMediaElement.prototype[name] = function recorded(...args) {
        window.playerCalls.push(name);
        return original.apply(this, args);
      };
    }
  });
  await openInBrowser(page, SONG);
  await expectLoaded(page, 'tone-10s.wav');
  // Opening paused the player; only the calls from here on count.
  await page.evaluate(() => { window.playerCalls = []; });
  const calls = () => page.evaluate(() => window.playerCalls);
  await page.keyboard.press('Space');
  await expect(byId(page, 'playBtn')).toHaveText('⏸ Pause');
  await expect(byId(page, 'timeDisplay')).not.toHaveText('0:00.0');
  await page.keyboard.press('Space');
  await expect(byId(page, 'playBtn')).toHaveText('▶ Play');
  expect(await calls()).toEqual(['play', 'pause']);

  await byId(page, 'playBtn').click();
  await expect(byId(page, 'playBtn')).toHaveText('⏸ Pause');
  await expect(byId(page, 'playBtn')).toBeFocused();
  await page.keyboard.press('Space');
  expect(await calls()).toEqual(['play', 'pause', 'play', 'pause']);
  await expect(byId(page, 'playBtn')).toHaveText('▶ Play');
});

test('ruler: a 10 s song gets a labelled tick every 10 s and short ones every 2 s, standing on its bottom edge', async ({ page }) => {
  await openInBrowser(page, SONG);
  await expectLoaded(page, 'tone-10s.wav');
  const tick = '#919191';
  const background = '#0e1526';
  const columns = [
    // [x, colour 4 px above the bottom, colour 14 px above the bottom]
    [0, tick, tick], // 0:00, major
    [128, background, background], // 1 s: no tick
    [256, tick, background], // 2 s, minor
    [1024, tick, background], // 8 s, minor
  ];
  for (const [x, low, high] of columns) {
    expect(await pixel(page, 'timelineCanvas', x, 20), `low at ${x}`).toBe(low);
    expect(await pixel(page, 'timelineCanvas', x, 10), `high at ${x}`).toBe(high);
  }
});

test('a partly decoded file plays whole, draws what was decoded and says so', async ({ page }) => {
  // The engine gives up after the first half of the song.
  await page.addInitScript(() => {
    const decode = BaseAudioContext.prototype.decodeAudioData;
    BaseAudioContext.prototype.decodeAudioData = async function firstHalf(bytes) {
      const whole = await decode.call(this, bytes);
      const half = new AudioBuffer({ length: whole.length / 2, sampleRate: whole.sampleRate, numberOfChannels: 1 });
      half.copyToChannel(whole.getChannelData(0).subarray(0, half.length), 0);
      return half;
    };
  });
  await openInBrowser(page, SONG);
  await expect(status(page)).toHaveText(
    '✅ tone-10s.wav (0:10.0) (waveform shows first 0:05.0 — full audio plays correctly) — click to seek, F to mark zone',
    { timeout: LOAD_TIMEOUT_MS });
  const middle = await page.evaluate(() => document.getElementById('waveCanvas').height / 2);
  expect(await pixel(page, 'waveCanvas', 300, middle)).not.toBe('#0b1223');
  expect(await pixel(page, 'waveCanvas', 1000, middle)).toBe('#0b1223');
  await seek(page, 8);
  await page.keyboard.press('f');
  await expect(status(page)).toHaveText('START marked at 0:08.0. Press F at the END of fireworks.');
});

test('a file without length is refused and leaves the controls disabled', async ({ page }) => {
  const refused = '⚠ empty.wav has no length that can be played. Open another audio file.';
  // The player may report an error at once, or a length of 0 that holds until the scan's 8 s limit.
  await page.clock.install();
  await openInBrowser(page, audioFixture('empty.wav'));
  await page.clock.runFor(8000);
  await expect(status(page)).toHaveText(refused);
  for (const id of ['playBtn', 'markStartBtn', 'markEndBtn', 'resetZoneBtn', 'saveBtn']) await expect(byId(page, id)).toBeDisabled();
  await page.keyboard.press('f');
  await expect(byId(page, 'zoneDisplay')).toHaveText('No zone defined');
  await expect(status(page)).toHaveText(refused);
});

// A stand-in for the desktop shell: answers the dialogs and the file calls from `setup` and
// records every call in window.shellCalls.
async function installShell(page, setup) {
  await page.addInitScript(({ files, openPath, savePath, existing, pendingPath }) => {
    window.shellCalls = [];
    const answers = {
      'dialog.open': () => openPath,
      'dialog.save': () => savePath,
      'fs.exists': ({ path }) => existing.includes(path),
      'fs.readFile': ({ path }) => files[path] ?? Promise.reject(`Failed to read file: ${path}: No such file or directory`),
      'fs.writeTextFile': () => null,
    };
    window.tq5Shell = {
      invoke: async (name, args) => {
        window.shellCalls.push([name, args]);
        return answers[name](args);
      },
      listen: async () => () => {},
    };
    if (pendingPath && !sessionStorage.getItem('handedOver')) {
      sessionStorage.setItem('handedOver', 'yes');
      localStorage.setItem('fw_pending_path', pendingPath);
    }
  }, { files: {}, openPath: null, savePath: null, existing: [], pendingPath: null, ...setup });
}
const shellCalls = (page, name) => page.evaluate((wanted) => window.shellCalls.filter(([n]) => n === wanted).map(([, args]) => args), name);

test('inside the shell: a handed-over path opens; Save asks before replacing a fountain file, and Cancel writes nothing', async ({ page }) => {
  const song = '/music/FW-Show.wav';
  const target = '/music/FW-Show.fountain';
  await installShell(page, {
    files: { [song]: readFileSync(SONG).toString('base64') }, pendingPath: song, savePath: target, existing: [target],
  });
  await page.goto('fw-editor.html');
  await expectLoaded(page, 'FW-Show.wav');
  expect(await page.evaluate(() => localStorage.getItem('fw_pending_path'))).toBeNull();
  expect(await shellCalls(page, 'fs.readFile')).toEqual([{ path: song }]);

  await markZone(page);
  const dialog = byId(page, 'messageModal');
  const answers = [['Cancel', []], ['Replace', [{ path: target, contents: zoneFileOf('FW-Show.wav') }]]];
  for (const [answer, writes] of answers) {
    await byId(page, 'saveBtn').click();
    await expect(byId(page, 'messageModalTitle')).toHaveText('Replace Fountain File');
    await expect(byId(page, 'messageModalContent')).toContainText(`${target} already exists.`);
    await page.locator('#messageModalButtons button', { hasText: answer }).click();
    await expect(dialog).toBeHidden();
    await expect(status(page)).toHaveText(writes.length > 0 ? `✅ Saved: ${target}` : ZONE_DEFINED);
    expect(await shellCalls(page, 'fs.writeTextFile')).toEqual(writes);
  }
  expect(await shellCalls(page, 'dialog.save')).toEqual(Array(2).fill({
    title: 'Save Fountain File', filters: [{ name: 'Fountain File', extensions: ['fountain'] }], defaultPath: target,
  }));
});

test('inside the shell: Open asks the native dialog for audio and shows a file that cannot be read', async ({ page }) => {
  await installShell(page, { openPath: '/music/gone.mp3' });
  await page.goto('fw-editor.html');
  await byId(page, 'openBtn').click();
  await expect(status(page)).toHaveText('⚠ Could not read file: Failed to read file: /music/gone.mp3: No such file or directory');
  expect(await shellCalls(page, 'dialog.open')).toEqual([{
    title: 'Open Fireworks Audio File',
    filters: [{ name: 'Audio', extensions: ['mp3', 'wav', 'm4a', 'flac', 'aac', 'ogg'] }],
    multiple: false,
  }]);
  await expect(byId(page, 'playBtn')).toBeDisabled();
});

test('Back returns to the previous page, or to the root page when there is none', async ({ page, baseURL }) => {
  await page.goto('images/icon-192.svg');
  await page.goto('fw-editor.html');
  await page.locator('#backBtn').click();
  await expect(page).toHaveURL(`${baseURL}images/icon-192.svg`);

  // A window opened on the page has no page before it.
  const [opened] = await Promise.all([page.waitForEvent('popup'), page.evaluate(() => { window.open('/fw-editor.html'); })]);
  await opened.waitForLoadState();
  expect(await opened.evaluate(() => history.length)).toBe(1);
  await opened.locator('#backBtn').click();
  await expect(opened).toHaveURL(baseURL);
});
