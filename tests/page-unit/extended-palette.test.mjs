// The extended palette's pure parts: the Crayola search and names, the Color Hunt answers and
// built-in palettes, and where the popup appears.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CRAYOLA_COLORS, getColorNameFromHex } from '../../page/lib/crayola.js';
import { ColorLib } from '../../page/lib/color.js';
import { crayolaListFrom, filterCrayola } from '../../page/palette/crayola-search.js';
import {
  COLOR_HUNT_THEMES, builtinPaletteEntries, groupByPalette, paletteEntriesFromJson, themePageAddress,
} from '../../page/palette/color-hunt-palettes.js';
import { THEME_PALETTES, SHARED_PALETTES } from '../../page/palette/builtin-palettes.js';
import { clampWidth, popupPosition, readablePosition, readableWidth } from '../../page/palette/popup-placement.js';

const names = (entries) => entries.map(({ name }) => name);

test('the Crayola search matches names and colour text, ignoring case', () => {
  const blue = names(filterCrayola(CRAYOLA_COLORS, 'blue'));
  assert.deepEqual(blue.slice(0, 7), ['Blizzard Blue', 'Blue', 'Blue Bell', 'Blue Gray', 'Blue Green', 'Blue Violet', 'Cadet Blue']);
  assert.ok(blue.every((name) => name.toLowerCase().includes('blue')));
  assert.ok(blue.includes('Wild Blue Yonder') && blue.includes('Robin\'s Egg Blue'));
  assert.deepEqual(names(filterCrayola(CRAYOLA_COLORS, '#1f75')), ['Blue']);
  assert.deepEqual(names(filterCrayola(CRAYOLA_COLORS, '  PINK flamingo ')), ['Pink Flamingo']);
  assert.equal(filterCrayola(CRAYOLA_COLORS, '').length, 133);
  assert.deepEqual(filterCrayola(CRAYOLA_COLORS, 'no such crayon'), []);
});

test('colour names come from the built-in Crayola list', () => {
  const cases = [
    ['#1F75FE', 'Blue'], ['1f75fe', 'Blue'], [' #ffffff ', 'White'], ['#000000', 'Black'],
    ['#1F75FF', null], ['#FFF', null], ['blue', null], ['', null], [null, null], [0x1f75fe, null],
  ];
  for (const [colour, name] of cases) assert.equal(getColorNameFromHex(colour), name, String(colour));
});

test('a stored Crayola list replaces the built-in one only when its first entry has a colour', () => {
  const stored = [{ name: 'Mine', hex: 'abcdef' }, { name: ' ', hex: '#123456' }, { name: 'Broken', hex: 'nope' }, null];
  assert.deepEqual(crayolaListFrom(stored), [{ name: 'Mine', hex: '#ABCDEF' }, { name: '#123456', hex: '#123456' }]);
  for (const unusable of [null, [], [{ name: 'No colour' }], ['#123456'], { hex: '#123456' }]) {
    assert.equal(crayolaListFrom(unusable), CRAYOLA_COLORS);
  }
});

test('a JSON answer gives its palettes\' colours, bad colours left out', () => {
  const answer = {
    palettes: [
      { title: 'Sunset', colors: ['ff0000', '#00ff00', 'not a colour', 12, '#12345G', ' 0000ff '] },
      { colors: ['abc'] },
      { title: '  ', colors: ['#EEEEEE'] },
      { title: 'No colours' },
      null,
    ],
  };
  assert.deepEqual(paletteEntriesFromJson(answer, 'warm'), [
    { hex: '#FF0000', name: '#FF0000', palette: 'Sunset' },
    { hex: '#00FF00', name: '#00FF00', palette: 'Sunset' },
    { hex: '#0000FF', name: '#0000FF', palette: 'Sunset' },
    { hex: '#AABBCC', name: '#AABBCC', palette: 'warm Palette 2' },
    { hex: '#EEEEEE', name: '#EEEEEE', palette: 'warm Palette 3' },
  ]);
  for (const unusable of [null, 'text', [], {}, { palettes: 'x' }]) assert.deepEqual(paletteEntriesFromJson(unusable, 'warm'), []);
});

test('entries group by palette name in the order the names first appear', () => {
  const entry = (hex, palette) => ({ hex, name: hex, palette });
  const groups = groupByPalette([entry('#111111', 'B'), entry('#222222', 'A'), entry('#333333', 'B')]);
  assert.deepEqual(groups.map(({ name, entries }) => [name, entries.map(({ hex }) => hex)]), [
    ['B', ['#111111', '#333333']], ['A', ['#222222']],
  ]);
  assert.deepEqual(groupByPalette([]), []);
});

test('the built-in palettes: 16 themes of 30, one shared list of 8, four valid colours each', () => {
  const single = ['popular', 'neon', 'pastel', 'dark', 'light', 'warm', 'cool', 'retro', 'vintage', 'blue', 'red',
    'green', 'yellow', 'purple', 'pink', 'orange'];
  assert.deepEqual(Object.keys(THEME_PALETTES).sort(), [...single].sort());
  for (const theme of single) assert.equal(THEME_PALETTES[theme].length, 30, theme);
  assert.equal(SHARED_PALETTES.length, 8);
  for (const palette of [...Object.values(THEME_PALETTES).flat(), ...SHARED_PALETTES]) {
    assert.equal(palette.length, 4);
    for (const colour of palette) assert.equal(ColorLib.norm(colour), colour);
  }
  assert.deepEqual(THEME_PALETTES.popular[0], ['#222831', '#393E46', '#00ADB5', '#EEEEEE']);
  assert.deepEqual(THEME_PALETTES.neon[0], ['#FF006E', '#FB5607', '#FFBE0B', '#8338EC']);
  assert.deepEqual(THEME_PALETTES.pastel[0], ['#FFB7B2', '#FFDAC1', '#E2F0CB', '#B5EAD7']);
  assert.deepEqual(SHARED_PALETTES[0], ['#667EEA', '#764BA2', '#F093FB', '#4FACFE']);
});

test('every offered theme has built-in palettes, named "<Theme> Palette k"', () => {
  assert.equal(COLOR_HUNT_THEMES.length, 19);
  for (const { value } of COLOR_HUNT_THEMES) {
    const groups = groupByPalette(builtinPaletteEntries(value));
    const shared = ['new', 'random', 'colorful'].includes(value);
    assert.equal(groups.length, shared ? 8 : 30, value);
    assert.equal(groups[0].name, `${value[0].toUpperCase()}${value.slice(1)} Palette 1`);
    assert.equal(groups.at(-1).entries.length, 4);
  }
  assert.deepEqual(builtinPaletteEntries('colorful').slice(0, 2).map(({ hex }) => hex), ['#667EEA', '#764BA2']);
  assert.deepEqual(builtinPaletteEntries('unknown'), []);
});

test('the theme page is asked of an https site only', () => {
  const cases = [
    ['https://colorhunt.co', 'popular', 'https://colorhunt.co/palettes/popular'],
    ['https://example.org/some/path?q=1', 'new', 'https://example.org/palettes/new'],
    ['http://colorhunt.co', 'popular', null],
    ['javascript:alert(1)', 'popular', null],
    ['not an address', 'popular', null],
    [null, 'popular', null],
    ['https://colorhunt.co', '../admin', null],
  ];
  for (const [site, theme, address] of cases) assert.equal(themePageAddress(site, theme), address, `${site} ${theme}`);
});

test('the popup appears by the pointer, flipped near the right and bottom edges, kept inside the window', () => {
  const size = { width: 400, height: 300 };
  const view = { width: 1000, height: 800 };
  const cases = [
    // pointer, stored position → left, top
    [{ x: 100, y: 100 }, null, 110, 110],
    [{ x: 582, y: 100 }, null, 592, 110], // right edge at 992: exactly 8 px from the edge
    [{ x: 583, y: 100 }, null, 173, 110], // within 8 px: to the pointer's left
    [{ x: 100, y: 482 }, null, 110, 492],
    [{ x: 100, y: 483 }, null, 110, 173],
    [{ x: 100, y: 700 }, null, 110, 390], // above the pointer
    [{ x: 5, y: 2 }, null, 15, 12],
    [{ x: 200, y: 200 }, { left: 50, top: 60 }, 50, 60], // the stored position, however far the pointer
    [{ x: 200, y: 200 }, { left: 900, top: -40 }, 600, 0], // a stored position pulled inside
  ];
  for (const [pointer, stored, left, top] of cases) {
    assert.deepEqual(popupPosition({ pointer, size, view, stored }), { left, top }, JSON.stringify([pointer, stored]));
  }
  // Flipped left of a pointer near the left edge of a narrow window: 8 px from the edge, then inside.
  assert.deepEqual(popupPosition({ pointer: { x: 300, y: 100 }, size, view: { width: 500, height: 800 } }), { left: 8, top: 110 });
  // A popup wider than the window keeps its left edge at 0.
  assert.deepEqual(popupPosition({ pointer: { x: 50, y: 50 }, size, view: { width: 300, height: 800 } }), { left: 0, top: 60 });
});

test('widths are held to 300–1200 px; unreadable stored sizes and positions are ignored', () => {
  assert.deepEqual([100, 299.6, 300, 640, 1200, 2000].map(clampWidth), [300, 300, 300, 640, 1200, 1200]);
  assert.equal(readableWidth({ width: 2000 }), 1200);
  assert.equal(readableWidth({ width: 500 }), 500);
  for (const bad of [null, 'wide', {}, { width: '500' }, { width: -5 }, { width: NaN }]) assert.equal(readableWidth(bad), null);
  assert.deepEqual(readablePosition({ left: 5, top: 6, extra: 1 }), { left: 5, top: 6 });
  for (const bad of [null, [], { left: 5 }, { left: '5', top: 6 }, { left: Infinity, top: 0 }]) assert.equal(readablePosition(bad), null);
});
