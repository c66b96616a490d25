// Geometry of the simulated fountain on the fixed logical surface: water line, module
// centres and the scale that makes seven modules fit the surface.
import { SURFACE_WIDTH, SURFACE_HEIGHT, MODULE_COUNT, FIXTURES } from './constants.js';

const RING1_SPAN = 15 * FIXTURES.modules.ringNozzleSpacing; // 15 gaps of 10 px across ring 1

/**
 * @typedef {{
 *   width: number, height: number, baselineY: number, peacockBaseX: number, peacockBaseY: number, scale: number,
 *   effectiveSpacing: number, effectiveRingSpacing: number, effectiveStroke: number, centers: number[],
 *   doveCenters: number[],
 * }} Geometry
 */

/**
 * The layout of the modules on a surface of `width` × `height`, with modules `spacing` apart.
 * @param {{ spacing?: number, strokeWidth?: number, width?: number, height?: number }} [options]
 * @returns {Geometry}
 */
export function computeGeometry({ spacing = 190, strokeWidth = 1.2, width = SURFACE_WIDTH, height = SURFACE_HEIGHT } = {}) {
  const scale = Math.min(1, FIXTURES.modules.fitLimit / Math.max(1, 6 * spacing + RING1_SPAN));
  const effectiveSpacing = spacing * scale;
  const middle = width / 2;
  const centers = Array.from({ length: MODULE_COUNT }, (_, i) => middle + (i - 3) * effectiveSpacing);
  return {
    width,
    height,
    baselineY: height - 55,
    peacockBaseX: middle,
    peacockBaseY: height - 50,
    scale,
    effectiveSpacing,
    effectiveRingSpacing: FIXTURES.modules.ringNozzleSpacing * scale,
    effectiveStroke: Math.max(0.4, strokeWidth * (0.75 * scale + 0.25)),
    centers,
    // Dove units sit between modules 2 and 3 and between modules 5 and 6.
    doveCenters: [(centers[1] + centers[2]) / 2, (centers[4] + centers[5]) / 2],
  };
}
