// Hover dropdowns of the toolbar: a list opens while the pointer is over its button or over the
// list itself, and closes a short while after the pointer left both, so the pointer can cross
// the gap between them. Clicking an item closes the list at once and runs the item.
export const DROPDOWN_CLOSE_DELAY_MS = 200;

export function wireHoverDropdown(button, list, onItem) {
  let closeTimer = null;
  const cancelClose = () => {
    clearTimeout(closeTimer);
    closeTimer = null;
  };
  const open = () => {
    cancelClose();
    list.classList.add('open');
  };
  const close = () => {
    cancelClose();
    list.classList.remove('open');
  };
  const closeSoon = () => {
    cancelClose();
    closeTimer = setTimeout(close, DROPDOWN_CLOSE_DELAY_MS);
  };
  for (const element of [button, list]) {
    element.addEventListener('mouseenter', open);
    element.addEventListener('mouseleave', closeSoon);
  }
  button.addEventListener('click', open);
  list.addEventListener('click', (event) => {
    const item = event.target.closest('button');
    if (!item || !list.contains(item)) return;
    close();
    onItem(item, event);
  });
  return { open, close };
}
