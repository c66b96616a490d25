// Loading a theme's palettes from the palette site. The answer is read, never shown: JSON is
// parsed as data, and an HTML page goes to the caller's parser, which builds a detached
// document (no scripts, nothing loaded) that is only searched for palette cards. A request that
// takes too long, an answer that is too large, an error status, a failure or an answer without
// any colour gives the built-in palettes of the theme instead.
import {
  builtinPaletteEntries, paletteEntriesFromDocument, paletteEntriesFromJson, themePageAddress,
} from './color-hunt-palettes.js';

export const REQUEST_TIMEOUT_MS = 8000;
export const MAX_ANSWER_BYTES = 2 * 1024 * 1024;
const ACCEPT = 'application/json, text/html;q=0.9';

/**
 * @typedef {import('./color-hunt-palettes.js').PaletteEntry} PaletteEntry
 * @typedef {{ entries: PaletteEntry[], fromSite: boolean, reason?: string }} ThemePalettes
 * @typedef {{
 *   siteAddress: unknown,
 *   fetchAnswer?: typeof fetch,
 *   parseHtml?: (text: string) => { querySelectorAll: (selector: string) => ArrayLike<Element> },
 *   timeoutMs?: number,
 *   maxBytes?: number,
 * }} LoadOptions
 */

class AnswerTooLarge extends Error {}

// The answer's text, read up to `maxBytes`; a longer answer throws AnswerTooLarge.
async function cappedText(response, maxBytes) {
  const declared = Number(response.headers?.get?.('content-length'));
  if (Number.isFinite(declared) && declared > maxBytes) throw new AnswerTooLarge();
  const reader = response.body?.getReader?.();
  if (reader === undefined) {
    const text = await response.text();
    if (text.length > maxBytes) throw new AnswerTooLarge();
    return text;
  }
  const decoder = new TextDecoder();
  let text = '';
  let bytes = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return text + decoder.decode();
    bytes += value.byteLength;
    if (bytes > maxBytes) {
      reader.cancel().catch(() => {});
      throw new AnswerTooLarge();
    }
    text += decoder.decode(value, { stream: true });
  }
}

function entriesOfAnswer(text, contentType, theme, parseHtml) {
  const looksJson = contentType.includes('json') || (!contentType.includes('html') && /^\s*[[{]/.test(text));
  if (looksJson) return paletteEntriesFromJson(JSON.parse(text), theme);
  return parseHtml === undefined ? [] : paletteEntriesFromDocument(parseHtml(text), theme);
}

function builtin(theme, reason) {
  console.warn(`⚠️ Color Hunt palettes for "${theme}" not loaded (${reason}); using the built-in palettes`);
  return { entries: builtinPaletteEntries(theme), fromSite: false, reason };
}

/**
 * The palettes of a theme: from the site when it answers with at least one colour, else the
 * built-in ones (`fromSite` false, with the reason).
 * @param {string} theme
 * @param {LoadOptions} options
 * @returns {Promise<ThemePalettes>}
 */
export async function loadThemePalettes(theme, {
  siteAddress, fetchAnswer = globalThis.fetch, parseHtml, timeoutMs = REQUEST_TIMEOUT_MS, maxBytes = MAX_ANSWER_BYTES,
}) {
  const address = themePageAddress(siteAddress, theme);
  if (address === null) return builtin(theme, 'the palette site\'s address is not an https address');
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const response = await fetchAnswer(address, {
      headers: { Accept: ACCEPT }, signal: controller.signal, credentials: 'omit',
    });
    if (!response.ok) return builtin(theme, `status ${response.status}`);
    const text = await cappedText(response, maxBytes);
    const contentType = (response.headers?.get?.('content-type') ?? '').toLowerCase();
    const entries = entriesOfAnswer(text, contentType, theme, parseHtml);
    return entries.length > 0 ? { entries, fromSite: true } : builtin(theme, 'no colour in the answer');
  } catch (error) {
    if (error instanceof AnswerTooLarge) return builtin(theme, `answer larger than ${maxBytes} bytes`);
    if (controller.signal.aborted) return builtin(theme, `no answer within ${timeoutMs} ms`);
    return builtin(theme, error?.message ?? String(error));
  } finally {
    clearTimeout(timer);
  }
}
