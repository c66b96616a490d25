// Caches of command generation. `CommandCache` keeps each column's playback commands until a
// cell at or before that column changes; the wave configuration cache parses each distinct
// configuration text once.

// How many invalidations the cache remembers for `changesSince`.
const CHANGE_LOG_LIMIT = 256;

export const CommandCache = {
  version: 0,
  entries: new Map(),
  // Counts every invalidation of any kind, so that memos derived from the grid (the lighting
  // resolver's backward scans) can tell that a cell may have changed since they were made.
  changeCount: 0,
  // The latest invalidations, oldest first: { count, from, to } (`to` is Infinity when every
  // column from `from` on was dropped).
  changeLog: [],

  /**
   * The column's cached command list, or null. The list is shared: copy it before changing it.
   * @param {number} col
   * @returns {readonly string[] | null}
   */
  get(col) {
    const entry = this.entries.get(col);
    return entry !== undefined && entry.version === this.version ? entry.commands : null;
  },

  /**
   * Stores a copy of `commands`, so later changes to the caller's list do not leak in.
   * @param {number} col
   * @param {readonly string[]} commands
   */
  set(col, commands) {
    this.entries.set(col, { commands: [...commands], version: this.version });
  },

  /**
   * Records an invalidation of columns `from` … `to`.
   * @param {number} from
   * @param {number} to
   */
  logChange(from, to) {
    this.changeCount += 1;
    this.changeLog.push({ count: this.changeCount, from, to });
    if (this.changeLog.length > CHANGE_LOG_LIMIT) this.changeLog.splice(0, this.changeLog.length - CHANGE_LOG_LIMIT);
  },

  /** @param {number} col */
  invalidateColumn(col) {
    this.logChange(col, col);
    this.entries.delete(col);
  },

  /**
   * Drops a column's cached commands when none of its cells changed: nothing derived from the
   * cells hears of it (unlike invalidateColumn), the commands are just generated afresh.
   * @param {number} col
   */
  forgetColumn(col) {
    this.entries.delete(col);
  },

  /** @param {number} col */
  invalidateFrom(col) {
    this.logChange(col, Infinity);
    for (const cached of this.entries.keys()) {
      if (cached >= col) this.entries.delete(cached);
    }
  },

  invalidateAll() {
    this.logChange(0, Infinity);
    this.version += 1;
    this.entries.clear();
  },

  /**
   * The invalidations after change `count` as { columns (single columns dropped), from (the
   * first column of the earliest open-ended drop, Infinity when none) }. When the log no longer
   * reaches back that far, everything counts as dropped.
   * @param {number} count
   * @returns {{ columns: number[], from: number }}
   */
  changesSince(count) {
    if (count === this.changeCount) return { columns: [], from: Infinity };
    const first = this.changeLog[0];
    if (first === undefined || first.count > count + 1) return { columns: [], from: 0 };
    const columns = [];
    let from = Infinity;
    for (const change of this.changeLog) {
      if (change.count <= count) continue;
      if (change.to === change.from) columns.push(change.from);
      else from = Math.min(from, change.from);
    }
    return { columns, from };
  },
};

/**
 * Drops the cached commands from `col` on, or all of them when no column is given.
 * @param {number | null} [col]
 */
export function invalidateCaches(col) {
  if (col === undefined || col === null) CommandCache.invalidateAll();
  else CommandCache.invalidateFrom(col);
}

const parsedWaveConfigs = new Map();

function deepFreeze(value) {
  if (value !== null && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const member of Object.values(value)) deepFreeze(member);
  }
  return value;
}

/**
 * The parsed record of a wave configuration text, or null when the text is not valid JSON.
 * Each text is parsed at most once; the record is shared and frozen, so copy it to change it.
 * @param {string} text
 * @returns {any}
 */
export function parseWaveConfig(text) {
  if (parsedWaveConfigs.has(text)) return parsedWaveConfigs.get(text);
  let parsed;
  try {
    parsed = deepFreeze(JSON.parse(text));
  } catch {
    parsed = null;
  }
  parsedWaveConfigs.set(text, parsed);
  return parsed;
}
