// In-page message bus. Editor and simulator share one page but talk through typed records
// posted to the page's own window. The routing rule below makes such a post a synchronous
// message event, so every listener has seen the record before the post returns; posts
// without a `type` keep going through the browser's own postMessage.

export function isBusMessage(message) {
  return message !== null && typeof message === 'object' && Boolean(message.type);
}

export function installMessageRouting(win = window) {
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

// Posts a record on the bus. Headless modules call this too; where there is no page
// (Node tests) nothing listens unless the test provides a postMessage of its own.
export function postToPage(message) {
  globalThis.postMessage?.(message, '*');
}

// Registers a handler for bus records of the given types; returns the remover.
export function onBusMessage(types, handler, win = window) {
  const wanted = new Set(Array.isArray(types) ? types : [types]);
  const listener = (event) => {
    if (isBusMessage(event.data) && wanted.has(event.data.type)) handler(event.data, event);
  };
  win.addEventListener('message', listener);
  return () => win.removeEventListener('message', listener);
}
