// Named editor actions. Shortcut keys, toolbar buttons, dropdown items and the hidden triggers
// start actions by name; each feature module installs its function here when it is built. An
// action that is not installed yet does nothing, so every key and button keeps its place before
// its feature exists.

const actions = new Map();

export function setEditorAction(name, run) {
  actions.set(name, run);
}

export function getEditorAction(name) {
  return actions.get(name);
}

// Runs the action with the given arguments and returns its result (undefined when absent).
export function runEditorAction(name, ...args) {
  const run = actions.get(name);
  return run ? run(...args) : undefined;
}
