// The built shell on a virtual display: embedded page, bridge, permissions, file access,
// opener rules and the application's origin.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DesktopSession, readUntil, listTargets } from './desktop-session.mjs';
import { installStandInBrowser } from './stand-in-browser.mjs';

let session;
let scratch;
let browser;

const waitForOpened = (count) => readUntil(browser.opened, (opened) => opened.length >= count);

// The shell reports each navigation it refuses on its output.
async function waitForRefusal(url) {
  const line = `Navigation refused: ${url}`;
  assert.ok((await readUntil(() => session.output, (output) => output.includes(line))).includes(line), line);
}

before(async () => {
  scratch = await mkdtemp(join(tmpdir(), 'tq5-desktop-files-'));
  browser = await installStandInBrowser(scratch);
  session = await DesktopSession.launch({ env: browser.env });
  await session.waitForLoad();
});

after(async () => {
  await session?.close();
  await rm(scratch, { recursive: true, force: true });
});

describe('embedded page and main window', () => {
  test('the page loads from the embedded scheme with its title and the shell object', async () => {
    const page = await session.evaluate(`({
      title: document.title,
      href: location.href,
      version: document.querySelector('meta[name="version"]').content,
      shell: typeof window.tq5Shell,
      channelGlobal: typeof window.QWebChannel,
    })`);
    assert.deepEqual(page, {
      title: 'ZARN TQ5 v3.3.0', href: 'tq5://app/index.html', version: '3.3.0', shell: 'object', channelGlobal: 'undefined',
    });
    const files = await session.evaluate(`(async () => {
      const module = await fetch('app/main.js');
      const missing = await fetch('app/no-such-file.js').then(() => 'resolved', (error) => error.name);
      const escape = await fetch('%2e%2e/CMakeLists.txt').then(() => 'resolved', (error) => error.name);
      return { type: module.headers.get('content-type'), text: await module.text(), missing, escape };
    })()`);
    assert.equal(files.type, 'text/javascript');
    assert.equal(files.text, await readFile('page/app/main.js', 'utf8'));
    assert.equal(files.missing, 'TypeError');
    assert.equal(files.escape, 'TypeError');
  });

  test('application and window facilities answer from the fixed configuration', async () => {
    const answers = await session.evaluate(`Promise.all([
      tq5Shell.invoke('app.getVersion'), tq5Shell.invoke('app.getName'), tq5Shell.invoke('app.getIdentifier'),
      tq5Shell.invoke('window.title'), tq5Shell.invoke('window.innerSize'), tq5Shell.invoke('window.isMaximized'),
    ])`);
    assert.deepEqual(answers, ['0.80.0', 'TQ5-Desktop', 'com.zarn.tq5desktop', 'TQ5-Desktop',
      { width: 1600, height: 1080 }, false]);
    // The window system applies a new size a little later.
    const innerSize = () => session.evaluate(`tq5Shell.invoke('window.innerSize')`);
    const resizedTo = async (width, height) => {
      await session.evaluate(`tq5Shell.invoke('window.setSize', { width: ${width}, height: ${height} })`);
      return readUntil(innerSize, (size) => size.width === width && size.height === height);
    };
    assert.deepEqual(await resizedTo(1200, 800), { width: 1200, height: 800 });
    assert.deepEqual(await resizedTo(1600, 1080), { width: 1600, height: 1080 });
  });
});

describe('developer tools', () => {
  test('toggling shows the tools beside the page in the same window, and hides them again', async () => {
    const pageWidth = async () => (await session.evaluate(`tq5Shell.invoke('webview.size')`)).width;
    const fullWidth = await pageWidth();
    await session.evaluate(`tq5Shell.invoke('webview.toggleDevtools')`);
    // The tools open and take their place beside the page a little later.
    const shown = await readUntil(
      async () => ({ targets: await listTargets(session.port), width: await pageWidth() }),
      ({ targets, width }) => targets.some((target) => target.url.startsWith('devtools://')) && width < fullWidth,
    );
    assert.ok(shown.targets.some((target) => target.url.startsWith('devtools://')), JSON.stringify(shown.targets.map((t) => t.url)));
    assert.ok(shown.width < fullWidth, `${shown.width} < ${fullWidth}`);
    await session.evaluate(`tq5Shell.invoke('webview.toggleDevtools')`);
    assert.equal(await readUntil(pageWidth, (width) => width === fullWidth), fullWidth);
    assert.deepEqual(await session.evaluate(`tq5Shell.invoke('webview.getAll')`), [{ label: 'main', windowLabel: 'main' }]);
  });
});

describe('native commands and events', () => {
  test('send_ctl_commands delivers a ctl-commands event with the exact payload to a listener', async () => {
    // The listeners keep what they hear on the page; the test polls for it from outside.
    const result = await session.evaluate(`(async () => {
      window.heardPayloads = [];
      window.unlistenFirst = await tq5Shell.listen('ctl-commands', (payload) => heardPayloads.push(payload));
      const answer = await tq5Shell.invoke('send_ctl_commands',
        { column: 42, commands: ['001-019', '017-FF0000'], timestamp: 1747000000123 });
      await tq5Shell.invoke('send_ctl_commands', { column: 43, commands: [], timestamp: 1747000000223 });
      return answer;
    })()`);
    await session.waitFor('heardPayloads.length >= 2', 10000);
    // A second listener hears the next event; once it has, the first one would have too.
    await session.evaluate(`(async () => {
      await unlistenFirst();
      window.heardLater = [];
      window.unlistenLater = await tq5Shell.listen('ctl-commands', (payload) => heardLater.push(payload.column));
      await tq5Shell.invoke('send_ctl_commands', { column: 44, commands: [], timestamp: 1 });
      return true;
    })()`);
    await session.waitFor('heardLater.length >= 1', 10000);
    const heard = { result, ...await session.evaluate(`(async () => {
      await unlistenLater();
      return { payloads: heardPayloads, keys: Object.keys(heardPayloads[0] ?? {}), later: heardLater };
    })()`) };
    assert.deepEqual(heard, {
      result: null,
      payloads: [
        { column: 42, commands: ['001-019', '017-FF0000'], timestamp: 1747000000123 },
        { column: 43, commands: [], timestamp: 1747000000223 },
      ],
      keys: ['column', 'commands', 'timestamp'],
      later: [44],
    });
  });

  test('bare-timestamp events carry the number itself; bad arguments are rejected with the reason', async () => {
    await session.evaluate(`(async () => {
      window.heardEnd = undefined;
      window.unlistenEnd = await tq5Shell.listen('audio-ended', (payload) => { heardEnd = payload; });
      await tq5Shell.invoke('send_audio_ended', { timestamp: 1747000000999 });
      return true;
    })()`);
    await session.waitFor('heardEnd !== undefined', 10000);
    const outcome = await session.evaluate(`(async () => {
      await unlistenEnd();
      const heard = heardEnd;
      const rejection = (call) => call.then(() => 'resolved', (error) => error);
      return {
        heard,
        negative: await rejection(tq5Shell.invoke('send_ctl_commands', { column: -1, commands: [], timestamp: 1 })),
        missing: await rejection(tq5Shell.invoke('send_ctl_commands', { column: 1, commands: [] })),
        unknown: await rejection(tq5Shell.invoke('send_everything', {})),
      };
    })()`);
    assert.deepEqual(outcome, {
      heard: 1747000000999,
      negative: 'Invalid argument `column` for command send_ctl_commands: expected an unsigned 32-bit integer',
      missing: 'Missing argument `timestamp` for command send_ctl_commands',
      unknown: 'Unknown command: send_everything',
    });
  });

  test('arguments nested too deeply are refused before anything runs, and the shell keeps running', async () => {
    const answers = await session.evaluate(`(async () => {
      // An argument record nested \`depth\` levels deep, the record itself included.
      const nested = (depth) => {
        let extra = 0;
        for (let level = 1; level < depth; level += 1) extra = [extra];
        return { message: 'deep', timestamp: 1, extra };
      };
      const outcome = (call) => call.then(() => 'resolved', (error) => error);
      // JSON.stringify gives up long before 60,000 levels, so for the one call the page's own
      // stringify hands over that text.
      const stringify = JSON.stringify;
      JSON.stringify = () => {
        JSON.stringify = stringify;
        return '{"message":"deep","timestamp":1,"extra":' + '['.repeat(59999) + ']'.repeat(59999) + '}';
      };
      const deepest = outcome(tq5Shell.invoke('send_status_update', {}));
      return {
        atLimit: await outcome(tq5Shell.invoke('send_status_update', nested(256))),
        overLimit: await outcome(tq5Shell.invoke('send_status_update', nested(257))),
        deepest: await deepest,
        afterwards: await tq5Shell.invoke('app.getName'),
      };
    })()`);
    const refusal = 'Invalid arguments for command send_status_update: nested deeper than 256 levels';
    assert.deepEqual(answers, { atLimit: 'resolved', overLimit: refusal, deepest: refusal, afterwards: 'TQ5-Desktop' });
    assert.equal(session.hasExited, false);
  });
});

describe('permissions', () => {
  test('operations outside the permission table are refused', async () => {
    const refusals = await session.evaluate(`Promise.all(
      ['fs.copyFile', 'window.close', 'shell.execute', 'updater.download'].map((name) =>
        tq5Shell.invoke(name, { path: '/tmp/x' }).then(() => 'resolved', (error) => error)))`);
    assert.deepEqual(refusals, [
      'Permission denied: fs.copyFile is not allowed',
      'Permission denied: window.close is not allowed',
      'Permission denied: shell.execute is not allowed',
      'updater.download is refused: this application never downloads or installs updates itself',
    ]);
  });
});

describe('file access', () => {
  test('a file written through the shell reads back, lists, and is removed', async () => {
    const folder = join(scratch, 'shows');
    await mkdir(folder);
    const file = join(folder, 'Song ü.fountain');
    const bytesFile = join(scratch, 'bytes.bin');
    const roundTrip = await session.evaluate(`(async () => {
      const invoke = tq5Shell.invoke;
      const file = ${JSON.stringify(file)};
      await invoke('fs.writeTextFile', { path: file, contents: '{\\n  "version": 2\\n}\\n' });
      await invoke('fs.writeFile', { path: ${JSON.stringify(bytesFile)}, data: btoa('\\u0000\\u00ff') });
      const result = {
        text: await invoke('fs.readTextFile', { path: file }),
        lines: await invoke('fs.readTextFileLines', { path: file }),
        bytes: await invoke('fs.readFile', { path: ${JSON.stringify(bytesFile)} }),
        listing: (await invoke('fs.readDir', { path: ${JSON.stringify(folder)} })).map((entry) => entry.name),
      };
      await invoke('fs.remove', { path: file });
      result.afterRemove = await invoke('fs.exists', { path: file });
      result.missing = await invoke('fs.readTextFile', { path: file }).catch((error) => error);
      return result;
    })()`);
    assert.deepEqual(roundTrip, {
      text: '{\n  "version": 2\n}\n',
      lines: ['{', '  "version": 2', '}'],
      bytes: Buffer.from([0, 255]).toString('base64'),
      listing: ['Song ü.fountain'],
      afterRemove: false,
      missing: `Failed to read text file: ${file}: No such file or directory`,
    });
    assert.deepEqual([...await readFile(bytesFile)], [0, 255]);
  });

  test('a long text crosses as a download the shell takes by its ticket, and no other download is taken', async () => {
    const file = join(scratch, 'Long Show ü.fountain');
    const unwritable = join(scratch, 'no such folder', 'Long Show.fountain');
    const outcome = await session.evaluate(`(async () => {
      // A download the page starts on its own is refused before the transfer that follows it.
      const stray = document.createElement('a');
      stray.href = URL.createObjectURL(new Blob(['stray']));
      stray.download = 'stray.txt';
      stray.click();
      const text = '{\\n  "name": "Ünïcödé ♫",\\n  "cells": [1, 2, 3]\\n}\\n'.repeat(40000);
      const invoke = tq5Shell.invoke;
      await invoke('fs.writeTextFile', { path: ${JSON.stringify(file)}, contents: text });
      return {
        length: text.length,
        readBack: (await invoke('fs.readTextFile', { path: ${JSON.stringify(file)} })) === text,
        unwritable: await invoke('fs.writeTextFile', { path: ${JSON.stringify(unwritable)}, contents: text }).then(() => 'written', String),
        badTicket: await invoke('fs.prepareTextTransfer', { path: ${JSON.stringify(file)}, ticket: '../stray.txt' }).catch(String),
        unknownTicket: await invoke('fs.finishTextTransfer', { ticket: 'tq5-text-${'0'.repeat(32)}' }).catch(String),
      };
    })()`);
    assert.ok(outcome.length > 1 << 20, 'the text is long enough to travel as a download');
    assert.equal(outcome.readBack, true);
    assert.equal((await readFile(file, 'utf8')).length, outcome.length);
    assert.match(outcome.unwritable, new RegExp(`^Failed to write text file: ${unwritable.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: `));
    assert.equal(outcome.badTicket, 'Failed to write text file: the transfer ticket is malformed');
    assert.equal(outcome.unknownTicket, 'Failed to write text file: no transfer is prepared under this ticket');
    assert.deepEqual((await readdir(scratch)).filter((name) => name.endsWith('.part') || name.startsWith('stray')), []);
    assert.deepEqual(await readdir(join(session.home, 'Downloads')).catch(() => []), []);
  });
});

describe('opener rules and the application origin', () => {
  test('outside links open in the default browser; the page stays; other schemes are refused', async () => {
    const outcome = await session.evaluate(`(async () => {
      // Runs after the shell's own click handler: records whether the shell took the click,
      // then stops the web view's default action for the clicks the shell left alone.
      const taken = [];
      const record = (event) => {
        taken.push(event.defaultPrevented);
        event.preventDefault();
      };
      window.addEventListener('click', record);
      const click = (attributes, init = {}) => {
        const link = Object.assign(document.createElement('a'), attributes);
        document.body.append(link);
        link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init }));
        link.remove();
      };
      click({ href: 'https://example.com/blank', target: '_blank' });
      click({ href: 'https://example.com/ctrl' }, { ctrlKey: true });
      click({ href: 'http://example.com/shift' }, { shiftKey: true });
      click({ href: 'mailto:show@example.com', target: '_blank' });
      click({ href: 'https://example.com/meta', target: '_blank' }, { metaKey: true });
      click({ href: 'https://example.com/alt', target: '_blank' }, { altKey: true });
      click({ href: 'https://example.com/middle', target: '_blank' }, { button: 1 });
      click({ href: 'https://example.com/same-window' });
      click({ href: 'ftp://example.com/file', target: '_blank' });
      click({ href: 'app/splash.css', target: '_blank' });
      const cancelled = document.createElement('a');
      Object.assign(cancelled, { href: 'https://example.com/cancelled', target: '_blank' });
      cancelled.addEventListener('click', (event) => event.preventDefault());
      document.body.append(cancelled);
      cancelled.click();
      cancelled.remove();
      window.removeEventListener('click', record);

      // A plain link to an outside address leaves the page in place and opens outside.
      const plain = Object.assign(document.createElement('a'), { href: 'https://example.com/plain' });
      document.body.append(plain);
      plain.click();
      plain.remove();

      const refused = await tq5Shell.invoke('opener.openUrl', { url: 'file:///etc/passwd' }).catch((e) => e);
      await tq5Shell.invoke('opener.openUrl', { url: 'https://example.com/direct' });
      return { taken, refused };
    })()`);
    assert.deepEqual(outcome.taken, [true, true, true, true, false, false, false, false, false, false, true]);
    assert.equal(outcome.refused,
      'Failed to open URL: file:///etc/passwd is outside the allowed URL scope (mailto:*, tel:*, http://*, https://*)');
    const opened = await waitForOpened(6);
    assert.deepEqual(opened.sort(), [
      'http://example.com/shift', 'https://example.com/blank', 'https://example.com/ctrl', 'https://example.com/direct',
      'https://example.com/plain', 'mailto:show@example.com',
    ]);
    // The plain link was handed outside, and the page stayed.
    assert.equal(await session.evaluate('location.href'), 'tq5://app/index.html');
  });

  test('a page of another origin never loads in the web view, so it cannot reach the bridge', async () => {
    const requests = [];
    const server = createServer((request, response) => {
      requests.push(request.url);
      response.setHeader('content-type', 'text/html');
      response.end('<script>parent.postMessage(typeof qt, "*")</script>');
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const foreign = `http://127.0.0.1:${server.address().port}`;
    try {
      await session.evaluate(`(() => {
        window.foreignFrame = Object.assign(document.createElement('iframe'), { src: '${foreign}/frame' });
        window.blankFrame = document.createElement('iframe');
        document.body.append(foreignFrame, blankFrame);
      })()`);
      await waitForRefusal(`${foreign}/frame`);
      const frames = await session.evaluate(`(() => {
        const blank = { shell: typeof blankFrame.contentWindow.tq5Shell, transport: typeof blankFrame.contentWindow.qt };
        foreignFrame.remove();
        blankFrame.remove();
        delete window.foreignFrame;
        delete window.blankFrame;
        return blank;
      })()`);
      assert.deepEqual(frames, { shell: 'undefined', transport: 'undefined' });
      await session.cdp.send('Page.navigate', { url: `${foreign}/main` });
      await waitForRefusal(`${foreign}/main`);
      assert.equal(await session.evaluate('location.href'), 'tq5://app/index.html');
      assert.equal(await session.evaluate(`tq5Shell.invoke('app.getName')`), 'TQ5-Desktop');
      assert.deepEqual(requests, []);
    } finally {
      server.close();
    }
  });

  test('the window stays on its own pages: about:blank, a missing page and a form post are refused', async () => {
    // about:blank is refused before the navigation starts; a later listener sees it cancelled.
    const blankCancelled = await session.evaluate(`(() => {
      window.showBefore = State;
      let cancelled;
      const record = (event) => { cancelled = event.defaultPrevented; };
      navigation.addEventListener('navigate', record);
      location.href = 'about:blank';
      navigation.removeEventListener('navigate', record);
      return cancelled;
    })()`);
    assert.equal(blankCancelled, true);
    await session.evaluate(`location.href = 'tq5://app/nope.html'`);
    await waitForRefusal('tq5://app/nope.html');
    await session.evaluate(`(() => {
      const form = Object.assign(document.createElement('form'), { method: 'post', action: 'index.html' });
      document.body.append(form);
      form.submit();
      form.remove();
    })()`);
    await waitForRefusal('tq5://app/index.html');
    assert.deepEqual(await session.evaluate(`({ href: location.href, sameShow: window.showBefore === State })`),
      { href: 'tq5://app/index.html', sameShow: true });
    assert.equal(await session.evaluate(`tq5Shell.invoke('app.getName')`), 'TQ5-Desktop');
  });

  test('a document of another origin in the window cannot call the shell', async () => {
    // Only from outside the page: about:blank loads nothing, so it commits with an opaque origin.
    await session.cdp.send('Page.navigate', { url: 'about:blank' });
    await session.waitFor(`location.href === 'about:blank'`);
    const call = await session.evaluate(`(async () => ({
      origin: window.origin,
      answer: await tq5Shell.invoke('app.getName').catch((error) => error),
    }))()`);
    assert.deepEqual(call, { origin: 'null', answer: 'Permission denied: calls are accepted only from the application\'s own page' });
    await session.cdp.send('Page.navigate', { url: 'tq5://app/index.html' });
    await session.waitFor(`location.href === 'tq5://app/index.html' && typeof State === 'object'`);
    await session.waitForLoad();
  });
});

// Last, because the boxes it opens stay open until the session ends.
describe('native dialogs', () => {
  test('alert and confirm open native boxes and answer asynchronously', async () => {
    const answers = await session.evaluate(`(() => {
      const confirmed = confirm('Leave without saving?');
      const alerted = alert('Saved');
      return { confirm: confirmed instanceof Promise, alert: alerted instanceof Promise };
    })()`);
    assert.deepEqual(answers, { confirm: true, alert: true });
    const badKind = await session.evaluate(`tq5Shell.invoke('dialog.message', { message: 'x', kind: 'fatal' }).catch((e) => e)`);
    assert.equal(badKind, 'Failed to show dialog: unknown kind `fatal`');
  });
});
