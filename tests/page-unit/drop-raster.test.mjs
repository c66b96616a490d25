import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { DropRaster } from '../../page/simulator/drop-raster.js';

const WIDTH = 24;
const HEIGHT = 20;

// Alpha byte a lone streak gives the pixel at (px, py): its coverage from the distance between
// the pixel centre and the segment, worked out here independently of the rasteriser.
function expectedAlpha([x0, y0, x1, y1, width], alpha, px, py) {
  const reach = width / 2 + 0.5;
  const cx = px + 0.5;
  const cy = py + 0.5;
  const dx = x1 - x0;
  const dy = y1 - y0;
  const lengthSq = dx * dx + dy * dy;
  const t = lengthSq > 0 ? Math.min(1, Math.max(0, ((cx - x0) * dx + (cy - y0) * dy) / lengthSq)) : 0;
  const distance = Math.hypot(cx - (x0 + t * dx), cy - (y0 + t * dy));
  if (distance >= reach) return 0;
  return Math.trunc(alpha * Math.min(1, reach - distance) * 255 + 0.5);
}

describe('drop rasteriser', () => {
  test('a lone streak covers exactly the pixels within reach of its segment', () => {
    const cases = [
      ['horizontal', [3, 5.5, 11, 5.5, 1.4]],
      ['vertical', [7.5, 2, 7.5, 12, 1.2]],
      ['steep slant', [10.3, 15.7, 12.1, 8.2, 1.3]],
      ['shallow slant', [4.2, 9.1, 12.8, 10.4, 1.1]],
      ['slant against the axes', [14.6, 3.3, 8.9, 9.8, 2.6]],
      ['a dot (no length)', [6.25, 6.75, 6.25, 6.75, 1.5]],
      ['clipped at the top left corner', [-2, -1.5, 3.5, 2.5, 1.6]],
      ['clipped at the bottom right corner', [21.5, 17.2, 26, 22, 1.3]],
    ];
    for (const [name, segment] of cases) {
      const raster = new DropRaster();
      raster.resize(WIDTH, HEIGHT);
      raster.streak(...segment, 200, 120, 40, 0.8);
      let touched = 0;
      for (let py = 0; py < HEIGHT; py++) {
        for (let px = 0; px < WIDTH; px++) {
          const at = (py * WIDTH + px) * 4;
          const alpha = expectedAlpha(segment, 0.8, px, py);
          assert.equal(raster.data[at + 3], alpha, `${name}: alpha at ${px},${py}`);
          if (alpha > 0) {
            touched += 1;
            assert.deepEqual([...raster.data.subarray(at, at + 3)], [200, 120, 40], `${name}: colour at ${px},${py}`);
          }
        }
      }
      assert.ok(touched > 0, `${name}: paints something`);
    }
  });

  test('a streak over another is composited source-over and clear() empties the painted rows', () => {
    const raster = new DropRaster();
    raster.resize(WIDTH, HEIGHT);
    raster.streak(2, 4.5, 20, 4.5, 3, 255, 0, 0, 0.5);
    const at = (4 * WIDTH + 10) * 4;
    const redAlpha = raster.data[at + 3] / 255;
    raster.streak(10.5, 1, 10.5, 9, 3, 0, 0, 255, 0.5);
    // Half-opaque blue over the stored red: straight colour weighted by each one's share.
    const kept = redAlpha * 0.5;
    const outAlpha = 0.5 + kept;
    const expected = [Math.round((255 * kept) / outAlpha), 0, Math.round((255 * 0.5) / outAlpha), Math.round(outAlpha * 255)];
    assert.deepEqual([...raster.data.subarray(at, at + 4)], expected);
    const paintedRows = [];
    for (let py = 0; py < HEIGHT; py++) {
      if (raster.data.subarray(py * WIDTH * 4, (py + 1) * WIDTH * 4).some((byte) => byte !== 0)) paintedRows.push(py);
    }
    assert.deepEqual([raster.top, raster.bottom], [paintedRows[0], paintedRows.at(-1)]);
    raster.clear();
    assert.ok(raster.data.every((byte) => byte === 0));
    assert.equal(raster.bottom < raster.top, true);
  });
});
