// Caches of command generation. `CommandCache` keeps each column's playback commands until a
// cell at or before that column changes; the wave configuration cache parses each distinct
// configuration text once.

export const CommandCache = {
  version: 0,
  entries: new Map(),
  // Counts every invalidation of any kind, so that memos derived from the grid (the lighting
  // resolver's backward scans) can tell that a cell may have changed since they were made.
  changeCount: 0,

  // The column's cached command list, or null. The list is shared: copy it before changing it.
  get(col) {
    const entry = this.entries.get(col);
    return entry !== undefined && entry.version === this.version ? entry.commands : null;
  },

  // Stores a copy of `commands`, so later changes to the caller's list do not leak in.
  set(col, commands) {
    this.entries.set(col, { commands: [...commands], version: this.version });
  },

  invalidateColumn(col) {
    this.changeCount += 1;
    this.entries.delete(col);
  },

  invalidateFrom(col) {
    this.changeCount += 1;
    for (const cached of this.entries.keys()) {
      if (cached >= col) this.entries.delete(cached);
    }
  },

  invalidateAll() {
    this.changeCount += 1;
    this.version += 1;
    this.entries.clear();
  },
};

// Drops the cached commands from `col` on, or all of them when no column is given.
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

// The parsed record of a wave configuration text, or null when the text is not valid JSON.
// Each text is parsed at most once; the record is shared and frozen, so copy it to change it.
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
