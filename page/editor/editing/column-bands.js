// Bands over whole columns of the grid: one element spanning the columns, laid over the rows
// (under the names column), so that highlighting thousands of columns touches no cell.
import { COL_W, NAME_W, TIME_W } from '../../document/grid-constants.js';

const LEAD_WIDTH = NAME_W + TIME_W;

/**
 * A band element with the given class, shown over columns first … last.
 * @param {string} className
 * @returns {{ show(first: number, last: number): void, hide(): void, isShown(): boolean }}
 */
export function createColumnBand(className) {
  let element = null;
  const ensure = () => {
    const rows = document.getElementById('rows');
    if (element === null) {
      element = document.createElement('div');
      element.className = `column-band ${className}`;
      element.hidden = true;
    }
    if (rows !== null && element.parentElement !== rows) rows.appendChild(element);
    return element;
  };
  return {
    show(first, last) {
      const band = ensure();
      const from = Math.min(first, last);
      band.style.transform = `translateX(${LEAD_WIDTH + from * COL_W}px)`;
      band.style.width = `${(Math.abs(last - first) + 1) * COL_W}px`;
      band.hidden = false;
    },
    hide() {
      if (element !== null) element.hidden = true;
    },
    isShown: () => element !== null && !element.hidden,
  };
}
