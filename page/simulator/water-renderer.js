// Draws one frame of the fountain on the simulator's canvas: the background, then the module
// drops as short streaks trailing behind their motion. Drops that share a quantised colour,
// opacity and width are stroked as one path.
import { createLightFrame, fillLightFrame, moduleDropColour, tintWater } from './light-colors.js';

const COLOUR_STEP = 5;
const OPACITY_STEPS = 20; // opacity in steps of 0.05
const WIDTH_STEPS = 4; // width in steps of 0.25 px
const MAX_BATCH_KINDS = 1000;
const MAX_STREAK = 8;
const SPEED_PER_STREAK_PX = 100;

function quantiseChannel(value) {
  return Math.min(255, Math.round(value / COLOUR_STEP) * COLOUR_STEP);
}

// Colour text for a drop; near-black drops stay black whatever their light.
function strokeStyleFor(r, g, b, opacity) {
  const dark = r <= 2 && g <= 2 && b <= 2;
  return dark ? `rgba(0,0,0,${opacity})` : `rgba(${r},${g},${b},${opacity})`;
}

export function createWaterRenderer(core, engine) {
  const lightFrame = createLightFrame();
  const colour = new Uint8Array(3);
  // Batches persist between frames and are reused; only their segment counts are reset.
  const batches = new Map();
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

  function batchFor(r, g, b, opacitySteps, widthSteps) {
    const key = ((((r / COLOUR_STEP) * 52 + g / COLOUR_STEP) * 52 + b / COLOUR_STEP) * 21 + opacitySteps) * 256 + widthSteps;
    let batch = batches.get(key);
    if (!batch) {
      batch = {
        style: strokeStyleFor(r, g, b, opacitySteps / OPACITY_STEPS),
        width: widthSteps / WIDTH_STEPS,
        segments: new Float32Array(64),
        count: 0,
      };
      batches.set(key, batch);
    }
    if ((batch.count + 1) * 4 > batch.segments.length) {
      const grown = new Float32Array(batch.segments.length * 2);
      grown.set(batch.segments);
      batch.segments = grown;
    }
    return batch;
  }

  function collectModuleDrops() {
    const pool = engine.pools.module;
    const { x, y, vx, vy, baseY } = pool;
    const strokeBase = engine.geometry.effectiveStroke;
    const sizeFactor = engine.particleSizeFactor * engine.levelOfDetail.particleSizeMultiplier;
    const backRowOn = lightFrame.backRowOn;
    if (batches.size > MAX_BATCH_KINDS) batches.clear();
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
      const batch = batchFor(
        quantiseChannel(colour[0]), quantiseChannel(colour[1]), quantiseChannel(colour[2]),
        Math.min(OPACITY_STEPS, Math.round(opacity * OPACITY_STEPS)),
        Math.max(1, Math.round(width * WIDTH_STEPS)),
      );
      // The streak trails behind the drop along its motion: 1 px at rest, 8 px when fast.
      const length = Math.min(MAX_STREAK, Math.max(1, speed / SPEED_PER_STREAK_PX));
      const k = batch.count * 4;
      const s = batch.segments;
      s[k] = speed > 0 ? px - (length * vx[i]) / speed : px - length;
      s[k + 1] = speed > 0 ? py - (length * vy[i]) / speed : py;
      s[k + 2] = px;
      s[k + 3] = py;
      batch.count++;
    }
  }

  function strokeBatches(ctx) {
    for (const batch of batches.values()) {
      if (batch.count === 0) continue;
      core.setStrokeStyle(batch.style);
      core.setLineWidth(batch.width);
      ctx.beginPath();
      const s = batch.segments;
      for (let k = 0; k < batch.count * 4; k += 4) {
        ctx.moveTo(s[k], s[k + 1]);
        ctx.lineTo(s[k + 2], s[k + 3]);
      }
      ctx.stroke();
      batch.count = 0;
    }
  }

  function draw() {
    const ctx = core.simCtx;
    if (!core.simCanvas || !ctx || !engine.geometry) return;
    const { width, height } = engine.geometry;
    if (core.isPopup) {
      ctx.clearRect(0, 0, width, height);
    } else {
      core.setFillStyle(backgroundGradient(ctx, width, height));
      ctx.fillRect(0, 0, width, height);
    }
    core.setLineCap('round');
    fillLightFrame(lightFrame, engine.controls, engine.lighting, engine.geometry);
    collectModuleDrops();
    strokeBatches(ctx);
  }

  return { draw };
}
