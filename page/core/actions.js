// The user actions of the page, one record each, installed once from the action table of the
// composition root. The keyboard dispatcher, the toolbar, the shortcuts dialog (and the menus)
// all read the same records, so a key, a button and a menu item can never disagree.
//
// A record: `name`; `label` (what a menu shows); `keys` (key bindings, tried in table order);
// `keyLabel` and `help` (its line in the shortcuts dialog); `perform(...args)`; `enabled()`
// (when absent, always); `checked(arg)` for an on/off item (a menu shows its check mark). A
// record without `perform` belongs to a feature not built yet: its keys keep their place and do
// nothing. A `chain` record performs every step that features add to it,
// in the order they were added (Escape closes whatever is open).

/**
 * @typedef {{ keys?: string[], codes?: string[], shift?: boolean, mod?: boolean, alt?: boolean, arg?: any }} KeyBinding
 * @typedef {{
 *   name: string, label: string, keys?: KeyBinding[], keyLabel?: string, help?: string, chain?: boolean,
 *   perform?: (...args: any[]) => any, enabled?: () => boolean, checked?: (arg?: any) => boolean,
 * }} ActionRecord
 */

/** @type {ActionRecord[]} */
let table = [];
/** @type {Map<string, ActionRecord>} */
let byName = new Map();
/** @type {Map<string, Function[]>} */
const chains = new Map();

/**
 * Installs the action table; names must be unique.
 * @param {ActionRecord[]} records
 */
export function installActionTable(records) {
  const names = new Map();
  for (const record of records) {
    if (names.has(record.name)) throw new Error(`Action "${record.name}" is listed twice`);
    names.set(record.name, record);
  }
  table = [...records];
  byName = names;
}

/**
 * The records in table order.
 * @returns {readonly ActionRecord[]}
 */
export function actionRecords() {
  return table;
}

/**
 * @param {string} name
 * @returns {ActionRecord | undefined}
 */
export function findAction(name) {
  return byName.get(name);
}

/**
 * Whether the action may run now (a record without `enabled` always may).
 * @param {string} name
 * @returns {boolean}
 */
export function isActionEnabled(name) {
  const record = byName.get(name);
  return record !== undefined && (record.enabled === undefined || Boolean(record.enabled()));
}

function runChain(name, args) {
  for (const step of chains.get(name) ?? []) {
    try {
      step(...args);
    } catch (error) {
      console.error(`❌ ${name} step failed: ${error?.message ?? error}`);
    }
  }
}

/**
 * Performs the action with the given arguments and answers its result; an unknown, disabled or
 * not yet built action does nothing and answers undefined.
 * @param {string} name
 * @param {...any} args
 * @returns {any}
 */
export function runAction(name, ...args) {
  const record = byName.get(name);
  if (record === undefined || !isActionEnabled(name)) return undefined;
  if (record.chain) return runChain(name, args);
  return record.perform?.(...args);
}

/**
 * Adds a step to a chain action (for example Escape); the steps already there stay.
 * @param {string} name
 * @param {Function} step
 * @returns {() => void} removes the step again
 */
export function addChainStep(name, step) {
  const steps = chains.get(name) ?? [];
  steps.push(step);
  chains.set(name, steps);
  return () => {
    const at = steps.indexOf(step);
    if (at >= 0) steps.splice(at, 1);
  };
}

/**
 * Every key binding of the table, in table order, each naming its action.
 * @returns {Array<KeyBinding & { action: string }>}
 */
export function keyBindings() {
  return table.flatMap((record) => (record.keys ?? []).map((binding) => ({ ...binding, action: record.name })));
}
