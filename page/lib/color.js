// The colour utilities every room shares. A colour is text "#RRGGBB" with upper-case digits;
// `norm` brings the other forms a colour arrives in (user input, "rgb(…)" style values read
// back from the page, three-digit shorthand) to that form, and the rest convert between
// hexadecimal, RGB and HSL for the palette tools. No state, no DOM.

/**
 * @typedef {{ r: number, g: number, b: number }} RgbTriple integers 0 to 255
 * @typedef {{ h: number, s: number, l: number }} HslTriple hue in degrees 0 to 360,
 *   saturation and lightness in percent 0 to 100, unrounded
 */

// "rgb(" or "rgba(" and three unsigned integers; anything after the third (alpha) is ignored.
const RGB_FUNCTION = /rgba?\((\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i;
const SIX_HEX_DIGITS = /^[0-9a-f]{6}$/i;

const clampByte = (value) => Math.min(255, Math.max(0, value));

// One channel as two hexadecimal digits: rounded and held to 0…255, so that the result is
// always a six-digit colour; a value that is not a number counts as 0.
function channelHex(value) {
  const rounded = Math.round(value);
  return (Number.isNaN(rounded) ? 0 : clampByte(rounded)).toString(16).padStart(2, '0');
}

function textOf(value) {
  try {
    return String(value).trim();
  } catch {
    return ''; // a value without a text form (an object without a prototype) is not a colour
  }
}

/**
 * The canonical colour "#RRGGBB" of a value, or null when it is not a colour. Accepts
 * "#RRGGBB" and "RRGGBB" in either case, three-digit shorthand ("#abc" is "#AABBCC"), and
 * "rgb(…)"/"rgba(…)" text with integer channels (held to 0…255, alpha ignored).
 * @param {unknown} value
 * @returns {string | null}
 */
function norm(value) {
  if (!value) return null;
  const text = textOf(value);
  if (text.startsWith('rgb')) {
    const found = text.match(RGB_FUNCTION);
    if (found === null) return null;
    return `#${found.slice(1, 4).map((digits) => channelHex(Number(digits))).join('')}`.toUpperCase();
  }
  // Only a leading "#" is dropped: "##123456" and "12#3456" are not colours.
  let digits = text.startsWith('#') ? text.slice(1) : text;
  if (digits.length === 3) digits = [...digits].map((digit) => digit + digit).join('');
  return SIX_HEX_DIGITS.test(digits) ? `#${digits.toUpperCase()}` : null;
}

/**
 * The red, green and blue integers of a value's canonical colour, or null when it is not a colour.
 * @param {unknown} value
 * @returns {RgbTriple | null}
 */
function hexToRgb(value) {
  const colour = norm(value);
  if (colour === null) return null;
  const channel = (at) => Number.parseInt(colour.slice(at, at + 2), 16);
  return { r: channel(1), g: channel(3), b: channel(5) };
}

/**
 * The canonical colour of three channels, each rounded and held to 0…255.
 * @param {number} r
 * @param {number} g
 * @param {number} b
 * @returns {string}
 */
function rgbToHex(r, g, b) {
  return `#${[r, g, b].map(channelHex).join('')}`.toUpperCase();
}

/**
 * Hue, saturation and lightness of a six-digit colour, with or without "#". The text is not
 * checked: anything else gives NaN values.
 * @param {string} hex
 * @returns {HslTriple}
 */
function hexToHSL(hex) {
  const text = textOf(hex);
  const digits = text.startsWith('#') ? text.slice(1) : text;
  const [r, g, b] = [0, 2, 4].map((at) => Number.parseInt(digits.slice(at, at + 2), 16) / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const l = (max + min) / 2;
  let h = 0;
  let s = 0;
  if (max !== min) {
    const d = max - min;
    s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    if (max === r) h = ((g - b) / d + (g < b ? 6 : 0)) / 6;
    else if (max === g) h = ((b - r) / d + 2) / 6;
    else h = ((r - g) / d + 4) / 6;
  }
  return { h: h * 360, s: s * 100, l: l * 100 };
}

// One channel of an HSL colour, 0…1; t is the channel's place on the hue circle, wrapped into
// 0…1 so that any number of degrees, negative ones too, names its hue.
function hueChannel(p, q, t) {
  const turn = t - Math.floor(t);
  if (turn < 1 / 6) return p + (q - p) * 6 * turn;
  if (turn < 1 / 2) return q;
  if (turn < 2 / 3) return p + (q - p) * (2 / 3 - turn) * 6;
  return p;
}

/**
 * The colour of a hue in degrees, a saturation and a lightness in percent, as "#" and six
 * lower-case digits. Channels outside 0…255 (saturation or lightness beyond 0…100) are held to it.
 * @param {number} h
 * @param {number} s
 * @param {number} l
 * @returns {string}
 */
function hslToHex(h, s, l) {
  const hue = h / 360;
  const saturation = s / 100;
  const lightness = l / 100;
  let channels;
  if (saturation === 0) {
    channels = [lightness, lightness, lightness];
  } else {
    const q = lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const p = 2 * lightness - q;
    channels = [hue + 1 / 3, hue, hue - 1 / 3].map((t) => hueChannel(p, q, t));
  }
  return `#${channels.map((channel) => channelHex(channel * 255)).join('')}`;
}

/**
 * The value a fraction t of the way from a to b (t outside 0…1 goes beyond them).
 * @param {number} a
 * @param {number} b
 * @param {number} t
 * @returns {number}
 */
function lerp(a, b, t) {
  return a + (b - a) * t;
}

export const ColorLib = Object.freeze({ norm, hexToRgb, rgbToHex, hexToHSL, hslToHex, lerp });
