// The menu bar (`menuBar`), built from the menu table and the action table. Clicking a title
// opens its menu (and closes the others), clicking it again closes it; a click anywhere outside
// the menus, or Escape, closes them all; choosing an item closes them after its action, except
// the on/off view items. An item shows its action's label, its check mark and its keys, and is
// disabled while its action is missing or may not run.
import { addChainStep, findAction, isActionEnabled, runAction } from '../core/actions.js';
import { MENUS } from './menu-table.js';

const CHECK_MARK = '✓ ';

/** @typedef {import('./menu-table.js').MenuItem} MenuItem */

const part = (tag, className, text = '') => Object.assign(document.createElement(tag), { className, textContent: text });

// The keys of an action as a menu shows them: its shortcut label, else its first key binding.
export function keyHint(record) {
  if (record?.keyLabel !== undefined) return record.keyLabel;
  const binding = record?.keys?.[0];
  const key = binding?.keys?.[0];
  if (key === undefined || key.length !== 1) return '';
  return `${binding.mod ? 'Ctrl/Cmd + ' : ''}${binding.shift ? 'Shift + ' : ''}${key.toUpperCase()}`;
}

const itemViews = [];

// Shows an item as its action stands now: label, check mark, keys, enabled.
function refreshItem({ element, item }) {
  const record = findAction(item.action);
  element.querySelector('.menu-label').textContent = record?.label ?? item.action;
  element.querySelector('.menu-check').textContent = record?.checked?.() ? CHECK_MARK : '';
  element.querySelector('.menu-key').textContent = keyHint(record);
  element.disabled = !isActionEnabled(item.action);
  element.classList.toggle('checkable', typeof record?.checked === 'function');
}

const refreshItems = () => itemViews.forEach(refreshItem);

export function closeAllMenus() {
  for (const entry of document.querySelectorAll('#menuBar .menu-entry.open, #menuBar .menu-submenu.open')) {
    entry.classList.remove('open');
  }
  for (const title of document.querySelectorAll('#menuBar .menu-title.active')) title.classList.remove('active');
}

function openMenu(entry) {
  closeAllMenus();
  refreshItems();
  entry.classList.add('open');
  entry.querySelector('.menu-title').classList.add('active');
}

function choose(item) {
  try {
    runAction(item.action);
  } finally {
    if (item.stays) refreshItems();
    else closeAllMenus();
  }
}

/** @param {MenuItem} item */
function buildItem(item) {
  const element = part('button', 'menu-item');
  element.type = 'button';
  element.id = item.id;
  element.dataset.action = item.action;
  element.append(part('span', 'menu-check'), part('span', 'menu-label'), part('span', 'menu-key'));
  element.addEventListener('click', () => choose(item));
  itemViews.push({ element, item });
  return element;
}

function buildList(items) {
  const list = part('div', 'menu-dropdown');
  for (const item of items) {
    if ('separator' in item) list.appendChild(part('div', 'menu-separator'));
    else if ('submenu' in item) list.appendChild(buildSubmenu(item));
    else list.appendChild(buildItem(item));
  }
  return list;
}

function buildSubmenu({ id, submenu, items }) {
  const host = part('div', 'menu-submenu');
  const title = part('button', 'menu-item submenu-title');
  title.type = 'button';
  title.id = id;
  title.append(part('span', 'menu-check'), part('span', 'menu-label', submenu), part('span', 'menu-key', '▸'));
  title.addEventListener('click', () => host.classList.toggle('open'));
  host.append(title, buildList(items));
  return host;
}

function buildEntry(menu) {
  const entry = part('div', 'menu-entry');
  const title = part('button', 'menu-title', menu.title);
  title.type = 'button';
  title.id = menu.id;
  entry.appendChild(title);
  if (menu.items === undefined) {
    title.dataset.action = menu.action;
    title.addEventListener('click', () => {
      closeAllMenus();
      runAction(menu.action);
    });
    return entry;
  }
  entry.appendChild(buildList(menu.items));
  title.addEventListener('click', () => {
    if (entry.classList.contains('open')) closeAllMenus();
    else openMenu(entry);
  });
  return entry;
}

// A direct entry is disabled while its action may not run.
function refreshDirectEntries() {
  for (const menu of MENUS) {
    if (menu.items === undefined) document.getElementById(menu.id).disabled = !isActionEnabled(menu.action);
  }
}

export function installMenuBar(bar = document.getElementById('menuBar')) {
  bar.replaceChildren(...MENUS.map(buildEntry));
  refreshItems();
  refreshDirectEntries();
  document.addEventListener('click', (event) => {
    if (!(event.target instanceof Element) || event.target.closest('#menuBar .menu-entry') === null) closeAllMenus();
  }, true);
  addChainStep('escape', closeAllMenus);
}
