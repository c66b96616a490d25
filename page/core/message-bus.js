// In-page message bus. Editor and simulator share one page but talk through typed records
// posted to the page's own window. The routing rule below makes such a post a synchronous
// message event, so every listener has seen the record before the post returns; posts
// without a `type` keep going through the browser's own postMessage.
//
// Records from other windows are bus messages only when they come from the page's parent
// frame and from an allowed origin: the page's own origin, or one listed (JSON list of
// origins) in the settings-store key EMBEDDING_ORIGINS_KEY. Everything else is ignored.

export const EMBEDDING_ORIGINS_KEY = 'embeddingAllowedOrigins';

/**
 * Whether a posted value is a bus record: an object with a `type`.
 * @param {any} message
 * @returns {boolean}
 */
export function isBusMessage(message) {
  return message !== null && typeof message === 'object' && Boolean(message.type);
}

/**
 * The decision for one message, from plain facts about it: posts of the page itself are
 * accepted; a record from another window only when the page is framed, the sender is its
 * parent and the sender's origin is the page's own or in the allow-list.
 * @param {{ fromOwnWindow: boolean, fromParent: boolean, framed: boolean, origin: string, ownOrigin: string,
 *   allowedOrigins: string[] }} facts
 * @returns {boolean}
 */
export function acceptsMessage({ fromOwnWindow, fromParent, framed, origin, ownOrigin, allowedOrigins }) {
  if (fromOwnWindow) return true;
  // An opaque origin ("null") names no one, so it never matches, not even the page's own.
  if (!framed || !fromParent || origin === 'null') return false;
  return origin === ownOrigin || allowedOrigins.includes(origin);
}

function normalisedOrigin(text) {
  try {
    const { origin } = new URL(text);
    return origin === 'null' ? null : origin;
  } catch {
    return null;
  }
}

/**
 * The allowed embedding origins from the settings store; a missing, unreadable or malformed
 * setting allows none besides the page's own origin.
 * @param {Pick<Storage, 'getItem'> | undefined} storage
 * @returns {string[]}
 */
export function readAllowedOrigins(storage) {
  let list;
  try {
    list = JSON.parse(storage?.getItem(EMBEDDING_ORIGINS_KEY) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(list)) return [];
  return list.filter((entry) => typeof entry === 'string').map(normalisedOrigin).filter(Boolean);
}

// The window's settings store; reading it can itself throw where storage is blocked.
function storageOf(win) {
  try {
    return win.localStorage;
  } catch {
    return undefined;
  }
}

/**
 * Whether a message event passes the sender check for the page in `win`.
 * @param {MessageEvent} event
 * @param {Window} [win]
 * @returns {boolean}
 */
export function isAcceptedMessageEvent(event, win = window) {
  if (event.source === win) return true;
  const framed = win.parent != null && win.parent !== win;
  return acceptsMessage({
    fromOwnWindow: false,
    fromParent: framed && event.source === win.parent,
    framed,
    origin: event.origin,
    ownOrigin: win.location.origin,
    allowedOrigins: framed ? readAllowedOrigins(storageOf(win)) : [],
  });
}

/**
 * Makes bus posts in `win` synchronous message events and drops bus records that fail the
 * sender check before any other listener sees them.
 * @param {Window} [win]
 */
export function installMessageRouting(win = window) {
  // Registered before any other listener: a record that fails the sender check stops here,
  // so no listener of the page sees it, however it was registered.
  win.addEventListener('message', (event) => {
    if (isBusMessage(event.data) && !isAcceptedMessageEvent(event, win)) event.stopImmediatePropagation();
  });
  const builtInPost = win.postMessage.bind(win);
  win.postMessage = function postMessage(message, ...rest) {
    if (!isBusMessage(message)) {
      builtInPost(message, ...rest);
      return;
    }
    win.dispatchEvent(new MessageEvent('message', {
      data: message,
      origin: win.location.origin,
      source: win,
    }));
  };
}

/**
 * The origin of the page that frames this one when it is trusted like a sender (the page's own
 * origin or one in the allow-list); null when the page is not framed or its embedder is not
 * trusted, so nothing the page sends outward reaches an unknown page.
 * @param {Window} [win]
 * @returns {string | null}
 */
export function trustedEmbedderOrigin(win = window) {
  if (win.parent == null || win.parent === win) return null;
  const origin = normalisedOrigin(win.location.ancestorOrigins?.[0] ?? '');
  if (origin === null) return null;
  const trusted = origin === win.location.origin || readAllowedOrigins(storageOf(win)).includes(origin);
  return trusted ? origin : null;
}

/**
 * Posts a record to the trusted page that frames this one; answers whether it was posted.
 * @param {object} record
 * @param {Window} [win]
 * @returns {boolean}
 */
export function postToEmbedder(record, win = window) {
  const origin = trustedEmbedderOrigin(win);
  if (origin === null) return false;
  win.parent.postMessage(record, origin);
  return true;
}

/**
 * Posts a record on the bus. Headless modules call this too; where there is no page
 * (Node tests) nothing listens unless the test provides a postMessage of its own.
 * @param {{ type: string, [member: string]: any }} message
 */
export function postToPage(message) {
  globalThis.postMessage?.(message, '*');
}

/**
 * Registers a handler for bus records of the given types. Records from senders that fail the
 * check above never reach the handler.
 * @param {string | string[]} types
 * @param {(message: any, event: MessageEvent) => void} handler
 * @param {Window} [win]
 * @returns {() => void} removes the handler again
 */
export function onBusMessage(types, handler, win = window) {
  const wanted = new Set(Array.isArray(types) ? types : [types]);
  const listener = (event) => {
    if (isBusMessage(event.data) && wanted.has(event.data.type) && isAcceptedMessageEvent(event, win)) {
      handler(event.data, event);
    }
  };
  win.addEventListener('message', listener);
  return () => win.removeEventListener('message', listener);
}
