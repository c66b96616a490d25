// The current colour: the chip, the brightness control and the hex entry of the palette window,
// kept in step with `State.activeColor`. Every way of setting a colour ends in the same state:
// `State.activeColor` in canonical form, the entry showing its six digits, the chip showing it
// with its tooltip, and "palette.lastColor" holding it.
import { State } from '../document/state.js';
import { ColorLib } from '../lib/color.js';
import { readSetting, writeSetting } from '../core/settings.js';
import { FULL_BRIGHTNESS, applyBrightness, clampBrightness } from './brightness.js';
import { namedColourText } from './swatch-table.js';

export const LAST_COLOUR_KEY = 'palette.lastColor';
export const INITIAL_COLOUR = '#777777';
const SIX_DIGITS = /^[0-9a-f]{6}$/i;

/**
 * @param {{ chip: HTMLElement, hex: HTMLInputElement, brightness: HTMLInputElement, brightnessNum: HTMLInputElement }} controls
 */
export function createCurrentColour({ chip, hex, brightness, brightnessNum }) {
  // The colour at full brightness from which the brightness control derives the current colour.
  let base = INITIAL_COLOUR;

  const entryColour = () => (SIX_DIGITS.test(hex.value) ? `#${hex.value.toUpperCase()}` : null);
  const chipColour = () => ColorLib.norm(chip.style.backgroundColor);

  function showBrightness(level) {
    if (Number(brightness.value) !== level) brightness.value = String(level);
    if (Number(brightnessNum.value) !== level || brightnessNum.value === '') brightnessNum.value = String(level);
  }

  function show(colour, name) {
    State.activeColor = colour;
    State.activeColorName = name;
    // Typing keeps the entry as typed when it already holds this colour.
    if (hex.value.toUpperCase() !== colour.slice(1)) hex.value = colour.slice(1);
    chip.style.backgroundColor = colour;
    chip.title = `Current Color: ${namedColourText(colour, name)}`;
    writeSetting(LAST_COLOUR_KEY, colour);
  }

  /**
   * Makes a colour current at full brightness; `name` when it was picked from a named list.
   * Answers the canonical colour, or null (and nothing changes) when it is not a colour.
   * @param {unknown} colour
   * @param {{ name?: string | null }} [options]
   */
  function setColour(colour, { name = null } = {}) {
    const canonical = ColorLib.norm(colour);
    if (canonical === null) return null;
    base = canonical;
    showBrightness(FULL_BRIGHTNESS);
    show(canonical, name || null);
    return canonical;
  }

  // The base colour kept, the current colour scaled by the brightness.
  function setBrightness(value) {
    const level = clampBrightness(value);
    if (level === null) return;
    showBrightness(level);
    show(applyBrightness(base, level), null);
  }

  function wire() {
    hex.addEventListener('input', () => {
      const colour = entryColour();
      if (colour !== null) setColour(colour);
    });
    brightness.addEventListener('input', () => setBrightness(brightness.value));
    brightnessNum.addEventListener('input', () => setBrightness(brightnessNum.value));
    chip.addEventListener('dragstart', (event) => {
      const colour = currentColour();
      if (colour === null || event.dataTransfer === null) return;
      event.dataTransfer.setData('text/plain', colour);
      event.dataTransfer.effectAllowed = 'copy';
    });
  }

  // The colour painting and fills use: `State.activeColor`, else the entry when it holds six
  // digits, else the chip, else the last stored colour.
  function currentColour() {
    return ColorLib.norm(State.activeColor) ?? entryColour() ?? chipColour() ?? ColorLib.norm(readSetting(LAST_COLOUR_KEY));
  }

  // The colour a blank user slot takes: the entry when it holds six digits, else the chip, else
  // `State.activeColor`.
  function slotColour() {
    return entryColour() ?? chipColour() ?? ColorLib.norm(State.activeColor);
  }

  return { setColour, setBrightness, currentColour, slotColour, wire };
}
