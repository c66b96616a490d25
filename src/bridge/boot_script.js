// Installs window.tq5Shell, the page's way to the native core, before any page script runs.
// Runs inside a function together with the web channel client, so it adds no other global.
//
//   tq5Shell.invoke(command, args)  → Promise of the result; rejected with the error text.
//   tq5Shell.listen(event, handler) → Promise of an unlisten function; handler(payload).
//
// Bytes cross as base64 text: fs.readFile answers it and fs.writeFile takes it as `data`. A long
// text for fs.writeTextFile crosses as a download (see transferText below).
// Integers above 2^53 are exact inside the core but become JavaScript numbers here.
// Also: alert shows a native message box, confirm a native yes/no box answering a
// Promise<boolean>, links that would open a new window open in the default handler, and the
// window refuses to navigate to about: addresses.
if (window.top === window && !window.tq5Shell && window.qt && window.qt.webChannelTransport) {
  // Read before any page script runs; the core accepts calls only from the application's origin.
  const DOCUMENT_ORIGIN = window.origin;
  const EXTERNAL_PROTOCOLS = ['http:', 'https:', 'mailto:', 'tel:'];
  const LARGEST_CALL_ID = 0x7fffffff;
  const pendingCalls = new Map();
  const handlersByEvent = new Map();
  const callsBeforeConnect = [];
  let nextCallId = 1;
  let bridge = null;

  const settle = (callId, ok, text) => {
    const call = pendingCalls.get(callId);
    if (!call) return;
    pendingCalls.delete(callId);
    if (ok) call.resolve(JSON.parse(text));
    else call.reject(text);
  };

  const deliver = (event, payloadText) => {
    const handlers = handlersByEvent.get(event);
    if (!handlers || handlers.size === 0) return;
    const payload = JSON.parse(payloadText);
    for (const handler of [...handlers.values()]) {
      try {
        handler(payload);
      } catch (error) {
        console.error(`❌ Handler of native event "${event}" failed:`, error);
      }
    }
  };

  new QWebChannel(window.qt.webChannelTransport, (channel) => {
    bridge = channel.objects.tq5Bridge;
    bridge.commandFinished.connect(settle);
    bridge.eventEmitted.connect(deliver);
    for (const call of callsBeforeConnect.splice(0)) bridge.invoke(...call);
  });

  const invokeOverChannel = (command, args = {}) => new Promise((resolve, reject) => {
    let argsText;
    try {
      argsText = JSON.stringify(args ?? {});
    } catch (error) {
      reject(`Invalid arguments for command ${command}: ${error.message}`);
      return;
    }
    const callId = nextCallId;
    nextCallId = nextCallId >= LARGEST_CALL_ID ? 1 : nextCallId + 1;
    pendingCalls.set(callId, { resolve, reject });
    const call = [callId, DOCUMENT_ORIGIN, String(command), argsText];
    if (bridge) bridge.invoke(...call);
    else callsBeforeConnect.push(call);
  });

  // A long text for a file crosses as a download of a blob of it, which the shell takes under a
  // ticket it was told of first: through the channel it would travel as JSON inside JSON.
  const TRANSFER_FROM_CHARS = 1 << 20;
  const travelsAsDownload = (command, args) => command === 'fs.writeTextFile' && args !== null
    && typeof args === 'object' && !args.append && typeof args.contents === 'string'
    && args.contents.length >= TRANSFER_FROM_CHARS;
  const newTicket = () => `tq5-text-${Array.from(crypto.getRandomValues(new Uint8Array(16)),
    (byte) => byte.toString(16).padStart(2, '0')).join('')}`;
  // The text's UTF-8 bytes. This engine's encodeInto into a buffer made first is several times
  // quicker than encode; a buffer of one byte per character holds any ASCII text.
  const utf8Of = (text) => {
    const encoder = new TextEncoder();
    let bytes = new Uint8Array(text.length);
    let { read, written } = encoder.encodeInto(text, bytes);
    if (read < text.length) {
      bytes = new Uint8Array(text.length * 3);
      ({ written } = encoder.encodeInto(text, bytes));
    }
    return bytes.subarray(0, written);
  };
  const transferText = async ({ path, contents }) => {
    const ticket = newTicket();
    await invokeOverChannel('fs.prepareTextTransfer', { path, ticket });
    const finished = invokeOverChannel('fs.finishTextTransfer', { ticket });
    const url = URL.createObjectURL(new Blob([utf8Of(contents)], { type: 'application/octet-stream' }));
    try {
      const link = document.createElement('a');
      link.href = url;
      link.download = ticket;
      link.click();
      return await finished;
    } finally {
      URL.revokeObjectURL(url);
    }
  };
  const invoke = (command, args = {}) => (travelsAsDownload(command, args) ? transferText(args) : invokeOverChannel(command, args));

  const listen = async (event, handler) => {
    if (typeof handler !== 'function') throw 'listen needs a handler function';
    if (!handlersByEvent.has(event)) handlersByEvent.set(event, new Map());
    const handlers = handlersByEvent.get(event);
    // Registered here at once, so nothing delivered after the core accepts the listener is missed.
    const localKey = {};
    handlers.set(localKey, handler);
    let eventId;
    try {
      eventId = await invoke('event.listen', { event });
    } catch (error) {
      handlers.delete(localKey);
      throw error;
    }
    let listening = true;
    return () => {
      if (!listening) return Promise.resolve();
      listening = false;
      handlers.delete(localKey);
      return invoke('event.unlisten', { event, eventId });
    };
  };

  Object.defineProperty(window, 'tq5Shell', {
    value: Object.freeze({ invoke, listen }),
    enumerable: true,
  });

  const messageText = (message) => (message === undefined ? '' : String(message));
  window.alert = (message) => invoke('dialog.message', { message: messageText(message) })
    .catch((error) => console.error('❌ Message box failed:', error));
  window.confirm = (message) => invoke('dialog.confirm', { message: messageText(message) })
    .catch((error) => {
      console.error('❌ Confirmation box failed:', error);
      return false;
    });

  // This web view's fetch() refuses the application's own scheme, while XMLHttpRequest serves
  // it; so fetches of the page's own files go through XMLHttpRequest. A missing file is a
  // network error, as the scheme has no status codes.
  const networkFetch = window.fetch.bind(window);
  const fetchOwnFile = (request) => new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open(request.method, request.url);
    xhr.responseType = 'arraybuffer';
    const abort = () => xhr.abort();
    request.signal.addEventListener('abort', abort, { once: true });
    xhr.onload = () => {
      request.signal.removeEventListener('abort', abort);
      const headers = new Headers();
      for (const line of xhr.getAllResponseHeaders().trim().split(/[\r\n]+/)) {
        const colon = line.indexOf(':');
        if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      }
      resolve(new Response(xhr.response, { status: xhr.status || 200, headers }));
    };
    xhr.onerror = () => reject(new TypeError(`Failed to fetch ${request.url}`));
    xhr.onabort = () => reject(new DOMException('The fetch was aborted', 'AbortError'));
    if (request.signal.aborted) xhr.abort();
    else xhr.send();
  });
  window.fetch = (input, init) => {
    const request = new Request(input, init);
    if (new URL(request.url).protocol !== location.protocol) return networkFetch(input, init);
    return fetchOwnFile(request);
  };

  // Links that would open a new window go to the system's default handler instead.
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href, document.baseURI);
    } catch {
      return;
    }
    if (!EXTERNAL_PROTOCOLS.includes(url.protocol)) return;
    event.preventDefault();
    invoke('opener.openUrl', { url: url.href }).catch((error) => console.error('❌ Opening a link failed:', error));
  });

  // A navigation to an about: address (about:blank) loads nothing, so it never reaches the
  // shell's navigation check, yet it would replace the page and its unsaved show.
  window.navigation.addEventListener('navigate', (event) => {
    if (new URL(event.destination.url).protocol === 'about:') event.preventDefault();
  });
}
