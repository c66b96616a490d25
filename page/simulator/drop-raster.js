// Software rasteriser for the water particles: antialiased, round-capped streaks painted into
// an RGBA buffer (non-premultiplied, like ImageData, on a little-endian machine), each
// composited over what is already there. Painting thousands of tiny streaks this way is many
// times faster than stroking them through a 2-D context.

export class DropRaster {
  constructor() {
    this.width = 0;
    this.height = 0;
    this.data = new Uint8ClampedArray(0);
    this.pixels = new Uint32Array(0); // the same bytes, one RGBA pixel per element (little-endian)
    this.top = Infinity; // rows painted since the last clear
    this.bottom = -1;
    // The next segment to paint: x0, y0, x1, y1, width, opacity. Callers painting thousands of
    // segments a frame write them here and call paintSegment, because numbers handed over as
    // arguments of a call that is not inlined are allocated on the heap one by one.
    this.segment = new Float64Array(6);
  }

  /**
   * Sizes the buffer to `width` × `height` pixels, all transparent.
   * @param {number} width
   * @param {number} height
   */
  resize(width, height) {
    this.width = width;
    this.height = height;
    this.data = new Uint8ClampedArray(width * height * 4);
    this.pixels = new Uint32Array(this.data.buffer);
    this.top = Infinity;
    this.bottom = -1;
  }

  // Makes the painted rows transparent again.
  clear() {
    if (this.bottom >= this.top) this.pixels.fill(0, this.top * this.width, (this.bottom + 1) * this.width);
    this.top = Infinity;
    this.bottom = -1;
  }

  /**
   * A streak from (x0, y0) to (x1, y1), `width` px wide with round caps, in colour r, g, b at
   * opacity alpha (0–1). Coordinates are buffer pixels; pixel centres sit at half pixels.
   * @param {number} x0
   * @param {number} y0
   * @param {number} x1
   * @param {number} y1
   * @param {number} width
   * @param {number} r
   * @param {number} g
   * @param {number} b
   * @param {number} alpha
   */
  streak(x0, y0, x1, y1, width, r, g, b, alpha) {
    const segment = this.segment;
    segment[0] = x0;
    segment[1] = y0;
    segment[2] = x1;
    segment[3] = y1;
    segment[4] = width;
    segment[5] = alpha;
    this.paintSegment(r | (g << 8) | (b << 16));
  }

  /**
   * Paints the segment written into `segment` in a colour packed as red | green << 8 | blue << 16.
   * @param {number} colour
   */
  paintSegment(colour) {
    const segment = this.segment;
    const x0 = segment[0];
    const y0 = segment[1];
    const x1 = segment[2];
    const y1 = segment[3];
    const alpha = segment[5];
    const r = colour & 255;
    const g = (colour >> 8) & 255;
    const b = (colour >> 16) & 255;
    const reach = segment[4] / 2 + 0.5;
    // Only pixels whose centres lie within reach of the segment's box can be touched.
    const left = Math.max(0, Math.ceil(Math.min(x0, x1) - reach - 0.5));
    const right = Math.min(this.width - 1, Math.floor(Math.max(x0, x1) + reach - 0.5));
    const top = Math.max(0, Math.ceil(Math.min(y0, y1) - reach - 0.5));
    const bottom = Math.min(this.height - 1, Math.floor(Math.max(y0, y1) + reach - 0.5));
    if (left > right || top > bottom || !(alpha > 0)) return;
    if (top < this.top) this.top = top;
    if (bottom > this.bottom) this.bottom = bottom;
    const pixels = this.pixels;
    const dx = x1 - x0;
    const dy = y1 - y0;
    const lengthSq = dx * dx + dy * dy;
    const inverseLengthSq = lengthSq > 0 ? 1 / lengthSq : 0;
    const reachSq = reach * reach;
    const inner = reach - 1;
    const innerSq = inner > 0 ? inner * inner : -1;
    const opaqueColour = (b << 16) | (g << 8) | r;
    // On each row only pixels within reach of the segment's line can be touched; for a slanted
    // streak that is a short run of its box, found from |cx·dy − cy·dx| < reach·length.
    const slanted = dx !== 0 && dy !== 0;
    const bandHalf = reach * Math.sqrt(lengthSq);
    const inverseDy = slanted ? 1 / dy : 0;
    for (let py = top; py <= bottom; py++) {
      const cy = py + 0.5 - y0;
      let rowLeft = left;
      let rowRight = right;
      if (slanted) {
        const a = (cy * dx - bandHalf) * inverseDy + x0 - 0.5;
        const b2 = (cy * dx + bandHalf) * inverseDy + x0 - 0.5;
        // One pixel of margin either side keeps rounding from dropping an edge pixel.
        rowLeft = Math.max(left, Math.floor(a < b2 ? a : b2));
        rowRight = Math.min(right, Math.ceil(a < b2 ? b2 : a));
      }
      let index = py * this.width + rowLeft;
      for (let px = rowLeft; px <= rowRight; px++, index++) {
        const cx = px + 0.5 - x0;
        // Distance from the pixel centre to the segment gives its coverage.
        let t = (cx * dx + cy * dy) * inverseLengthSq;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const ex = cx - t * dx;
        const ey = cy - t * dy;
        const distanceSq = ex * ex + ey * ey;
        if (distanceSq >= reachSq) continue;
        // Pixels a whole pixel or more inside the edge are fully covered.
        const sourceAlpha = distanceSq <= innerSq ? alpha : alpha * Math.min(1, reach - Math.sqrt(distanceSq));
        const below = pixels[index];
        const belowAlpha = below >>> 24;
        if (belowAlpha === 0) {
          pixels[index] = ((sourceAlpha * 255 + 0.5) << 24) | opaqueColour;
          continue;
        }
        // Source over what is there, in straight (non-premultiplied) colour.
        const kept = belowAlpha * (1 / 255) * (1 - sourceAlpha);
        const outAlpha = sourceAlpha + kept;
        const scale = 1 / outAlpha;
        const red = (r * sourceAlpha + (below & 255) * kept) * scale + 0.5;
        const green = (g * sourceAlpha + ((below >>> 8) & 255) * kept) * scale + 0.5;
        const blue = (b * sourceAlpha + ((below >>> 16) & 255) * kept) * scale + 0.5;
        pixels[index] = ((outAlpha * 255 + 0.5) << 24) | (blue << 16) | (green << 8) | red;
      }
    }
  }
}
