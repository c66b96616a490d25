// The simulator's control set: every input of the simulated fountain as a named value with
// change notification. Writing a value never notifies; `set` writes and then announces, which
// is how commands and messages change the fountain.

/**
 * A control: its kind ('number', 'choice', 'colour' or 'switch'), its value at start and, by kind,
 * the range and step or the options.
 * @typedef {{ kind: string, initial: any, min?: number, max?: number, step?: number, options?: readonly string[] }}
 *   ControlDefinition
 */

const LEVEL = { kind: 'number', min: 0, max: 5, step: 1 };
const COLOUR_BLACK = { kind: 'colour', initial: '#000000' };

export const SWEEP_TEMPOS = Object.freeze(
  ['Stop', 'Largo', 'Adagio', 'Andante', 'Moderato', 'Allegretto', 'Allegro', 'Presto'],
);
export const SWEEP_MODES = Object.freeze(['off', 'short', 'long']);
export const SWEEP_DIRECTIONS = Object.freeze(['together', 'opposing']);

export const MODULE_LIGHT_IDS = Object.freeze([1, 2, 3, 4, 5, 6, 7].flatMap((n) => [`m${n}L`, `m${n}R`]));
export const PEACOCK_FIXTURE_IDS = Object.freeze(['pf0', 'pf1', 'pf2', 'pf3', 'pf4', 'pf5']);
const PEACOCK_TILTS = [138, 82, 27, -22, -64, -116];

function levels(ids) {
  return ids.map((id) => [id, { ...LEVEL, initial: 0 }]);
}

/** @type {ReadonlyMap<string, ControlDefinition>} */
export const CONTROL_DEFINITIONS = Object.freeze(new Map([
  ...levels(['r1o', 'r3o', 'r4o', 'r5o', 'r1e', 'r3e', 'r4e', 'r5e', 'swOdd', 'swEven', 'candOdd', 'candEven']),
  ['swMode', { kind: 'choice', options: SWEEP_MODES, initial: 'off' }],
  ['swTempo', { kind: 'choice', options: SWEEP_TEMPOS, initial: 'Moderato' }],
  ['swDir', { kind: 'choice', options: SWEEP_DIRECTIONS, initial: 'together' }],
  ...levels(['peacockHeight']),
  ['peacockTurb', { kind: 'number', min: 0, max: 100, initial: 0 }],
  ...levels(['helixHeight']),
  ['helixSpeed', { kind: 'number', min: 0, max: 2, step: 0.1, initial: 0 }],
  ...levels(['bazHeight']),
  ['bazLife', { kind: 'number', min: 0.02, max: 5.0, initial: 0.8 }],
  ...levels(['dovesHeight']),
  ['dovesSpeed', { kind: 'number', min: 0, max: 2, step: 0.1, initial: 0 }],
  ...levels(['spoutHeight']),
  ['simSpacing', { kind: 'number', initial: 190 }],
  ['simWidth', { kind: 'number', initial: 1.2 }],
  ['simParticleSize', { kind: 'number', initial: 1.0 }],
  ['curtainDuration', { kind: 'number', initial: 5.3 }],
  ['curtainRamp', { kind: 'number', initial: 0.2 }],
  ['curtainHold', { kind: 'number', initial: 0.2 }],
  ['curtainSpacing', { kind: 'number', initial: 26 }],
  ['curtainBoth', { kind: 'switch', initial: true }],
  ...MODULE_LIGHT_IDS.map((id) => [id, COLOUR_BLACK]),
  ['peacockGroup', COLOUR_BLACK],
  ...PEACOCK_FIXTURE_IDS.map((id) => [id, COLOUR_BLACK]),
  ...PEACOCK_TILTS.map((tilt, i) => [`pt${i}`, { kind: 'number', min: -180, max: 180, initial: tilt }]),
  ['spoutHelixLeft', { kind: 'colour', initial: '#ffffff' }],
  ['spoutHelixRight', { kind: 'colour', initial: '#ffffff' }],
  ['doveLeft', COLOUR_BLACK],
  ['doveRight', COLOUR_BLACK],
  ['backRow', COLOUR_BLACK],
]));

const COLOUR_PATTERN = /^#[0-9a-f]{6}$/i;
const SWITCH_VALUES = new Map(/** @type {[unknown, boolean][]} */ ([
  [true, true], [false, false], ['on', true], ['off', false],
]));

// The value a control of this definition holds for `value`, or undefined when the value is
// not acceptable. Numbers are clamped and snapped like a range input does.
function normalise(definition, value) {
  switch (definition.kind) {
    case 'number': {
      if (value === null || value === '' || typeof value === 'boolean') return undefined;
      let number = Number(value);
      if (!Number.isFinite(number)) return undefined;
      if (definition.min !== undefined) number = Math.max(definition.min, number);
      if (definition.max !== undefined) number = Math.min(definition.max, number);
      if (definition.step) number = Math.round(number / definition.step) * definition.step;
      return definition.step && definition.step < 1 ? Number(number.toFixed(6)) : number;
    }
    case 'choice':
      return definition.options.includes(value) ? value : undefined;
    case 'colour':
      return typeof value === 'string' && COLOUR_PATTERN.test(value) ? value.toLowerCase() : undefined;
    case 'switch':
      return SWITCH_VALUES.get(value);
    default:
      return undefined;
  }
}

/**
 * Whether a colour control shows black; anything but a colour text counts as black.
 * @param {unknown} colour
 * @returns {boolean}
 */
export function isBlack(colour) {
  return typeof colour !== 'string' || /^#0{3}(0{3})?$/.test(colour);
}

export class ControlSet {
  /** @param {ReadonlyMap<string, ControlDefinition>} [definitions] */
  constructor(definitions = CONTROL_DEFINITIONS) {
    this.definitions = definitions;
    this.values = new Map();
    this.listeners = [];
    for (const [id, definition] of definitions) this.values.set(id, definition.initial);
  }

  /**
   * @param {string} id
   * @returns {boolean}
   */
  has(id) {
    return this.definitions.has(id);
  }

  /**
   * @param {string} id
   * @returns {any} undefined for an unknown control
   */
  get(id) {
    return this.values.get(id);
  }

  /**
   * Writes without announcing; false when the control does not exist or the value is unusable.
   * @param {string} id
   * @param {unknown} value
   * @returns {boolean}
   */
  write(id, value) {
    const definition = this.definitions.get(id);
    if (!definition) return false;
    const normalised = normalise(definition, value);
    if (normalised === undefined) return false;
    this.values.set(id, normalised);
    return true;
  }

  /**
   * Writes and announces, like a user edit of the control.
   * @param {string} id
   * @param {unknown} value
   * @returns {boolean}
   */
  set(id, value) {
    if (!this.write(id, value)) return false;
    this.announce(id);
    return true;
  }

  /**
   * Tells every listener that control `id` changed.
   * @param {string} id
   */
  announce(id) {
    for (const listener of this.listeners) listener(id);
  }

  /** @param {(id: string) => void} listener */
  onChange(listener) {
    this.listeners.push(listener);
  }
}
