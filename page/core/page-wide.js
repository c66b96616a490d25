// Page-wide names: the composition root sets them on `window`, so that classic scripts, an
// embedding page and the developer console reach them. In Node there is no window and
// publishing does nothing.

/**
 * Sets each named value on `window`.
 * @param {Record<string, unknown>} names
 */
export function publishPageWide(names) {
  if (typeof window !== 'undefined') Object.assign(window, names);
}
