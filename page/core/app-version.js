// The application version text written into CTL and fountain files. It stays "3.1.0" until
// an embedding page supplies another with "SET_VERSION"; the document title follows it.
export const DEFAULT_APP_VERSION = '3.1.0';

let appVersion = DEFAULT_APP_VERSION;

/**
 * The version text in force.
 * @returns {string}
 */
export function getAppVersion() {
  return appVersion;
}

/**
 * Sets the version text; the title of `doc` (the page's document by default) follows it.
 * @param {unknown} version
 * @param {Document} [doc]
 */
export function setAppVersion(version, doc = globalThis.document) {
  appVersion = String(version);
  if (doc) doc.title = `ZARN TQ5 v${appVersion} - Cuing Grid`;
}
