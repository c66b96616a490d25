// Sharing a saved show as "<song> (Share).zip" and submitting it to a stand-in song collection
// service on loopback: the package's exact entries (unzipped here), the messages, the e-mail
// address, the replies of the service, and the song data an embedding page may ask for.
import { test, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { unzipSync, zipSync } from 'fflate';
import { seen, resetSeen, installPageServices } from './page-services.mjs';
import { provideService } from '../../page/core/services.js';
import { fakeShell } from './fake-shell.mjs';
import { fakeStorage } from './fake-storage.mjs';
import { newShow, setLevel } from './ctl-fixture.mjs';
import { State } from '../../page/document/grid-model.js';
import { setCurrentAudioFile } from '../../page/document/current-song.js';
import { base64Of, bytesOfBase64 } from '../../page/core/base64.js';
import {
  shareWithOthers, submitSongToDatabase, answerSongDataRequest,
} from '../../page/app/song-sharing.js';

const FOLDER = '/music';
const AUDIO = new Uint8Array([73, 68, 51, 4, 0, 0, 1, 2, 3]);
const SAVED_SHOW = '{"version":2,"audioFile":"My.Song.mp3","cells":{}}';
const text = (bytes) => new TextDecoder().decode(bytes);
const loadZip = async () => zipSync;

let shell;
let prompts;

// The shell's files: text files as text, others as bytes (read and written as base64).
function shellWithFolder(files) {
  shell = fakeShell();
  for (const [name, content] of Object.entries(files)) shell.files.set(`${FOLDER}/${name}`, content);
  const textOnly = shell.invoke;
  shell.invoke = async (command, args) => {
    shell.calls.push(command);
    switch (command) {
      case 'fs.readFile': {
        const content = shell.files.get(args.path);
        if (content === undefined) throw `Failed to read file: ${args.path}: no such file`;
        return base64Of(typeof content === 'string' ? new TextEncoder().encode(content) : content);
      }
      case 'fs.readDir':
        return [...shell.files.keys()].filter((path) => path.startsWith(`${FOLDER}/`))
          .map((path) => ({ name: path.slice(FOLDER.length + 1), isFile: true, isDirectory: false }));
      case 'fs.writeFile':
        shell.files.set(args.path, bytesOfBase64(args.data));
        return null;
      default:
        shell.calls.pop();
        return textOnly(command, args);
    }
  };
  globalThis.tq5Shell = shell;
}

beforeEach(() => {
  newShow(20);
  resetSeen();
  installPageServices();
  prompts = [];
  provideService('dialog', {
    alert: (message) => seen.alerts.push(message),
    confirm: async (message) => {
      seen.alerts.push(message);
      return seen.confirmAnswers.shift() ?? true;
    },
    prompt: async (title, message) => {
      prompts.push([title, message]);
      return prompts.answer ?? null;
    },
  });
  globalThis.localStorage = fakeStorage();
  State.hasUnsavedChanges = false;
  setCurrentAudioFile(`${FOLDER}/My.Song.mp3`);
  shellWithFolder({ 'My.Song.mp3': AUDIO, 'My.Song.fountain': SAVED_SHOW, 'waves.CSV': '0,1\n700,701\n1,0\n', 'notes.txt': 'x' });
});

afterEach(() => {
  delete globalThis.tq5Shell;
  delete globalThis.localStorage;
  setCurrentAudioFile(null);
});

test('the share package holds the song, the re-indented show and the CSV files, written through a temporary file', async () => {
  assert.equal(await shareWithOthers({ loadZip }), true);
  const zipPath = `${FOLDER}/My.Song (Share).zip`;
  const entries = unzipSync(shell.files.get(zipPath));
  assert.deepEqual(Object.keys(entries).sort(), ['My.Song.fountain', 'My.Song.mp3', 'waves.CSV']);
  assert.deepEqual(entries['My.Song.mp3'], AUDIO);
  assert.equal(text(entries['My.Song.fountain']), JSON.stringify(JSON.parse(SAVED_SHOW), null, 2));
  assert.equal(text(entries['waves.CSV']), '0,1\n700,701\n1,0\n');
  assert.deepEqual(seen.alerts, ['Share package created successfully!\n\nFile: My.Song (Share).zip\nLocation: /music\n'
    + 'Contents: My.Song.mp3 + My.Song.fountain + 1 CSV file']);
  // Written beside the package first, then renamed over it: no temporary file is left.
  assert.deepEqual(shell.calls.slice(-2), ['fs.writeFile', 'fs.rename']);
  assert.deepEqual([...shell.files.keys()].filter((path) => path.endsWith('.saving')), []);
});

test('sharing refuses what it cannot package, with the message for each case', async () => {
  const cases = [
    { name: 'no song', arrange: () => setCurrentAudioFile(null), message: 'No song is currently loaded. Please load a song first.' },
    { name: 'never saved', arrange: () => shell.files.delete(`${FOLDER}/My.Song.fountain`),
      message: 'No fountain file found for "My.Song". Please save your work first.' },
    { name: 'broken show', arrange: () => shell.files.set(`${FOLDER}/My.Song.fountain`, '{"version":'),
      message: 'Unable to read fountain file for "My.Song". Please save your work first.' },
    { name: 'no ZIP library', zip: async () => null,
      message: 'The ZIP library is not loaded, so no package can be made. Please refresh the page and try again.' },
  ];
  for (const entry of cases) {
    resetSeen();
    shellWithFolder({ 'My.Song.mp3': AUDIO, 'My.Song.fountain': SAVED_SHOW });
    setCurrentAudioFile(`${FOLDER}/My.Song.mp3`);
    entry.arrange?.();
    assert.equal(await shareWithOthers({ loadZip: entry.zip ?? loadZip }), false, entry.name);
    assert.deepEqual(seen.alerts, [entry.message], entry.name);
    assert.equal(shell.files.has(`${FOLDER}/My.Song (Share).zip`), false, entry.name);
  }
});

test('with unsaved changes the show is saved first, or nothing is shared', async () => {
  setLevel('Curtain', 5, 3);
  State.hasUnsavedChanges = true;
  seen.confirmAnswers.push(false);
  assert.equal(await shareWithOthers({ loadZip }), false);
  assert.equal(shell.files.get(`${FOLDER}/My.Song.fountain`), SAVED_SHOW);
  assert.equal(shell.files.has(`${FOLDER}/My.Song (Share).zip`), false);

  seen.confirmAnswers.push(true);
  assert.equal(await shareWithOthers({ loadZip }), true);
  assert.equal(State.hasUnsavedChanges, false);
  const packaged = text(unzipSync(shell.files.get(`${FOLDER}/My.Song (Share).zip`))['My.Song.fountain']);
  assert.equal(packaged, shell.files.get(`${FOLDER}/My.Song.fountain`));
  assert.notEqual(packaged, JSON.stringify(JSON.parse(SAVED_SHOW), null, 2));
});

// A stand-in song collection service answering `reply` (text) and recording the requests.
async function standInService(reply) {
  const requests = [];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      requests.push({ url: req.url, method: req.method, headers: req.headers, body });
      res.writeHead(200, { 'Content-Type': 'application/json' }).end(reply);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  globalThis.localStorage.setItem('songService.address', `http://127.0.0.1:${server.address().port}`);
  return { requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

test('a submission sends the package to the service and reports each kind of reply', async () => {
  globalThis.localStorage.setItem('userEmail', 'not an address');
  globalThis.localStorage.setItem('email', 'choreo@example.org');
  const cases = [
    { reply: '{"success":true,"action":"updated","id":42}', ok: true,
      message: /^✅ Song updated successfully!\n\nTitle: My\.Song\nArtist: choreo@example\.org\n\nZip package includes:\n  • My\.Song\.mp3 \(0KB\)\n  • My\.Song\.fountain \(0KB\)\n  • My\.Song\.ctl \(\d+KB\)\n\nZip size: \d+KB\nDatabase ID: 42$/ },
    { reply: '<html>Internal error</html>', ok: false,
      message: /^❌ Error submitting song: Server returned invalid JSON: <html>Internal error<\/html>\n\nPlease check the console for details\.$/ },
    { reply: '{"success":false,"error":"Song already exists"}', ok: false, message: /^❌ Submission failed: Song already exists$/ },
    { reply: '{"success":false}', ok: false, message: /^❌ Submission failed: Unknown error$/ },
  ];
  for (const entry of cases) {
    resetSeen();
    const service = await standInService(entry.reply);
    try {
      assert.equal(await submitSongToDatabase({ loadZip }), entry.ok, entry.reply);
    } finally {
      await service.close();
    }
    assert.deepEqual(seen.alerts.slice(0, 1), ['This will upload "My.Song" with its fountain file and CTL to the database. Continue?']);
    assert.match(seen.alerts[1], entry.message);
    const [request] = service.requests;
    assert.equal(request.url, '/api/submit-song.php');
    assert.equal(request.headers['content-type'], 'application/json');
    assert.equal(request.headers.accept, 'application/json');
    const body = JSON.parse(request.body);
    assert.deepEqual(Object.keys(body), ['song_name', 'artist_email', 'zip_file_data']);
    assert.equal(body.artist_email, 'choreo@example.org');
    const entries = unzipSync(bytesOfBase64(body.zip_file_data));
    assert.deepEqual(Object.keys(entries).sort(), ['My.Song.ctl', 'My.Song.fountain', 'My.Song.mp3']);
    assert.match(text(entries['My.Song.ctl']), /^Created by ZARN Vellicor v/);
  }
  assert.deepEqual(prompts, []);
});

test('without a stored address the user is asked once and the answer is kept; a refusal sends nothing', async () => {
  globalThis.localStorage.setItem('userEmail', 'undefined');
  globalThis.localStorage.setItem('choreographer_email', 'a@b');
  const service = await standInService('{"success":true}');
  try {
    assert.equal(await submitSongToDatabase({ loadZip }), false);
    assert.deepEqual(prompts, [['Email Required', 'Please enter your email address:\n(This will be saved for future submissions)']]);
    assert.equal(seen.alerts.at(-1), 'Email is required to submit a song.');
    assert.equal(globalThis.localStorage.getItem('userEmail'), null);
    assert.equal(globalThis.localStorage.getItem('choreographer_email'), null);
    prompts.answer = 'me@fountain.example';
    assert.equal(await submitSongToDatabase({ loadZip }), true);
    assert.equal(globalThis.localStorage.getItem('userEmail'), 'me@fountain.example');
    assert.equal(service.requests.length, 1);
  } finally {
    await service.close();
  }
});

// A framed page whose embedding page is at `parentOrigin`; `allowed` is the allow-list.
function framedPage(parentOrigin, allowed) {
  const posted = [];
  globalThis.localStorage.setItem('embeddingAllowedOrigins', JSON.stringify(allowed));
  const win = {
    location: { origin: 'tq5://app', ancestorOrigins: [parentOrigin] },
    parent: { postMessage: (record, targetOrigin) => posted.push({ record, targetOrigin }) },
    localStorage: globalThis.localStorage,
  };
  return { win, posted };
}

test('the song data for submission goes only to an allowed embedding page, addressed to its origin', async () => {
  globalThis.localStorage.setItem('fountain_My.Song', SAVED_SHOW);
  const trusted = framedPage('https://studio.example', ['https://studio.example']);
  await answerSongDataRequest(trusted.win);
  assert.equal(trusted.posted.length, 1);
  const [{ record, targetOrigin }] = trusted.posted;
  assert.equal(targetOrigin, 'https://studio.example');
  assert.equal(record.type, 'SONG_DATA_FOR_SUBMIT');
  assert.equal(record.data.songName, 'My.Song');
  assert.equal(record.data.fountainData, SAVED_SHOW);
  assert.equal(record.data.audioData, null);
  assert.match(record.data.ctlData, /^Created by ZARN Vellicor v/);

  const stranger = framedPage('https://elsewhere.example', ['https://studio.example']);
  await answerSongDataRequest(stranger.win);
  assert.deepEqual(stranger.posted, []);

  globalThis.localStorage.removeItem('fountain_My.Song');
  await answerSongDataRequest(trusted.win);
  assert.deepEqual(trusted.posted[1].record,
    { type: 'SONG_DATA_FOR_SUBMIT', data: null, error: 'No fountain file found in storage. Please save your work first.' });
});
