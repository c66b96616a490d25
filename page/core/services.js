// The page's one way for a room to reach another: a provider registers a named service when
// the composition root installs it, and a consumer asks for it by name when it needs it, never
// at import. Every name is listed here, so a misspelt name fails loudly instead of doing nothing.
//
// A few services may be absent (a feature not built yet, or one the build switches off); asking
// for one of those answers null and the caller skips that step. Asking for any other service
// that is not installed throws, because that is a wiring fault of the composition root.

// name → what the service offers.
export const SERVICE_NAMES = Object.freeze({
  dialog: 'the message dialog: alert(message), confirm(message), prompt(title, message, default)',
  statusBar: 'the status bar: flash(text, ms)',
  download: 'a file offered as a download in a plain browser: offer(fileName, text, type)',
  columnRenderer: 'the simulator render of one column: renderToColumn(col, skipWave)',
  rowNameMarks: 'the water-active marks on the row names: show(Map row → on), clear()',
  clickDebug: 'the click-debug display: show(col)',
  activeWater: 'the Active Water window: show(col)',
  ticks: 'the tick band: redraw()',
  waveform: 'the waveform band: redraw()',
  undoDialog: 'the "Undo History" dialog: open()',
  showGrid: 'the show grid and its view: rebuild(durationSec), clearSelection()',
  songShow: 'the show of an opened song: open(audioPath)',
  playback: 'the playback run: isRunning(), stopForSeek(), onEnded()',
  embedder: 'the trusted page that frames this one: isPresent(), saveFile(fileName, content) → Promise of { success, error }',
  WaveAnimationAPI: 'the simulator\'s wave animation: triggerWaveAnimation(config), stopWaveAnimation()',
  palette: 'the palette window and the current colour: isShown(), toggle(), currentColour(), pickColour(colour, { name }), eyedropperPick(colour), isEyedropperOn(), setEyedropper(on), applyGradient(), applyFadeUp(), applyFadeDown(), fillSelection()',
  extendedPalette: 'the extended palette: open({ x, y }), close(), isOpen(), isPinned()',
  markers: 'the marker band: list(), replace(markers), addMany(markers), removeFamilies(families), clear(), nearestPrevNext(t, direction), createAt(t), timeFromBand(band, pointerX)',
  clipboard: 'the cell clipboard: paste() at the selection',
  lyricsHelper: 'the Lyrics Helper: toggleLyricsPalette(), hasSelectedLyrics(), getSelectedLyricsText(), placeSelectedLyrics() → the placed text',
  ctlReview: 'the CTL review dialog: close()',
  gpuTestDialog: 'the GPU test dialog: open(), close(), isOpen()',
  crashLogger: 'the crash logger, when the build turns it on: log(category, action, details), writeToFile(), clear()',
});

// Services whose features come later; until installed, asking for them answers null.
export const LATER_SERVICES = Object.freeze([]);
// Services of features the build may switch off; absent, asking for them answers null.
export const OPTIONAL_SERVICES = Object.freeze(['crashLogger']);

const installed = new Map();

function checkedName(name) {
  if (!Object.hasOwn(SERVICE_NAMES, name)) throw new Error(`Unknown service "${name}"`);
  return name;
}

/**
 * Registers the implementation of a named service; a later registration replaces it.
 * @param {string} name
 * @param {object} implementation
 * @returns {() => void} removes the registration again
 */
export function provideService(name, implementation) {
  installed.set(checkedName(name), implementation);
  return () => {
    if (installed.get(name) === implementation) installed.delete(name);
  };
}

/**
 * The implementation of a named service; null for a later feature's service not yet installed.
 * @param {string} name
 * @returns {any}
 */
export function useService(name) {
  const service = installed.get(checkedName(name));
  if (service !== undefined) return service;
  if (LATER_SERVICES.includes(name) || OPTIONAL_SERVICES.includes(name)) return null;
  throw new Error(`Service "${name}" is not installed`);
}

/**
 * Whether a named service is installed.
 * @param {string} name
 * @returns {boolean}
 */
export function hasService(name) {
  return installed.has(checkedName(name));
}
