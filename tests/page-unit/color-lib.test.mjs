import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ColorLib } from '../../page/lib/color.js';

const { norm, hexToRgb, rgbToHex, hexToHSL, hslToHex, lerp } = ColorLib;

function show(value) {
  if (typeof value === 'string') return JSON.stringify(value);
  return value !== null && typeof value === 'object' ? 'an object' : String(value);
}

// [value, canonical colour or null]
const NORM_CASES = [
  ['#abc', '#AABBCC'],
  ['abc', '#AABBCC'],
  ['#FfF', '#FFFFFF'],
  ['  ff8800  ', '#FF8800'],
  ['\tff8800\n', '#FF8800'],
  ['#ff8800', '#FF8800'],
  ['#0A141E', '#0A141E'],
  [123456, '#123456'], // a number is read as its text
  ['rgba(10, 20, 30, 0.5)', '#0A141E'],
  ['rgb(300,0,0)', '#FF0000'],
  ['rgb(0, 0, 0)', '#000000'],
  ['rgb(10 , 20 ,30)', '#0A141E'],
  ['rgbA(1,2,3)', '#010203'],
  ['  rgb(1,2,3)', '#010203'],
  ['rgb(255,255,255) and more', '#FFFFFF'],
  ['rgb(99999999999999999999,0,0)', '#FF0000'],
  // Not colours
  ['', null], [null, null], [undefined, null], [0, null], [false, null], [Number.NaN, null], [true, null],
  ['rgb(-5,0,0)', null],
  ['RGB(1,2,3)', null],
  ['rgb(1.5,2,3)', null],
  ['rgb(1,2)', null],
  ['rgb(a,b,c)', null],
  ['rgb', null],
  ['##123456', null],
  ['12345', null],
  ['1234567', null],
  ['#12345g', null],
  ['#ab', null],
  ['xyz', null],
  ['12#3456', null],
  ['abc#', null],
  ['# abc', null],
  [{}, null],
  [Object.create(null), null],
];

test('norm gives the canonical colour of every form a colour arrives in, else null', () => {
  for (const [value, colour] of NORM_CASES) assert.equal(norm(value), colour, `norm(${show(value)})`);
});

test('hexToRgb reads the channels of norm\'s colour, and rgbToHex writes them back', () => {
  const cases = [
    ['#0A141E', { r: 10, g: 20, b: 30 }],
    ['#abc', { r: 170, g: 187, b: 204 }],
    ['rgb(300,0,0)', { r: 255, g: 0, b: 0 }],
    ['FFFFFF', { r: 255, g: 255, b: 255 }],
    ['nope', null],
    [null, null],
  ];
  for (const [value, rgb] of cases) assert.deepEqual(hexToRgb(value), rgb, `hexToRgb(${show(value)})`);
  for (const [value, colour] of NORM_CASES) {
    const rgb = hexToRgb(value);
    assert.equal(rgb === null ? null : rgbToHex(rgb.r, rgb.g, rgb.b), colour, `round trip of ${show(value)}`);
  }
});

test('rgbToHex rounds and clamps each channel and writes upper case', () => {
  const cases = [
    [[12.6, 0, 255.4], '#0D00FF'],
    [[0, 0, 0], '#000000'],
    [[255, 255, 255], '#FFFFFF'],
    [[10, 171, 205], '#0AABCD'],
    [[-5, 300, 128], '#00FF80'],
    [[0.5, 1.49, 254.5], '#0101FF'],
    [[-Infinity, Infinity, 15], '#00FF0F'],
    [[Number.NaN, undefined, 16], '#000010'], // not a number: 0, so the text is still a colour
  ];
  for (const [channels, colour] of cases) assert.equal(rgbToHex(...channels), colour, `rgbToHex(${channels})`);
});

const near = (actual, expected, what) => {
  for (const key of ['h', 's', 'l']) {
    assert.ok(Math.abs(actual[key] - expected[key]) < 1e-9, `${what}.${key}: ${actual[key]}, not ${expected[key]}`);
  }
};

test('hexToHSL gives unrounded hue, saturation and lightness', () => {
  const grey = (128 / 255) * 100;
  const cases = [
    ['#FF0000', { h: 0, s: 100, l: 50 }],
    ['ff0000', { h: 0, s: 100, l: 50 }],
    ['#808080', { h: 0, s: 0, l: grey }],
    ['#000000', { h: 0, s: 0, l: 0 }],
    ['#FFFFFF', { h: 0, s: 0, l: 100 }],
    ['#00FF00', { h: 120, s: 100, l: 50 }],
    ['#0000FF', { h: 240, s: 100, l: 50 }],
    ['#FF00FF', { h: 300, s: 100, l: 50 }], // red is largest and green < blue
    ['#FFFF00', { h: 60, s: 100, l: 50 }], // red and green both largest
    ['#00FFFF', { h: 180, s: 100, l: 50 }], // green and blue both largest
    ['#336699', { h: 210, s: 50, l: 40 }],
    ['#FF8080', { h: 0, s: 100, l: (1 + 128 / 255) * 50 }], // lightness above one half
  ];
  for (const [hex, hsl] of cases) near(hexToHSL(hex), hsl, `hexToHSL(${hex})`);
});

test('hexToHSL does not check its text: anything but six digits gives NaN, without throwing', () => {
  for (const hex of ['zzzzzz', '#abc', '', null, undefined]) {
    const { h, s, l } = hexToHSL(hex);
    assert.ok([h, s, l].some(Number.isNaN), `hexToHSL(${show(hex)})`);
  }
});

test('hslToHex writes lower case, wraps the hue and holds channels to 0…255', () => {
  const cases = [
    [[120, 100, 25], '#008000'],
    [[0, 100, 50], '#ff0000'],
    [[0, 0, 50], '#808080'],
    [[0, 0, 0], '#000000'],
    [[0, 0, 100], '#ffffff'],
    [[240, 100, 50], '#0000ff'],
    [[60, 100, 50], '#ffff00'],
    [[210, 50, 40], '#336699'],
    [[0, 100, 75], '#ff8080'],
    // A hue is any number of degrees.
    [[480, 100, 25], '#008000'],
    [[840, 100, 25], '#008000'],
    [[-240, 100, 25], '#008000'],
    [[-600, 100, 25], '#008000'],
    [[590, 100, 50], hslToHex(230, 100, 50)],
    // Out of range saturation or lightness still gives a six-digit colour.
    [[0, 0, 150], '#ffffff'],
    [[0, 0, -10], '#000000'],
    [[0, 200, 50], '#ff0000'],
    [[Number.NaN, 100, 50], '#000000'],
    [[0, Number.NaN, 50], '#000000'],
  ];
  for (const [hsl, hex] of cases) assert.equal(hslToHex(...hsl), hex, `hslToHex(${hsl})`);
});

test('every colour survives hexToHSL then hslToHex', () => {
  const steps = Array.from({ length: 18 }, (_, i) => i * 15);
  const failures = [];
  for (const r of steps) {
    for (const g of steps) {
      for (const b of steps) {
        const colour = rgbToHex(r, g, b);
        const { h, s, l } = hexToHSL(colour);
        const back = hslToHex(h, s, l);
        if (back !== colour.toLowerCase()) failures.push(`${colour} → ${back}`);
      }
    }
  }
  assert.deepEqual(failures, []);
});

test('lerp goes a fraction of the way from a to b, and beyond outside 0…1', () => {
  const cases = [
    [[10, 20, 0], 10], [[10, 20, 1], 20], [[10, 20, 0.25], 12.5], [[20, 10, 0.5], 15],
    [[0, 10, 2], 20], [[0, 10, -0.5], -5],
  ];
  for (const [args, value] of cases) assert.equal(lerp(...args), value, `lerp(${args})`);
});

test('ColorLib holds exactly its six functions and cannot be changed', () => {
  assert.deepEqual(Object.keys(ColorLib).sort(), ['hexToHSL', 'hexToRgb', 'hslToHex', 'lerp', 'norm', 'rgbToHex']);
  assert.ok(Object.isFrozen(ColorLib));
});
