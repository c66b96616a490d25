// Starts the built desktop executable and drives its page over the web view's DevTools
// protocol on loopback. Shared by the desktop tests and the desktop benchmarks.
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import WebSocket from 'ws';
import { startUpdateStandIn, UPDATE_ENDPOINT_SETTING } from './update-stand-in.mjs';

const APP_ORIGIN = 'tq5://app';
const START_TIMEOUT_MS = 30000;
const EXIT_TIMEOUT_MS = 10000;

export const executablePath = () => resolve(process.env.TQ5_EXECUTABLE ?? 'build/tq5-desktop');

const delay = (ms) => new Promise((done) => setTimeout(done, ms));
const POLL_INTERVAL_MS = 25;

// Reads until `accept` takes the value or `timeoutMs` has passed; answers the last value read,
// for the caller to assert on.
export async function readUntil(read, accept, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (!accept(value) && Date.now() < deadline) {
    await delay(POLL_INTERVAL_MS);
    value = await read();
  }
  return value;
}

export async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// A home folder of its own, so settings and web storage start empty and stay apart.
export async function makeHome() {
  const home = await mkdtemp(join(tmpdir(), 'tq5-desktop-'));
  for (const folder of ['.local/share', '.config', '.cache']) await mkdir(join(home, folder), { recursive: true });
  return home;
}

function environmentFor(home, port, extraEnv) {
  const env = {
    ...process.env,
    ...extraEnv,
    HOME: home,
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
  };
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) env.QTWEBENGINE_CHROMIUM_FLAGS = '--no-sandbox';
  return env;
}

// A DevTools protocol connection to one page target.
class CdpConnection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.eventHandlers = new Set();
    socket.on('message', (data) => this.receive(JSON.parse(data.toString())));
    socket.on('close', () => {
      for (const { reject } of this.pending.values()) reject(new Error('DevTools connection closed'));
      this.pending.clear();
    });
  }

  static async open(webSocketUrl) {
    const socket = new WebSocket(webSocketUrl, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    await new Promise((done, fail) => {
      socket.once('open', done);
      socket.once('error', fail);
    });
    return new CdpConnection(socket);
  }

  receive(message) {
    if (message.id === undefined) {
      for (const handler of this.eventHandlers) handler(message);
      return;
    }
    const call = this.pending.get(message.id);
    if (!call) return;
    this.pending.delete(message.id);
    if (message.error) call.reject(new Error(`${message.error.message} (${message.error.code})`));
    else call.resolve(message.result);
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((done, fail) => {
      this.pending.set(id, { resolve: done, reject: fail });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  onEvent(handler) {
    this.eventHandlers.add(handler);
    return () => this.eventHandlers.delete(handler);
  }

  close() {
    this.socket.close();
  }
}

export async function listTargets(port) {
  const response = await fetch(`http://127.0.0.1:${port}/json`);
  return response.json();
}

async function waitForTarget(port, accept, processExited) {
  const deadline = Date.now() + START_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (processExited()) throw new Error('the desktop executable exited before its page appeared');
    try {
      const target = (await listTargets(port)).find(accept);
      if (target) return target;
    } catch {
      // The debugging port is not listening yet.
    }
    await delay(50);
  }
  throw new Error('the desktop page did not appear on the debugging port');
}

export class DesktopSession {
  constructor(child, home, port, ownsHome) {
    this.child = child;
    this.home = home;
    this.port = port;
    this.ownsHome = ownsHome;
    this.output = '';
    this.exited = new Promise((done) => child.once('exit', (code, signal) => done({ code, signal })));
    this.hasExited = false;
    this.exited.then(() => { this.hasExited = true; });
    child.stdout.on('data', (chunk) => { this.output += chunk; });
    child.stderr.on('data', (chunk) => { this.output += chunk; });
  }

  // Starts the executable; `home` reuses a profile folder (e.g. to check persistence),
  // `env` adds environment variables (e.g. a PATH with a stand-in browser).
  static async launch({ home, env = {} } = {}) {
    const port = await freePort();
    const ownsHome = !home;
    const folder = home ?? await makeHome();
    const launchedAt = Date.now();
    const child = spawn(executablePath(), [], {
      env: environmentFor(folder, port, env),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const session = new DesktopSession(child, folder, port, ownsHome);
    session.launchedAt = launchedAt;
    try {
      const target = await waitForTarget(port, (t) => t.type === 'page' && t.url.startsWith(`${APP_ORIGIN}/`),
        () => session.hasExited);
      session.cdp = await CdpConnection.open(target.webSocketDebuggerUrl);
      await session.cdp.send('Runtime.enable');
      // The update check 5 s after start asks a stand-in on loopback, never the network.
      session.updates = await startUpdateStandIn();
      await session.waitFor(`location.origin === ${JSON.stringify(APP_ORIGIN)}
        && (localStorage.setItem(${JSON.stringify(UPDATE_ENDPOINT_SETTING)}, ${JSON.stringify(session.updates.endpoint)}), true)`);
    } catch (error) {
      await session.close();
      error.message += `\n--- executable output ---\n${session.output}`;
      throw error;
    }
    return session;
  }

  // Evaluates an expression in the page (awaiting a returned Promise) and answers its value.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.cdp.send('Runtime.evaluate', {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      const thrown = exceptionDetails.exception;
      const detail = thrown?.value ?? thrown?.description ?? exceptionDetails.text;
      throw new Error(typeof detail === 'string' ? detail : JSON.stringify(detail));
    }
    return result.value;
  }

  // A mouse click at the middle of the element with this id, as the user gives it.
  async clickElement(id) {
    const box = await this.evaluate(`(() => {
      const r = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.cdp.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
  }

  // Evaluates until the expression is truthy; answers its value.
  async waitFor(expression, timeoutMs = START_TIMEOUT_MS) {
    const value = await readUntil(() => this.evaluate(expression).catch(() => undefined), Boolean, timeoutMs);
    if (!value) throw new Error(`timed out waiting for: ${expression}`);
    return value;
  }

  // Waits for the page's load event; answers its time in ms since the epoch.
  waitForLoad() {
    return this.waitFor(`(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      return navigation && navigation.loadEventStart > 0 ? performance.timeOrigin + navigation.loadEventStart : 0;
    })()`);
  }

  // Closes the window the way the page would (so web storage is written out), then waits for
  // the process; kills it when it does not end in time. Answers its exit.
  async close() {
    if (!this.hasExited && this.cdp) {
      await this.evaluate('window.close()').catch(() => {});
    }
    const exit = await Promise.race([this.exited, delay(EXIT_TIMEOUT_MS).then(() => null)]);
    this.cdp?.close();
    if (!exit) {
      this.child.kill('SIGKILL');
      await this.exited;
    }
    await this.updates?.close();
    if (this.ownsHome) await rm(this.home, { recursive: true, force: true });
    return exit;
  }
}
