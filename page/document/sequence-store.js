// The saved sequences: named cell clipboard records kept in the settings store across shows,
// one member per name ({ data, timestamp }). A name saved again replaces the earlier sequence.
//
// A store whose text cannot be read is never written over: before anything is saved it is
// moved aside to "water-sequences-v1.unreadable" (or "-2", "-3" …) and the user is told; when
// even that fails, saving is refused. A write the store refuses (full, blocked) is answered as
// an error for the user, never swallowed.
import { readStoredText, removeStoredText, writeStoredText } from '../core/settings.js';
import { ITEM_TYPE } from './clipboard-items.js';

/** @typedef {import('./clipboard-items.js').CellClipboard} CellClipboard */
/** @typedef {{ data: CellClipboard, timestamp: number }} SavedSequence */
/** @typedef {{ name: string, data: CellClipboard, timestamp: number }} ListedSequence */
/**
 * What reading the store found: the sequences, a warning for the user (the store was unreadable)
 * and whether a new save may write the store.
 * @typedef {{ sequences: Record<string, SavedSequence>, warning: string | null, writable: boolean }} StoreRead
 */

export const SEQUENCES_KEY = 'water-sequences-v1';
export const UNREADABLE_KEY = `${SEQUENCES_KEY}.unreadable`;
export const SEQUENCE_NAME_MAX = 30;

export const SEQUENCE_MESSAGES = Object.freeze({
  /** @param {string} key */
  keptAside: (key) => `The saved sequences could not be read. They were kept under "${key}" in the settings store, and a new list of sequences was started.`,
  notKeptAside: 'The saved sequences could not be read, and they could not be kept aside. Nothing will be saved over them.',
  /** @param {string} name @param {string} reason */
  notSaved: (name, reason) => `The sequence "${name}" was not saved: ${reason}`,
  /** @param {string} name @param {string} reason */
  notDeleted: (name, reason) => `The sequence "${name}" was not deleted: ${reason}`,
});

const isPlainObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// The first backup key that is free (or already holds this very text).
function backupKeyFor(text) {
  let key = UNREADABLE_KEY;
  for (let n = 2; ; n += 1) {
    const held = readStoredText(key);
    if (held === null || held === text) return key;
    key = `${UNREADABLE_KEY}-${n}`;
  }
}

// Moves an unreadable store's text aside; answers the key it went to, or null when it could not.
function keepAside(text) {
  const key = backupKeyFor(text);
  if (writeStoredText(key, text) !== null) return null;
  if (!removeStoredText(SEQUENCES_KEY)) return null;
  console.warn(`⚠️ The unreadable sequence store was kept under "${key}"`);
  return key;
}

/**
 * Reads the sequence store. An unreadable store is moved aside (once) and counts as empty.
 * @returns {StoreRead}
 */
export function readSequenceStore() {
  const text = readStoredText(SEQUENCES_KEY);
  if (text === null) return { sequences: {}, warning: null, writable: true };
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    value = undefined;
  }
  if (isPlainObject(value)) return { sequences: value, warning: null, writable: true };
  const key = keepAside(text);
  return key === null
    ? { sequences: {}, warning: SEQUENCE_MESSAGES.notKeptAside, writable: false }
    : { sequences: {}, warning: SEQUENCE_MESSAGES.keptAside(key), writable: true };
}

/**
 * A name as it is stored: trimmed and at most 30 characters; empty when there is none.
 * @param {string} name
 * @returns {string}
 */
export function sequenceName(name) {
  return String(name ?? '').trim().slice(0, SEQUENCE_NAME_MAX);
}

function writeStore(sequences) {
  return writeStoredText(SEQUENCES_KEY, JSON.stringify(sequences));
}

/**
 * Saves a clipboard record under a name, replacing a sequence of that name. Answers the
 * warning about an unreadable store (or null) and the error that kept it from being saved (or
 * null when saved).
 * @param {string} name
 * @param {CellClipboard} data
 * @param {number} timestamp milliseconds since 1970
 * @returns {{ warning: string | null, error: string | null }}
 */
export function saveSequence(name, data, timestamp) {
  const stored = sequenceName(name);
  const { sequences, warning, writable } = readSequenceStore();
  if (!writable) return { warning, error: SEQUENCE_MESSAGES.notSaved(stored, 'the stored sequences could not be read') };
  const failure = writeStore({ ...sequences, [stored]: { data, timestamp } });
  return { warning, error: failure === null ? null : SEQUENCE_MESSAGES.notSaved(stored, failure) };
}

/**
 * Deletes a sequence; answers the error for the user, or null.
 * @param {string} name
 * @returns {string | null}
 */
export function deleteSequence(name) {
  const { sequences, writable } = readSequenceStore();
  if (!Object.hasOwn(sequences, name)) return null;
  if (!writable) return SEQUENCE_MESSAGES.notDeleted(name, 'the stored sequences could not be read');
  const rest = { ...sequences };
  delete rest[name];
  const failure = writeStore(rest);
  return failure === null ? null : SEQUENCE_MESSAGES.notDeleted(name, failure);
}

/**
 * The sequences newest first; members that are not sequence records are left out.
 * @param {Record<string, SavedSequence>} sequences
 * @returns {ListedSequence[]}
 */
export function listSequences(sequences) {
  return Object.entries(sequences)
    .filter(([, entry]) => isPlainObject(entry) && isPlainObject(entry.data))
    .map(([name, entry]) => ({ name, data: entry.data, timestamp: Number(entry.timestamp) || 0 }))
    .sort((a, b) => b.timestamp - a.timestamp);
}

const COLOUR_FIELDS = ['color', 'leftColor', 'rightColor', 'startColor', 'endColor'];
const isLightItem = (item) => item.type === ITEM_TYPE.LIGHT || item.type === ITEM_TYPE.GRADIENT
  || COLOUR_FIELDS.some((field) => Boolean(item[field]));

/**
 * The prefix of a sequence's name in the list: "💧💡 " with water and light entries, "💧 " with
 * water only, "💡 " with lights only, nothing otherwise.
 * @param {CellClipboard} data
 * @returns {string}
 */
export function sequencePrefix(data) {
  const items = (Array.isArray(data?.data) ? data.data : []).flat().filter((item) => isPlainObject(item));
  const water = items.some((item) => item.type === ITEM_TYPE.WATER);
  const light = items.some(isLightItem);
  if (water && light) return '💧💡 ';
  if (water) return '💧 ';
  return light ? '💡 ' : '';
}

/**
 * The size line's first part: w × h cells.
 * @param {CellClipboard} data
 * @returns {string}
 */
export function sequenceSizeText(data) {
  return `${data.w}×${data.h} cells`;
}
