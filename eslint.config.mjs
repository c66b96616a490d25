// Static checks run by `make test`: undefined names, unused code, accidental globals and a few
// plain mistakes. Each folder gets the globals of the place its code runs in.
import globals from 'globals';

// The names the page publishes on `window` (page/app/main.js) that tests and benchmarks call
// inside page.evaluate callbacks.
const PAGE_WIDE = Object.fromEntries([
  'State', 'findRowByLabel', 'getRowLabel', 'customAlert', 'customConfirm', 'AudioMod', 'seekTo', 'SimulatorAPI',
  'SimulatorCore',
].map((name) => [name, 'readonly']));

// Library calls newer than the desktop web view, Chromium 102.
const AFTER_CHROMIUM_102 = [
  ...['toSorted', 'toReversed', 'toSpliced'].map((property) => ({ property })),
  { object: 'Object', property: 'groupBy' },
  { object: 'Map', property: 'groupBy' },
  { object: 'Array', property: 'fromAsync' },
  { object: 'Promise', property: 'withResolvers' },
].map((entry) => ({ ...entry, message: 'Not in Chromium 102, the desktop web view.' }));

export default [
  { ignores: ['node_modules/', 'build/', 'page/images/', 'test-results/'] },
  {
    files: ['page/**/*.{js,mjs}', 'src/**/*.js', 'tests/**/*.{js,mjs}', 'bench/**/*.{js,mjs}', 'scripts/**/*.{js,mjs}', 'eslint.config.mjs'],
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    languageOptions: { sourceType: 'module' },
    rules: {
      'no-undef': 'error',
      // A rest sibling names a member only to leave it out of the rest.
      'no-unused-vars': ['error', {
        args: 'after-used', argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true,
      }],
      'no-implicit-globals': 'error',
      'no-unreachable': 'error',
      'no-dupe-keys': 'error',
      'no-redeclare': 'error',
    },
  },
  // The page and the shell's boot script run in the desktop web view: ES2022 syntax at most.
  {
    files: ['page/**/*.{js,mjs}', 'src/**/*.js'],
    languageOptions: { ecmaVersion: 2022, globals: globals.browser },
    rules: { 'no-restricted-properties': ['error', ...AFTER_CHROMIUM_102] },
  },
  // Classic scripts: the splash timer, and the boot script, which runs inside one function
  // together with the web channel client.
  {
    files: ['page/app/splash.js', 'src/bridge/boot_script.js'],
    languageOptions: { sourceType: 'script' },
  },
  {
    files: ['src/bridge/boot_script.js'],
    languageOptions: { globals: { QWebChannel: 'readonly' } },
  },
  {
    files: ['tests/**/*.{js,mjs}', 'bench/**/*.{js,mjs}', 'scripts/**/*.{js,mjs}', 'eslint.config.mjs'],
    languageOptions: { globals: globals.node },
  },
  // Playwright specs, the benchmarks and the backdrop painter also run functions inside a page.
  {
    files: ['tests/browser/**/*.{js,mjs}', 'bench/**/*.{js,mjs}', 'scripts/make-backdrop.mjs'],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['tests/browser/**/*.{js,mjs}', 'bench/**/*.{js,mjs}'],
    languageOptions: { globals: PAGE_WIDE },
  },
];
