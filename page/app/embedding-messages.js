// Handlers of the messages an embedding page sends to drive the page, and the page's side of
// saving a show through the page that frames it. Each handler acts on elements that may not
// exist yet, so it looks them up when its message arrives and does nothing without them. The
// sender check of the bus applies to all of them, and nothing is posted outward except to a
// trusted embedding page.
import { onBusMessage, postToEmbedder, trustedEmbedderOrigin } from '../core/message-bus.js';
import { setAppVersion } from '../core/app-version.js';
import { runAction } from '../core/actions.js';
import { State } from '../document/state.js';
import { applyViewState } from '../editor/timeline/timeline-bands.js';
import { returnToLastEdit } from '../editor/playback/playback.js';
import { answerSongDataRequest } from './song-sharing.js';

export const SAVE_ANSWER_WAIT_MS = 7000;

const element = (id) => globalThis.document?.getElementById(id) ?? null;
const clickTrigger = (id) => () => element(id)?.click();

// The open button's action, or inside a trusted frame a request to the embedding page.
function onMenuOpen() {
  if (!postToEmbedder({ type: 'fountain_open_request', timestamp: Date.now() })) runAction('openAudio');
}

function onViewState({ viewState }) {
  if (viewState !== null && typeof viewState === 'object') applyViewState(viewState);
}

function logState() {
  const { durationSec, totalCols, hasUnsavedChanges, isPlaying, markerMode, lastEditedColumn } = State;
  console.log('TQ5 state:', { durationSec, totalCols, hasUnsavedChanges, isPlaying, markerMode, lastEditedColumn });
}

const HANDLERS = {
  SET_VERSION: ({ version }) => {
    if ((typeof version === 'string' && version !== '') || typeof version === 'number') setAppVersion(version);
  },
  MENU_OPEN: onMenuOpen,
  MENU_SEQUENCES: clickTrigger('sequencesBtn'),
  MENU_LIGHT_HELPER: clickTrigger('lightHelperBtn'),
  MENU_SHORTCUTS: clickTrigger('shortcutsBtn'),
  MENU_PALETTE: clickTrigger('togglePalette'),
  MENU_LYRICS_HELPER: () => runAction('toggleLyrics'),
  MENU_EXPORT_CTL: () => runAction('exportCTL'),
  MENU_REVIEW_CTL: () => runAction('reviewCTL'),
  GET_SONG_DATA_FOR_SUBMIT: () => answerSongDataRequest(),
  update_view_state: onViewState,
  return_to_last_edit: () => returnToLastEdit(),
  checkState: logState,
};

export function installEmbeddingHandlers(win = window) {
  return onBusMessage(Object.keys(HANDLERS), (message) => HANDLERS[message.type](message), win);
}

// Asks the embedding page to save a file and waits for its "fountain_save_result" with the same
// file name; no answer within SAVE_ANSWER_WAIT_MS counts as not saved.
function saveThroughEmbedder(fileName, content, win) {
  return new Promise((settle) => {
    let stopListening = () => {};
    const finish = (answer) => {
      clearTimeout(timer);
      stopListening();
      settle(answer);
    };
    const timer = setTimeout(() => finish({ success: false, error: 'the surrounding page did not answer' }), SAVE_ANSWER_WAIT_MS);
    stopListening = onBusMessage('fountain_save_result', (result) => {
      if (result.fileName !== fileName) return;
      finish(result.success === true ? { success: true, error: null }
        : { success: false, error: typeof result.error === 'string' && result.error !== '' ? result.error : 'the surrounding page did not save it' });
    }, win);
    const asked = postToEmbedder({
      type: 'fountain_save_request', source: 'audio', target: 'parent', fileName, content, hasDirectoryHandle: false,
      timestamp: Date.now(),
    }, win);
    if (!asked) finish({ success: false, error: 'the surrounding page cannot be reached' });
  });
}

// The "embedder" service: the trusted page that frames this one, if any.
export function createEmbedderService(win = window) {
  return {
    isPresent: () => trustedEmbedderOrigin(win) !== null,
    saveFile: (fileName, content) => saveThroughEmbedder(fileName, content, win),
  };
}
