// Handlers of the messages an embedding page sends to drive the page. Each acts on elements
// that may not exist yet, so it looks them up when its message arrives and does nothing
// without them. The sender check of the bus applies to all of them.
import { onBusMessage } from '../core/message-bus.js';
import { setAppVersion } from '../core/app-version.js';

const element = (id) => globalThis.document?.getElementById(id) ?? null;
const clickTrigger = (id) => () => element(id)?.click();

const HANDLERS = {
  SET_VERSION: ({ version }) => {
    if ((typeof version === 'string' && version !== '') || typeof version === 'number') setAppVersion(version);
  },
  MENU_SEQUENCES: clickTrigger('sequencesBtn'),
  MENU_LIGHT_HELPER: clickTrigger('lightHelperBtn'),
  MENU_SHORTCUTS: clickTrigger('shortcutsBtn'),
  MENU_PALETTE: clickTrigger('togglePalette'),
};

export function installEmbeddingHandlers(win = window) {
  return onBusMessage(Object.keys(HANDLERS), (message) => HANDLERS[message.type](message), win);
}
