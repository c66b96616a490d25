// Draws one frame of the fountain on the simulator's canvas: the background, then every live
// particle as a short segment from where it was to where it is, layer by layer from back to
// front — peacock, curtain, doves, bazookas, helix, spout, module drops — each coloured by the
// light it is in. All layers are painted by the software rasteriser into one particle layer,
// in layer order, and composited onto the canvas in one call: a segment costs the pixels it
// covers and nothing per call, so thousands of particles need no batching of paths.
import {
  bazookaColour, createLightFrame, curtainColour, dovesColour, fillLightFrame, helixColour, moduleDropColour,
  peacockColour, spoutColour, tintWater,
} from './light-colors.js';
import { DropRaster } from './drop-raster.js';
import { DrawingColours } from './drawing-colours.js';
import {
  LAYER_STYLES, depthShiftedX, halfStepWidth, moduleDropOpacity, moduleDropWidth, quantiseChannel, steppedOpacity,
  streakLength,
} from './layer-styles.js';

// The background keeps at most 20 % of what was below it: after 4 layers an 8-bit channel
// keeps less than half a step, so the canvas is the bare background again.
const FRAMES_TO_FADE = 4;

/**
 * The stops of the background gradient at background brightness B: top, 70 % and bottom.
 * @param {number} brightness
 * @returns {[number, string][]}
 */
export function backgroundStops(brightness) {
  const c1 = Math.min(255, Math.round(33 * brightness));
  const c2 = Math.min(255, Math.round(20 * brightness));
  return [[0, `rgba(${c1}, ${c1}, ${c1}, 1)`], [0.7, `rgba(${c2}, ${c2}, ${c2}, 0.9)`], [1, 'rgba(0, 0, 0, 0.8)']];
}

/**
 * The renderer of `engine`'s fountain on `core`'s canvas; `brightness` holds the water and
 * background multipliers (0–2), read every frame.
 * @param {import('./simulator-core.js').SimulatorCore} core
 * @param {import('./simulator-engine.js').SimulatorEngine} engine
 * @param {{ water: number, background: number }} [brightness]
 * @returns {{ draw: () => void, invalidate: () => void }}
 */
export function createWaterRenderer(core, engine, brightness = { water: 1, background: 1 }) {
  const lightFrame = createLightFrame();
  const colour = new Uint8Array(3);
  const raster = new DropRaster();
  const colours = new DrawingColours();
  let layer = null;
  let layerCtx = null;
  let image = null;
  let previousTop = Infinity;
  let previousBottom = -1;
  let background = null;
  let backgroundKey = '';
  let drawnBackgroundBrightness = brightness.background;
  let dpr = 1;

  // The background gradient, painted once into an image of the canvas's size: copying that
  // image costs a fraction of shading the gradient again every frame. It is painted again only
  // when the surface size or the background brightness changes.
  function backgroundImage() {
    const { width, height } = core.simCanvas;
    const key = `${width}x${height}@${brightness.background}`;
    if (key !== backgroundKey) {
      background = document.createElement('canvas');
      background.width = width;
      background.height = height;
      const backgroundCtx = background.getContext('2d');
      const gradient = backgroundCtx.createLinearGradient(0, 0, 0, height);
      for (const [stop, css] of backgroundStops(brightness.background)) gradient.addColorStop(stop, css);
      backgroundCtx.fillStyle = gradient;
      backgroundCtx.fillRect(0, 0, width, height);
      backgroundKey = key;
    }
    return background;
  }

  // The particle layer matches the canvas's backing store at full detail. At a reduced level of
  // detail on a display of more than one device pixel per pixel it is painted at logical
  // resolution and scaled up when composited: the particles come out a little softer, and the
  // painting costs the square of the pixel ratio less.
  function ensureLayer() {
    const deviceScale = core.simCanvas.width / engine.geometry.width;
    const scale = engine.levelOfDetail.lodMultiplier >= 1 ? deviceScale : Math.min(1, deviceScale);
    const width = Math.round(engine.geometry.width * scale);
    const height = Math.round(engine.geometry.height * scale);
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

  // One segment in a prepared colour, from logical coordinates. The numbers go through the
  // raster's segment array, so painting allocates nothing.
  const pending = raster.segment;
  function segment(x0, y0, x1, y1, width, packed, opacity) {
    pending[0] = x0 * dpr;
    pending[1] = y0 * dpr;
    pending[2] = x1 * dpr;
    pending[3] = y1 * dpr;
    pending[4] = width * dpr;
    pending[5] = opacity;
    raster.paintSegment(packed);
  }

  // The light of particle i of a pool, into `colour`. The position is read here, from the pool,
  // so that the paint loops hand only the index on: a loop with many helpers cannot inline
  // them all, and positions handed to a call that is not inlined are allocated one by one.
  function moduleDropLight(pool, i) {
    moduleDropColour(lightFrame, pool.x[i], pool.y[i], colour);
  }
  function peacockLightOf(pool, i) {
    peacockColour(lightFrame, pool.x[i], pool.y[i], colour);
  }
  function curtainLight(pool, i) {
    curtainColour(lightFrame, pool.x[i], pool.y[i], colour);
  }
  function spoutLight(pool, i) {
    spoutColour(lightFrame, pool.x[i], pool.y[i], colour);
  }

  // The drawing colour of `colour` with every channel at the nearest multiple of 5.
  function quantisedColour() {
    return colours.prepare(quantiseChannel(colour[0]), quantiseChannel(colour[1]), quantiseChannel(colour[2]));
  }

  function paintPeacock() {
    const pool = engine.pools.peacock;
    const { x, y, px, py, a, thick } = pool;
    const { opacityBias, opacitySteps } = LAYER_STYLES.peacock;
    for (let i = 0; i < pool.activeCount; i++) {
      if (!(a[i] > 0)) continue;
      const opacity = steppedOpacity(a[i], opacityBias, opacitySteps);
      if (opacity <= 0) continue;
      peacockLightOf(pool, i);
      segment(px[i], py[i], x[i], y[i], halfStepWidth(thick[i]), quantisedColour(), opacity);
    }
  }

  function paintCurtain() {
    const pool = engine.pools.curtain;
    const { x, y } = pool;
    const { width, opacity } = LAYER_STYLES.curtain;
    for (let i = 0; i < pool.activeCount; i++) {
      curtainLight(pool, i);
      segment(x[i], y[i], x[i], y[i] + 1, width, colours.prepare(colour[0], colour[1], colour[2]), opacity);
    }
  }

  function paintDoves() {
    const pool = engine.pools.doves;
    const { x, y, z, px, py, pz, a, thick, unitIndex } = pool;
    const { opacityBias, opacitySteps } = LAYER_STYLES.doves;
    for (let i = 0; i < pool.activeCount; i++) {
      if (!(a[i] > 0)) continue;
      const opacity = steppedOpacity(a[i], opacityBias, opacitySteps);
      if (opacity <= 0) continue;
      dovesColour(lightFrame, unitIndex[i], x[i], y[i], colour);
      segment(
        depthShiftedX(px[i], pz[i]), py[i], depthShiftedX(x[i], z[i]), y[i], thick[i],
        colours.prepare(colour[0], colour[1], colour[2]), opacity,
      );
    }
  }

  function paintBazookas() {
    const pool = engine.pools.bazookas;
    const { x, y, px, py, a, thick } = pool;
    const { opacityBias, opacitySteps } = LAYER_STYLES.bazookas;
    for (let i = 0; i < pool.activeCount; i++) {
      if (!(a[i] > 0)) continue;
      const opacity = steppedOpacity(a[i], opacityBias, opacitySteps);
      if (opacity <= 0) continue;
      bazookaColour(lightFrame, x[i], colour);
      segment(px[i], py[i], x[i], y[i], thick[i], colours.prepare(colour[0], colour[1], colour[2]), opacity);
    }
  }

  function paintHelix() {
    const pool = engine.pools.helix;
    const { x, y, px, py, a, thick } = pool;
    const { opacityBias, opacitySteps } = LAYER_STYLES.helix;
    for (let i = 0; i < pool.activeCount; i++) {
      if (!(a[i] > 0)) continue;
      const opacity = steppedOpacity(a[i], opacityBias, opacitySteps);
      if (opacity <= 0) continue;
      helixColour(lightFrame, x[i], colour);
      segment(px[i], py[i], x[i], y[i], halfStepWidth(thick[i]), quantisedColour(), opacity);
    }
  }

  // Every spout segment is drawn at the spout's own width, whatever the particle size.
  function paintSpout() {
    const pool = engine.pools.spout;
    const { x, y, px, py, a } = pool;
    const { opacityBias, opacitySteps, width } = LAYER_STYLES.spout;
    for (let i = 0; i < pool.activeCount; i++) {
      if (!(a[i] > 0)) continue;
      const opacity = steppedOpacity(a[i], opacityBias, opacitySteps);
      if (opacity <= 0) continue;
      spoutLight(pool, i);
      segment(px[i], py[i], x[i], y[i], width, quantisedColour(), opacity);
    }
  }

  function paintModuleDrops() {
    const pool = engine.pools.module;
    const { x, y, vx, vy, baseY } = pool;
    const stroke = engine.geometry.effectiveStroke;
    const k = engine.particleSizeFactor * engine.levelOfDetail.particleSizeMultiplier;
    const backRowOn = lightFrame.backRowOn;
    for (let i = 0; i < pool.activeCount; i++) {
      const px = x[i];
      const py = y[i];
      moduleDropLight(pool, i);
      tintWater(colour);
      const speed = Math.sqrt(vx[i] * vx[i] + vy[i] * vy[i]);
      const height = baseY[i] - py;
      // The streak trails behind the drop along its motion: 1 px at rest, 8 px when fast.
      const length = streakLength(speed);
      const tailX = speed > 0 ? px - (length * vx[i]) / speed : px - length;
      const tailY = speed > 0 ? py - (length * vy[i]) / speed : py;
      segment(
        tailX, tailY, px, py, moduleDropWidth(speed, height, backRowOn, stroke, k),
        colours.prepare(colour[0], colour[1], colour[2]), moduleDropOpacity(speed, height, backRowOn),
      );
    }
  }

  // Copies the rows painted in this frame or the previous one into the layer and composites it.
  function compositeLayer(ctx) {
    const top = Math.min(raster.top, previousTop);
    const bottom = Math.max(raster.bottom, previousBottom);
    previousTop = raster.top;
    previousBottom = raster.bottom;
    if (bottom < top) return;
    layerCtx.putImageData(image, 0, 0, 0, top, layer.width, bottom - top + 1);
    if (raster.bottom < raster.top) return;
    // Only the rows painted this frame hold particles; one transparent row either side keeps
    // the scaled edges the same as drawing the whole layer.
    const from = Math.max(0, raster.top - 1);
    const to = Math.min(layer.height, raster.bottom + 2);
    const scale = engine.geometry.height / layer.height;
    ctx.drawImage(layer, 0, from, layer.width, to - from, 0, from * scale, engine.geometry.width, (to - from) * scale);
  }

  const pools = Object.values(engine.pools);
  function noParticles() {
    for (const pool of pools) if (pool.activeCount > 0) return false;
    return true;
  }

  // Frames drawn without particles since particles were last drawn, the surface was resized
  // or the background brightness changed. The background is laid over the previous frame
  // partly transparent, so the last particles fade over a few such frames; once they are
  // gone an idle fountain needs no drawing at all.
  let idleFramesDrawn = 0;

  function draw() {
    const ctx = core.simCtx;
    if (!core.simCanvas || !ctx || !engine.geometry) return;
    if (brightness.background !== drawnBackgroundBrightness) {
      drawnBackgroundBrightness = brightness.background;
      idleFramesDrawn = 0;
    }
    const idle = noParticles() && raster.bottom < raster.top;
    if (idle && idleFramesDrawn >= FRAMES_TO_FADE) return;
    idleFramesDrawn = idle ? idleFramesDrawn + 1 : 0;
    const { width, height } = engine.geometry;
    if (core.isPopup) {
      ctx.clearRect(0, 0, width, height);
    } else {
      // Laid over the previous frame; its lower part is partly transparent, so what was drawn
      // there fades over a few frames.
      ctx.drawImage(backgroundImage(), 0, 0, width, height);
    }
    core.setLineCap('round');
    fillLightFrame(lightFrame, engine.controls, engine.lighting, engine.geometry,
      { lighting: engine.peacockLighting, nozzles: engine.peacock.nozzles });
    colours.setBrightness(brightness.water);
    ensureLayer();
    dpr = layer.width / width;
    raster.clear();
    paintPeacock();
    paintCurtain();
    paintDoves();
    paintBazookas();
    paintHelix();
    paintSpout();
    paintModuleDrops();
    compositeLayer(ctx);
  }

  // Resizing the canvas wipes it: the next frame is drawn whatever it holds.
  function invalidate() {
    idleFramesDrawn = 0;
  }

  return { draw, invalidate };
}
