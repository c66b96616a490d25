// Page-wide names: modules export them and also set them on `window`, so that classic scripts,
// an embedding page and the developer console reach them. In Node there is no window and
// publishing does nothing.

export function publishPageWide(names) {
  if (typeof window !== 'undefined') Object.assign(window, names);
}
