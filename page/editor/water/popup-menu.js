// The small menu that opens beside a grid cell (the level menu, the sweep menus, the vocal
// analysis menu). One is open at a time; a press outside it, Escape or a pick closes it.

/**
 * @typedef {{ label: string, value?: string, hint?: string, title?: string, dimmed?: boolean, className?: string,
 *   onPick: () => void }} MenuItem
 * @typedef {{ left: number, right: number, top: number, bottom: number }} Anchor
 */

const GAP_PX = 4;
const EDGE_PX = 4;

let openMenu = null; // { element, onClose, onOutside }

function buildItem(item) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = ['water-menu-item', item.dimmed ? 'dimmed' : '', item.className ?? ''].filter(Boolean).join(' ');
  if (item.value !== undefined) button.dataset.value = item.value;
  if (item.title) button.title = item.title;
  const label = document.createElement('span');
  label.className = 'water-menu-label';
  label.textContent = item.label;
  button.appendChild(label);
  if (item.hint) {
    const hint = document.createElement('span');
    hint.className = 'water-menu-hint';
    hint.textContent = item.hint;
    button.appendChild(hint);
  }
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    item.onPick();
  });
  return button;
}

// Beside the anchor: to its right, or to its left when there is no room; inside the window.
function place(element, anchor) {
  const { width, height } = element.getBoundingClientRect();
  let left = anchor.right + GAP_PX;
  if (left + width > window.innerWidth - EDGE_PX) left = anchor.left - GAP_PX - width;
  const top = Math.min(anchor.top, window.innerHeight - EDGE_PX - height);
  element.style.left = `${Math.max(EDGE_PX, left)}px`;
  element.style.top = `${Math.max(EDGE_PX, top)}px`;
}

/**
 * Opens a menu beside `anchor` (a cell's rectangle on screen), closing any open one first.
 * `onClose` runs when it closes, however that happens.
 * @param {{ id: string, anchor: Anchor, heading?: string, items: MenuItem[], onClose?: () => void }} menu
 * @returns {HTMLElement}
 */
export function openPopupMenu({ id, anchor, heading, items, onClose }) {
  closePopupMenu();
  const element = document.createElement('div');
  element.id = id;
  element.className = 'water-menu';
  element.setAttribute('role', 'menu');
  if (heading) {
    const title = document.createElement('div');
    title.className = 'water-menu-heading';
    title.textContent = heading;
    element.appendChild(title);
  }
  element.append(...items.map(buildItem));
  document.body.appendChild(element);
  place(element, anchor);
  const onOutside = (event) => {
    if (!element.contains(event.target)) closePopupMenu();
  };
  document.addEventListener('pointerdown', onOutside, true);
  openMenu = { element, onClose, onOutside };
  return element;
}

/** Closes the open menu, if any. */
export function closePopupMenu() {
  if (openMenu === null) return;
  const { element, onClose, onOutside } = openMenu;
  openMenu = null;
  document.removeEventListener('pointerdown', onOutside, true);
  element.remove();
  onClose?.();
}

/**
 * The id of the open menu, or null.
 * @returns {string | null}
 */
export function openPopupMenuId() {
  return openMenu?.element.id ?? null;
}

/**
 * The screen rectangle of the cell an event happened on (or the pointer's position).
 * @param {MouseEvent} event
 * @returns {Anchor}
 */
export function anchorOfEvent(event) {
  const cell = /** @type {Element | null} */ (event?.target)?.closest?.('.cell');
  if (cell) return cell.getBoundingClientRect();
  const x = event?.clientX ?? window.innerWidth / 2;
  const y = event?.clientY ?? window.innerHeight / 2;
  return { left: x, right: x, top: y, bottom: y };
}
