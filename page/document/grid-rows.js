// The 63 rows of the show grid in their fixed order. A row's index is its position here and
// never changes; its label is its identity wherever rows are named (code tables, the
// fountain file), so other code looks rows up by label.

export const CATEGORY = Object.freeze({ WATER: 'WATER', LIGHTS: 'LIGHTS', FUNCTIONS: 'FUNCTIONS' });

// What a row is; decides what its cells hold and how column 0 is initialised.
export const ROW_KIND = Object.freeze({
  CATEGORY_HEADER: 'category-header',
  WAVE: 'wave',
  WATER: 'water',
  SWEEP_GROUP: 'sweep-group',
  SWEEP_CHILD: 'sweep-child',
  LIGHT_GROUP: 'light-group',
  LIGHT_CHILD: 'light-child',
  GREEN: 'green',
  FUNCTION: 'function',
});

// Column 0 initialisation of a row: black for light rows, gray for wave, water and
// "Fireworks Sync", the fixed reset mark for "Reset Fountain", nothing for headers.
export const COLUMN0_INIT = Object.freeze({ BLACK: 'black', GRAY: 'gray', RESET: 'reset' });

export const WATER_HEADER_LABEL = 'WATER | Notes';

// The WATER rows after the header; the sweep control group follows "Sweeps -> B".
export const ROW_LABELS = Object.freeze([
  'Wave',
  'Ring 1 -> A', 'Ring 1 -> B', 'Ring 3 -> A', 'Ring 3 -> B', 'Ring 4 -> A', 'Ring 4 -> B',
  'Ring 5 -> A', 'Ring 5 -> B', 'Candelabra -> A', 'Candelabra -> B', 'Sweeps -> A', 'Sweeps -> B',
  'Peacock', 'Helix', 'Spout', 'Doves', 'Bazookas', 'Curtain',
]);

export const SWEEP_CONTROLS = Object.freeze({
  label: 'Sweep Controls',
  insertAfter: 'Sweeps -> B',
  children: Object.freeze(['Speed', 'Direction', 'Distance']),
});

/**
 * The LIGHTS rows: groups with their children (child label = prefix + child name) and the
 * single green "Back Row". `childMarks` are the marks every child of that group carries.
 * @typedef {{ label: string, children?: string[], childPrefix?: string, childMarks?: string[], green?: boolean }}
 *   LightsEntry
 */
const moduleGroup = (n) => ({
  label: `Module ${n}`, children: ['Left Side', 'Right Side'], childPrefix: `Module ${n} - `,
  childMarks: ['childRow', 'moduleChild'],
});
/** @type {readonly Readonly<LightsEntry>[]} */
export const INSERT_AFTER_CURTAIN = Object.freeze([
  ...[1, 2, 3, 4, 5, 6, 7].map(moduleGroup),
  { label: 'Peacock Lights', children: ['Light 1', 'Light 2', 'Light 3', 'Light 4', 'Light 5', 'Light 6'],
    childPrefix: '', childMarks: ['childRow', 'peacockChild'] },
  { label: 'Spout/Helix', children: ['Left', 'Right'], childPrefix: 'Spout/Helix ',
    childMarks: ['childRow', 'greenRow'] },
  { label: 'Dove', children: ['Left', 'Right'], childPrefix: 'Dove ', childMarks: ['childRow', 'greenRow'] },
  { label: 'Back Row', green: true },
].map((entry) => Object.freeze(entry)));

export const FUNCTION_ROW_LABELS = Object.freeze(['Reset Fountain', 'Fireworks Sync']);

const CATEGORY_COLOUR = { [CATEGORY.WATER]: 'blue', [CATEGORY.LIGHTS]: 'green', [CATEGORY.FUNCTIONS]: 'orange' };
const CATEGORY_HEADER_LABEL = {
  [CATEGORY.WATER]: WATER_HEADER_LABEL, [CATEGORY.LIGHTS]: 'LIGHTS', [CATEGORY.FUNCTIONS]: 'FUNCTIONS',
};

function buildRowTable() {
  const rows = [];
  const add = (fields) => {
    const row = {
      index: rows.length, parent: -1, children: [], startsHidden: false, waterCell: false,
      column0: null, marks: [], ...fields,
    };
    rows.push(row);
    return row;
  };
  const addHeader = (category) => add({
    label: CATEGORY_HEADER_LABEL[category], category, kind: ROW_KIND.CATEGORY_HEADER,
    marks: ['categoryHead', CATEGORY_COLOUR[category]],
  });
  const addGroup = (label, category, kind, marks, children, childPrefix, childKind, childMarks) => {
    const group = add({ label, category, kind, marks, column0: COLUMN0_INIT.BLACK });
    for (const child of children) {
      const row = add({
        label: childPrefix + child, category, kind: childKind, marks: childMarks,
        parent: group.index, startsHidden: true, column0: COLUMN0_INIT.BLACK,
      });
      group.children.push(row.index);
    }
  };

  addHeader(CATEGORY.WATER);
  for (const label of ROW_LABELS) {
    const isWave = label === 'Wave';
    add({
      label, category: CATEGORY.WATER, kind: isWave ? ROW_KIND.WAVE : ROW_KIND.WATER,
      waterCell: !isWave, column0: COLUMN0_INIT.GRAY,
    });
    if (label === SWEEP_CONTROLS.insertAfter) {
      addGroup(SWEEP_CONTROLS.label, CATEGORY.WATER, ROW_KIND.SWEEP_GROUP, ['groupHead', 'sweepControlsHead'],
        SWEEP_CONTROLS.children, '', ROW_KIND.SWEEP_CHILD, ['childRow']);
    }
  }

  addHeader(CATEGORY.LIGHTS);
  for (const entry of INSERT_AFTER_CURTAIN) {
    if (entry.green) {
      add({ label: entry.label, category: CATEGORY.LIGHTS, kind: ROW_KIND.GREEN, marks: ['greenRow'],
        column0: COLUMN0_INIT.BLACK });
    } else {
      addGroup(entry.label, CATEGORY.LIGHTS, ROW_KIND.LIGHT_GROUP, ['groupHead'], entry.children,
        entry.childPrefix, ROW_KIND.LIGHT_CHILD, entry.childMarks);
    }
  }

  addHeader(CATEGORY.FUNCTIONS);
  add({ label: 'Reset Fountain', category: CATEGORY.FUNCTIONS, kind: ROW_KIND.FUNCTION, marks: ['orangeRow'],
    column0: COLUMN0_INIT.RESET });
  add({ label: 'Fireworks Sync', category: CATEGORY.FUNCTIONS, kind: ROW_KIND.FUNCTION, marks: ['orangeRow'],
    column0: COLUMN0_INIT.GRAY });

  for (const row of rows) {
    Object.freeze(row.children);
    Object.freeze(row.marks);
    Object.freeze(row);
  }
  return Object.freeze(rows);
}

/**
 * Every row: {index, label, category, kind, marks, parent (−1 when none), children (indices),
 * startsHidden, waterCell (cells are water cells), column0 (COLUMN0_INIT value or null)}.
 * @typedef {Readonly<{
 *   index: number, label: string, category: string, kind: string, marks: readonly string[], parent: number,
 *   children: readonly number[], startsHidden: boolean, waterCell: boolean, column0: string | null,
 * }>} Row
 * @type {readonly Row[]}
 */
export const ROWS = buildRowTable();
export const ROW_COUNT = ROWS.length;

const INDEX_BY_LABEL = new Map(ROWS.map((row) => [row.label, row.index]));

/**
 * Index of the row whose whole label is `label`; −1 when there is none.
 * @param {string} label
 * @returns {number}
 */
export function findRowByLabel(label) {
  return INDEX_BY_LABEL.get(label) ?? -1;
}

/**
 * Label of the row at `index`; null when there is no such row.
 * @param {number} index
 * @returns {string | null}
 */
export function getRowLabel(index) {
  return ROWS[index]?.label ?? null;
}

// The rows other modules name most often.
export const WAVE_ROW = findRowByLabel('Wave');
export const RESET_ROW = findRowByLabel('Reset Fountain');

/**
 * Index of the wave row; null when there is none.
 * @returns {number | null}
 */
export function getWaveRowIndex() {
  const index = findRowByLabel('Wave');
  return index < 0 ? null : index;
}

// Header row of each category, as the view's `categoryHeaders` names them.
export const CATEGORY_HEADER_ROWS = Object.freeze({
  water: findRowByLabel(WATER_HEADER_LABEL),
  lights: findRowByLabel('LIGHTS'),
  functions: findRowByLabel('FUNCTIONS'),
});
