// A small builder for the simulator's own elements (its badge, its button and its two
// dialogs): an element with an id, class, attributes, text and children. Text is always set
// as text, never parsed as markup.

/**
 * @param {string} tag
 * @param {{ id?: string, className?: string, text?: string, attributes?: Record<string, string> }} [options]
 * @param {(HTMLElement | string)[]} [children]
 * @returns {HTMLElement}
 */
export function element(tag, { id, className, text, attributes = {} } = {}, children = []) {
  const node = document.createElement(tag);
  if (id) node.id = id;
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  for (const child of children) node.append(child);
  return node;
}

/**
 * Escape closes a dialog while `isOpen()`; the key then goes no further, so the editor's own
 * Escape action does not run as well.
 * @param {() => boolean} isOpen
 * @param {() => void} close
 */
export function closeOnEscape(isOpen, close) {
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || !isOpen()) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    close();
  });
}
