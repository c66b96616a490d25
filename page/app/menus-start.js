// Start-up of the menu bar and what it opens, and the remembering of the window size.
import { installMenuBar } from './menu-bar.js';
import { installWindowSize } from './window-size.js';

export function installMenus() {
  installMenuBar(document.getElementById('menuBar'));
  installWindowSize();
}
