// The collapsed WATER header: each header cell shows what runs in its column, the wave icon
// where the wave row starts a range there, else the water icon where any water formation row
// has a level above 0; a note under an icon is hidden (and kept) until the category opens.
import { State } from '../../document/state.js';
import { ROWS, WAVE_ROW } from '../../document/grid-rows.js';
import { CELL_MARK, hasMark } from '../../document/cell-record.js';
import { WATER_HEADER_ROW } from '../../document/water-notes.js';

const WATER_FORMATION_ROWS = ROWS.filter((row) => row.waterCell).map((row) => row.index);

export const HEADER_ICONS = Object.freeze({
  wave: Object.freeze({ className: 'water-icon-wave', title: 'Wave active in this column', image: 'images/waterwave.png' }),
  water: Object.freeze({ className: 'water-icon-water', title: 'Water active in this column', image: 'images/water.png' }),
});

/**
 * The icon of a header column, or null.
 * @param {number} col
 * @returns {{ className: string, title: string, image: string } | null}
 */
export function headerIconOf(col) {
  if (hasMark(State.gridEls[WAVE_ROW]?.[col] ?? { row: WAVE_ROW, col }, CELL_MARK.WAVE_START_MARKER)) return HEADER_ICONS.wave;
  for (const row of WATER_FORMATION_ROWS) {
    if (State.gridEls[row]?.[col]?.water > 0) return HEADER_ICONS.water;
  }
  return null;
}

/**
 * A look overlay for the grid view: while `isCollapsed()`, header cells with an icon show it,
 * with its title and without their note mark.
 * @param {() => boolean} isCollapsed
 */
export function headerIconOverlay(isCollapsed) {
  return (rowIndex, col, _record, look) => {
    if (rowIndex !== WATER_HEADER_ROW || !isCollapsed()) return look;
    const icon = headerIconOf(col);
    if (icon === null) return look;
    return { ...look, className: `${look.className} water-icon ${icon.className}`, text: '', title: icon.title };
  };
}
