// The show grid model in one import: constants, rows, cell records, `State`, the grid and the
// command cache.
export * from './grid-constants.js';
export * from './grid-rows.js';
export * from './cell-record.js';
export * from './state.js';
export * from './grid.js';
export * from './command-cache.js';
