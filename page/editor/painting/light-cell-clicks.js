// What a click on a light or function cell does: palette painting with undo while the palette
// window is shown, the eyedropper, and then, after any editing of the cell, painting with the
// current colour, the reset mark of "Reset Fountain" and the DMX value of "Fireworks Sync".
// Every change goes through the edit entry point, so each is undoable and marks the show unsaved.
import { ColorLib } from '../../lib/color.js';
import { State } from '../../document/state.js';
import { ROWS, CATEGORY, RESET_ROW } from '../../document/grid-rows.js';
import { CELL_MARK, MARK_LOOK, hasMark } from '../../document/cell-record.js';
import { cellForEdit, editCell, editCells } from '../../document/cell-edit.js';
import { refuseColumn0Edit } from '../../document/grid.js';
import { FIREWORKS_ROW } from '../../document/fountain-cells.js';
import {
  cellsTouchedByCommandPoint, cellsTouchedByPaint, isLightRow, isPairGroupRow, isPaintable, paint, paintPairGroup,
  setCommandPoint, shownColour,
} from '../../document/light-painting.js';
import { hasService, useService } from '../../core/services.js';
import { CLICK_STAGE, CLICK_SWALLOWED, addCellClickHandler } from '../grid/grid-pointer.js';
import { DMX_RANGE_MESSAGE, askDmxValue, parseDmxValue } from './dmx-dialog.js';

const palette = () => (hasService('palette') ? useService('palette') : null);
const isWaterCell = (cell) => cell.waterData === true || ROWS[cell.row].category === CATEGORY.WATER;
const continuesGradient = (cell) => hasMark(cell, CELL_MARK.GRADIENT_MIDDLE) || hasMark(cell, CELL_MARK.GRADIENT_END);
const unchanged = () => true;

// One undo entry "Paint • <row>" for an operation on the first of `cells`, recording them all.
function paintEntry(label, cells, operation) {
  const pairs = cells.map((cell, index) => ({ cell, mutator: index === 0 ? operation : unchanged }));
  return editCells('paint', `Paint • ${label}`, pairs);
}

const paintWithUndo = (cell, colour) => paintEntry(ROWS[cell.row].label, cellsTouchedByPaint(cell), () => paint(cell, colour));

// "Spout/Helix" and "Dove": the group cell and its children's cells, in one entry.
function paintPairGroupWithUndo(groupCell, colour, name) {
  const cells = [groupCell, ...ROWS[groupCell.row].children.map((child) => cellForEdit(child, groupCell.col))];
  return paintEntry(ROWS[groupCell.row].label, cells, () => paintPairGroup(groupCell, colour, name));
}

function paletteClick({ cell }) {
  const window = palette();
  if (window === null || !window.isShown() || State.eyedropperActive || isWaterCell(cell)) return false;
  const colour = ColorLib.norm(State.activeColor);
  if (colour === null) return false;
  if (continuesGradient(cell)) return CLICK_SWALLOWED;
  if (cell.col === 0) return false;
  if (isPairGroupRow(cell.row)) paintPairGroupWithUndo(cell, colour, State.activeColorName);
  else if (isPaintable(cell)) paintWithUndo(cell, colour);
  return false;
}

// Shift+Alt takes a cell's colour without changing modes; the eyedropper takes it once.
function pickClick({ cell, event }) {
  const window = palette();
  if (window === null) return false;
  if (event.shiftKey && event.altKey) {
    // Holding Shift+Alt for the click has flipped the eyedropper through its key binding:
    // flip it back, so that the mode stays what it was.
    window.setEyedropper(!window.isEyedropperOn());
    const colour = ColorLib.norm(cell.hex) ?? ColorLib.norm(cell.color);
    if (colour !== null) window.pickColour(colour, { name: null });
    return true;
  }
  if (!window.isEyedropperOn()) return false;
  if (cell.waterData) {
    window.setEyedropper(false);
    return true;
  }
  const colour = ColorLib.norm(cell.color) ?? ColorLib.norm(cell.hex) ?? shownColour(cell);
  if (colour !== null) window.eyedropperPick(colour);
  else window.setEyedropper(false);
  return true;
}

function toggleResetMark(cell) {
  if (cell.col === 0) return;
  const marked = cell.fill === MARK_LOOK.RESET.fill;
  editCell(cell, 'reset', marked ? 'Reset Fountain • removed' : 'Reset Fountain • set', () => {
    if (!marked) {
      Object.assign(cell, MARK_LOOK.RESET);
      return;
    }
    delete cell.text;
    delete cell.fill;
    delete cell.textColor;
  });
}

async function editFireworksValue(cell) {
  const answer = await askDmxValue(cell.text ?? '');
  if (answer === null) return;
  const value = parseDmxValue(answer);
  if (value === null) {
    useService('dialog').alert(DMX_RANGE_MESSAGE);
    return;
  }
  editCell(cell, 'fireworks', `Fireworks Sync • ${value}`, () => {
    cell.text = String(value);
    cell.fill = MARK_LOOK.FIREWORKS_FILL;
    cell.textColor = '#FFFFFF';
    cell.fireworksValue = value;
  });
}

function currentColour() {
  return ColorLib.norm(State.activeColor) ?? ColorLib.norm(palette()?.currentColour());
}

// Paints with the current colour; a cell that already shows it exactly is left alone, so a
// click that the palette painting handled adds no second entry.
function paintCurrentColour(cell) {
  const colour = currentColour();
  if (colour === null || (cell.color === colour && cell.hex === colour.slice(1))) return;
  paintEntry(ROWS[cell.row].label, cellsTouchedByCommandPoint(cell), () => setCommandPoint(cell, colour));
}

function afterClick({ cell, event }) {
  if (cell.row === RESET_ROW) {
    toggleResetMark(cell);
    return true;
  }
  if (cell.row === FIREWORKS_ROW) {
    editFireworksValue(cell).catch((error) => console.error(`❌ DMX value failed: ${error?.message ?? error}`));
    return true;
  }
  if (!isLightRow(cell.row)) return false;
  if (refuseColumn0Edit(cell.col)) return true;
  if (isWaterCell(cell) || event.ctrlKey || event.metaKey || event.altKey) return false;
  paintCurrentColour(cell);
  return true;
}

/** Registers the painting click handlers with the grid; once, from the composition root. */
export function installLightCellClicks() {
  addCellClickHandler(CLICK_STAGE.PAINT, paletteClick);
  addCellClickHandler(CLICK_STAGE.PICK, pickClick);
  addCellClickHandler(CLICK_STAGE.AFTER, afterClick);
}
