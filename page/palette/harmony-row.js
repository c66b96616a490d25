// The row of complementary colours (`colorHarmonySection`): hidden until a swatch or the chip
// is clicked, then six swatches of the colour's harmonies; clicking one makes it current.
import { harmonyColours, harmonyTooltip } from './harmony.js';

/**
 * @param {HTMLElement} section
 * @param {HTMLElement} list where the six swatches go
 * @param {(hex: string) => void} pick
 */
export function createHarmonyRow(section, list, pick) {
  function show(colour) {
    const entries = harmonyColours(colour);
    if (entries.length === 0) return;
    list.replaceChildren(...entries.map((entry) => {
      const swatch = document.createElement('div');
      swatch.className = 'swatch harmony';
      swatch.title = harmonyTooltip(entry);
      swatch.dataset.hex = entry.hex.slice(1);
      swatch.style.background = entry.hex;
      return swatch;
    }));
    section.hidden = false;
  }

  list.addEventListener('click', (event) => {
    if (event.shiftKey) return;
    const swatch = event.target instanceof Element ? event.target.closest('.swatch') : null;
    if (swatch === null || !list.contains(swatch)) return;
    const hex = `#${swatch.dataset.hex}`;
    pick(hex);
    show(hex);
  });

  return { show };
}
