// Drawing colours: a particle's red, green and blue made ready for drawing at the water
// brightness. Near-black water (every channel 2 or below) is drawn black whatever the
// brightness; every other channel is multiplied by the brightness and capped at 255. The
// multiplied channel values are prepared once per brightness in a table of 256 entries, so
// preparing a colour costs three look-ups; the table is rebuilt when the brightness changes.

const NEAR_BLACK = 2;

export class DrawingColours {
  constructor() {
    this.brightness = NaN;
    this.table = new Uint8Array(256);
    this.setBrightness(1);
  }

  /**
   * The water brightness multiplier (0–2); preparing for a new one starts afresh.
   * @param {number} brightness
   */
  setBrightness(brightness) {
    if (brightness === this.brightness) return;
    this.brightness = brightness;
    for (let c = 0; c < 256; c++) this.table[c] = Math.min(255, Math.round(c * brightness));
  }

  /**
   * The drawing colour of a particle colour, packed as red | green << 8 | blue << 16.
   * @param {number} red
   * @param {number} green
   * @param {number} blue
   * @returns {number}
   */
  prepare(red, green, blue) {
    if (red <= NEAR_BLACK && green <= NEAR_BLACK && blue <= NEAR_BLACK) return 0;
    const table = this.table;
    return table[red] | (table[green] << 8) | (table[blue] << 16);
  }
}

/**
 * The channels of a packed drawing colour.
 * @param {number} packed
 * @returns {[number, number, number]}
 */
export function unpackColour(packed) {
  return [packed & 255, (packed >> 8) & 255, (packed >> 16) & 255];
}
