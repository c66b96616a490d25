// The About dialog (`aboutDialog` over `aboutOverlay`): the product, the page's version (from its
// version meta entry) and the build.
import { createInfoDialog, part } from './info-dialog.js';

export const PRODUCT_NAME = 'ZARN TQ5';
export const BUILD_TEXT = 'Build 1 - Stable Release';

const pageVersion = () => document.querySelector('meta[name="version"]')?.getAttribute('content') ?? '';

let dialog = null;

export function showAbout() {
  if (dialog === null) {
    dialog = createInfoDialog({ overlayId: 'aboutOverlay', dialogId: 'aboutDialog', title: 'About', boxClass: 'about-dialog' });
    dialog.dialog.append(
      part('div', 'about-product', PRODUCT_NAME),
      part('div', 'about-version', `v${pageVersion()}`),
      part('div', 'about-build', BUILD_TEXT),
    );
  }
  dialog.show();
}
