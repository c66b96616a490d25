import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  acceptsMessage, readAllowedOrigins, onBusMessage, installMessageRouting, EMBEDDING_ORIGINS_KEY,
} from '../../page/core/message-bus.js';

const OWN = 'http://127.0.0.1:8173';
const OTHER = 'https://host.example';

test('which senders are accepted', () => {
  const cases = [
    // [what, facts, accepted]
    ['the page itself', { fromOwnWindow: true, framed: false, fromParent: false, origin: OWN, allowedOrigins: [] }, true],
    ['the page itself while framed', { fromOwnWindow: true, framed: true, fromParent: false, origin: OWN, allowedOrigins: [] }, true],
    ['same-origin parent, empty list', { fromOwnWindow: false, framed: true, fromParent: true, origin: OWN, allowedOrigins: [] }, true],
    ['foreign parent, empty list', { fromOwnWindow: false, framed: true, fromParent: true, origin: OTHER, allowedOrigins: [] }, false],
    ['foreign parent, listed', { fromOwnWindow: false, framed: true, fromParent: true, origin: OTHER, allowedOrigins: [OTHER] }, true],
    ['foreign parent, another origin listed', { fromOwnWindow: false, framed: true, fromParent: true, origin: OTHER, allowedOrigins: ['https://x.example'] }, false],
    ['listed origin, but not the parent', { fromOwnWindow: false, framed: true, fromParent: false, origin: OTHER, allowedOrigins: [OTHER] }, false],
    ['same origin, but not the parent', { fromOwnWindow: false, framed: true, fromParent: false, origin: OWN, allowedOrigins: [] }, false],
    ['another window while not framed', { fromOwnWindow: false, framed: false, fromParent: false, origin: OWN, allowedOrigins: [OWN] }, false],
    ['listed origin while not framed', { fromOwnWindow: false, framed: false, fromParent: false, origin: OTHER, allowedOrigins: [OTHER] }, false],
    ['opaque origin of a sandboxed parent', { fromOwnWindow: false, framed: true, fromParent: true, origin: 'null', allowedOrigins: [] }, false],
  ];
  for (const [what, facts, accepted] of cases) {
    assert.equal(acceptsMessage({ ownOrigin: OWN, ...facts }), accepted, what);
  }
  const opaque = { fromOwnWindow: false, framed: true, fromParent: true, origin: 'null', ownOrigin: 'null', allowedOrigins: [] };
  assert.equal(acceptsMessage(opaque), false, 'a page of opaque origin is not "same origin" with an opaque parent');
});

test('the allow-list setting', () => {
  const storeWith = (value) => ({ getItem: (key) => (key === EMBEDDING_ORIGINS_KEY ? value : null) });
  const cases = [
    // [stored text, allowed origins]
    [null, []],
    ['[]', []],
    [`["${OTHER}"]`, [OTHER]],
    ['["https://host.example/", "http://localhost:9000/path?q=1"]', [OTHER, 'http://localhost:9000']],
    ['["not an origin", 42, null, "null", "https://ok.example"]', ['https://ok.example']],
    ['{"origin": "https://host.example"}', []],
    ['"https://host.example"', []],
    ['[broken', []],
  ];
  for (const [stored, allowed] of cases) assert.deepEqual(readAllowedOrigins(storeWith(stored)), allowed, `stored ${stored}`);
  assert.deepEqual(readAllowedOrigins({ getItem() { throw new Error('blocked'); } }), []);
  assert.deepEqual(readAllowedOrigins(undefined), []);
});

// A stand-in window: an event target with the fields the bus reads.
function fakeWindow({ framed, allowList = null, storageThrows = false }) {
  const win = new EventTarget();
  win.location = { origin: OWN };
  win.parent = framed ? { name: 'parent window' } : win;
  Object.defineProperty(win, 'localStorage', {
    get() {
      if (storageThrows) throw new Error('SecurityError');
      return { getItem: (key) => (key === EMBEDDING_ORIGINS_KEY ? allowList : null) };
    },
  });
  win.postMessage = () => {};
  return win;
}

function messageEvent(data, source, origin) {
  return Object.assign(new Event('message'), { data, source, origin });
}

test('handlers registered on the bus get only typed records from accepted senders', () => {
  const stranger = { name: 'another window' };
  const cases = [
    // [what, window options, event source ('own', 'parent' or a window), origin, delivered]
    ['own post', { framed: false }, 'own', OWN, true],
    ['same-origin parent', { framed: true }, 'parent', OWN, true],
    ['foreign parent, not listed', { framed: true }, 'parent', OTHER, false],
    ['foreign parent, listed', { framed: true, allowList: `["${OTHER}"]` }, 'parent', OTHER, true],
    ['listed origin from a stranger', { framed: true, allowList: `["${OTHER}"]` }, stranger, OTHER, false],
    ['stranger while not framed', { framed: false }, stranger, OWN, false],
    ['foreign parent, storage blocked', { framed: true, storageThrows: true }, 'parent', OTHER, false],
  ];
  for (const [what, options, sender, origin, delivered] of cases) {
    const win = fakeWindow(options);
    const source = sender === 'own' ? win : sender === 'parent' ? win.parent : sender;
    const seen = [];
    const remove = onBusMessage(['SET_VERSION', 'MENU_SAVE'], (message) => seen.push(message.type), win);
    win.dispatchEvent(messageEvent({ type: 'SET_VERSION', version: '9' }, source, origin));
    win.dispatchEvent(messageEvent({ type: 'unknown_type' }, source, origin));
    win.dispatchEvent(messageEvent({ version: '9' }, source, origin));
    remove();
    win.dispatchEvent(messageEvent({ type: 'MENU_SAVE' }, source, origin));
    assert.deepEqual(seen, delivered ? ['SET_VERSION'] : [], what);
  }
});

test('the routing gate keeps refused records from every later listener, and lets the rest through', () => {
  const win = fakeWindow({ framed: true });
  installMessageRouting(win);
  const seen = [];
  win.addEventListener('message', (event) => seen.push([event.origin, event.data.type ?? event.data]));
  win.dispatchEvent(messageEvent({ type: 'MENU_SAVE' }, win.parent, OTHER));
  win.dispatchEvent(messageEvent('plain text', win.parent, OTHER));
  win.dispatchEvent(messageEvent({ type: 'MENU_OPEN' }, win.parent, OWN));
  assert.deepEqual(seen, [[OTHER, 'plain text'], [OWN, 'MENU_OPEN']]);
});
