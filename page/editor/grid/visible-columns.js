// Which grid columns the virtualised grid view keeps drawn: those in sight in the grid area
// plus a margin on either side, so that a scroll of a few columns shows finished cells.
// Pure arithmetic, free of the DOM.

// `leadWidth` is the row-name and time cell block before column 0. Returns the inclusive column
// range { first, last }; last < first when the grid has no columns.
export function visibleColumnWindow({ scrollLeft, viewportWidth, columnCount, leadWidth, columnWidth, margin }) {
  if (columnCount <= 0) return { first: 0, last: -1 };
  const left = Math.max(0, scrollLeft - leadWidth);
  const right = Math.max(0, scrollLeft + viewportWidth - leadWidth);
  const firstInSight = Math.floor(left / columnWidth);
  const lastInSight = Math.ceil(right / columnWidth) - 1;
  const last = Math.min(columnCount - 1, Math.max(lastInSight, firstInSight) + margin);
  const first = Math.max(0, Math.min(firstInSight - margin, last));
  return { first, last };
}

// How many cell elements each row needs so that any window of the given viewport fits:
// every column of a window then maps to its own element (column modulo pool size).
export function cellPoolSize({ viewportWidth, columnWidth, margin }) {
  return Math.ceil(viewportWidth / columnWidth) + 1 + 2 * margin;
}

// The same for a pool of chunks of `chunkColumns` columns: a window of up to cellPoolSize
// columns touches at most that many columns' chunks plus one.
export function chunkPoolSize({ viewportWidth, columnWidth, margin, chunkColumns }) {
  return Math.ceil(cellPoolSize({ viewportWidth, columnWidth, margin }) / chunkColumns) + 1;
}
