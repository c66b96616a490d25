// The record button: shown and hidden by the embedding page's message, its refusals, its tint
// while recording, the song played from the start, stopping by click, by the end check and by
// the player's end, clicks while stopping, the download in a plain browser, and the save
// through the shell with its offer to save elsewhere when the write fails.
import { test, expect } from '@playwright/test';
import { openPageWithSong } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1280, height: 800 } });

const TINT = 'invert(27%) sepia(89%) saturate(7471%) hue-rotate(359deg) brightness(100%) contrast(115%)';
const button = (page) => page.locator('#recordBtn');
const dialogText = (page) => page.locator('#messageModalContent');
const tint = (page) => button(page).evaluate((element) => element.style.filter);
const showButton = (page) => page.evaluate(() => window.postMessage({ type: 'MENU_RECORD_VIDEO' }, '*'));
// Until the recorder has delivered a piece of data, so that stopping saves a file. The page's
// clock stands still, so its own frame drawing does not run: each poll paints the recording
// surface once, which gives the recorder a video frame without moving the clock.
const recordSomething = (page) => expect.poll(() => page.evaluate(() => {
  window.recordingSurface?.getContext('2d').fillRect(0, 0, 2 + (window.recordedPieces % 2), 2);
  return window.recordedPieces;
}), { timeout: 20000 }).toBeGreaterThan(0);
const countPieces = (page) => page.evaluate(() => {
  window.recordedPieces = 0;
  const captureStream = HTMLCanvasElement.prototype.captureStream;
  HTMLCanvasElement.prototype.captureStream = function keepSurface(...args) {
    window.recordingSurface = this;
    return captureStream.apply(this, args);
  };
  const start = MediaRecorder.prototype.start;
  MediaRecorder.prototype.start = function startCounting(...args) {
    this.addEventListener('dataavailable', (event) => { if (event.data.size > 0) window.recordedPieces += 1; });
    return start.apply(this, args);
  };
});

test('the button is shown and hidden by the embedding page; without a song it says so', async ({ page }) => {
  await page.addInitScript(() => sessionStorage.setItem('splashHidden', 'true'));
  await page.goto('index.html');
  await page.waitForFunction(() => window.AudioMod !== undefined);
  await expect(button(page)).toBeHidden();
  await showButton(page);
  await expect(button(page)).toBeVisible();
  await expect(button(page)).toHaveText('⏺ Record');
  await expect(button(page)).toHaveAttribute('title', 'Record animation');
  await button(page).click();
  await expect(dialogText(page)).toHaveText('Please load an audio file first');
  expect(await tint(page)).toBe('');
  await page.locator('#messageModalButtons button').first().click();
  await showButton(page);
  await expect(button(page)).toBeHidden();
});

test.describe('recording a song in a plain browser', () => {
  test.beforeEach(async ({ page }) => {
    // Loading and recording a song take a while on a busy machine.
    test.setTimeout(90000);
    await page.clock.install();
    await openPageWithSong(page, 'tone-3s.ogg');
    // From here on the page's time moves only when the test moves it.
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 10000));
    await countPieces(page);
    await showButton(page);
  });

  test('a click starts, the song plays from 0 after 500 ms, a click stops and the file is downloaded', async ({ page }) => {
    await page.evaluate(() => AudioMod.setTime(1.5));
    await button(page).click();
    await expect.poll(() => tint(page)).toBe(TINT);
    await page.clock.runFor(499);
    expect(await page.evaluate(() => State.isPlaying)).toBe(false);
    await page.clock.runFor(1);
    await expect.poll(() => page.evaluate(() => State.isPlaying)).toBe(true);
    expect(await page.evaluate(() => AudioMod.getTime())).toBeLessThan(1);
    await recordSomething(page);
    const download = page.waitForEvent('download');
    // A second click while the recorder finishes is ignored: one file, and no new recording.
    await button(page).evaluate((element) => { element.click(); element.click(); });
    const file = await download;
    expect(file.suggestedFilename()).toBe('tone-3s-recording.webm');
    await expect.poll(() => tint(page)).toBe('');
    const bytes = await (await file.createReadStream()).toArray();
    expect(Buffer.concat(bytes).subarray(0, 4)).toEqual(Buffer.from([0x1a, 0x45, 0xdf, 0xa3]));
    await page.clock.runFor(1000);
    expect(await tint(page)).toBe('');
  });

  test('the end check and the player’s end both stop the recording 500 ms later', async ({ page }) => {
    // [name, before the click, after the click: how the end comes about, when it is noticed]
    const ends = [
      ['end check', () => page.evaluate(() => AudioMod.setTime(AudioMod.getDuration() - 0.05)), async () => {}, 100],
      ['player end', async () => {},
        () => page.evaluate(() => window.postMessage({ type: 'audio_ended', source: 'audio', target: 'parent' }, '*')), 0],
    ];
    for (const [name, before, end, noticedMs] of ends) {
      await before();
      await button(page).click();
      await expect.poll(() => tint(page), name).toBe(TINT);
      await recordSomething(page);
      await end();
      await page.clock.runFor(noticedMs + 499);
      expect(await tint(page), name).toBe(TINT);
      const download = page.waitForEvent('download');
      await page.clock.runFor(1);
      expect((await download).suggestedFilename(), name).toBe('tone-3s-recording.webm');
      await expect.poll(() => tint(page), name).toBe('');
      await page.evaluate(() => { window.recordedPieces = 0; });
    }
  });

  test('inside the shell the file is written beside the song; a failed write offers to save it elsewhere', async ({ page }) => {
    // A shell whose writes to the song's folder fail; elsewhere they succeed.
    await page.evaluate(() => {
      window.shellFiles = {};
      window.tq5Shell = {
        failing: false,
        async invoke(command, args) {
          if (command === 'dialog.save') return '/elsewhere/saved.webm';
          if (command === 'fs.writeFile') {
            if (this.failing && !args.path.startsWith('/elsewhere/')) throw 'Failed to write file: disk full';
            window.shellFiles[args.path] = (args.append ? window.shellFiles[args.path] : '') + atob(args.data);
            return null;
          }
          if (command === 'fs.rename') {
            window.shellFiles[args.newPath] = window.shellFiles[args.path];
            delete window.shellFiles[args.path];
            return null;
          }
          if (command === 'fs.remove') { delete window.shellFiles[args.path]; return null; }
          throw `unexpected ${command}`;
        },
      };
    });
    const files = () => page.evaluate(() => Object.fromEntries(Object.entries(window.shellFiles).map(([path, text]) => [path, text.length])));

    await button(page).click();
    await recordSomething(page);
    await button(page).click();
    await expect(dialogText(page)).toHaveText('Recording saved successfully!\n\nFile: tone-3s-recording.webm');
    expect(Object.keys(await files())).toEqual(['tone-3s-recording.webm']);
    await page.locator('#messageModalButtons button').first().click();

    await page.evaluate(() => { window.tq5Shell.failing = true; window.shellFiles = {}; window.recordedPieces = 0; });
    await button(page).click();
    await recordSomething(page);
    await button(page).click();
    await expect(dialogText(page)).toHaveText('Error saving recording:\nFailed to write file: disk full\n\nSave the recording somewhere else?');
    await page.locator('#messageModalButtons button', { hasText: 'OK' }).click();
    await expect(dialogText(page)).toHaveText('Recording saved successfully!\n\nFile: /elsewhere/saved.webm');
    const written = await files();
    expect(Object.keys(written)).toEqual(['/elsewhere/saved.webm']);
    expect(written['/elsewhere/saved.webm']).toBeGreaterThan(0);
    await expect.poll(() => tint(page)).toBe('');
  });
});
