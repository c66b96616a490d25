// The Color Hunt tab's palettes as entries: the themes it offers, the built-in palettes of a
// theme, the palettes read from the site's JSON answer or from its parsed HTML page, and the
// grouping of entries into palette cards. Pure: the HTML page arrives as an already parsed,
// detached document and is only read.
import { ColorLib } from '../lib/color.js';
import { THEME_PALETTES, SHARED_PALETTES, SHARED_PALETTE_THEMES } from './builtin-palettes.js';

/**
 * One colour block of a palette card.
 * @typedef {{ hex: string, name: string, palette: string }} PaletteEntry
 * @typedef {{ name: string, entries: PaletteEntry[] }} PaletteGroup
 */

// value → label, in the order the "Theme:" selection lists them.
export const COLOR_HUNT_THEMES = Object.freeze([
  ['popular', 'Popular'], ['new', 'New & Trending'], ['random', 'Random'], ['pastel', 'Pastel'],
  ['dark', 'Dark'], ['light', 'Light'], ['neon', 'Neon'], ['retro', 'Retro'], ['vintage', 'Vintage'],
  ['warm', 'Warm'], ['cool', 'Cool'], ['colorful', 'Colorful'], ['blue', 'Blue'], ['red', 'Red'],
  ['green', 'Green'], ['yellow', 'Yellow'], ['purple', 'Purple'], ['pink', 'Pink'], ['orange', 'Orange'],
].map(([value, label]) => Object.freeze({ value, label })));

export const DEFAULT_THEME = 'popular';
const THEME_VALUES = new Set(COLOR_HUNT_THEMES.map(({ value }) => value));

// Palette titles from the site are shown as text; very long ones are cut.
const MAX_TITLE_LENGTH = 80;
const SIX_DIGIT_COLOUR = /^#?[0-9a-f]{6}$/i;

const capitalised = (theme) => theme.charAt(0).toUpperCase() + theme.slice(1);

/**
 * Whether a value is one of the offered themes.
 * @param {unknown} theme
 * @returns {boolean}
 */
export const isColorHuntTheme = (theme) => typeof theme === 'string' && THEME_VALUES.has(theme);

// A colour block named by its colour.
const entryOf = (hex, palette) => ({ hex, name: hex, palette });

/**
 * The built-in palettes of a theme as entries, palette k named "<Theme> Palette k".
 * @param {string} theme
 * @returns {PaletteEntry[]}
 */
export function builtinPaletteEntries(theme) {
  const palettes = SHARED_PALETTE_THEMES.includes(theme) ? SHARED_PALETTES : THEME_PALETTES[theme] ?? [];
  return palettes.flatMap((colours, i) => colours.map((hex) => entryOf(hex, `${capitalised(theme)} Palette ${i + 1}`)));
}

/**
 * The entries of the site's JSON answer { palettes: [{ colors, title }] }: each colour gets a "#"
 * when it lacks one and is kept only when it is a colour; the palette is named by its title, else
 * "<theme> Palette k". Anything else answers no entry.
 * @param {unknown} answer
 * @param {string} theme
 * @returns {PaletteEntry[]}
 */
export function paletteEntriesFromJson(answer, theme) {
  const palettes = answer !== null && typeof answer === 'object' ? /** @type {any} */ (answer).palettes : null;
  if (!Array.isArray(palettes)) return [];
  return palettes.flatMap((palette, i) => {
    if (palette === null || typeof palette !== 'object' || !Array.isArray(palette.colors)) return [];
    const title = typeof palette.title === 'string' ? palette.title.trim().slice(0, MAX_TITLE_LENGTH) : '';
    const name = title !== '' ? title : `${theme} Palette ${i + 1}`;
    return palette.colors.flatMap((colour) => {
      if (typeof colour !== 'string') return [];
      const hex = ColorLib.norm(colour.trim().startsWith('#') ? colour : `#${colour.trim()}`);
      return hex === null ? [] : [entryOf(hex, name)];
    });
  });
}

// Palette cards: class "item" or "palette", or a `data-palette` attribute.
const CARD_SELECTOR = '.item, .palette, [data-palette]';
const COLOUR_SELECTOR = '[data-color], [data-hex], [style]';

// The six-digit colour an element of a card carries: `data-color`, `data-hex`, or its inline
// background colour (which the parsed style gives back as "rgb(…)").
function colourOfElement(element) {
  for (const attribute of ['data-color', 'data-hex']) {
    const value = element.getAttribute(attribute)?.trim();
    if (value && SIX_DIGIT_COLOUR.test(value)) return ColorLib.norm(value);
  }
  const background = element.style?.backgroundColor ?? '';
  return background.startsWith('rgb') ? ColorLib.norm(background) : null;
}

/**
 * The entries of the site's HTML page, given as a parsed document that is never shown: every
 * palette card that holds no other card gives the colours of its colour elements, named
 * "<Theme> k" for the k-th card with a colour.
 * @param {{ querySelectorAll: (selector: string) => ArrayLike<Element> }} parsedDocument
 * @param {string} theme
 * @returns {PaletteEntry[]}
 */
export function paletteEntriesFromDocument(parsedDocument, theme) {
  const cards = Array.from(parsedDocument.querySelectorAll(CARD_SELECTOR))
    .filter((card) => card.querySelector(CARD_SELECTOR) === null);
  const entries = [];
  let number = 0;
  for (const card of cards) {
    const colours = Array.from(card.querySelectorAll(COLOUR_SELECTOR)).map(colourOfElement).filter((hex) => hex !== null);
    if (colours.length === 0) continue;
    number += 1;
    const name = `${capitalised(theme)} ${number}`;
    for (const hex of colours) entries.push(entryOf(hex, name));
  }
  return entries;
}

/**
 * Entries grouped by palette name, groups in the order their name first appears.
 * @param {PaletteEntry[]} entries
 * @returns {PaletteGroup[]}
 */
export function groupByPalette(entries) {
  const groups = new Map();
  for (const entry of entries) {
    if (!groups.has(entry.palette)) groups.set(entry.palette, { name: entry.palette, entries: [] });
    groups.get(entry.palette).entries.push(entry);
  }
  return [...groups.values()];
}

/**
 * The address of a theme's page on the palette site, or null when the site's address is not an
 * https address or the theme is not offered.
 * @param {unknown} siteAddress
 * @param {string} theme
 * @returns {string | null}
 */
export function themePageAddress(siteAddress, theme) {
  if (typeof siteAddress !== 'string' || !isColorHuntTheme(theme)) return null;
  let site;
  try {
    site = new URL(siteAddress.trim());
  } catch {
    return null;
  }
  if (site.protocol !== 'https:') return null;
  return new URL(`/palettes/${theme}`, site.origin).href;
}
