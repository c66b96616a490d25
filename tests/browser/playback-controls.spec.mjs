// The smaller transport and playback controls with generated songs: the skip amount menu and
// its stored amounts, scrubbing, the categories collapsed for playback (Shift+Space and the
// playback view modes), the Light Helper, songs too large to decode, and the left-only
// routing of "FW-" files.
import { readFileSync } from 'node:fs';
import { test, expect } from '@playwright/test';
import { audioFixture, fillEveryColumnAndRecord, openPageWithSong, writeWavHeader } from './audio-fixtures.mjs';

test.use({ viewport: { width: 1600, height: 1000 } });

const playerTime = (page) => page.evaluate(() => AudioMod.getTime());
const seek = (page, t) => page.evaluate((time) => seekTo(time), t);

test.describe('skip amounts', () => {
  test('amounts chosen in the menu are stored, written on the buttons, used, and kept after a reload', async ({ page }) => {
    // Three skips, a reload and a minute of song to decode take a while on a busy machine.
    test.setTimeout(60000);
    // The menu starts listening for outside clicks a moment after it opens; the test moves
    // that moment on with Playwright's clock rather than waiting for it.
    await page.clock.install();
    await openPageWithSong(page, 'tone-60s.wav');
    const menuItems = page.locator('.skip-menu .skip-menu-item');
    // [button, offered amounts, chosen, label, stored key and value, skip from → to]
    const cases = [
      ['#backVar', ['-10s', '-15s', '-20s', '-25s', '-30s'], '-20s', 'jumpBackSec', '20', 30, 10],
      ['#fwdVar', ['+10s', '+15s', '+20s', '+25s', '+30s'], '+15s', 'jumpFwdSec', '15', 30, 45],
      ['#backVar', ['-10s', '-15s', '-20s', '-25s', '-30s'], '-30s', 'jumpBackSec', '30', 12, 0],
    ];
    for (const [button, offered, chosen, key, stored, from, to] of cases) {
      await page.locator(button).click({ modifiers: ['Shift'] });
      await expect(menuItems).toHaveText(offered);
      const [menuBox, buttonBox] = [await page.locator('.skip-menu').boundingBox(), await page.locator(button).boundingBox()];
      expect(Math.abs(menuBox.x - buttonBox.x)).toBeLessThan(1);
      expect(Math.abs(menuBox.y - (buttonBox.y + buttonBox.height + 4))).toBeLessThan(1);
      await menuItems.filter({ hasText: chosen }).click();
      await expect(page.locator('.skip-menu')).toHaveCount(0);
      await expect(page.locator(button)).toHaveText(chosen);
      expect(await page.evaluate((name) => localStorage.getItem(name), key)).toBe(stored);
      await seek(page, from);
      await page.locator(button).click();
      expect(await playerTime(page)).toBeCloseTo(to, 3);
    }

    // A second Shift+click closes the menu; so does a click elsewhere.
    await page.locator('#fwdVar').click({ modifiers: ['Shift'] });
    await page.locator('#fwdVar').click({ modifiers: ['Shift'] });
    await expect(page.locator('.skip-menu')).toHaveCount(0);
    await page.locator('#backVar').click({ modifiers: ['Shift'] });
    await page.clock.runFor(100);
    await page.locator('#totalTimeLabel').click();
    await expect(page.locator('.skip-menu')).toHaveCount(0);

    await page.reload();
    await expect(page.locator('#backVar')).toHaveText('-30s');
    await expect(page.locator('#fwdVar')).toHaveText('+15s');
    // The tooltips keep their fixed texts whatever amount is chosen.
    await expect(page.locator('#backVar')).toHaveAttribute('title', 'Back 10s');
    await expect(page.locator('#fwdVar')).toHaveAttribute('title', 'Forward 10s');
  });
});

test.describe('scrubbing', () => {
  test('dragging the playhead moves and sounds the player without playing the show', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await fillEveryColumnAndRecord(page);
    const band = await page.locator('#waveBand').boundingBox();
    const y = band.y + 20;
    // Where the player is moved to, as it reports while seeking: it sounds on from there, so
    // its current time runs on by however long a busy machine takes to look.
    await page.evaluate(() => {
      const player = AudioMod.getAudioElement();
      window.seekedTo = [];
      player.addEventListener('seeking', () => window.seekedTo.push(player.currentTime));
    });
    const lastSeek = () => page.evaluate(() => window.seekedTo.at(-1) ?? NaN);
    await page.mouse.move(band.x + 140 + 1, y);
    await page.mouse.down();
    // [pointer x within the band, expected time]: x − 140 over 200 px per second, never
    // before the band's visible part.
    const moves = [[140 + 600, 3.0], [140 + 1100, 5.5], [140 + 200, 1.0], [-50, 0]];
    for (const [x, expected] of moves) {
      await page.mouse.move(band.x + x, y, { steps: 2 });
      await expect.poll(lastSeek).toBeCloseTo(expected, 1);
      const shown = await page.evaluate(() => ({
        sounding: !AudioMod.getAudioElement().paused,
        label: document.getElementById('timeLabel').textContent,
        x: Number(/translateX\(([\d.]+)px\)/.exec(document.getElementById('phGrid').style.transform)[1]),
        playing: State.isPlaying,
      }));
      expect(shown.x).toBeCloseTo(140 + 200 * expected, -1);
      expect(shown).toMatchObject({ sounding: true, playing: false });
      expect(shown.label).toBe(`0:0${expected.toFixed(1)}`);
    }
    await page.mouse.up();
    expect(await page.evaluate(() => AudioMod.getAudioElement().paused)).toBe(true);
    expect(await page.evaluate(() => window.playedColumns)).toEqual([]);

    // While playback runs the playhead cannot be grabbed.
    await page.keyboard.press('Space');
    await expect.poll(() => page.evaluate(() => State.isPlaying)).toBe(true);
    const grab = await page.evaluate(() => getComputedStyle(document.getElementById('phWave')).pointerEvents);
    await page.keyboard.press('Space');
    expect(grab).toBe('none');
  });
});

test.describe('categories collapsed for playback', () => {
  // [how playback starts, playback view mode, categories collapsed while playing, categories
  // still collapsed after the pause]
  const cases = [
    ['Shift+Space', 'show-all', ['water', 'lights', 'functions'], ['functions']],
    ['Space', 'show-all', [], []],
    ['Space', 'just-water', ['lights', 'functions'], []],
    ['Space', 'just-lights', ['water', 'functions'], []],
    ['Space', 'collapse-all', ['water', 'lights', 'functions'], []],
  ];
  test('Shift+Space and the playback view modes collapse and reopen their categories', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    const collapsed = () => page.evaluate(async () => {
      const { categoryHeaders, isCategoryOpen } = await import('./editor/grid/grid-view.js');
      return ['water', 'lights', 'functions'].filter((category) => !isCategoryOpen(categoryHeaders[category]));
    });
    for (const [key, mode, whilePlaying, afterPause] of cases) {
      await page.evaluate(async (viewMode) => {
        const { categoryHeaders, toggleCategory } = await import('./editor/grid/grid-view.js');
        const { setPlaybackViewMode } = await import('./editor/playback/playback-view.js');
        for (const category of ['water', 'lights', 'functions']) toggleCategory(categoryHeaders[category], true);
        setPlaybackViewMode(viewMode);
        seekTo(1);
      }, mode);
      await page.keyboard.press(key);
      await expect.poll(() => page.evaluate(() => State.isPlaying)).toBe(true);
      expect(await collapsed(), `${key} in ${mode}`).toEqual(whilePlaying);
      await page.keyboard.press('Space');
      expect(await page.evaluate(() => State.isPlaying)).toBe(false);
      expect(await collapsed(), `after the pause, ${key} in ${mode}`).toEqual(afterPause);
    }
  });
});

test.describe('Light Helper', () => {
  test('on sends the four ring commands for column −1 and marks every render; off renders the column again', async ({ page }) => {
    await openPageWithSong(page, 'tone-12.34s.wav');
    await page.evaluate(() => {
      window.renders = [];
      window.addEventListener('message', (event) => {
        if (event.data?.type === 'ctl_commands') window.renders.push(event.data.data);
      });
    });
    await seek(page, 2.35);
    const trigger = page.locator('#lightHelperBtn');
    const toggle = () => page.evaluate(() => { window.renders = []; document.getElementById('lightHelperBtn').click(); });
    const isActive = () => page.evaluate(() => State.lightHelperActive);
    const renders = () => page.evaluate(() => window.renders);
    const rendered = async () => (await renders()).map(({ column, duringWavePreview }) => [column, duringWavePreview]);
    await expect(trigger).toHaveText('💡 Light Helper');

    await toggle();
    await expect(trigger).toHaveText('💡 Light Helper ✓');
    expect(await isActive()).toBe(true);
    await expect.poll(renders).toEqual([{
      column: -1, time: 0, commands: ['001-021', '001-037', '005-021', '005-037'], duringWavePreview: true, lightHelper: true,
    }]);
    await page.evaluate(() => { window.renders = []; seekTo(4.0); });
    await expect.poll(rendered).toEqual([[40, true]]);

    await toggle();
    await expect(trigger).toHaveText('💡 Light Helper');
    expect(await isActive()).toBe(false);
    await expect.poll(rendered).toEqual([[40, false]]);
  });
});

// A WAV song of `seconds` of tone built in the page, padded with a chunk of `padBytes` so its
// file size can be placed either side of the decoding limit; chosen in the page's file chooser.
async function chooseBuiltWav(page, name, seconds, padBytes) {
  await page.addScriptTag({ content: `window.writeWavHeader = ${writeWavHeader}` });
  await page.evaluate(async ({ fileName, length, pad }) => {
    const rate = 8000;
    const samples = Math.round(rate * length);
    const header = new DataView(new ArrayBuffer(44 + samples * 2 + 8));
    const text = (at, value) => [...value].forEach((char, i) => header.setUint8(at + i, char.charCodeAt(0)));
    window.writeWavHeader(header, { rate, channels: 1, frames: samples, extraBytes: 8 + pad });
    for (let i = 0; i < samples; i += 1) header.setInt16(44 + i * 2, Math.round(8000 * Math.sin((2 * Math.PI * 440 * i) / rate)), true);
    text(44 + samples * 2, 'junk');
    header.setUint32(48 + samples * 2, pad, true);
    const file = new File([header.buffer, new Uint8Array(pad)], fileName, { type: 'audio/wav' });
    const chosen = new DataTransfer();
    chosen.items.add(file);
    const input = document.getElementById('fileInput');
    input.files = chosen.files;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }, { fileName: name, length: seconds, pad: padBytes });
  await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 20000 });
  const text = await page.locator('#messageModalContent').textContent();
  await page.locator('#messageModalButtons button').first().click();
  return text;
}

test.describe('songs too large to decode', () => {
  const LIMIT = 52428800;
  // Colours of the waveform band: the min/max waveform is drawn in its exact colour; the
  // placeholder's dashed line and text are smoothed, so they show as any colour but the band's
  // background.
  const bandColours = (page) => page.evaluate(() => {
    const canvas = document.getElementById('wave');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const colours = new Set();
    for (let at = 0; at < data.length; at += 4) colours.add((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]);
    return { waveDrawn: colours.has(0x66c2ff), anythingDrawn: [...colours].some((colour) => colour !== 0x0b1223) };
  });

  test('a WAV of any size is read in chunks and drawn; a song over 50 MB of another format plays without a waveform', async ({ page }) => {
    test.setTimeout(60000);
    await openPageWithSong(page, 'tone-3s.ogg');
    const wavBytes = (seconds) => 44 + 8000 * seconds * 2 + 8;
    for (const [name, size] of [['at-limit.wav', LIMIT], ['over-limit.wav', LIMIT + 1]]) {
      expect(await chooseBuiltWav(page, name, 4, size - wavBytes(4))).toBe(`Audio file loaded: ${name}`);
      const loaded = await page.evaluate(() => ({ size: AudioMod.getCurrentFile().size, duration: State.durationSec, columns: State.gridEls[0].length }));
      expect(loaded.size).toBe(size);
      expect(loaded.duration).toBeCloseTo(4, 1);
      expect(loaded.columns).toBe(Math.ceil(loaded.duration * 10));
      await expect.poll(() => bandColours(page), name).toEqual({ waveDrawn: true, anythingDrawn: true });
    }
    // A FLAC song padded past the limit: the page reads FLAC only by decoding it whole.
    const flac = [...readFileSync(audioFixture('tone-3s.flac'))];
    await page.evaluate(({ bytes, size }) => {
      const file = new File([Uint8Array.from(bytes), new Uint8Array(size - bytes.length)], 'over-limit.flac', { type: 'audio/flac' });
      const chosen = new DataTransfer();
      chosen.items.add(file);
      const input = document.getElementById('fileInput');
      input.files = chosen.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
    }, { bytes: flac, size: LIMIT + 1 });
    await page.locator('#messageModal').waitFor({ state: 'visible', timeout: 20000 });
    expect(await page.locator('#messageModalContent').textContent()).toBe('Audio file loaded: over-limit.flac');
    await page.locator('#messageModalButtons button').first().click();
    await expect.poll(() => bandColours(page)).toEqual({ waveDrawn: false, anythingDrawn: true });
    expect(await page.evaluate(() => AudioMod.getSongSamples())).toBe(null);
    // Without the song's samples the player still plays and seeks.
    await fillEveryColumnAndRecord(page);
    await seek(page, 1.0);
    expect(await playerTime(page)).toBeCloseTo(1.0, 3);
    await page.keyboard.press('Space');
    await expect.poll(() => page.evaluate(() => window.playedColumns.length)).toBeGreaterThan(3);
    await page.keyboard.press('Space');
    const played = await page.evaluate(() => window.playedColumns);
    expect(played.slice(0, 4)).toEqual([10, 11, 12, 13]);
  });
});

test.describe('left-only routing', () => {
  test('files named "FW-…" in any case send only their left channel, as mono; the next other file plays straight', async ({ page }) => {
    // Records the audio graph the page builds.
    await page.addInitScript(() => {
      window.graph = [];
      const label = (node) => node?.constructor?.name ?? String(node);
      const wrap = (proto, name, record) => {
        const original = proto[name];
        proto[name] = function wrapped(...args) {
          const result = original.apply(this, args);
          window.graph.push(record(this, args, result));
          return result;
        };
      };
      wrap(AudioContext.prototype, 'createMediaElementSource', (ctx, [element]) => ({ op: 'source', element }));
      wrap(AudioNode.prototype, 'connect', (from, [to, output]) => ({
        op: 'connect',
        from: label(from),
        to: label(to),
        output: output ?? 0,
        ...(to instanceof GainNode ? { channels: to.channelCount, mode: to.channelCountMode } : {}),
      }));
    });
    await openPageWithSong(page, 'tone-3s.ogg');
    const wav = readFileSync(audioFixture('tone-12.34s.wav'));
    // [file name, routed left-only]
    const cases = [['FW-show.wav', true], ['other.wav', false], ['fw-show.wav', true], ['show-FW-.wav', false]];
    for (const [name, leftOnly] of cases) {
      await page.evaluate(() => { window.graph = []; });
      await page.setInputFiles('#fileInput', { name, mimeType: 'audio/wav', buffer: wav });
      await page.locator('#messageModal').waitFor({ state: 'visible' });
      await page.locator('#messageModalButtons button').first().click();
      const graph = await page.evaluate(() => window.graph.map((step) => (
        step.op === 'source' ? { op: 'source', current: step.element === AudioMod.getAudioElement() } : step)));
      const expected = leftOnly
        ? [
          { op: 'source', current: true },
          { op: 'connect', from: 'MediaElementAudioSourceNode', to: 'ChannelSplitterNode', output: 0 },
          { op: 'connect', from: 'ChannelSplitterNode', to: 'GainNode', output: 0, channels: 1, mode: 'explicit' },
          { op: 'connect', from: 'GainNode', to: 'GainNode', output: 0, channels: 2, mode: 'max' },
        ]
        : [];
      // The graph counts, not the order in which its nodes were connected.
      const sorted = (steps) => steps.map((step) => JSON.stringify(step)).sort();
      expect(sorted(graph), name).toEqual(sorted(expected));
    }
  });
});
