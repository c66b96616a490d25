// The `water-active` mark on the row names of the grid view: water formations that are on at
// the rendered column and the Spout/Helix and Dove lights that are lit there.
import { nameCellElement } from './grid-view.js';

// Applies Map row index → on to the rows' entries in the names column; rows not in the map
// keep their mark.
export function updateRowNameMarks(states) {
  for (const [row, on] of states) {
    nameCellElement(row)?.parentElement.classList.toggle('water-active', on);
  }
}

export function clearRowNameMarks() {
  for (const element of document.querySelectorAll('.name-row.water-active')) element.classList.remove('water-active');
}
