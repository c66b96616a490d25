// What a press on a grid cell starts, decided by the first rule of PRESS_RULES that applies:
// a range click, the placing menu of a picked sequence, a refusal, one of the move drags, the
// sweep controls, or a selection by dragging (the general case). The wave row's own presses
// (wave cell selection, steps waiting to be placed) are taken by the wave handlers before these
// rules see them.
import { State } from '../../document/state.js';
import { cellForEdit } from '../../document/cell-edit.js';
import { ROWS, CATEGORY } from '../../document/grid-rows.js';
import { isCellBlocked } from '../../document/spout-helix-exclusion.js';
import { isChildCell, DIRECTION_ROW, DISTANCE_ROW, SPEED_ROW } from '../../document/sweep-controls.js';
import { isImportedStep } from '../../document/wave-range.js';
import { WATER_HEADER_ROW, noteAt } from '../../document/water-notes.js';
import {
  MOVE_KIND, isLightingSource, isSweepSource, isWaterSource, isWaveStartWithConfig,
} from '../../document/cell-moves.js';
import { cellElement } from '../grid/grid-view.js';
import { hideLevelMenu } from '../water/level-menu.js';
import { openSweepMenu } from '../water/sweep-menu.js';
import { startSelectionDrag } from './selection-drag.js';
import { startMoveDrag } from './move-drags.js';
import { rangeClick } from './range-modes.js';
import { isSequenceWaiting, showPlacingMenu } from '../sequences/placing-menu.js';

/** @typedef {import('../grid/grid-pointer.js').CellPointer} CellPointer */

const isMod = (event) => event.ctrlKey || event.metaKey;
const isWaterCategory = (row) => ROWS[row].category === CATEGORY.WATER;
const NO_SELECTION_ROWS = new Set([DIRECTION_ROW, DISTANCE_ROW]);

// A selection dragged over the "Speed" row alone, over more than one column, opens the sweep
// controls for its rightmost cell (which offers the vocal analyses of that span).
function afterSelectionDrag({ anchor, last, moved }) {
  if (!moved || anchor.row !== SPEED_ROW || last.row !== SPEED_ROW || anchor.col === last.col) return;
  const col = Math.max(anchor.col, last.col);
  const cell = cellForEdit(SPEED_ROW, col);
  if (cell === undefined) return;
  const x = window.innerWidth / 2;
  const y = window.innerHeight / 2;
  openSweepMenu(cell, cellElement(SPEED_ROW, col)?.getBoundingClientRect() ?? { left: x, right: x, top: y, bottom: y });
}

const selectFrom = ({ row, col }) => startSelectionDrag({ row, col }, afterSelectionDrag);

/**
 * The press rules in order: `applies(pointer)`, `act(pointer)` (a drag or true), and whether
 * the rule first hides the water level menu.
 * @type {ReadonlyArray<{ name: string, hidesMenu: boolean, applies: (pointer: CellPointer) => boolean,
 *   act: (pointer: CellPointer) => object | boolean }>}
 */
export const PRESS_RULES = Object.freeze([
  { name: 'range click', hidesMenu: false,
    applies: ({ row }) => State.rangeSelection.active && row === WATER_HEADER_ROW,
    act: ({ col }) => { rangeClick(col); return true; } },
  { name: 'sequence waiting', hidesMenu: false, applies: isSequenceWaiting,
    act: (pointer) => { showPlacingMenu(pointer); return true; } },
  { name: 'blocked cell', hidesMenu: false,
    applies: ({ row, cell }) => isWaterCategory(row) && isCellBlocked(cell), act: () => true },
  { name: 'sweep move', hidesMenu: true, applies: ({ cell }) => isSweepSource(cell),
    act: ({ cell }) => startMoveDrag(MOVE_KIND.SWEEP, cell) },
  { name: 'shift selection', hidesMenu: true, applies: ({ event }) => event.shiftKey,
    act: (pointer) => (NO_SELECTION_ROWS.has(pointer.row) ? true : selectFrom(pointer)) },
  // The sweep controls open on the click that follows.
  { name: 'sweep controls', hidesMenu: true, applies: ({ cell }) => isChildCell(cell), act: () => true },
  { name: 'note move', hidesMenu: true,
    applies: ({ row, col, event }) => isMod(event) && row === WATER_HEADER_ROW && col > 0 && noteAt(col) !== null,
    act: ({ cell }) => startMoveDrag(MOVE_KIND.NOTE, cell) },
  { name: 'wave move', hidesMenu: true, applies: ({ cell, event }) => isMod(event) && cell.col > 0 && isWaveStartWithConfig(cell),
    act: ({ cell }) => startMoveDrag(MOVE_KIND.WAVE, cell) },
  { name: 'water move', hidesMenu: true, applies: ({ cell }) => isWaterSource(cell),
    act: ({ cell }) => startMoveDrag(MOVE_KIND.WATER, cell) },
  { name: 'import move', hidesMenu: true, applies: ({ cell, event }) => isMod(event) && cell.col > 0 && isImportedStep(cell),
    act: ({ cell }) => startMoveDrag(MOVE_KIND.IMPORT, cell) },
  { name: 'lighting move', hidesMenu: true, applies: ({ cell, event }) => isMod(event) && isLightingSource(cell),
    act: ({ cell }) => startMoveDrag(MOVE_KIND.LIGHTING, cell) },
  { name: 'selection', hidesMenu: true, applies: () => true, act: selectFrom },
]);

/**
 * The grid's general press handler: the first rule that applies decides.
 * @param {CellPointer} pointer
 * @returns {object | boolean}
 */
export function onGridPress(pointer) {
  const rule = PRESS_RULES.find((candidate) => candidate.applies(pointer));
  if (rule.hidesMenu) hideLevelMenu();
  return rule.act(pointer);
}
