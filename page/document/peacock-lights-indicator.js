// The Peacock Lights activity mark: the "Peacock Lights" cell of a column carries
// `peacock-lights-active` while the group or any of its six lights is lit there. Colours hold
// until the next colour of the same row, so one forward pass over the columns decides it.
import { State } from './state.js';
import { findRowByLabel } from './grid-rows.js';
import { CELL_MARK, addMark, hasMark, ownCellIn, removeMark } from './cell-record.js';
import { BLACK_HEX } from './ctl-code-tables.js';

export const PEACOCK_LIGHTS_ROW = findRowByLabel('Peacock Lights');
const A_MARK_TEXT = 'A';

/** @typedef {import('./cell-record.js').Cell} Cell */

// Whether a command colour is lit (anything but black).
const isLit = (colour) => (colour.charCodeAt(0) === 0x23 ? colour.slice(1) : colour).toUpperCase() !== BLACK_HEX;

/**
 * Whether a cell change can move the mark: it touched the group or one of its lights.
 * @param {number} row
 * @returns {boolean}
 */
export function isPeacockLightsRow(row) {
  return row === PEACOCK_LIGHTS_ROW || State.peacockLightsRowIdx.children.includes(row);
}

/**
 * Recomputes the mark over all columns: a group cell with a command colour sets the group's lit
 * state (a cell showing "A" leaves it as it was), a light's cell with a command colour sets that
 * light's. Answers the span of columns whose mark changed, or null.
 * @returns {{ minCol: number, maxCol: number } | null}
 */
export function updatePeacockLightsIndicators() {
  const parent = State.gridEls[PEACOCK_LIGHTS_ROW];
  if (parent === undefined) return null;
  const children = State.peacockLightsRowIdx.children.map((row) => State.gridEls[row]).filter(Boolean);
  const childLit = new Uint8Array(children.length);
  let litChildren = 0;
  let parentLit = false;
  let minCol = Infinity;
  let maxCol = -Infinity;
  for (let col = 0; col < parent.length; col += 1) {
    const cell = parent[col];
    if (typeof cell.color === 'string' && cell.text !== A_MARK_TEXT) parentLit = isLit(cell.color);
    for (let k = 0; k < children.length; k += 1) {
      const colour = children[k][col].color;
      if (typeof colour !== 'string') continue;
      const lit = isLit(colour) ? 1 : 0;
      litChildren += lit - childLit[k];
      childLit[k] = lit;
    }
    const active = parentLit || litChildren > 0;
    if (hasMark(cell, CELL_MARK.PEACOCK_LIGHTS_ACTIVE) === active) continue;
    if (active) addMark(ownCellIn(parent, col), CELL_MARK.PEACOCK_LIGHTS_ACTIVE);
    else removeMark(cell, CELL_MARK.PEACOCK_LIGHTS_ACTIVE);
    if (col < minCol) minCol = col;
    if (col > maxCol) maxCol = col;
  }
  return minCol <= maxCol ? { minCol, maxCol } : null;
}
