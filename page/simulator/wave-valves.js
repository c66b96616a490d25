// The 50 wave valves in front of the modules, index 0–49 from the left, each on or off, and
// how they are addressed: the valves in front of each module, the wider groups by their
// canonical names, and the words by which wave requests name groups and directions.
export const VALVE_COUNT = 50;

// First valve and count of the valves in front of modules 1–7 (module 4 has eight).
const MODULE_SPANS = [[0, 7], [7, 7], [14, 7], [21, 8], [29, 7], [36, 7], [43, 7]];

/** Valve indices in front of each module, modules 1–7 at positions 0–6. */
export const MODULE_VALVES = Object.freeze(MODULE_SPANS.map(([first, count]) =>
  Object.freeze(Array.from({ length: count }, (_, k) => first + k))));

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, k) => from + k);
const modulesOf = (numbers) => numbers.flatMap((n) => MODULE_VALVES[n - 1]);

/**
 * The wider groups by canonical name: `valves` in ascending order, and `modules` for the
 * groups made of whole modules that run them in parallel (A and B).
 * @type {Readonly<Record<string, { valves: readonly number[], modules: readonly number[] | null }>>}
 */
export const VALVE_GROUPS = Object.freeze({
  All: { valves: range(0, 49), modules: null },
  A: { valves: modulesOf([1, 3, 5, 7]), modules: [1, 3, 5, 7] },
  B: { valves: modulesOf([2, 4, 6]), modules: [2, 4, 6] },
  Odd: { valves: range(0, 49).filter((i) => i % 2 === 0), modules: null }, // valve numbers 1, 3, 5 …
  Even: { valves: range(0, 49).filter((i) => i % 2 === 1), modules: null },
  Left: { valves: range(0, 24), modules: null },
  Right: { valves: range(25, 49), modules: null },
});

// Group names as requests write them → canonical group.
const GROUP_WORDS = new Map([
  ['all', 'All'], ['all-all', 'All'],
  ['all-a', 'A'], ['all (a)', 'A'], ['a', 'A'],
  ['all-b', 'B'], ['all (b)', 'B'], ['b', 'B'],
  ['odd', 'Odd'], ['even', 'Even'],
  ['left', 'Left'], ['left-right', 'Left'], ['left side', 'Left'],
  ['right', 'Right'], ['right-left', 'Right'], ['right side', 'Right'],
]);

// Direction words → direction.
const DIRECTION_WORDS = new Map([
  ['ltr', 'ltr'], ['left to right', 'ltr'], ['left-to-right', 'ltr'],
  ['rtl', 'rtl'], ['right to left', 'rtl'], ['right-to-left', 'rtl'],
  ['both', 'both'], ['both directions', 'both'], ['both-directions', 'both'], ['bothdirections', 'both'],
  ['bothdirec', 'both'], ['bothdirection', 'both'],
  ['none', 'none'], ['off', 'none'], ['all on', 'none'], ['all-on', 'none'],
]);

/**
 * The canonical group of a group name (case and surrounding blanks ignored), or null.
 * @param {unknown} name
 * @returns {string | null}
 */
export function normaliseGroupName(name) {
  if (typeof name !== 'string') return null;
  return GROUP_WORDS.get(name.trim().toLowerCase()) ?? null;
}

/**
 * The direction of a direction word: ltr, rtl, both or none; missing gives ltr and any other
 * word passes through unchanged.
 * @param {unknown} word
 * @returns {string}
 */
export function normaliseDirection(word) {
  if (word === null || word === undefined) return 'ltr';
  const text = String(word).trim().toLowerCase();
  return DIRECTION_WORDS.get(text) ?? String(word);
}

/**
 * The valves of a list of module numbers (1–7), each module once, in the order listed;
 * anything that is not a module number is skipped.
 * @param {readonly unknown[]} modules
 * @returns {number[][]} the valves of each listed module
 */
export function valvesOfModules(modules) {
  const seen = new Set();
  const lists = [];
  for (const entry of modules) {
    const n = Number(entry);
    if (!Number.isInteger(n) || n < 1 || n > 7 || seen.has(n)) continue;
    seen.add(n);
    lists.push([...MODULE_VALVES[n - 1]]);
  }
  return lists;
}

export class WaveValves {
  constructor() {
    this.states = new Uint8Array(VALVE_COUNT);
  }

  /**
   * Indices outside 0–49 are ignored.
   * @param {number} index
   * @param {boolean} on
   */
  set(index, on) {
    if (Number.isInteger(index) && index >= 0 && index < VALVE_COUNT) this.states[index] = on ? 1 : 0;
  }

  /**
   * @param {number} index
   * @returns {boolean}
   */
  isOn(index) {
    return this.states[index] === 1;
  }

  allOff() {
    this.states.fill(0);
  }

  allOn() {
    this.states.fill(1);
  }

  /**
   * Indices of the valves that are on.
   * @returns {number[]}
   */
  onIndices() {
    const on = [];
    for (let i = 0; i < VALVE_COUNT; i++) if (this.states[i] === 1) on.push(i);
    return on;
  }
}
