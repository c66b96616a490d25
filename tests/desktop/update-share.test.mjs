// The update check of the built application against a stand-in update endpoint on loopback
// (each answer and its dialog, the download address handed to a stand-in browser), and a real
// song shared as "<song> (Share).zip" with the ZIP library compiled into the executable.
import assert from 'node:assert/strict';
import { copyFile, mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync } from 'fflate';
import { DesktopSession, readUntil } from './desktop-session.mjs';
import { installStandInBrowser } from './stand-in-browser.mjs';

const SONG = '/usr/share/games/asc/music/machine_wars.mp3';
const DOWNLOAD = 'https://downloads.example.com/tq5-desktop-0.81.0.msi';

let session;
let scratch;
let browser;

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-update-share-'));
  browser = await installStandInBrowser(scratch);
  session = await DesktopSession.launch({ env: browser.env });
  await session.waitForLoad();
  await session.waitFor('typeof window.UpdateChecker === "object" && typeof window.shareWithOthers === "function"');
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

// The dialog on screen as { title, text }, or null.
const shownDialog = () => session.evaluate(`(() => {
  const modal = document.getElementById('messageModal');
  return modal.hidden ? null : {
    title: document.getElementById('messageModalTitle').textContent,
    text: document.querySelector('#messageModalContent .message-text').textContent,
  };
})()`);

const waitForDialog = (timeoutMs = 20000) => readUntil(shownDialog, Boolean, timeoutMs);

const press = (label) => session.evaluate(`[...document.querySelectorAll('#messageModalButtons button')]
  .find((button) => button.textContent === ${JSON.stringify(label)}).click()`);

test('the quiet check after start asks the endpoint and, with no later release, shows nothing', async () => {
  const asked = await readUntil(() => session.updates.requests.length, (count) => count > 0, 60000);
  assert.equal(asked, 1);
  assert.equal(await readUntil(() => session.evaluate('UpdateChecker.checking'), (checking) => checking === false), false);
  assert.equal(await shownDialog(), null);
});

test('each answer of the update endpoint leads to its dialog, and Download opens the release address', async () => {
  const cases = [
    { name: 'newer', status: 200, body: { version: '0.81.0', platforms: { 'windows-x86_64': { url: DOWNLOAD } } },
      dialogs: [['Update Available', 'Version 0.81.0 is available!\n\nCurrent version: 0.80.0\n\nWould you like to download it now?', 'Download']] },
    { name: 'same', status: 200, body: { version: '0.80.0', platforms: {} },
      dialogs: [['No Updates', "You're running the latest version (0.80.0).", 'OK']] },
    { name: 'older with a larger number text', status: 200, body: { version: '0.9.0', platforms: {} },
      dialogs: [['No Updates', "You're running the latest version (0.80.0).", 'OK']] },
    { name: 'newer without this platform', status: 200,
      body: { version: '0.100.0', platforms: { 'darwin-aarch64': { url: 'https://downloads.example.com/a.dmg' } } },
      dialogs: [['Update Available', /^Version 0\.100\.0 is available!/, 'Download'],
        ['Download Error', /^Download URL not found in update manifest\.\n\nPlease visit https:\/\/\S+ to download manually\.$/, 'OK']] },
    { name: 'server error', status: 500, body: 'broken',
      dialogs: [['Update Check Failed', 'Unable to check for updates:\n\nFailed to check for updates: the update server '
        + 'answered HTTP 500\n\nPlease check your internet connection.', 'OK']] },
  ];
  for (const entry of cases) {
    session.updates.answerWith(entry.status, entry.body);
    await session.evaluate('void UpdateChecker.checkForUpdates(true)');
    for (const [title, text, button] of entry.dialogs) {
      const dialog = await waitForDialog();
      assert.equal(dialog?.title, title, entry.name);
      if (typeof text === 'string') assert.equal(dialog.text, text, entry.name);
      else assert.match(dialog.text, text, entry.name);
      await press(button);
    }
    await readUntil(() => session.evaluate('UpdateChecker.checking'), (checking) => checking === false);
    assert.equal(await shownDialog(), null, entry.name);
    assert.equal(await session.evaluate('document.getElementById("statusValue").textContent'), 'Editing', entry.name);
  }
  assert.deepEqual(await readUntil(browser.opened, (list) => list.length > 0), [DOWNLOAD]);
});

test('a real song is shared as a ZIP of the song, its re-indented show and the folder\'s CSV files', async () => {
  const folder = join(scratch, 'My Songs');
  await mkdir(folder);
  const song = join(folder, 'War.s.mp3');
  await copyFile(SONG, song);
  await writeFile(join(folder, 'waves.CSV'), '0,1\n700,701\n1,0\n');
  await writeFile(join(folder, 'notes.txt'), 'not shared');
  await session.evaluate(`setCurrentAudioFile(${JSON.stringify(song)})`);
  assert.equal(await session.evaluate('saveFountainFile()'), true);
  await session.evaluate('void shareWithOthers()');
  // The song's bytes cross the bridge twice; a busy machine takes its time.
  const dialog = await waitForDialog(120000);
  assert.deepEqual(dialog, {
    title: 'Message',
    text: `Share package created successfully!\n\nFile: War.s (Share).zip\nLocation: ${folder}\n`
      + 'Contents: War.s.mp3 + War.s.fountain + 1 CSV file',
  });
  await press('OK');
  const entries = unzipSync(await readFile(join(folder, 'War.s (Share).zip')));
  assert.deepEqual(Object.keys(entries).sort(), ['War.s.fountain', 'War.s.mp3', 'waves.CSV']);
  assert.deepEqual(Buffer.from(entries['War.s.mp3']), await readFile(SONG));
  const show = await readFile(join(folder, 'War.s.fountain'), 'utf8');
  assert.equal(Buffer.from(entries['War.s.fountain']).toString('utf8'), JSON.stringify(JSON.parse(show), null, 2));
  assert.deepEqual((await readdir(folder)).sort(),
    ['War.s (Share).zip', 'War.s.fountain', 'War.s.mp3', 'notes.txt', 'waves.CSV']);
});
