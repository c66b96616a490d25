// Draws one frame of the fountain on the simulator's canvas: the background, then the module
// drops (the front layer) as short streaks trailing behind their motion. The drops are painted
// by the software rasteriser into a layer at device resolution, which is then composited onto
// the canvas in one call.
import { createLightFrame, fillLightFrame, moduleDropColour, tintWater } from './light-colors.js';
import { DropRaster } from './drop-raster.js';

const MAX_STREAK = 8;
const SPEED_PER_STREAK_PX = 100;
// The background keeps at most 20 % of what was below it: after 4 layers an 8-bit channel
// keeps less than half a step, so the canvas is the bare background again.
const FRAMES_TO_FADE = 4;

/**
 * The renderer of `engine`'s fountain on `core`'s canvas.
 * @param {import('./simulator-core.js').SimulatorCore} core
 * @param {import('./simulator-engine.js').SimulatorEngine} engine
 * @returns {{ draw: () => void, invalidate: () => void }}
 */
export function createWaterRenderer(core, engine) {
  const lightFrame = createLightFrame();
  const colour = new Uint8Array(3);
  const raster = new DropRaster();
  let layer = null;
  let layerCtx = null;
  let image = null;
  let previousTop = Infinity;
  let previousBottom = -1;
  let background = null;
  let backgroundSize = '';

  function backgroundGradient(ctx, width, height) {
    const size = `${width}x${height}`;
    if (size !== backgroundSize) {
      background = ctx.createLinearGradient(0, 0, 0, height);
      background.addColorStop(0, 'rgba(33, 33, 33, 1)');
      background.addColorStop(0.7, 'rgba(20, 20, 20, 0.9)');
      background.addColorStop(1, 'rgba(0, 0, 0, 0.8)');
      backgroundSize = size;
    }
    return background;
  }

  // The drop layer matches the canvas's backing store.
  function ensureLayer() {
    const { width, height } = core.simCanvas;
    if (layer && layer.width === width && layer.height === height) return;
    layer = document.createElement('canvas');
    layer.width = width;
    layer.height = height;
    layerCtx = layer.getContext('2d');
    raster.resize(width, height);
    image = new ImageData(raster.data, width, height);
    previousTop = Infinity;
    previousBottom = -1;
  }

  function paintModuleDrops() {
    const pool = engine.pools.module;
    const { x, y, vx, vy, baseY } = pool;
    const dpr = core.simCanvas.width / engine.geometry.width;
    const strokeBase = engine.geometry.effectiveStroke;
    const sizeFactor = engine.particleSizeFactor * engine.levelOfDetail.particleSizeMultiplier;
    const backRowOn = lightFrame.backRowOn;
    for (let i = 0; i < pool.activeCount; i++) {
      const px = x[i];
      const py = y[i];
      moduleDropColour(lightFrame, px, py, colour);
      tintWater(colour);
      const speed = Math.hypot(vx[i], vy[i]);
      const sf = Math.min(1, speed / 500);
      let opacity;
      let width;
      if (backRowOn) {
        const hf = Math.min(1, Math.max(0, baseY[i] - py) / 200);
        opacity = 0.6 + 0.2 * hf + 0.3 * sf;
        width = strokeBase * (0.8 + 0.4 * sf) * (0.9 + 0.2 * hf) * sizeFactor;
      } else {
        opacity = 0.85 + 0.15 * sf;
        width = strokeBase * (0.8 + 0.4 * sf) * sizeFactor;
      }
      // The streak trails behind the drop along its motion: 1 px at rest, 8 px when fast.
      const length = Math.min(MAX_STREAK, Math.max(1, speed / SPEED_PER_STREAK_PX));
      const tailX = speed > 0 ? px - (length * vx[i]) / speed : px - length;
      const tailY = speed > 0 ? py - (length * vy[i]) / speed : py;
      // Drops lit by (next to) nothing stay black.
      const dark = colour[0] <= 2 && colour[1] <= 2 && colour[2] <= 2;
      raster.streak(
        tailX * dpr, tailY * dpr, px * dpr, py * dpr, width * dpr,
        dark ? 0 : colour[0], dark ? 0 : colour[1], dark ? 0 : colour[2], Math.min(1, opacity),
      );
    }
  }

  // Copies the rows painted in this frame or the previous one into the layer and composites it.
  function compositeDrops(ctx) {
    const top = Math.min(raster.top, previousTop);
    const bottom = Math.max(raster.bottom, previousBottom);
    previousTop = raster.top;
    previousBottom = raster.bottom;
    if (bottom < top) return;
    layerCtx.putImageData(image, 0, 0, 0, top, layer.width, bottom - top + 1);
    if (raster.bottom < raster.top) return;
    // Only the rows painted this frame hold drops; one transparent row either side keeps the
    // scaled edges the same as drawing the whole layer.
    const from = Math.max(0, raster.top - 1);
    const to = Math.min(layer.height, raster.bottom + 2);
    const scale = engine.geometry.height / layer.height;
    ctx.drawImage(layer, 0, from, layer.width, to - from, 0, from * scale, engine.geometry.width, (to - from) * scale);
  }

  // Frames drawn without drops since drops were last drawn or the surface was resized. The
  // background is laid over the previous frame partly transparent, so the last drops fade over
  // a few such frames; once they are gone an idle fountain needs no drawing at all.
  let idleFramesDrawn = 0;

  function draw() {
    const ctx = core.simCtx;
    if (!core.simCanvas || !ctx || !engine.geometry) return;
    const idle = engine.pools.module.activeCount === 0 && raster.bottom < raster.top;
    if (idle && idleFramesDrawn >= FRAMES_TO_FADE) return;
    idleFramesDrawn = idle ? idleFramesDrawn + 1 : 0;
    const { width, height } = engine.geometry;
    if (core.isPopup) {
      ctx.clearRect(0, 0, width, height);
    } else {
      core.setFillStyle(backgroundGradient(ctx, width, height));
      ctx.fillRect(0, 0, width, height);
    }
    core.setLineCap('round');
    fillLightFrame(lightFrame, engine.controls, engine.lighting, engine.geometry);
    ensureLayer();
    raster.clear();
    paintModuleDrops();
    compositeDrops(ctx);
  }

  // Resizing the canvas wipes it: the next frame is drawn whatever it holds.
  function invalidate() {
    idleFramesDrawn = 0;
  }

  return { draw, invalidate };
}
