// The settings store: the user's preferences, kept by the web view per user and across
// restarts. Every key the page keeps is listed here with its type and the value used when it
// is absent or unreadable. Storage can be blocked (a frame denied storage), full, or throw on
// any access: reads then answer the fallback and writes answer false, so no caller ever sees
// an exception from the store.

/**
 * @typedef {'boolean' | 'number' | 'json' | 'text'} SettingType
 * @typedef {{ type: SettingType, fallback: any, valid?: (value: any) => boolean }} SettingEntry
 */

const positiveNumber = (value) => Number.isFinite(value) && value > 0;
const isPlainObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isSize = (value) => value !== null && typeof value === 'object'
  && positiveNumber(value.width) && positiveNumber(value.height);
const isHttpsAddress = (value) => typeof value === 'string' && /^https:\/\/[^\s/]+/.test(value);
const isPoint = (value) => value !== null && typeof value === 'object'
  && Number.isFinite(value.x) && Number.isFinite(value.y);

/** @type {Readonly<Record<string, SettingEntry>>} */
export const SETTINGS = Object.freeze({
  // Editor
  markerMode: { type: 'boolean', fallback: false },
  jumpBackSec: { type: 'number', fallback: 10, valid: positiveNumber },
  jumpFwdSec: { type: 'number', fallback: 10, valid: positiveNumber },
  markerDefaultColor: { type: 'text', fallback: 'green' },
  zarn_water_palette_position: { type: 'json', fallback: null, valid: isPoint },
  zarn_lyrics_palette_position: { type: 'json', fallback: null, valid: isPoint },
  // Frame: origins of embedding pages whose messages are obeyed, as a JSON list.
  embeddingAllowedOrigins: { type: 'json', fallback: [], valid: Array.isArray },
  // Simulator: the panel height, the level of detail (base spawn rate) and the water and
  // background brightness (percentages).
  simResizerHeight: { type: 'text', fallback: null },
  waterSimLOD: { type: 'text', fallback: null },
  waterBrightness: { type: 'text', fallback: null },
  backgroundBrightness: { type: 'text', fallback: null },
  // Palette and sequences
  palettePosition: { type: 'json', fallback: null },
  'palette.lastColor': { type: 'text', fallback: null },
  'palette.swatches.v5': { type: 'json', fallback: null, valid: Array.isArray },
  'palette.swatches.v4': { type: 'json', fallback: null, valid: Array.isArray },
  'palette.gradients.v1': { type: 'json', fallback: null, valid: isPlainObject },
  'palette.startHex.v1': { type: 'text', fallback: null },
  'palette.endHex.v1': { type: 'text', fallback: null },
  // Extended palette: the user's own Crayola list, the popup's width and position, and the
  // palette site's address (only an https address is used).
  'crayola.swatches': { type: 'json', fallback: null },
  'extendedPalette.dimensions': { type: 'json', fallback: null },
  'extendedPalette.position': { type: 'json', fallback: null },
  'extendedPalette.siteAddress': { type: 'text', fallback: 'https://colorhunt.co' },
  'water-sequences-v1': { type: 'json', fallback: null },
  // An unreadable sequence store, kept aside before a new one is written (later ones end "-2", "-3" …).
  'water-sequences-v1.unreadable': { type: 'text', fallback: null },
  // Menus: the window's inner size (restored at start), the training lessons watched and the
  // one last opened, and the addresses of the maker's training video server and download page
  // (only https addresses are used).
  windowSize: { type: 'json', fallback: null, valid: isSize },
  watchedLessons: { type: 'json', fallback: [], valid: Array.isArray },
  currentTrainingLesson: { type: 'text', fallback: '0' },
  'training.videoServer': { type: 'text', fallback: 'https://training.zarn-fountains.com', valid: isHttpsAddress },
  'training.downloadPage': { type: 'text', fallback: 'https://zarn-fountains.com/tq5/download', valid: isHttpsAddress },
  // Update check: the release manifest's address (none: the application's own endpoint) and the
  // page offered for downloading by hand.
  'update.endpoint': { type: 'text', fallback: null },
  'update.pageAddress': { type: 'text', fallback: 'https://www.zarn-fountains.com/tq5-desktop/download' },
  // Song submission: the song collection service's address and the submitter's e-mail address
  // ("email" and "choreographer_email" are where earlier versions kept it).
  'songService.address': { type: 'text', fallback: 'https://songs.zarn-fountains.com' },
  userEmail: { type: 'text', fallback: null },
  email: { type: 'text', fallback: null },
  choreographer_email: { type: 'text', fallback: null },
  // Fireworks zone editor: a native audio path it opens at load and then deletes.
  fw_pending_path: { type: 'text', fallback: null },
});

// The settings-store copy of every saved show is kept under this prefix and the song's name.
export const SHOW_COPY_PREFIX = 'fountain_';

function entryOf(key) {
  if (!Object.hasOwn(SETTINGS, key)) throw new Error(`Unknown setting "${key}"`);
  return SETTINGS[key];
}

// The store, looked up inside the guard: where storage is denied, merely reading
// `localStorage` throws.
function store() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

const reasonOf = (error) => error?.message ?? String(error);

/**
 * The stored text under any key, or null when absent or unreadable.
 * @param {string} key
 * @returns {string | null}
 */
export function readStoredText(key) {
  try {
    return store()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

// The most the web view's store holds for the page: 10 MiB of UTF-16 text, keys included, with
// its small allowance. A text beyond it is refused before the store copies it only to fail (for
// the fountain file of a long show that attempt costs a noticeable part of a save).
export const STORE_CAPACITY_BYTES = 10 * 1024 * 1024 + 100 * 1024;
export const TOO_LARGE_FOR_STORE = 'the text is larger than the settings store can hold';

/**
 * Stores a text under any key. Answers null when stored, else the reason it was not.
 * @param {string} key
 * @param {string} text
 * @returns {string | null}
 */
export function writeStoredText(key, text) {
  const storage = store();
  if (storage === null) return 'the settings store is not available';
  if ((key.length + text.length) * 2 > STORE_CAPACITY_BYTES) return TOO_LARGE_FOR_STORE;
  try {
    storage.setItem(key, text);
    return null;
  } catch (error) {
    return reasonOf(error);
  }
}

/**
 * Removes a key; answers whether the store took the removal.
 * @param {string} key
 * @returns {boolean}
 */
export function removeStoredText(key) {
  try {
    store()?.removeItem(key);
    return true;
  } catch {
    return false;
  }
}

/**
 * Every key in the store; none when it cannot be read.
 * @returns {string[]}
 */
export function storedKeys() {
  const keys = [];
  try {
    const storage = store();
    if (storage === null) return keys;
    for (let i = 0; i < storage.length; i += 1) {
      const key = storage.key(i);
      if (key !== null) keys.push(key);
    }
  } catch {
    return [];
  }
  return keys;
}

function parsed(entry, text) {
  switch (entry.type) {
    case 'boolean':
      return text === 'true';
    case 'number':
      return text.trim() === '' ? NaN : Number(text);
    case 'json':
      try {
        return JSON.parse(text);
      } catch {
        return undefined;
      }
    default:
      return text;
  }
}

/**
 * The value of a listed setting: the stored one when present and valid, else its fallback.
 * A boolean is true only when the stored text is exactly "true".
 * @param {string} key
 * @returns {any}
 */
export function readSetting(key) {
  const entry = entryOf(key);
  const text = readStoredText(key);
  if (text === null) return entry.fallback;
  const value = parsed(entry, text);
  if (value === undefined || (entry.type === 'number' && !Number.isFinite(value))) return entry.fallback;
  return entry.valid === undefined || entry.valid(value) ? value : entry.fallback;
}

/**
 * Removes a listed setting; answers whether the store took the removal.
 * @param {string} key
 * @returns {boolean}
 */
export function removeSetting(key) {
  entryOf(key);
  return removeStoredText(key);
}

/**
 * Stores a listed setting (JSON settings as JSON text, the others as text). Answers whether it
 * was stored; a failure is logged as a warning.
 * @param {string} key
 * @param {any} value
 * @returns {boolean}
 */
export function writeSetting(key, value) {
  const entry = entryOf(key);
  const failure = writeStoredText(key, entry.type === 'json' ? JSON.stringify(value) : String(value));
  if (failure !== null) console.warn(`⚠️ The setting "${key}" was not stored: ${failure}`);
  return failure === null;
}
